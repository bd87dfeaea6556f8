// The timeline on the page: the painted run, a cursor at the selected event's time, a
// tooltip with the lines of the event under the pointer, a click that selects it, and the
// legend.
import { LaneColour } from "./abi";
import { byId, el, svg } from "./dom";
import { lang, t } from "./i18n";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { laneColour } from "./timelinestyle";
import { TIMELINE_WIDTH, eventX, legendItems, paintTimeline, timelineHeight, type PaintedTimeline } from "./timelinepainter";

export class TimelineView {
  private readonly box = byId<HTMLDivElement>("timeline");
  private readonly tooltip = byId<HTMLDivElement>("tooltip");
  private painted: PaintedTimeline | null = null;
  private cursor: SVGElement | null = null;

  constructor(private readonly selection: ExplorerSelection) {
    selection.onRun((run) => this.show(run));
    selection.onChange((index) => {
      this.moveCursor(index);
      this.showSelectedLines(index);
    });
    this.box.addEventListener("pointermove", (event) => this.hover(event));
    this.box.addEventListener("pointerleave", () => (this.tooltip.hidden = true));
    this.box.addEventListener("click", (event) => {
      const index = this.eventAt(event);
      if (index >= 0) {
        selection.select(index);
      }
    });
  }

  /// Paints the shown run again and the legend, in the page's language.
  relabel(): void {
    const legend = byId<HTMLUListElement>("legend");
    legend.replaceChildren(...legendItems().map(({ shape, text }) => el("li", {}, shape, text)));
    if (this.selection.run !== null) {
      this.show(this.selection.run);
      this.showSelectedLines(this.selection.current);
    }
  }

  private show(run: RunResult): void {
    this.painted = paintTimeline(run.timeline);
    const drawing = this.painted.root;
    drawing.setAttribute("role", "img");
    drawing.setAttribute("aria-label", t("timelineLabel"));
    // The cursor lies on a drawing of its own over the timeline, so that a step repaints it
    // alone.
    const height = timelineHeight(run.timeline);
    const overlay = svg("svg", {
      viewBox: `0 0 ${TIMELINE_WIDTH} ${height}`,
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
    const x = eventX(run.timeline, index).toFixed(1);
    this.cursor.setAttribute("x1", x);
    this.cursor.setAttribute("x2", x);
  }

  /// The selected event's line under the timeline, in the page's language: what hovering
  /// shows, for the keyboard.
  private showSelectedLines(index: number): void {
    const run = this.selection.run;
    const line = byId<HTMLParagraphElement>("selected-event");
    if (run === null || index < 0) {
      line.replaceChildren();
      return;
    }
    line.replaceChildren(el("span", {}, `${index + 1}. `), el("span", {}, lineOf(run, index)));
  }

  /// The event drawn under a pointer event; -1 for none.
  private eventAt(event: MouseEvent): number {
    const root = this.painted?.root;
    const matrix = root?.getScreenCTM();
    if (this.painted === null || root === undefined || matrix == null) {
      return -1;
    }
    const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
    return this.painted.eventAt(point.x, point.y);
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
