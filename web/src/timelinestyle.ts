// The timeline's colours and shapes, the desktop's (explore's TimelineStyle), as the engine
// hands them over once it is loaded. The painter and the legend draw with them alone.
import { type LaneColour, type MarkKind, MarkShape } from "./abi";
import type { Rgba, TimelineStyle } from "./protocol";

let style: TimelineStyle = { marks: [], lanes: [] };

export function setTimelineStyle(value: TimelineStyle): void {
  style = value;
}

/// A colour as SVG reads it.
export function css([r, g, b, a]: Rgba): string {
  return a === 255 ? `rgb(${r},${g},${b})` : `rgba(${r},${g},${b},${(a / 255).toFixed(3)})`;
}

export function laneColour(which: LaneColour): string {
  const colour = style.lanes[which];
  return colour === undefined ? "#000" : css(colour);
}

/// The radius of a mark, as the desktop draws it.
export const MARK_RADIUS = 4;

/// A mark's outline and paint: filled with its colour and outlined a little darker, as the
/// desktop draws it; a cross is drawn with its colour alone.
export function markPaint(kind: MarkKind): Record<string, string | number> {
  const mark = style.marks[kind];
  if (mark === undefined) {
    return { fill: "#000" };
  }
  if (mark.shape === MarkShape.Cross) {
    return { fill: "none", stroke: css(mark.colour), "stroke-width": 2.2 };
  }
  const [r, g, b, a] = mark.colour;
  // Qt's darker(140): each component divided by 1.4.
  const darker: Rgba = [Math.round(r / 1.4), Math.round(g / 1.4), Math.round(b / 1.4), a];
  return { fill: css(mark.colour), stroke: css(darker), "stroke-width": 1 };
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
