// The messages between the page's experiment and its pool of sweep workers.
import type { SimParams } from "./protocol";

/// What is wrong with a sweep's text (vk_sweep_plan's details).
export interface SweepPlanError {
  part: string;
  param: number;
  min: number;
  max: number;
  points: number;
}

export type SweepRequest =
  | { op: "limits"; module: WebAssembly.Module }
  | {
      op: "plan";
      module: WebAssembly.Module;
      grid: string;
      params: SimParams;
      seeds: number;
      firstSeed: number;
      /// The metrics whose titles to make.
      metrics: number[];
      /// The most intervals of the swept parameter's axis.
      intervals: number;
    }
  /// Plays runs first to first + count - 1 of point index; answers their sums, or with whole
  /// (the piece is the whole point) the point's row.
  | { op: "piece"; index: number; first: number; count: number; whole: boolean }
  /// The row of point index from the sums of all its pieces.
  | { op: "row"; index: number; states: Uint8Array[] };

export type SweepReply =
  | {
      op: "limits";
      maxPoints: number;
      maxSeeds: number;
      defaultSeeds: number;
      /// The metrics of a point; the share of runs overcommitted comes after them.
      metrics: number;
      /// Each parameter's letter in a sweep's text, in SimParams' order.
      letters: string[];
    }
  | {
      op: "plan";
      /// The number of points, or the negative abi.ts SweepError.
      points: number;
      error?: SweepPlanError;
      header?: string;
      /// Per metric asked, the title in English and in Russian.
      titles?: string[][];
      /// Min, Max, Step and Decimals.
      sweptTicks?: number[];
    }
  /// Runs of the piece under way played so far.
  | { op: "progress"; runs: number }
  | { op: "piece"; state: Uint8Array }
  | { op: "row"; index: number; row: string; figures: number[] }
  | { op: "failed"; error: string };
