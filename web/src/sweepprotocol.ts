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
  | { op: "point"; index: number; seeds: number };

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
  /// Runs of the point under way played so far.
  | { op: "progress"; runs: number }
  | { op: "point"; index: number; row: string; figures: number[] }
  | { op: "failed"; error: string };
