// How long a step takes, for the benchmark (bench/web): from the key to the frame that
// paints the memory map at the new event, without the waits between. The page itself never
// reads it.
export class StepTiming {
  private pending: { start: number; handler: number } | null = null;
  /// The step begun last, taken or not, until its handler is done.
  private begun: { start: number; handler: number } | null = null;

  /// A step's key was pressed at start.
  begin(start: number): void {
    this.pending = { start, handler: 0 };
    this.begun = this.pending;
  }

  /// The key's handler has done its part (a view may have taken the step meanwhile).
  handled(): void {
    if (this.begun !== null) {
      this.begun.handler = performance.now() - this.begun.start;
      this.begun = null;
    }
  }

  /// Takes the step under way, if any: the view that paints it last measures it.
  take(): { start: number; handler: number } | null {
    const step = this.pending;
    this.pending = null;
    return step;
  }

  /// Records the step's work: its key's handler, the rendering that took rendered ms, and
  /// the frame that paints it.
  static measure(step: { start: number; handler: number }, rendered: number): void {
    requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() => {
        const duration = step.handler + rendered + (performance.now() - frame);
        performance.measure("vorlik:step", { start: step.start, duration });
      }, 0);
    });
  }
}
