// The timeline's colours and shapes, the desktop's (explore's TimelineStyle), as the engine
// hands them over once it is loaded. The painter and the legend draw with them alone, the
// memory map with its colours (as the CSS variables --map-N, N its MapColour), and the events
// table colours its rows by kind with them.
import { type LaneColour, MapColour, type MarkKind, MarkShape } from "./abi";
import type { TimelineStyle } from "./protocol";

let style: TimelineStyle = { marks: [], lanes: [], map: [], rows: [] };

export function setTimelineStyle(value: TimelineStyle): void {
  style = value;
  for (let which = 0; which < MapColour.Count; which++) {
    document.documentElement.style.setProperty(`--map-${which}`, style.map[which] ?? "#fff");
  }
}

/// The colour of the events table's rows of an event kind, and the mark drawn beside it; null
/// for a plain row.
export function rowStyle(kind: number): { colour: string; mark: MarkKind | null } | null {
  return style.rows[kind] ?? null;
}

export function laneColour(which: LaneColour): string {
  return style.lanes[which] ?? "#000";
}

/// The radius of a mark, as the desktop draws it.
export const MARK_RADIUS = 4;

/// A mark's paint: filled with its colour under a thin darker edge, as the desktop draws
/// it; a cross is drawn with its colour alone.
export function markPaint(kind: MarkKind): Record<string, string | number> {
  const mark = style.marks[kind];
  if (mark === undefined) {
    return { fill: "#000" };
  }
  if (mark.shape === MarkShape.Cross) {
    return { fill: "none", stroke: mark.colour, "stroke-width": 2.2 };
  }
  return { fill: mark.colour, stroke: "#000", "stroke-opacity": 0.3, "stroke-width": 1 };
}

/// The path of kind's mark centred on (x, y).
export function markPath(kind: MarkKind, x: number, y: number): string {
  const p = (v: number) => v.toFixed(1);
  const r = MARK_RADIUS;
  switch (style.marks[kind]?.shape) {
    case MarkShape.TriangleDown:
      return `M${p(x - r)},${p(y - r)}L${p(x + r)},${p(y - r)}L${p(x)},${p(y + r)}Z`;
    case MarkShape.Diamond:
      return `M${p(x)},${p(y - r)}L${p(x + r)},${p(y)}L${p(x)},${p(y + r)}L${p(x - r)},${p(y)}Z`;
    case MarkShape.Cross:
      return `M${p(x - r)},${p(y - r)}L${p(x + r)},${p(y + r)}M${p(x + r)},${p(y - r)}L${p(x - r)},${p(y + r)}`;
    case MarkShape.Square:
      return `M${p(x - r)},${p(y - r)}h${2 * r}v${2 * r}h${-2 * r}Z`;
    default: // a disc
      return `M${p(x - r)},${p(y)}a${r},${r} 0 1,0 ${2 * r},0a${r},${r} 0 1,0 ${-2 * r},0`;
  }
}
