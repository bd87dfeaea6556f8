// The timeline of a run as SVG: a lane per process with its life, its turns and its marks,
// and the memory lane with the free-memory line, hatched where the counter wrapped. The
// colours and shapes are the desktop's (timelinestyle.ts), the lanes' words the glossary's.
// Over them a clock ruler in ms with the engine's round ticks (trace's NiceTicks), and on each
// turn wide enough its process's number. The same drawing serves the page, drawn at the
// width of its box over the clock's span in view, and the SVG and PNG downloads, which show
// the whole run with the legend under it, as the desktop's images do.
import { LaneColour, LegendSymbol, MarkKind, TimelineWord } from "./abi";
import { svg } from "./dom";
import { term } from "./i18n";
import type { AxisTicks, TimelineData } from "./protocol";
import { MARK_RADIUS, laneColour, markPaint, markPath } from "./timelinestyle";

const LANE = 22;
const LEFT = 56;
const RIGHT = 14;
/// The ruler's height above the lanes: the axis's name, the ticks' labels and marks.
const TOP = 40;
const MEMORY_LANE = 60;
/// The width of the downloads' drawing.
export const TIMELINE_WIDTH = 1000;
/// The least width of a turn that carries its process's number.
const PID_LABEL_WIDTH = 26;
const LEGEND_ROW = 18;

/// How a timeline is drawn: its width (px), the clock's span shown, the ruler's ticks, and
/// whether the legend goes under it.
export interface TimelineFrame {
  width: number;
  from: number;
  to: number;
  ticks: AxisTicks | null;
  legend: boolean;
}

export function timelineHeight(data: TimelineData, legend = false): number {
  return TOP + data.lanes.length * LANE + 8 + MEMORY_LANE + 8 + (legend ? 8 + LEGEND.length * LEGEND_ROW : 0);
}

/// The frame of the downloads: the whole run at the drawing's width, with the legend.
export function exportFrame(data: TimelineData): TimelineFrame {
  return { width: TIMELINE_WIDTH, from: 0, to: Math.max(1, data.endTime), ticks: data.ticks ?? null, legend: true };
}

/// The x of time in a frame.
export function frameX(frame: TimelineFrame, time: number): number {
  return LEFT + ((frame.width - LEFT - RIGHT) * (time - frame.from)) / Math.max(1e-9, frame.to - frame.from);
}

/// The clock's time at x of a frame.
export function frameTime(frame: TimelineFrame, x: number): number {
  return frame.from + ((x - LEFT) * (frame.to - frame.from)) / Math.max(1, frame.width - LEFT - RIGHT);
}

