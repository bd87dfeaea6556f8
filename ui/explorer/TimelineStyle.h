#pragma once

#include <array>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "trace/Timeline.h"

class QPainter;

/// The colours and shapes of the timeline, in one place: the timeline paints with them, and
/// the help window's legend shows each with the same code.
namespace vorlik::ui::timeline {

inline const QColor kTurnColour(0x3A, 0x7B, 0xD5);
inline const QColor kLifeColour(0xB8, 0xC4, 0xD0);
inline const QColor kFreeColour(0x1F, 0x5F, 0xBF);
inline const QColor kResidentColour(0x2E, 0x9E, 0x4F);
inline const QColor kReferenceColour(0x80, 0x80, 0x80);
inline const QColor kWrapColour(0xD0, 0x20, 0x20);
inline const QColor kCursorColour(0xE0, 0x40, 0x00);
/// The tint of the selected event's lane.
inline const QColor kSelectedLaneColour(0xFF, 0xD0, 0x00, 0x50);
/// The band over the memory plot where more is in memory than the machine has.
inline const QColor kOverfullColour(0x90, 0x10, 0x90);

QColor MarkColour(trace::MarkKind kind);

/// A mark's shape, centred on c: a downward triangle for a fault and a shortage, a diamond
/// for a swap, a cross for an address error, a disc for a finished end, a square for a
/// removal; larger, with the cursor's colour, when selected.
void DrawMark(QPainter& p, trace::MarkKind kind, QPointF c, bool selected);

/// The hatched band that marks where a memory state is out of the ordinary: the free-memory
/// counter wrapped (kWrapColour), or more in memory than the machine has (kOverfullColour).
void DrawStateBand(QPainter& p, const QRectF& band, const QColor& colour);

/// Everything that the timeline draws, for its legend.
enum class LegendSymbol {
  Life,
  Turn,
  SegmentFault,
  Swap,
  AddressError,
  Finished,
  Removed,
  Shortage,
  Free,
  InMemory,
  MemorySize,
  Wrapped,
  Overfull,
  Selected,
};

inline constexpr std::array<LegendSymbol, 14> kLegendSymbols = {
    LegendSymbol::Life,     LegendSymbol::Turn,         LegendSymbol::SegmentFault,
    LegendSymbol::Swap,     LegendSymbol::AddressError, LegendSymbol::Finished,
    LegendSymbol::Removed,  LegendSymbol::Shortage,     LegendSymbol::Free,
    LegendSymbol::InMemory, LegendSymbol::MemorySize,   LegendSymbol::Wrapped,
    LegendSymbol::Overfull, LegendSymbol::Selected};

/// Paints symbol as the timeline draws it, centred in box.
void PaintLegendSymbol(QPainter& p, LegendSymbol symbol, const QRectF& box);

/// What symbol stands for, in the explorer's language.
QString LegendText(LegendSymbol symbol);

/// For a memory state out of the ordinary, the paragraphs (each after a line end) that say
/// why the system allows it: a free-memory counter above the memory size (wrapped, or raised
/// by swaps of segments not in memory), and more in memory than the machine has. Empty for
/// an ordinary state.
QString MemoryStateNote(std::uint32_t freeKb, std::uint32_t residentKb, std::uint32_t memoryKb);

} // namespace vorlik::ui::timeline
