// The one selection that drives every view of the run explorer: the shown run and its
// selected event. Each view follows it; none keeps a run or a selection of its own.
import type { RunResult } from "./protocol";

export class ExplorerSelection {
  private shown: RunResult | null = null;
  private index = -1;
  private count = 0;
  private readonly listeners: ((index: number) => void)[] = [];
  private readonly runListeners: ((run: RunResult) => void)[] = [];

  /// The run shown, or null before the first.
  get run(): RunResult | null {
    return this.shown;
  }

  /// Shows run: every view draws it, then its last event is selected, as the window shows a
  /// finished run.
  show(run: RunResult): void {
    this.shown = run;
    this.count = run.russian.length;
    this.index = -1;
    for (const listener of this.runListeners) {
      listener(run);
    }
    this.select(this.count - 1);
  }

  /// The selected event; -1 for none.
  get current(): number {
    return this.index;
  }

  /// The number of events shown.
  get size(): number {
    return this.count;
  }

  /// Selects event index (clamped to the run); tells every view.
  select(index: number): void {
    if (this.count === 0) {
      return;
    }
    const clamped = Math.max(0, Math.min(this.count - 1, index));
    if (clamped === this.index) {
      return;
    }
    this.index = clamped;
    for (const listener of this.listeners) {
      listener(clamped);
    }
  }

  /// listener(index) after each change of the selected event.
  onChange(listener: (index: number) => void): void {
    this.listeners.push(listener);
  }

  /// listener(run) when a run is shown, before its event is selected.
  onRun(listener: (run: RunResult) => void): void {
    this.runListeners.push(listener);
  }
}
