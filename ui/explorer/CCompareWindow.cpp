/*
 * Replays the workload of a recorded run under a second model and shows both runs on one clock.
 * Compare builds the right run, hands each run to its Side, merges the event times of both and
 * then sets the clock. From there the slider and clicks on either timeline lead to SetClock, which
 * snaps to an event time, looks up each side's own event and redraws the memory maps through
 * Side::ShowAt. Until Compare has supplied a left run, SetClock and ChooseSecondModel do nothing.
 */
#include "ui/explorer/CCompareWindow.h"

#include <algorithm>
#include <string>

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/Variant.h"
#include "trace/Replay.h"
#include "explore/Glossary.h"
#include "ui/CModelDialog.h"
#include "ui/explorer/AddressMapView.h"
#include "ui/explorer/MemoryMapView.h"
#include "ui/explorer/TimelinePainter.h"

namespace vorlik {

namespace ui {

/// One side's timeline, painted whole on the frame that both sides share, with the event at
/// the clock as its selection; a click says which time it was.
class CompareTimeline : public QWidget {
public:
  explicit CompareTimeline(QWidget* parent = nullptr) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  void SetRun(std::shared_ptr<const ExplorerRun> run) {
    Run_ = std::move(run);
    // The widget is as tall as the whole timeline, so the scroll area around it does the vertical
    // scrolling; without a run it shrinks to nothing.
    setFixedHeight(Run_ ? TimelineFullHeight(*Run_) : 0);
    update();
  }
  void SetRange(explore::ClockRange range) {
    // Both sides must be given the same range, or equal times no longer stand one above the other.
    Range_ = range;
    update();
  }
  void SetSelected(std::optional<std::size_t> event) {
    Selected_ = event;
    update();
  }
  std::function<void(std::uint64_t)> Clicked;

  // Built afresh for each paint and each click, so a click is turned back into a time with the
  // same scale that painting uses, even after a resize.
  TimelineFrame Frame() const {
    TimelineFrame f;
    f.Area = rect();
    f.FirstTime = static_cast<double>(Range_.Begin);
    // A range of zero length counts as 1, which keeps the scale below finite. A range of 500 on a
    // plot 1000 pixels wide gives 2 pixels per time unit.
    const double span = static_cast<double>(std::max<std::uint64_t>(1, Range_.End - Range_.Begin));
    f.PxPerTime = std::max(1, f.PlotWidth()) / span;
    f.Selected = Selected_;
    return f;
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (Run_ == nullptr) {
      return;
    }
    QPainter p(this);
    const TimelineFrame f = Frame();
    PaintTimelineBase(p, *Run_, f);
    PaintTimelineSelection(p, *Run_, f);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const TimelineFrame f = Frame();
    const double x = event->position().x() - f.Area.left() - timeline::kLabelWidth;
    // A negative x lies on the label column, where there is no time to report.
    if (x < 0 || !Clicked) {
      return;
    }
    // The inverse of the painting scale: at 2 pixels per unit and a first time of 0, a click 300
    // pixels into the plot reports 150. The receiver may get a time between events and has to snap
    // it itself.
    Clicked(static_cast<std::uint64_t>(f.FirstTime + x / f.PxPerTime));
  }

private:
  std::shared_ptr<const ExplorerRun> Run_;
  explore::ClockRange Range_;
  std::optional<std::size_t> Selected_;
};

} // namespace ui

namespace {

QString Translated(const explore::Term& term) {
  return QCoreApplication::translate(std::string(term.Context).c_str(),
                                     std::string(term.English).c_str());
}

QString FromStd(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

Model ModelOf(const ui::ExplorerRun& run) {
  // A run that carries no variant was played under the standard model, which a default Model
  // stands for.
  return run.Origin.Info.Variant.value_or(Model{});
}

/// The run of left's workload under model: the run that left's seed and number replay under
/// that model (the standard run itself for the standard model).
std::shared_ptr<const ui::ExplorerRun> PlayUnder(const ui::ExplorerRun& left, const Model& model) {
  trace::RunOrigin origin = left.Origin;
  // Cleared first, because left may itself have been played under a variant; for the standard
  // model the field must stay empty.
  origin.Info.Variant.reset();
  if (!IsDesignModel(model, origin.Info.Params)) {
    origin.Info.Variant = Normalized(model, origin.Info.Params);
  }
  return std::make_shared<const ui::ExplorerRun>(
      ui::MakeExplorerRun(origin, trace::RecordRun(origin.Info)));
}

} // namespace

/// One side of the comparison: its caption, timeline and memory at the clock.
struct CCompareWindow::Side {
  // The widgets belong to their Qt parents and are only borrowed here; the two replayers are
  // owned, and stay null until SetRun.
  QLabel* Caption = nullptr;
  ui::CompareTimeline* Timeline = nullptr;
  QLabel* MapCaption = nullptr;
  ui::AddressMapView* Addresses = nullptr;
  ui::MemoryMapView* Memory = nullptr;
  std::unique_ptr<trace::MemoryReplayer> Replayer;
  std::unique_ptr<trace::AddressReplayer> AddressReplayer;

