#pragma once

#include <array>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "explore/TimelineStyle.h"
#include "trace/Timeline.h"

class QPainter;

/// The colours and shapes of the timeline for the Qt painter: explore's style
/// (explore/TimelineStyle.h) as Qt's colours. The timeline paints with them, and the help
/// window's legend shows each with the same code.
namespace vorlik::ui::timeline {

inline QColor ToQColor(explore::timeline::Rgb c) {
  return QColor(c.R, c.G, c.B, c.A);
}

inline const QColor kTurnColour = ToQColor(explore::timeline::kLaneColours.Turn);
inline const QColor kLifeColour = ToQColor(explore::timeline::kLaneColours.Life);
inline const QColor kFreeColour = ToQColor(explore::timeline::kLaneColours.Free);
inline const QColor kResidentColour = ToQColor(explore::timeline::kLaneColours.InMemory);
inline const QColor kReferenceColour = ToQColor(explore::timeline::kLaneColours.Reference);
inline const QColor kWrapColour = ToQColor(explore::timeline::kLaneColours.Wrap);
inline const QColor kCursorColour = ToQColor(explore::timeline::kLaneColours.Cursor);
/// The tint of the selected event's lane.
inline const QColor kSelectedLaneColour = ToQColor(explore::timeline::kLaneColours.SelectedLane);
/// The band over the memory plot where more is in memory than the machine has.
inline const QColor kOverfullColour = ToQColor(explore::timeline::kLaneColours.Overfull);

QColor MarkColour(trace::MarkKind kind);

/// A mark's shape (explore::timeline::StyleOf), centred on c; larger, with the cursor's
/// colour, when selected.
void DrawMark(QPainter& p, trace::MarkKind kind, QPointF c, bool selected);

/// The hatched band that marks where a memory state is out of the ordinary: the free-memory
/// counter wrapped (kWrapColour), or more in memory than the machine has (kOverfullColour).
void DrawStateBand(QPainter& p, const QRectF& band, const QColor& colour);

/// Everything that the timeline draws, for its legend.
using explore::timeline::kLegendSymbols;
using explore::timeline::LegendSymbol;

/// Paints symbol as the timeline draws it, centred in box.
void PaintLegendSymbol(QPainter& p, LegendSymbol symbol, const QRectF& box);

/// What symbol stands for, in the explorer's language (the glossary's LegendTerm).
QString LegendText(LegendSymbol symbol);

/// For a memory state out of the ordinary, the paragraphs (each after a line end) that say
/// why the system allows it: a free-memory counter above the memory size (wrapped, or raised
/// by swaps of segments not in memory), and more in memory than the machine has. Empty for
/// an ordinary state.
QString MemoryStateNote(std::uint32_t freeKb, std::uint32_t residentKb, std::uint32_t memoryKb);

} // namespace vorlik::ui::timeline