/// The width of the part of a frame that shows the clock (px), for the ticks' count.
export function plotWidth(width: number): number {
  return Math.max(1, width - LEFT - RIGHT);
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

/// The ruler: the ticks' lines over the lanes and their labels in ms, and the axis's name.
function paintRuler(root: SVGElement, frame: TimelineFrame, bottom: number): void {
  const ticks = frame.ticks;
  const title = svg("text", { x: frame.width - RIGHT, y: 11, "text-anchor": "end", fill: "#000" });
  title.textContent = term("timeline", TimelineWord.ClockAxis);
  root.append(title);
  root.append(svg("line", { x1: LEFT, x2: frame.width - RIGHT, y1: TOP - 4, y2: TOP - 4, stroke: "#666" }));
  if (ticks === null || ticks.step <= 0) {
    return;
  }
  let grid = "";
  let marks = "";
  const first = Math.ceil((frame.from - 1e-9) / ticks.step);
  for (let k = first; ; k++) {
    const value = k * ticks.step;
    if (value > frame.to + 1e-9 || k - first > 1000) {
      break;
    }
    const x = frameX(frame, value);
    marks += `M${x.toFixed(1)},${TOP - 9}v5`;
    grid += `M${x.toFixed(1)},${TOP - 4}V${bottom}`;
    const label = svg("text", { x: x.toFixed(1), y: TOP - 12, "text-anchor": "middle", fill: "#000" });
    label.textContent = value.toFixed(ticks.decimals);
    root.append(label);
  }
  root.append(svg("path", { d: grid, stroke: "#e4e4e4", "stroke-width": 1 }));
  root.append(svg("path", { d: marks, stroke: "#666", "stroke-width": 1 }));
}

/// The legend under an exported drawing: each symbol with the glossary's text for it.
function paintLegend(root: SVGElement, top: number): void {
  LEGEND.forEach(([symbol], i) => {
    const y = top + i * LEGEND_ROW;
    const icon = svg("g", { transform: `translate(${LEFT - 22},${y + 1})` });
    icon.append(...legendIcon(symbol, `vorlik-export-hatch-${i}`));
    root.append(icon);
    // A size smaller than the lanes' keeps the longest (Russian) text inside the drawing.
    const text = svg("text", { x: LEFT, y: y + 11, fill: "#000", "font-size": 10 });
    text.textContent = term("legend", symbol);
    root.append(text);
  });
}

/// Draws the timeline into a new <svg>, in frame (the downloads': exportFrame). A lane's
/// turns are one path and its marks of a kind another, so that even a long run is a few
/// hundred elements.
export function paintTimeline(data: TimelineData, frame: TimelineFrame = exportFrame(data)): PaintedTimeline {
  const height = timelineHeight(data, frame.legend);
  const width = frame.width;
  const root = svg("svg", {
    xmlns: "http://www.w3.org/2000/svg",
    viewBox: `0 0 ${width} ${height}`,
    width,
    height,
    "font-family": "sans-serif",
    "font-size": 11,
  }) as SVGSVGElement;
  root.append(wrapHatch("vorlik-wrap-hatch"));
  const clip = svg("clipPath", { id: "vorlik-plot" });
  clip.append(svg("rect", { x: LEFT - MARK_RADIUS - 1, y: 0, width: width - LEFT - RIGHT + 2 * MARK_RADIUS + 2, height }));
  root.append(clip);
  root.append(svg("rect", { x: 0, y: 0, width, height, fill: "#fff" }));
  const x = (time: number) => frameX(frame, time);
  const lanesBottom = TOP + data.lanes.length * LANE + 8 + MEMORY_LANE;
  paintRuler(root, frame, lanesBottom);
  // What lies in the clock's span: out of it, drawing is cut at the plot's edges.
  const plot = svg("g", { "clip-path": "url(#vorlik-plot)" });
  const visible = (start: number, end: number) => end >= frame.from && start <= frame.to;

  data.lanes.forEach((lane, i) => {
    const y = TOP + i * LANE;
    const mid = y + LANE / 2;
    const label = svg("text", { x: LEFT - 6, y: mid + 4, "text-anchor": "end", fill: "#000" });
    label.textContent = term("timeline", TimelineWord.ProcessLane, lane.pid);
    root.append(label);
    if (!visible(lane.created, lane.ended)) {
      return;
    }
    // The process's life, as a thin bar; its turns as bars over it.
    const from = Math.max(x(lane.created), LEFT - 2);
    const to = Math.min(x(lane.ended), width - RIGHT + 2);
    plot.append(svg("rect", {
      x: from.toFixed(1), y: mid - 2, width: Math.max(1, to - from).toFixed(1), height: 4,
      fill: laneColour(LaneColour.Life),
    }));
    let turns = "";
    const pids: SVGElement[] = [];
    for (const [start, end] of lane.turns) {
      if (!visible(start, end)) {
        continue;
      }
      const left = Math.max(x(start), LEFT - 2);
      const w = Math.max(1, Math.min(x(end), width - RIGHT + 2) - left);
      turns += `M${left.toFixed(1)},${y + 3}h${w.toFixed(1)}v${LANE - 6}h${(-w).toFixed(1)}Z`;
      if (w >= PID_LABEL_WIDTH) {
        const pid = svg("text", { x: (left + w / 2).toFixed(1), y: mid + 4, "text-anchor": "middle", fill: "#fff" });
        pid.textContent = term("timeline", TimelineWord.ProcessLane, lane.pid);
        pids.push(pid);
      }
    }
    plot.append(svg("path", { d: turns, fill: laneColour(LaneColour.Turn) }));
    plot.append(...pids);
    const byKind = new Map<MarkKind, string>();
    for (const [kind, , time] of lane.marks) {
      if (time >= frame.from - 1 && time <= frame.to + 1) {
        byKind.set(kind as MarkKind, (byKind.get(kind as MarkKind) ?? "") + markPath(kind as MarkKind, x(time), mid));
      }
    }
    for (const [kind, d] of byKind) {
      plot.append(svg("path", { d, ...markPaint(kind) }));
    }
  });

  const top = TOP + data.lanes.length * LANE + 8;
  const label = svg("text", { x: LEFT - 6, y: top + MEMORY_LANE / 2 + 4, "text-anchor": "end", fill: "#000" });
  label.textContent = term("timeline", TimelineWord.Memory);
  root.append(label);
  root.append(svg("rect", { x: LEFT, y: top, width: width - LEFT - RIGHT, height: MEMORY_LANE, fill: "none", stroke: "#bbb" }));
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
    plot.append(svg("rect", {
      x: from.toFixed(1), y: top + 1, width: Math.max(1.5, to - from).toFixed(1), height: MEMORY_LANE - 2,
      fill: "url(#vorlik-wrap-hatch)", stroke: laneColour(LaneColour.Wrap), "stroke-width": 0.5,
    }));
  }
  plot.append(svg("path", { d, class: "free-line", stroke: laneColour(LaneColour.Free), fill: "none", "stroke-width": 1.5 }));
  // The shortages at the foot of the memory lane.
  const shortageY = top + MEMORY_LANE - MARK_RADIUS - 2;
  let shortages = "";
  for (const [, time] of data.shortages) {
    shortages += markPath(MarkKind.Shortage, x(time), shortageY);
  }
  if (shortages !== "") {
    plot.append(svg("path", { d: shortages, ...markPaint(MarkKind.Shortage) }));
  }
  root.append(plot);
  if (frame.legend) {
    paintLegend(root, lanesBottom + 16);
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

/// The shapes that draw symbol in a box of 16 by 12; hatch names the pattern a hatched one
/// defines.
function legendIcon(symbol: LegendSymbol, hatch: string): SVGElement[] {
  const kind = LEGEND.find(([s]) => s === symbol)?.[1] ?? null;
  if (kind !== null) {
    return [svg("path", { d: markPath(kind, 8, 6), ...markPaint(kind) })];
  }
  switch (symbol) {
    case LegendSymbol.Life:
      return [svg("rect", { x: 1, y: 4, width: 14, height: 4, fill: laneColour(LaneColour.Life) })];
    case LegendSymbol.Turn:
      return [svg("rect", { x: 1, y: 2, width: 14, height: 8, fill: laneColour(LaneColour.Turn) })];
    case LegendSymbol.Free:
      return [svg("path", { d: "M1,9L6,4L10,7L15,3", stroke: laneColour(LaneColour.Free), fill: "none", "stroke-width": 1.5 })];
    default:
      return [wrapHatch(hatch), svg("rect", {
        x: 2, y: 3, width: 12, height: 6, fill: `url(#${hatch})`, stroke: laneColour(LaneColour.Wrap), "stroke-width": 0.5,
      })];
  }
}

/// The legend: a small drawing of each symbol with the glossary's text for it.
export function legendItems(): { shape: SVGSVGElement; text: string }[] {
  return LEGEND.map(([symbol], i) => {
    const icon = svg("svg", { width: 16, height: 12, viewBox: "0 0 16 12", "aria-hidden": "true" }) as SVGSVGElement;
    icon.append(...legendIcon(symbol, `vorlik-legend-hatch-${i}`));
    return { shape: icon, text: term("legend", symbol) };
  });
}
