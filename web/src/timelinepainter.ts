// The timeline of a run as SVG: a lane per process with its life, its turns and its marks,
// and the memory lane with the free-memory line, hatched where the counter wrapped. The
// colours and shapes are the desktop's (timelinestyle.ts), the lanes' words the glossary's.
// The same drawing serves the page and the SVG and PNG downloads.
import { LaneColour, LegendSymbol, MarkKind, TimelineWord } from "./abi";
import { svg } from "./dom";
import { term } from "./i18n";
import type { TimelineData } from "./protocol";
import { MARK_RADIUS, laneColour, markPaint, markPath } from "./timelinestyle";

const LANE = 18;
const LEFT = 56;
const RIGHT = 12;
const TOP = 8;
const MEMORY_LANE = 60;
export const TIMELINE_WIDTH = 1000;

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

/// The hatching of a band where the counter wrapped, as a pattern of the drawing id.
function wrapHatch(id: string): SVGElement {
  const pattern = svg("pattern", { id, width: 5, height: 5, patternUnits: "userSpaceOnUse", patternTransform: "rotate(-45)" });
  pattern.append(svg("line", { x1: 0, y1: 0, x2: 0, y2: 5, stroke: laneColour(LaneColour.Wrap), "stroke-width": 1.5 }));
  const defs = svg("defs");
  defs.append(pattern);
  return defs;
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
  root.append(wrapHatch("vorlik-wrap-hatch"));
  root.append(svg("rect", { x: 0, y: 0, width: TIMELINE_WIDTH, height, fill: "#fff" }));
  const span = Math.max(1, data.endTime);
  const x = (time: number) => LEFT + ((TIMELINE_WIDTH - LEFT - RIGHT) * time) / span;

  data.lanes.forEach((lane, i) => {
    const y = TOP + i * LANE;
    const mid = y + LANE / 2;
    const label = svg("text", { x: LEFT - 6, y: mid + 4, "text-anchor": "end", fill: "#000" });
    label.textContent = term("timeline", TimelineWord.ProcessLane, lane.pid);
    root.append(label);
    // The process's life, as a thin bar; its turns as bars over it.
    root.append(svg("rect", {
      x: x(lane.created), y: mid - 2, width: Math.max(1, x(lane.ended) - x(lane.created)), height: 4,
      fill: laneColour(LaneColour.Life),
    }));
    let turns = "";
    for (const [start, end] of lane.turns) {
      const w = Math.max(1, x(end) - x(start));
      turns += `M${x(start).toFixed(1)},${y + 4}h${w.toFixed(1)}v${LANE - 8}h${(-w).toFixed(1)}Z`;
    }
    root.append(svg("path", { d: turns, fill: laneColour(LaneColour.Turn) }));
    const byKind = new Map<MarkKind, string>();
    for (const [kind, , time] of lane.marks) {
      byKind.set(kind as MarkKind, (byKind.get(kind as MarkKind) ?? "") + markPath(kind as MarkKind, x(time), mid));
    }
    for (const [kind, d] of byKind) {
      root.append(svg("path", { d, ...markPaint(kind) }));
    }
  });

  const top = TOP + data.lanes.length * LANE + 8;
  const label = svg("text", { x: LEFT - 6, y: top + MEMORY_LANE / 2 + 4, "text-anchor": "end", fill: "#000" });
  label.textContent = term("timeline", TimelineWord.Memory);
  root.append(label);
  root.append(svg("rect", { x: LEFT, y: top, width: TIMELINE_WIDTH - LEFT - RIGHT, height: MEMORY_LANE, fill: "none", stroke: "#bbb" }));
  const scale = Math.max(1, data.memoryKb);
  const y = (kb: number) => top + MEMORY_LANE - (MEMORY_LANE * Math.min(kb, scale)) / scale;
  // The free-memory line, broken where the counter lies above the memory size (wrapped),
  // with a hatched band there, from that event to the next.
  let d = "";
  let open = false;
  const m = data.memory;
  const bands: [number, number][] = [];
  for (let i = 0; i < m.time.length; i++) {
    if (m.overcommitted[i] !== 0) {
      const end = x(m.time[Math.min(i + 1, m.time.length - 1)]);
      const last = bands[bands.length - 1];
      if (last !== undefined && last[1] >= x(m.time[i])) {
        last[1] = Math.max(last[1], end);
      } else {
        bands.push([x(m.time[i]), end]);
      }
      open = false;
      continue;
    }
    d += `${open ? "L" : "M"}${x(m.time[i]).toFixed(1)},${y(m.freeKb[i]).toFixed(1)}`;
    open = true;
  }
  for (const [from, to] of bands) {
    root.append(svg("rect", {
      x: from.toFixed(1), y: top + 1, width: Math.max(1.5, to - from).toFixed(1), height: MEMORY_LANE - 2,
      fill: "url(#vorlik-wrap-hatch)", stroke: laneColour(LaneColour.Wrap), "stroke-width": 0.5,
    }));
  }
  root.append(svg("path", { d, stroke: laneColour(LaneColour.Free), fill: "none", "stroke-width": 1.5 }));
  // The shortages at the foot of the memory lane.
  const shortageY = top + MEMORY_LANE - MARK_RADIUS - 2;
  let shortages = "";
  for (const [, time] of data.shortages) {
    shortages += markPath(MarkKind.Shortage, x(time), shortageY);
  }
  if (shortages !== "") {
    root.append(svg("path", { d: shortages, ...markPaint(MarkKind.Shortage) }));
  }

  const eventAt = (px: number, py: number): number => {
    const near = (marks: [number, number][]) => {
      let best = -1;
      let distance = MARK_RADIUS + 2;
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

/// What the page's timeline draws, in the legend's order, with the mark each stands for.
const LEGEND: [LegendSymbol, MarkKind | null][] = [
  [LegendSymbol.Life, null],
  [LegendSymbol.Turn, null],
  [LegendSymbol.SegmentFault, MarkKind.SegmentFault],
  [LegendSymbol.Swap, MarkKind.Swap],
  [LegendSymbol.AddressError, MarkKind.AddressError],
  [LegendSymbol.Finished, MarkKind.Finished],
  [LegendSymbol.Removed, MarkKind.Removed],
  [LegendSymbol.Shortage, MarkKind.Shortage],
  [LegendSymbol.Free, null],
  [LegendSymbol.Wrapped, null],
];

/// The legend: a small drawing of each symbol with the glossary's text for it.
export function legendItems(): { shape: SVGSVGElement; text: string }[] {
  return LEGEND.map(([symbol, kind], i) => {
    const icon = svg("svg", { width: 16, height: 12, viewBox: "0 0 16 12", "aria-hidden": "true" }) as SVGSVGElement;
    if (kind !== null) {
      icon.append(svg("path", { d: markPath(kind, 8, 6), ...markPaint(kind) }));
    } else if (symbol === LegendSymbol.Life) {
      icon.append(svg("rect", { x: 1, y: 4, width: 14, height: 4, fill: laneColour(LaneColour.Life) }));
    } else if (symbol === LegendSymbol.Turn) {
      icon.append(svg("rect", { x: 1, y: 2, width: 14, height: 8, fill: laneColour(LaneColour.Turn) }));
    } else if (symbol === LegendSymbol.Free) {
      icon.append(svg("path", { d: "M1,9L6,4L10,7L15,3", stroke: laneColour(LaneColour.Free), fill: "none", "stroke-width": 1.5 }));
    } else {
      const id = `vorlik-legend-hatch-${i}`;
      icon.append(wrapHatch(id), svg("rect", {
        x: 2, y: 3, width: 12, height: 6, fill: `url(#${id})`, stroke: laneColour(LaneColour.Wrap), "stroke-width": 0.5,
      }));
    }
    return { shape: icon, text: term("legend", symbol) };
  });
}