  // Must come before a ShowAt with an event, since that uses the replayer made here. Unlike the
  // timeline's own SetRun, this needs a run that is not null.
  void SetRun(const std::shared_ptr<const ui::ExplorerRun>& run, const QString& caption) {
    Caption->setText(caption);
    MapCaption->setText(caption);
    Timeline->SetRun(run);
    Replayer = std::make_unique<trace::MemoryReplayer>(run->Events);
    // Dropped before the test, so that a run without addresses does not go on showing those of the
    // run before it.
    AddressReplayer.reset();
    const bool addresses = trace::HasAddresses(run->Origin.Info);
    if (addresses) {
      AddressReplayer =
          std::make_unique<trace::AddressReplayer>(run->Origin.Info.Params.MemorySize, run->Events);
    }
    Addresses->setVisible(addresses);
  }

  // The event is an index into the run last given to SetRun, so run must be that same one.
  void ShowAt(const ui::ExplorerRun& run, std::optional<std::size_t> event) {
    Timeline->SetSelected(event);
    // This side may have no event yet at a clock taken from the other side; its maps are then
    // emptied instead of keeping an older state.
    if (!event) {
      Memory->Clear();
      Addresses->Clear();
      return;
    }
    // The replayer has to be moved first, as Map() gives the state at the place it was last moved
    // to.
    Replayer->SeekTo(*event);
    Memory->SetMap(Replayer->Map(), run.Timeline.LargestTableKb);
    if (AddressReplayer != nullptr) {
      AddressReplayer->SeekTo(*event);
      ui::AddressMarks marks;
      // Only the running process is marked; the selected process stays empty, so no segment gets a
      // selection outline in this window.
      marks.Running = Replayer->Map().Running;
      Addresses->SetMap(AddressReplayer->Map(), marks);
    }
  }
};

CCompareWindow::CCompareWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), LeftSide_(std::make_unique<Side>()),
      RightSide_(std::make_unique<Side>()) {
  setObjectName("compareWindow");
  setWindowTitle(Translated(explore::CompareTerm(explore::CompareWord::Compare)));

  SecondButton_ = new QPushButton(tr("&Second model..."), this);
  SecondButton_->setObjectName("secondModelButton");
  connect(SecondButton_, &QPushButton::clicked, this, &CCompareWindow::ChooseSecondModel);

  ClockSlider_ = new QSlider(Qt::Horizontal, this);
  ClockSlider_->setObjectName("compareClock");
  ClockSlider_->setAccessibleName(tr("Clock"));
  ClockLabel_ = new QLabel(this);
  ClockLabel_->setObjectName("compareClockLabel");
  connect(ClockSlider_, &QSlider::valueChanged, this, [this](int i) {
    // SetClock moves the slider, which calls back into here. The comparison with Clock_ ends that
    // loop, and the bounds check covers the time before the first Compare, when Times_ is empty
    // but the slider already has a range.
    if (i >= 0 && static_cast<std::size_t>(i) < Times_.size() && Times_[i] != Clock_) {
      SetClock(Times_[static_cast<std::size_t>(i)]);
    }
  });

  auto* timelines = new QWidget;
  auto* timelineLayout = new QVBoxLayout(timelines);
  timelineLayout->setContentsMargins(0, 0, 0, 0);
  auto* maps = new QWidget;
  auto* mapLayout = new QGridLayout(maps);
  mapLayout->setContentsMargins(0, 0, 0, 0);
  int column = 0;
  // Both sides are built alike: the timelines are stacked with the left one on top, and the memory
  // maps go into columns 0 and 1 of the grid.
  for (Side* side : {LeftSide_.get(), RightSide_.get()}) {
    const char* name = side == LeftSide_.get() ? "left" : "right";
    side->Caption = new QLabel;
    side->Caption->setObjectName(QStringLiteral("%1Caption").arg(name));
    QFont bold = side->Caption->font();
    bold.setBold(true);
    side->Caption->setFont(bold);
    side->Timeline = new ui::CompareTimeline;
    side->Timeline->setObjectName(QStringLiteral("%1Timeline").arg(name));
    side->Timeline->Clicked = [this](std::uint64_t t) { SetClock(t); };
    auto* scroll = new QScrollArea;
    scroll->setWidget(side->Timeline);
    // The timeline follows the width of the window, while its fixed height makes it scroll.
    scroll->setWidgetResizable(true);
    // Both always keep the room of a scroll bar, so that their plots are equally wide.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    timelineLayout->addWidget(side->Caption);
    timelineLayout->addWidget(scroll, 1);

    side->MapCaption = new QLabel;
    side->MapCaption->setFont(bold);
    side->Addresses = new ui::AddressMapView;
    side->Addresses->setObjectName(QStringLiteral("%1Addresses").arg(name));
    side->Memory = new ui::MemoryMapView;
    side->Memory->setObjectName(QStringLiteral("%1Memory").arg(name));
    auto* memoryScroll = new QScrollArea;
    memoryScroll->setWidget(side->Memory);
    memoryScroll->setWidgetResizable(true);
    mapLayout->addWidget(side->MapCaption, 0, column);
    mapLayout->addWidget(side->Addresses, 1, column);
    mapLayout->addWidget(memoryScroll, 2, column);
    ++column;
  }
  // Spare height goes to the memory maps in row 2; captions and address bars keep their own
  // height.
  mapLayout->setRowStretch(2, 1);

  // The four columns are those that ShowTotals fills by index: caption, left, right and
  // difference.
  Totals_ = new QTableWidget(0, 4, this);
  Totals_->setObjectName("compareTotals");
  Totals_->setHorizontalHeaderLabels(
      {Translated(explore::CompareTerm(explore::CompareWord::Total)), tr("Left"), tr("Right"),
       Translated(explore::CompareTerm(explore::CompareWord::Difference))});
  Totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Totals_->verticalHeader()->hide();
  Totals_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* lower = new QSplitter(Qt::Horizontal);
  lower->addWidget(maps);
  lower->addWidget(Totals_);
  lower->setStretchFactor(0, 1);
  lower->setStretchFactor(1, 1);
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName("compareSplitter");
  splitter->addWidget(timelines);
  splitter->addWidget(lower);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  auto* top = new QHBoxLayout;
  top->addWidget(SecondButton_);
  top->addWidget(ClockSlider_, 1);
  top->addWidget(ClockLabel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);
  resize(1200, 860);
}

// Defined here, where Side is complete, because destroying a unique_ptr to it needs the full type.
CCompareWindow::~CCompareWindow() = default;

// left must not be null. The order matters: the right run is derived from Left_, and the totals,
// the range and the times need both runs.
void CCompareWindow::Compare(std::shared_ptr<const ui::ExplorerRun> left, const Model& right) {
  Left_ = std::move(left);
  Second_ = right;
  Right_ = PlayUnder(*Left_, right);
  const SimParams& params = Left_->Origin.Info.Params;
  LeftSide_->SetRun(Left_, tr("Shown: %1").arg(CModelDialog::Caption(ModelOf(*Left_), params)));
  RightSide_->SetRun(Right_, tr("Second: %1").arg(CModelDialog::Caption(right, params)));
  Rows_ = explore::CompareTotals(Left_->Stats, Right_->Stats);
  ShowTotals();

  Range_ = explore::CommonClockRange(Left_->Timeline, Right_->Timeline);
  LeftSide_->Timeline->SetRange(Range_);
  RightSide_->Timeline->SetRange(Range_);
  Times_ = Left_->Timeline.Times;
  Times_.insert(Times_.end(), Right_->Timeline.Times.begin(), Right_->Timeline.Times.end());
  std::sort(Times_.begin(), Times_.end());
  // unique only drops equal neighbours, hence the sort before it. Left times 0, 5, 9 and right
  // times 0, 7, 9 become 0, 5, 7, 9, and the slider runs from 0 to 3.
  Times_.erase(std::unique(Times_.begin(), Times_.end()), Times_.end());
  // A new range can itself move the slider and so call SetClock, which is why both runs, both
  // sides and Times_ are set up by now. Without any event the range is 0 to 0.
  ClockSlider_->setRange(0, std::max(0, static_cast<int>(Times_.size()) - 1));
  Clock_ = Range_.Begin + 1; // so that SetClock below always shows
  SetClock(Range_.Begin);
}

void CCompareWindow::ChooseSecondModel() {
  if (Left_ == nullptr) {
    return;
  }
  std::optional<Model> chosen;
  // A function set through SetChooseModel takes the place of the modal dialog; both start from the
  // current second model.
  if (ChooseModel_) {
    chosen = ChooseModel_(Second_);
  } else {
    CModelDialog dialog(Second_, Left_->Origin.Info.Params.MaxDuration, this);
    if (dialog.exec() == QDialog::Accepted) {
      chosen = dialog.Chosen();
    }
  }
  // Cancelling leaves the present comparison untouched.
  if (chosen) {
    Compare(Left_, *chosen);
  }
}

void CCompareWindow::SetClock(std::uint64_t time) {
  if (Left_ == nullptr) {
    return;
  }
  // The clock stands on an event time of either side.
  const auto after = std::upper_bound(Times_.begin(), Times_.end(), time);
  // upper_bound finds the first time after the one asked for, so the entry before it is the last
  // at or before it. With times 0, 5, 7, 9, asking for 6 finds 7 at index 2 and steps back to
  // index 1, clock 5; asking for 7 gives 7 itself. A time before the first event takes the first.
  const std::size_t index = after == Times_.begin() ? 0 : after - Times_.begin() - 1;
  const std::uint64_t clock = Times_.empty() ? 0 : Times_[index];
  // Stored before the slider moves, because the slider's handler compares against it and would
  // otherwise call SetClock again.
  Clock_ = clock;
  ClockSlider_->setValue(static_cast<int>(index));
  ClockLabel_->setText(tr("Clock %1 ms").arg(clock));
  // The sides are looked up separately: at one clock their event indexes can differ, and one
  // side's event may be older than the clock.
  LeftEvent_ = explore::EventAtClock(Left_->Timeline, clock);
  RightEvent_ = explore::EventAtClock(Right_->Timeline, clock);
  ShowMaps();
}

void CCompareWindow::ShowMaps() {
  LeftSide_->ShowAt(*Left_, LeftEvent_);
  RightSide_->ShowAt(*Right_, RightEvent_);
}

void CCompareWindow::ShowTotals() {
  Totals_->setRowCount(static_cast<int>(Rows_.size()));
  const QString better = Translated(explore::CompareTerm(explore::CompareWord::Better));
  for (int r = 0; r < static_cast<int>(Rows_.size()); ++r) {
    const explore::CompareRow& row = Rows_[static_cast<std::size_t>(r)];
    const QString cells[4] = {Translated(row.Caption), FromStd(row.LeftText),
                              FromStd(row.RightText), FromStd(row.DifferenceText)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c > 0) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      // A row in which neither side is better gets no mark on its values, yet its difference is
      // still bold when the row differs.
      const bool isBetter = (c == 1 && row.BetterSide == explore::Side::Left) ||
                            (c == 2 && row.BetterSide == explore::Side::Right);
      if (isBetter || (c == 3 && row.Differs)) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      if (isBetter) {
        item->setBackground(QColor(0xD8, 0xF0, 0xD8));
        item->setToolTip(better);
        item->setText(cells[c] + QStringLiteral(" \u2713"));
      }
      // The table takes ownership of the item and deletes the one it replaces, so repeated
      // comparisons do not pile up cells.
      Totals_->setItem(r, c, item);
    }
  }
}

} // namespace vorlik
