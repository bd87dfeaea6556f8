#pragma once

#include <cstdint>
#include <optional>

#include <QPointF>
#include <QString>
#include <QWidget>

#include "trace/AddressMap.h"

class QPainter;

namespace vorlik::ui {

/// What the address map marks besides the blocks: the process on the processor, and the
/// segment that the selected event names.
struct AddressMarks {
  std::int32_t Running = 0;
  std::optional<std::int32_t> SelectedPid;
  std::uint32_t SelectedSegment = 0;
};

/// The caption of map: "free 20 KB, largest hole 9 KB", translated.
QString AddressMapCaption(const trace::AddressMap& map);
/// What the block at index of map is: its process, segment and range, or a hole's range
/// (and that it is the largest), translated.
QString AddressBlockText(const trace::AddressMap& map, std::size_t index);

/// The height that PaintAddressMap needs, for a font of lineHeight pixels.
int AddressMapHeight(int lineHeight);
/// Paints map into area: the caption, then the memory from 0 to its size as one bar, each
/// segment at its address (labelled P1.2 where it is wide enough) and each hole, the
/// largest outlined, then an axis of addresses in KB on round ticks. Used for the screen
/// and for pictures alike.
void PaintAddressMap(QPainter& p, const trace::AddressMap& map, const QRect& area,
                     const AddressMarks& marks);
/// The block of map under pos in a map painted into area with a font of lineHeight pixels;
/// none off the bar.
std::optional<std::size_t> AddressBlockAt(const trace::AddressMap& map, const QRect& area,
                                          int lineHeight, QPointF pos);

/// The address map at the selected event of a run whose memory has addresses; its tooltip
/// names the block under the pointer.
class AddressMapView : public QWidget {
  Q_OBJECT

public:
  explicit AddressMapView(QWidget* parent = nullptr);

  void SetMap(trace::AddressMap map, const AddressMarks& marks);
  /// Shows nothing but note (a quiz's "hidden" text, or nothing).
  void Clear(const QString& note = QString());

  const trace::AddressMap& Map() const noexcept { return Map_; }
  bool Empty() const noexcept { return Empty_; }
  /// The caption shown, or the note.
  QString Caption() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  trace::AddressMap Map_;
  AddressMarks Marks_;
  bool Empty_ = true;
  QString Note_;
};

} // namespace vorlik::ui
