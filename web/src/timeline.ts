// The timeline of a run as SVG: a lane per process with its turns and marks, and the
// memory lane with the free-memory line, broken where the counter wrapped. The same drawing
// serves the page and the SVG and PNG downloads.
import { svg } from "./dom";
import { t } from "./i18n";
import type { TimelineData } from "./protocol";

/// The trace library's mark kinds (trace/Timeline.h), in its order.
export const MARK_SEGMENT_FAULT = 0;
export const MARK_SWAP = 1;
export const MARK_ADDRESS_ERROR = 2;
export const MARK_FINISHED = 3;
export const MARK_REMOVED = 4;
export const MARK_SHORTAGE = 5;

const LANE = 18;
const LEFT = 56;
const RIGHT = 12;
const TOP = 8;
const MEMORY_LANE = 60;
export const TIMELINE_WIDTH = 1000;

/// A mark's shape: each kind has its own, so that colour is not the only signal.
function markShape(kind: number, x: number, y: number): SVGElement {
  const r = 4.5;
  switch (kind) {
    case MARK_SEGMENT_FAULT: // triangle up
      return svg("path", { d: `M${x},${y - r}L${x + r},${y + r}L${x - r},${y + r}Z`, fill: "#d4a000", stroke: "#000", "stroke-width": 0.6 });
    case MARK_SWAP: // diamond
      return svg("path", { d: `M${x},${y - r}L${x + r},${y}L${x},${y + r}L${x - r},${y}Z`, fill: "#e07000", stroke: "#000", "stroke-width": 0.6 });
    case MARK_ADDRESS_ERROR: // cross
      return svg("path", { d: `M${x - r},${y - r}L${x + r},${y + r}M${x + r},${y - r}L${x - r},${y + r}`, stroke: "#c00000", "stroke-width": 2 });
    case MARK_FINISHED: // circle
      return svg("circle", { cx: x, cy: y, r, fill: "#2a8a2a", stroke: "#000", "stroke-width": 0.6 });
    case MARK_REMOVED: // square
      return svg("rect", { x: x - r, y: y - r, width: 2 * r, height: 2 * r, fill: "#8a2a9a", stroke: "#000", "stroke-width": 0.6 });
    default: // shortage: triangle down
      return svg("path", { d: `M${x - r},${y - r}L${x + r},${y - r}L${x},${y + r}Z`, fill: "#c00000", stroke: "#000", "stroke-width": 0.6 });
  }
}

export function timelineHeight(data: TimelineData): number {
  return TOP + data.lanes.length * LANE + 8 + MEMORY_LANE + 8;
}

/// Draws the timeline into a new <svg>; each turn and mark carries its event's index in
/// data-event.
export function paintTimeline(data: TimelineData): SVGSVGElement {
  const height = timelineHeight(data);
  const root = svg("svg", {
    xmlns: "http://www.w3.org/2000/svg",
    viewBox: `0 0 ${TIMELINE_WIDTH} ${height}`,
    width: TIMELINE_WIDTH,
    height,
    "font-family": "sans-serif",
    "font-size": 11,
  }) as SVGSVGElement;
  root.append(svg("rect", { x: 0, y: 0, width: TIMELINE_WIDTH, height, fill: "#fff" }));
  const span = Math.max(1, data.endTime);
  const x = (time: number) => LEFT + ((TIMELINE_WIDTH - LEFT - RIGHT) * time) / span;

  data.lanes.forEach((lane, i) => {
    const y = TOP + i * LANE;
    const mid = y + LANE / 2;
    const label = svg("text", { x: LEFT - 6, y: mid + 4, "text-anchor": "end", fill: "#000" });
    label.textContent = `P${lane.pid}`;
    root.append(label);
    // The process's life, as a thin line; its turns as bars on it.
    root.append(svg("line", { x1: x(lane.created), x2: x(lane.ended), y1: mid, y2: mid, stroke: "#777", "stroke-width": 1 }));
    for (const [start, end, event] of lane.turns) {
      root.append(svg("rect", { x: x(start), y: y + 4, width: Math.max(1, x(end) - x(start)), height: LANE - 8, fill: "#4a78c0", "data-event": event }));
    }
    for (const [kind, event, time] of lane.marks) {
      const shape = markShape(kind, x(time), mid);
      shape.setAttribute("data-event", String(event));
      root.append(shape);
    }
  });

  const top = TOP + data.lanes.length * LANE + 8;
  const label = svg("text", { x: LEFT - 6, y: top + MEMORY_LANE / 2 + 4, "text-anchor": "end", fill: "#000" });
  label.textContent = t("memoryLane");
  root.append(label);
  root.append(svg("rect", { x: LEFT, y: top, width: TIMELINE_WIDTH - LEFT - RIGHT, height: MEMORY_LANE, fill: "none", stroke: "#bbb" }));
  const scale = Math.max(1, data.memoryKb);
  const y = (kb: number) => top + MEMORY_LANE - (MEMORY_LANE * Math.min(kb, scale)) / scale;
  // The free-memory line, broken at each point where the counter lies above the memory
  // size (wrapped), with a zigzag there.
  let d = "";
  let open = false;
  const m = data.memory;
  for (let i = 0; i < m.time.length; i++) {
    if (m.overcommitted[i] !== 0) {
      if (open) {
        const bx = x(m.time[i]);
        root.append(svg("path", { d: `M${bx - 3},${top + 4}l3,6l3,-6l3,6`, stroke: "#c00000", fill: "none", "stroke-width": 1.2 }));
      }
      open = false;
      continue;
    }
    d += `${open ? "L" : "M"}${x(m.time[i]).toFixed(1)},${y(m.freeKb[i]).toFixed(1)}`;
    open = true;
  }
  root.append(svg("path", { d, stroke: "#2a8a2a", fill: "none", "stroke-width": 1.2 }));
  for (const [event, time] of data.shortages) {
    const shape = markShape(MARK_SHORTAGE, x(time), top + 6);
    shape.setAttribute("data-event", String(event));
    root.append(shape);
  }
  return root;
}

/// The x of an event's time in the drawing, for the cursor.
export function eventX(data: TimelineData, index: number): number {
  const span = Math.max(1, data.endTime);
  return LEFT + ((TIMELINE_WIDTH - LEFT - RIGHT) * (data.times[index] ?? 0)) / span;
}

/// The legend: a small drawing of each shape with its text.
export function legendItems(): { shape: SVGSVGElement; text: string }[] {
  const items: [number | "turn" | "free", Parameters<typeof t>[0]][] = [
    ["turn", "legendTurn"],
    [MARK_SEGMENT_FAULT, "legendFault"],
    [MARK_SWAP, "legendSwap"],
    [MARK_ADDRESS_ERROR, "legendAddress"],
    [MARK_FINISHED, "legendFinished"],
    [MARK_REMOVED, "legendRemoved"],
    [MARK_SHORTAGE, "legendShortage"],
    ["free", "legendFree"],
  ];
  return items.map(([kind, key]) => {
    const icon = svg("svg", { width: 16, height: 12, viewBox: "0 0 16 12", "aria-hidden": "true" }) as SVGSVGElement;
    if (kind === "turn") {
      icon.append(svg("rect", { x: 1, y: 3, width: 14, height: 6, fill: "#4a78c0" }));
    } else if (kind === "free") {
      icon.append(svg("path", { d: "M1,9L6,4L10,7L15,3", stroke: "#2a8a2a", fill: "none", "stroke-width": 1.5 }));
    } else {
      icon.append(markShape(kind, 8, 6));
    }
    return { shape: icon, text: t(key) };
  });
}
