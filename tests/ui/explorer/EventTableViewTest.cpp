// The event table's view: its cells look exactly as the standard delegate paints them, and
// moving the selection repaints no part of its header.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "ui/explorer/EventTableView.h"

using vorlik::ui::CachedTextDelegate;
using vorlik::ui::EventTableView;

namespace {

/// Counts the paint events that reach a widget.
class Paints : public QObject {
public:
  explicit Paints(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    Count += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

/// Rows as the event table has them: right-aligned numbers, a kind, lines too long for their
/// column in English and Russian, cells with a kind's colours, and empty cells.
void Fill(QStandardItemModel& model) {
  const QString lines[][2] = {
      {QStringLiteral("P12 asks for 9 KB for segment 3; the free-memory counter drops to 40 KB"),
       QStringLiteral("Процесс 12 запросил 9 Кб для сегмента 3; счётчик свободной памяти 40 Кб")},
      {QStringLiteral("short"), QStringLiteral("ёлка")},
      {QString(), QString()},
  };
  for (int row = 0; row < 9; ++row) {
    QList<QStandardItem*> items;
    auto* number = new QStandardItem(QString::number(row * 4711));
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items.append(number);
    items.append(new QStandardItem(row % 3 == 2 ? QString() : QStringLiteral("Segment fault")));
    items.append(new QStandardItem(lines[row % 3][0]));
    items.append(new QStandardItem(lines[row % 3][1]));
    if (row % 4 == 1) {
      for (QStandardItem* item : items) {
        item->setBackground(QColor(0xFF, 0xF0, 0xA8));
        item->setForeground(Qt::black);
      }
    }
    model.appendRow(items);
  }
}

} // namespace

class EventTableViewTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // With the standard delegate in its place, in the same state, the cells are the same
  // pixels: plain, coloured, alternating, selected, focused, elided, and again after a
  // column narrows (a text laid out for the old width must not be drawn).
  void paintsAsTheStandardDelegate_data() {
    QTest::addColumn<int>("elide");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("bold");
    QTest::newRow("plain") << int(Qt::ElideRight) << false << false;
    QTest::newRow("elided at the left") << int(Qt::ElideLeft) << false << false;
    QTest::newRow("right to left") << int(Qt::ElideRight) << true << false;
    QTest::newRow("bold font") << int(Qt::ElideMiddle) << false << true;
  }
  void paintsAsTheStandardDelegate() {
    QFETCH(int, elide);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, bold);
    QStandardItemModel model;
    Fill(model);
    EventTableView view;
    QAbstractItemDelegate* cached = view.itemDelegate();
    QStyledItemDelegate standard;
    view.setModel(&model);
    view.setAlternatingRowColors(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setWordWrap(false);
    view.setTextElideMode(static_cast<Qt::TextElideMode>(elide));
    view.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    if (bold) {
      QFont font = view.font();
      font.setBold(true);
      view.setFont(font);
    }
    view.setColumnWidth(2, 160);
    view.setColumnWidth(3, 220);
    view.selectionModel()->setCurrentIndex(model.index(4, 2), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    view.resize(700, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    QTRY_VERIFY(view.hasFocus()); // the current cell is drawn with its focus
    const auto same = [&] {
      view.setItemDelegate(&standard);
      const QImage expected = view.viewport()->grab().toImage();
      view.setItemDelegate(cached);
      const QImage painted = view.viewport()->grab().toImage();
      return !expected.isNull() && painted == expected;
    };
    QVERIFY(same());
    QVERIFY(same()); // from the kept texts
    view.setColumnWidth(3, 120);
    view.selectRow(1);
    QVERIFY(same());
  }

  // After a paint the rows beside the current one are painted ahead in its look: a step to
  // either, up or down, on an alternate row or not, copies every cell it repaints and paints
  // none anew, and the pixels are the standard delegate's.
  void aStepCopiesTheCellsPaintedAhead_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("down to an alternate row") << 4 << 5;
    QTest::newRow("down to a plain row") << 5 << 6;
    QTest::newRow("up") << 4 << 3;
  }
  void aStepCopiesTheCellsPaintedAhead() {
    QFETCH(int, from);
    QFETCH(int, to);
    QStandardItemModel model;
    Fill(model);
    EventTableView view;
    auto* cached = qobject_cast<CachedTextDelegate*>(view.itemDelegate());
    QVERIFY(cached != nullptr);
    QStyledItemDelegate standard;
    view.setModel(&model);
    view.setAlternatingRowColors(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setWordWrap(false);
    view.resize(700, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());
    view.selectionModel()->setCurrentIndex(
        model.index(from, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The repaint of the selection, then the cells painted ahead once it is done.
    const int before = cached->CellsPainted();
    QTRY_VERIFY(cached->CellsPainted() >= before + 2 * model.columnCount());
    QApplication::processEvents();
    const int ahead = cached->CellsPainted();

    view.selectionModel()->setCurrentIndex(model.index(to, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    view.viewport()->repaint(view.visualRect(model.index(from, 0)) |
                             view.visualRect(model.index(to, 0)));
    QCOMPARE(cached->CellsPainted(), ahead);

    const QImage painted = view.viewport()->grab().toImage();
    view.setItemDelegate(&standard);
    QCOMPARE(painted, view.viewport()->grab().toImage());
    view.setItemDelegate(cached);
  }

  // Scrolling a long table a row at a time repaints the scroll bar only when its slider moves:
  // whenever it is not repainted, what it shows (its last paint) is the picture of its value.
  void theScrollBarRepaintsOnlyWhenItsSliderMoves() {
    vorlik::ui::StepScrollBar bar(Qt::Vertical);
    vorlik::ui::StepScrollBar reference(Qt::Vertical); // the picture of a value, painted anew
    for (vorlik::ui::StepScrollBar* b : {&bar, &reference}) {
      b->setRange(0, 3160);
      b->setPageStep(32);
      b->resize(b->sizeHint().width(), 400);
    }
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const Paints paints(&bar);
    const auto picture = [&](int value) {
      reference.setValue(value);
      return reference.grab().toImage();
    };
    int painted = 0; // the value of the last paint
    const int steps = 120;
    for (int value = 1; value <= steps; ++value) {
      const int before = paints.Count;
      bar.setValue(value);
      QApplication::processEvents();
      if (paints.Count > before) {
        painted = value;
      }
      QCOMPARE(picture(painted), picture(value));
    }
    QVERIFY(paints.Count > 0);
    QVERIFY(paints.Count < steps / 2);
  }

  // Moving the selection repaints the rows, and nothing of the header.
  void aStepRepaintsNoHeader() {
    QStandardItemModel model;
    Fill(model);
    EventTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectRow(0);
    QApplication::processEvents();
    const Paints header(view.horizontalHeader()->viewport());
    const Paints rows(view.viewport());
    view.selectRow(1);
    QTRY_VERIFY(rows.Count > 0);
    QCOMPARE(header.Count, 0);
  }
};

QTEST_MAIN(EventTableViewTest)
#include "EventTableViewTest.moc"
