// The timeline of a run as SVG: a lane per process with its turns and marks, and the
// memory lane with the free-memory line, broken where the counter wrapped. The same drawing
// serves the page and the SVG and PNG downloads.
import { MarkKind } from "./abi";
import { svg } from "./dom";
import { t } from "./i18n";
import type { TimelineData } from "./protocol";

const MARK_SEGMENT_FAULT = MarkKind.SegmentFault;
const MARK_SWAP = MarkKind.Swap;
const MARK_ADDRESS_ERROR = MarkKind.AddressError;
const MARK_FINISHED = MarkKind.Finished;
const MARK_REMOVED = MarkKind.Removed;
const MARK_SHORTAGE = MarkKind.Shortage;

const LANE = 18;
const LEFT = 56;
const RIGHT = 12;
const TOP = 8;
const MEMORY_LANE = 60;
export const TIMELINE_WIDTH = 1000;

const MARK_STYLE: Record<number, Record<string, string | number>> = {
  [MARK_SEGMENT_FAULT]: { fill: "#d4a000", stroke: "#000", "stroke-width": 0.6 },
  [MARK_SWAP]: { fill: "#e07000", stroke: "#000", "stroke-width": 0.6 },
  [MARK_ADDRESS_ERROR]: { fill: "none", stroke: "#c00000", "stroke-width": 2 },
  [MARK_FINISHED]: { fill: "#2a8a2a", stroke: "#000", "stroke-width": 0.6 },
  [MARK_REMOVED]: { fill: "#8a2a9a", stroke: "#000", "stroke-width": 0.6 },
  [MARK_SHORTAGE]: { fill: "#c00000", stroke: "#000", "stroke-width": 0.6 },
};
const R = 4.5;

/// The outline of a mark: each kind has its own shape, so that colour is not the only signal.
function markPath(kind: number, x: number, y: number): string {
  const p = (v: number) => v.toFixed(1);
  switch (kind) {
    case MARK_SEGMENT_FAULT: // triangle up
      return `M${p(x)},${p(y - R)}L${p(x + R)},${p(y + R)}L${p(x - R)},${p(y + R)}Z`;
    case MARK_SWAP: // diamond
      return `M${p(x)},${p(y - R)}L${p(x + R)},${p(y)}L${p(x)},${p(y + R)}L${p(x - R)},${p(y)}Z`;
    case MARK_ADDRESS_ERROR: // cross
      return `M${p(x - R)},${p(y - R)}L${p(x + R)},${p(y + R)}M${p(x + R)},${p(y - R)}L${p(x - R)},${p(y + R)}`;
    case MARK_FINISHED: // circle
      return `M${p(x - R)},${p(y)}a${R},${R} 0 1,0 ${2 * R},0a${R},${R} 0 1,0 ${-2 * R},0`;
    case MARK_REMOVED: // square
      return `M${p(x - R)},${p(y - R)}h${2 * R}v${2 * R}h${-2 * R}Z`;
    default: // shortage: triangle down
      return `M${p(x - R)},${p(y - R)}L${p(x + R)},${p(y - R)}L${p(x)},${p(y + R)}Z`;
  }
}

function markShape(kind: number, x: number, y: number): SVGElement {
  return svg("path", { d: markPath(kind, x, y), ...MARK_STYLE[kind] });
}

export function timelineHeight(data: TimelineData): number {
  return TOP + data.lanes.length * LANE + 8 + MEMORY_LANE + 8;
}

/// A drawn timeline and the event under a point of it.
export interface PaintedTimeline {
  root: SVGSVGElement;
  /// The event drawn at (x, y), in the drawing's coordinates: a mark within a few pixels,
  /// else the turn under the point; -1 for none.
  eventAt(x: number, y: number): number;
}

/// Draws the timeline into a new <svg>. A lane's turns are one path and its marks of a kind
/// another, so that even a long run is a few hundred elements.
export function paintTimeline(data: TimelineData): PaintedTimeline {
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
    let turns = "";
    for (const [start, end] of lane.turns) {
      const w = Math.max(1, x(end) - x(start));
      turns += `M${x(start).toFixed(1)},${y + 4}h${w.toFixed(1)}v${LANE - 8}h${(-w).toFixed(1)}Z`;
    }
    root.append(svg("path", { d: turns, fill: "#4a78c0" }));
    const byKind = new Map<number, string>();
    for (const [kind, , time] of lane.marks) {
      byKind.set(kind, (byKind.get(kind) ?? "") + markPath(kind, x(time), mid));
    }
    for (const [kind, d] of byKind) {
      root.append(svg("path", { d, ...MARK_STYLE[kind] }));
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
  let breaks = "";
  let open = false;
  const m = data.memory;
  for (let i = 0; i < m.time.length; i++) {
    if (m.overcommitted[i] !== 0) {
      if (open) {
        breaks += `M${(x(m.time[i]) - 3).toFixed(1)},${top + 4}l3,6l3,-6l3,6`;
      }
      open = false;
      continue;
    }
    d += `${open ? "L" : "M"}${x(m.time[i]).toFixed(1)},${y(m.freeKb[i]).toFixed(1)}`;
    open = true;
  }
  root.append(svg("path", { d, stroke: "#2a8a2a", fill: "none", "stroke-width": 1.2 }));
  if (breaks !== "") {
    root.append(svg("path", { d: breaks, stroke: "#c00000", fill: "none", "stroke-width": 1.2 }));
  }
  let shortages = "";
  for (const [, time] of data.shortages) {
    shortages += markPath(MARK_SHORTAGE, x(time), top + 6);
  }
  if (shortages !== "") {
    root.append(svg("path", { d: shortages, ...MARK_STYLE[MARK_SHORTAGE] }));
  }

  const eventAt = (px: number, py: number): number => {
    const near = (marks: [number, number][]) => {
      let best = -1;
      let distance = R + 2;
      for (const [event, time] of marks) {
        const dx = Math.abs(x(time) - px);
        if (dx <= distance) {
          best = event;
          distance = dx;
        }
      }
      return best;
    };
    if (py >= top && py <= top + MEMORY_LANE) {
      return near(data.shortages);
    }
    const laneIndex = Math.floor((py - TOP) / LANE);
    const lane = data.lanes[laneIndex];
    if (lane === undefined) {
      return -1;
    }
    const mark = near(lane.marks.map(([, event, time]) => [event, time]));
    if (mark >= 0) {
      return mark;
    }
    for (const [start, end, event] of lane.turns) {
      if (px >= x(start) - 1 && px <= Math.max(x(end), x(start) + 1) + 1) {
        return event;
      }
    }
    return -1;
  };
  return { root, eventAt };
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
