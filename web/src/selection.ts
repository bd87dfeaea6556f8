// The one selection that drives every view of the run explorer: the selected event.
export class ExplorerSelection {
  private index = -1;
  private count = 0;
  private readonly listeners: ((index: number) => void)[] = [];

  /// A new run of count events is shown; nothing is selected.
  reset(count: number): void {
    this.count = count;
    this.index = -1;
  }

  get current(): number {
    return this.index;
  }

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

  onChange(listener: (index: number) => void): void {
    this.listeners.push(listener);
  }
}
