// The timeline on the page: the painted run over the clock's span in view, with its ruler,
// a cursor at the selected event's time, a tooltip with the lines of the event under the
// pointer, a click that selects it, and the legend beside it. Zoom and pan: the buttons, the
// wheel with Ctrl (a touchpad's pinch) or sideways, a pinch or a drag, and the keys + - 0 and
// Shift+Left/Right with the focus on it; a step keeps the selected event in view.
import { LaneColour, StepWord } from "./abi";
import { byId, el, svg } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, t, term } from "./i18n";
import type { AxisTicks, RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { laneColour } from "./timelinestyle";
import {
  frameTime,
  frameX,
  legendItems,
  paintTimeline,
  plotWidth,
  timelineHeight,
  type PaintedTimeline,
  type TimelineFrame,
} from "./timelinepainter";

/// The ruler's least spacing of ticks (px).
const TICK_SPACING = 56;
/// The least span in view (ms), and the zoom of a button or key.
const MIN_SPAN = 4;
const ZOOM_STEP = 2;

export class TimelineView {
  private readonly box = byId<HTMLDivElement>("timeline");
  private readonly tooltip = byId<HTMLDivElement>("tooltip");
  private painted: PaintedTimeline | null = null;
  private cursor: SVGElement | null = null;
  /// The drawing's frame: the clock's span in view at the box's width.
  private frame: TimelineFrame = { width: 1000, from: 0, to: 1, ticks: null, legend: false };
  private width = 0;
  private frameRequest = 0;
  private pending = 0;
  /// Pointers down on the drawing, for a drag or a pinch.
  private readonly pointers = new Map<number, number>();
  private dragged = false;

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
  ) {
    selection.onRun((run) => {
      this.frame = { ...this.frame, from: 0, to: Math.max(1, run.timeline.endTime) };
      void this.repaint();
    });
    selection.onChange((index) => {
      this.keepInView(index);
      this.moveCursor(index);
      this.showSelectedLines(index);
    });
    new ResizeObserver(() => {
      const width = Math.floor(this.box.clientWidth);
      if (width !== this.width) {
        this.width = width;
        void this.repaint();
      }
    }).observe(this.box);
    this.box.addEventListener("pointermove", (event) => this.pointerMove(event));
    this.box.addEventListener("pointerleave", () => (this.tooltip.hidden = true));
    this.box.addEventListener("pointerdown", (event) => {
      this.pointers.set(event.pointerId, event.clientX);
      this.dragged = false;
    });
    const up = (event: PointerEvent) => this.pointers.delete(event.pointerId);
    this.box.addEventListener("pointerup", up);
    this.box.addEventListener("pointercancel", up);
    this.box.addEventListener("click", (event) => {
      if (this.dragged) {
        return;
      }
      const index = this.eventAt(event);
      if (index >= 0) {
        selection.select(index);
      }
    });
    this.box.addEventListener("wheel", (event) => this.wheel(event), { passive: false });
    this.box.addEventListener("keydown", (event) => this.key(event));
    byId<HTMLButtonElement>("zoom-in").addEventListener("click", () => this.zoom(1 / ZOOM_STEP));
    byId<HTMLButtonElement>("zoom-out").addEventListener("click", () => this.zoom(ZOOM_STEP));
    byId<HTMLButtonElement>("zoom-fit").addEventListener("click", () => this.fit());
  }

  /// Paints the shown run again, the legend and the zoom's buttons, in the page's language.
  relabel(): void {
    const legend = byId<HTMLUListElement>("legend");
    legend.replaceChildren(...legendItems().map(({ shape, text }) => el("li", {}, shape, text)));
    for (const [id, word] of [["zoom-in", StepWord.ZoomIn], ["zoom-out", StepWord.ZoomOut]] as const) {
      const button = byId<HTMLButtonElement>(id);
      button.setAttribute("aria-label", term("step", word));
      button.title = term("step", word);
    }
    byId<HTMLButtonElement>("zoom-fit").textContent = term("step", StepWord.FitWholeRun);
    void this.repaint();
    this.showSelectedLines(this.selection.current);
  }

  /// The span from from to to in view, within the run.
  private setSpan(from: number, to: number): void {
    const run = this.selection.run;
    if (run === null) {
      return;
    }
    const end = Math.max(1, run.timeline.endTime);
    let span = Math.min(end, Math.max(MIN_SPAN, to - from));
    if (span >= end) {
      span = end;
    }
    const start = Math.max(0, Math.min(end - span, from));
    if (start === this.frame.from && start + span === this.frame.to) {
      return;
    }
    this.frame = { ...this.frame, from: start, to: start + span };
    this.schedule();
  }

  /// Zooms by factor (below 1: in) about time at, the selected event's when it is in view,
  /// else the middle.
  private zoom(factor: number, at?: number): void {
    const { from, to } = this.frame;
    let centre = at;
    if (centre === undefined) {
      const selected = this.selectedTime();
      centre = selected !== null && selected >= from && selected <= to ? selected : (from + to) / 2;
    }
    this.setSpan(centre - (centre - from) * factor, centre + (to - centre) * factor);
  }

  private fit(): void {
    this.setSpan(0, Number.MAX_SAFE_INTEGER);
  }

  private pan(fraction: number): void {
    const span = this.frame.to - this.frame.from;
    this.setSpan(this.frame.from + span * fraction, this.frame.to + span * fraction);
  }

  private selectedTime(): number | null {
    const run = this.selection.run;
    const index = this.selection.current;
    return run === null || index < 0 ? null : run.timeline.times[index] ?? null;
  }

  /// Moves the span so that the selected event lies in it, centred, when it lies outside.
  private keepInView(index: number): void {
    const run = this.selection.run;
    const time = run?.timeline.times[index];
    if (time === undefined || (time >= this.frame.from && time <= this.frame.to)) {
      return;
    }
    const span = this.frame.to - this.frame.from;
    this.setSpan(time - span / 2, time + span / 2);
  }

  private schedule(): void {
    if (this.pending === 0) {
      this.pending = requestAnimationFrame(() => {
        this.pending = 0;
        void this.repaint();
      });
    }
  }

  /// Paints the shown run in the frame, once the engine has told the ruler's ticks.
  private async repaint(): Promise<void> {
    const run = this.selection.run;
    if (run === null || this.width === 0) {
      return;
    }
    const request = ++this.frameRequest;
    const frame: TimelineFrame = { ...this.frame, width: Math.max(320, this.width) };
    const ticks: AxisTicks = await this.engine.ticks(frame.from, frame.to, Math.max(1, Math.floor(plotWidth(frame.width) / TICK_SPACING)));
    if (request !== this.frameRequest || run !== this.selection.run) {
      return;
    }
    this.frame = { ...frame, ticks };
    this.painted = paintTimeline(run.timeline, this.frame);
    const drawing = this.painted.root;
    drawing.setAttribute("role", "img");
    drawing.setAttribute("aria-label", t("timelineLabel"));
    // The cursor lies on a drawing of its own over the timeline, so that a step repaints it
    // alone.
    const height = timelineHeight(run.timeline);
    const overlay = svg("svg", {
      viewBox: `0 0 ${this.frame.width} ${height}`,
      width: this.frame.width,
      height,
      class: "timeline-cursor",
      "aria-hidden": "true",
    });
    this.cursor = svg("line", { stroke: laneColour(LaneColour.Cursor), "stroke-width": 1.5, y1: 0, y2: height });
    overlay.append(this.cursor);
    this.box.replaceChildren(drawing, overlay);
    this.moveCursor(this.selection.current);
  }

  private moveCursor(index: number): void {
    const run = this.selection.run;
    if (this.cursor === null || run === null || index < 0) {
      return;
    }
    const time = run.timeline.times[index] ?? 0;
    const x = frameX(this.frame, time).toFixed(1);
    this.cursor.setAttribute("x1", x);
    this.cursor.setAttribute("x2", x);
    this.cursor.setAttribute("visibility", time >= this.frame.from && time <= this.frame.to ? "visible" : "hidden");
  }

  /// The selected event's line in the step bar, in the page's language: what hovering
  /// shows, for the keyboard and touch.
  private showSelectedLines(index: number): void {
    const run = this.selection.run;
    const line = byId<HTMLParagraphElement>("selected-event");
    if (run === null || index < 0) {
      line.replaceChildren();
      return;
    }
    line.replaceChildren(el("span", {}, `${index + 1}. `), el("span", {}, lineOf(run, index)));
  }

  /// The point of a pointer event in the drawing's coordinates.
  private point(event: MouseEvent): DOMPoint | null {
    const matrix = this.painted?.root.getScreenCTM();
    return matrix == null ? null : new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
  }

  /// The event drawn under a pointer event; -1 for none.
  private eventAt(event: MouseEvent): number {
    const point = this.point(event);
    return this.painted === null || point === null ? -1 : this.painted.eventAt(point.x, point.y);
  }

  private wheel(event: WheelEvent): void {
    if (this.selection.run === null) {
      return;
    }
    if (event.ctrlKey || event.metaKey) {
      event.preventDefault();
      const point = this.point(event);
      this.zoom(Math.exp(event.deltaY / 200), point === null ? undefined : frameTime(this.frame, point.x));
    } else if (Math.abs(event.deltaX) > Math.abs(event.deltaY) || event.shiftKey) {
      event.preventDefault();
      const delta = event.shiftKey && event.deltaX === 0 ? event.deltaY : event.deltaX;
      this.pan(delta / plotWidth(this.frame.width));
    }
  }

  private pointerMove(event: PointerEvent): void {
    const last = this.pointers.get(event.pointerId);
    if (last !== undefined && (event.buttons !== 0 || event.pointerType === "touch")) {
      const dx = event.clientX - last;
      if (this.pointers.size >= 2) {
        // A pinch: the spread of two pointers scales the span about their middle.
        const [a, b] = [...this.pointers.entries()].filter(([id]) => id !== event.pointerId).map(([, x]) => x).concat(last);
        const before = Math.abs(b - a);
        const after = Math.abs(event.clientX - a);
        if (before > 10 && after > 10) {
          const middle = this.point(new MouseEvent("pointermove", { clientX: (a + event.clientX) / 2, clientY: event.clientY }));
          this.zoom(before / after, middle === null ? undefined : frameTime(this.frame, middle.x));
        }
        this.dragged = true;
      } else if (Math.abs(dx) > 2 || this.dragged) {
        this.pan(-dx / plotWidth(this.frame.width));
        this.dragged = true;
      } else {
        return;
      }
      this.pointers.set(event.pointerId, event.clientX);
      this.tooltip.hidden = true;
      return;
    }
    this.hover(event);
  }

  private key(event: KeyboardEvent): void {
    if (this.selection.run === null || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const actions: Record<string, () => void> = {
      "+": () => this.zoom(1 / ZOOM_STEP),
      "=": () => this.zoom(1 / ZOOM_STEP),
      "-": () => this.zoom(ZOOM_STEP),
      "0": () => this.fit(),
    };
    const action = event.shiftKey && event.key === "ArrowLeft" ? () => this.pan(-0.25)
      : event.shiftKey && event.key === "ArrowRight" ? () => this.pan(0.25)
      : actions[event.key];
    if (action !== undefined) {
      event.preventDefault();
      event.stopPropagation();
      action();
    }
  }

  private hover(event: PointerEvent): void {
    const run = this.selection.run;
    const index = this.eventAt(event);
    if (index < 0 || run === null) {
      this.tooltip.hidden = true;
      return;
    }
    this.tooltip.textContent = `${index + 1}. ${lineOf(run, index)}`;
    this.tooltip.style.left = `${Math.min(event.clientX + 12, window.innerWidth - 420)}px`;
    this.tooltip.style.top = `${event.clientY + 14}px`;
    this.tooltip.hidden = false;
  }
}

/// The log line of event index in the page's language.
function lineOf(run: RunResult, index: number): string {
  return lang() === "ru" ? run.russian[index] : run.english[index];
}
