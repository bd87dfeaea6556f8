#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Trace.h"
#include "trace/MemoryMap.h"
#include "trace/Timeline.h"

/// The colours and shapes of the timeline as plain data: the window's painter and the web
/// page draw with them, so a mark looks the same on both.
namespace vorlik::explore::timeline {

/// A colour; A is its opacity (255 opaque).
struct Rgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 255;

  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

/// c as a CSS colour: "#rrggbb" when opaque, else "rgba(r,g,b,a)" with a from 0 to 1 (three
/// decimals at most).
std::string CssColour(Rgb c);

/// The shape of a mark, centred on its time in its lane.
enum class MarkShape : std::uint8_t {
  TriangleDown, ///< a triangle pointing down
  Diamond,
  Cross,
  Disc,
  Square,
};

struct MarkStyle {
  MarkShape Shape = MarkShape::Disc;
  Rgb Colour;
};

inline constexpr std::size_t kMarkKindCount =
    static_cast<std::size_t>(trace::MarkKind::Shortage) + 1;

/// The style of each mark kind, in trace::MarkKind order: a downward triangle for a fault
/// (amber) and a shortage (violet), a diamond for a swap (orange), a cross for an address
/// error (red), a disc for a finished end (green), a square for a removal (purple).
inline constexpr std::array<MarkStyle, kMarkKindCount> kMarkStyles = {{
    {MarkShape::TriangleDown, {0xE0, 0xA8, 0x00}}, // SegmentFault
    {MarkShape::Diamond, {0xF0, 0x78, 0x10}},      // Swap
    {MarkShape::Cross, {0xD0, 0x10, 0x10}},        // AddressError
    {MarkShape::Disc, {0x20, 0x90, 0x30}},         // Finished
    {MarkShape::Square, {0x90, 0x10, 0x90}},       // Removed
    {MarkShape::TriangleDown, {0x80, 0x30, 0xC0}}, // Shortage
}};

constexpr const MarkStyle& StyleOf(trace::MarkKind kind) {
  return kMarkStyles[static_cast<std::size_t>(kind)];
}

/// The colours of everything else the timeline draws.
struct LaneColours {
  Rgb Turn;         ///< a turn on the processor
  Rgb Life;         ///< a process's life, admission to end
  Rgb Free;         ///< the free-memory counter's line
  Rgb InMemory;     ///< the line of what is in memory
  Rgb Reference;    ///< the memory size's dashed line
  Rgb Wrap;         ///< the band where the counter wrapped
  Rgb Cursor;       ///< the selected event's time and the outline of its mark
  Rgb SelectedLane; ///< the tint of the selected event's lane (translucent)
  Rgb Overfull;     ///< the band where more is in memory than the machine has
};

inline constexpr LaneColours kLaneColours = {
    .Turn = {0x3A, 0x7B, 0xD5},
    .Life = {0xB8, 0xC4, 0xD0},
    .Free = {0x1F, 0x5F, 0xBF},
    .InMemory = {0x2E, 0x9E, 0x4F},
    .Reference = {0x80, 0x80, 0x80},
    .Wrap = {0xD0, 0x20, 0x20},
    .Cursor = {0xE0, 0x40, 0x00},
    .SelectedLane = {0xFF, 0xD0, 0x00, 0x50},
    .Overfull = {0x90, 0x10, 0x90},
};

/// The colours of the address map of a sound memory (trace::AddressMap).
struct AddressColours {
  Rgb Segment;  ///< a segment in memory: the memory map's green for a segment in memory
  Rgb Running;  ///< a segment of the process on the processor
  Rgb Hole;     ///< free memory
  Rgb Largest;  ///< the outline of the largest hole
  Rgb Selected; ///< the outline of the segment that the selected event names
  Rgb Edge;     ///< the outline of every block
};

inline constexpr AddressColours kAddressColours = {
    .Segment = {0x7B, 0xC4, 0x7F},
    .Running = {0xF0, 0x90, 0x30},
    .Hole = {0xFF, 0xFF, 0xFF},
    .Largest = {0x1F, 0x5F, 0xBF},
    .Selected = {0xE0, 0x40, 0x00},
    .Edge = {0x60, 0x60, 0x60},
};

/// Everything that the timeline draws, for its legend, in the legend's order.
enum class LegendSymbol : std::uint8_t {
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

inline constexpr std::size_t kLegendSymbolCount =
    static_cast<std::size_t>(LegendSymbol::Selected) + 1;

inline constexpr std::array<LegendSymbol, kLegendSymbolCount> kLegendSymbols = {
    LegendSymbol::Life,     LegendSymbol::Turn,         LegendSymbol::SegmentFault,
    LegendSymbol::Swap,     LegendSymbol::AddressError, LegendSymbol::Finished,
    LegendSymbol::Removed,  LegendSymbol::Shortage,     LegendSymbol::Free,
    LegendSymbol::InMemory, LegendSymbol::MemorySize,   LegendSymbol::Wrapped,
    LegendSymbol::Overfull, LegendSymbol::Selected};

/// The colours of the memory map, which both explorers draw and explain in its legend.
struct MapColours {
  Rgb InMemory; ///< a segment in memory (green)
  Rgb OnDisk;   ///< a segment swapped out to disk (blue)
  Rgb Deleted;  ///< a deleted segment (grey, hatched in DeletedHatch)
  Rgb DeletedHatch;
  Rgb Running; ///< the process on the processor
};

inline constexpr MapColours kMapColours = {
    .InMemory = {0x7B, 0xC4, 0x7F},
    .OnDisk = {0x9D, 0xB4, 0xD0},
    .Deleted = {0xE4, 0xE4, 0xE4},
    .DeletedHatch = {0xA0, 0xA0, 0xA0},
    .Running = {0xF0, 0x90, 0x30},
};

constexpr Rgb SegmentColour(trace::SegmentState state) {
  switch (state) {
  case trace::SegmentState::InMemory:
    return kMapColours.InMemory;
  case trace::SegmentState::OnDisk:
    return kMapColours.OnDisk;
  case trace::SegmentState::Deleted:
    break;
  }
  return kMapColours.Deleted;
}

/// The background of an events table row of kind: the kinds that a class looks for (a
/// fault yellow, a swap orange, an address error red, a removal's mark violet); none for
/// the others.
constexpr std::optional<Rgb> KindRowColour(EventKind kind) {
  switch (kind) {
  case EventKind::SegmentFault:
    return Rgb{0xFF, 0xF0, 0xA8};
  case EventKind::SegmentSwapped:
    return Rgb{0xFF, 0xD5, 0xA0};
  case EventKind::AddressError:
    return Rgb{0xFF, 0xB0, 0xB0};
  case EventKind::RemovalMarked:
    return Rgb{0xE8, 0xB8, 0xF0};
  default:
    return std::nullopt;
  }
}

/// The timeline's mark of the same meaning as a coloured row of kind, which a view may draw
/// beside the row so that its colour is not all that tells it; none for the other kinds.
constexpr std::optional<trace::MarkKind> KindRowMark(EventKind kind) {
  switch (kind) {
  case EventKind::SegmentFault:
    return trace::MarkKind::SegmentFault;
  case EventKind::SegmentSwapped:
    return trace::MarkKind::Swap;
  case EventKind::AddressError:
    return trace::MarkKind::AddressError;
  case EventKind::RemovalMarked:
    return trace::MarkKind::Removed;
  default:
    return std::nullopt;
  }
}

} // namespace vorlik::explore::timeline
