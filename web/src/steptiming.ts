// How long a step takes, for the benchmark (bench/web): the work of its key's handler, of
// selecting the event the engine answered, of showing the memory map and of the frame that
// paints it, without the waits for the worker's answers or the display's next frame. The
// page itself never reads it.
export class StepTiming {
  private pending: { start: number; handler: number } | null = null;
  /// The step begun last, taken or not: its work is added up until the next.
  private begun: { start: number; handler: number } | null = null;

  /// A step's key was pressed at start.
  begin(start: number): void {
    this.pending = { start, handler: 0 };
    this.begun = this.pending;
  }

  /// Work of ms for the step begun last (its key's handler, the selection's change).
  work(ms: number): void {
    if (this.begun !== null) {
      this.begun.handler += ms;
    }
  }

  /// Takes the step under way, if any: the view that paints it last measures it.
  take(): { start: number; handler: number } | null {
    const step = this.pending;
    this.pending = null;
    return step;
  }

  /// Records the step's work: its handlers', the rendering that took rendered ms, and the
  /// frame that paints it.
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
