// The page's session: the seed set last, every Start's parameters since (what the link to
// the run replays), and whether the page is busy with a Start or a link. The shown run is
// the selection's (ExplorerSelection.run).
import type { SimParams } from "./protocol";

export class SimulatorSession {
  /** null until the engine is seeded */
  seed: number | null = null;
  /** the seed came from the clock, not from a link */
  fromClock = false;
  runs: SimParams[] = [];
  /** a Start or a link is under way: no other may begin */
  busy = false;
}
