// The explorer in Russian: the Russian line comes first, the kinds go by their Russian
// names, and no header is cut off; in English the order and the exports' names stay.
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include "TestSupport.h"
#include "explore/Glossary.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "ui/Translation.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/EventTableModel.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/explorer/KindNames.h"
#include "ui/explorer/TimelineStyle.h"

using vorlik::CRunExplorer;
using vorlik::EventKind;
using vorlik::ui::EventTableModel;

namespace {

/// What the test saw of one explorer.
struct Seen {
  bool RussianFirst = false;
  QString SwapKind;       ///< the kind cell of a segment-swapped row
  QString SwapFilterItem; ///< its kind filter's item
  QStringList Cut;        ///< the headers and kind names that do not fit their column
};

// Builds a new explorer on each call, so its texts and column order come from whatever translator
// is installed at that moment; a caller wanting Russian installs it first.
Seen Look() {
  Seen seen;
  CRunExplorer explorer;
  explorer.show();
  explorer.ShowRun(vorlik::test::PlayExplorerRun(6903, {8, 300, 40, 16}));
  auto* table = explorer.findChild<QTableView*>("eventTable");
  QHeaderView* header = table->horizontalHeader();
  // Compares the places on screen, not the model's column numbers, which stay the same when header
  // sections are moved.
  seen.RussianFirst =
      header->visualIndex(EventTableModel::Russian) < header->visualIndex(EventTableModel::English);
  const vorlik::ui::ExplorerRun& run = *explorer.Run();
  // The event's index doubles as the table row, which relies on no filter being set in this new
  // explorer. If the run held no such event, SwapKind would stay empty and the callers'
  // comparisons would fail.
  for (std::size_t i = 0; i < run.Events.size(); ++i) {
    if (run.Events[i].Kind == EventKind::SegmentSwapped) {
      seen.SwapKind =
          table->model()->index(static_cast<int>(i), EventTableModel::Kind).data().toString();
      break;
    }
  }
  auto* kinds = explorer.findChild<QComboBox*>("kindFilter");
  // A kind missing from the filter gives index -1 and so an empty text, which also fails the
  // comparison.
  seen.SwapFilterItem =
      kinds->itemText(kinds->findData(static_cast<int>(EventKind::SegmentSwapped)));
  const QFontMetrics metrics(header->font());
  for (QTableView* view : {table, explorer.findChild<QTableView*>("statsTable")}) {
    // A title 60 pixels wide needs a column of at least 68; at 67 it goes into Cut.
    for (int column = 0; column < view->model()->columnCount(); ++column) {
      const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
      // The last column stretches; the others must hold their title with some margin.
      if (view->columnWidth(column) < metrics.horizontalAdvance(title) + 8) {
        seen.Cut.append(title);
      }
    }
  }
  // Kind names are drawn in the cells, so they are measured in the table's font rather than the
  // header's. All kinds are tried, including those this run never produced.
  const QFontMetrics cells(table->font());
  for (std::size_t kind = 0; kind < vorlik::kEventKindCount; ++kind) {
    const QString name = vorlik::ui::KindDisplayName(static_cast<EventKind>(kind));
    if (table->columnWidth(EventTableModel::Kind) < cells.horizontalAdvance(name) + 8) {
      seen.Cut.append(name);
    }
  }
  return seen;
}

} // namespace

// The slots share the one application, so each must leave it without a translator for the next.
class RussianLocaleTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void englishKeepsTheOrderAndTheExportsNames() {
    // Holds only while no Russian translator is installed.
    QVERIFY(!vorlik::ui::RussianFirst());
    const Seen seen = Look();
    QVERIFY(!seen.RussianFirst);
    QCOMPARE(seen.SwapKind, QStringLiteral("segment-swapped"));
    QCOMPARE(seen.SwapFilterItem, QStringLiteral("segment-swapped"));
    QCOMPARE(seen.Cut, QStringList());
  }

  void russianPutsTheRussianLineFirst() {
    QTranslator* russian =
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(russian != nullptr);
    // Everything that depends on the translator is gathered before it is removed and checked
    // afterwards: a failed check returns from the slot at once and would leave Russian installed
    // for the next one.
    const bool first = vorlik::ui::RussianFirst();
    const Seen seen = Look();
    QSet<QString> names;
    QStringList untranslated;
    for (std::size_t kind = 0; kind < vorlik::kEventKindCount; ++kind) {
      const QString name = vorlik::ui::KindDisplayName(static_cast<EventKind>(kind));
      names.insert(name);
      if (name.toStdString() == vorlik::kEventKindNames[kind]) {
        untranslated.append(name);
      }
    }
    QCoreApplication::removeTranslator(russian);
    delete russian;
    QVERIFY(first);
    QVERIFY(seen.RussianFirst);
    QCOMPARE(seen.SwapKind, QStringLiteral("откачка сегмента"));
    QCOMPARE(seen.SwapFilterItem, QStringLiteral("откачка сегмента"));
    QCOMPARE(seen.Cut, QStringList());
    QCOMPARE(untranslated, QStringList());
    // The set drops duplicates, so two kinds sharing one Russian name would make it one short.
    QCOMPARE(names.size(), static_cast<qsizetype>(vorlik::kEventKindCount));
  }

  // The explorer shows the glossary's words, in English and through the Russian catalogue,
  // which the web page shares.
  void showsTheGlossarysWords() {
    using vorlik::explore::Term;
    using vorlik::trace::Language;
    // The language only selects which side of the glossary to expect; the caller must already have
    // the matching translator in place.
    const auto check = [](Language lang) {
      QStringList differ;
      const auto same = [&](const QString& shown, const Term& term) {
        if (shown.toStdString() != term.In(lang)) {
          differ.append(shown + QStringLiteral(" / ") + QString::fromUtf8(term.In(lang)));
        }
      };
      for (const Term& term : vorlik::explore::Glossary()) {
        const std::string context(term.Context);
        const std::string english(term.English);
        // Without a translation this returns the English source text, so a gap in the Russian
        // catalogue shows up as a difference.
        same(QCoreApplication::translate(context.c_str(), english.c_str()), term);
      }
      for (std::size_t kind = 0; kind < vorlik::kEventKindCount; ++kind) {
        same(vorlik::ui::KindDisplayName(static_cast<EventKind>(kind)),
             vorlik::explore::KindTerm(static_cast<EventKind>(kind)));
      }
      for (const auto symbol : vorlik::ui::timeline::kLegendSymbols) {
        same(vorlik::ui::timeline::LegendText(symbol), vorlik::explore::LegendTerm(symbol));
      }
      return differ;
    };
    QCOMPARE(check(Language::English), QStringList());
    QTranslator* russian =
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(russian != nullptr);
    // Kept until the translator is gone, so that a mismatch cannot skip the removal.
    const QStringList differ = check(Language::Russian);
    QCoreApplication::removeTranslator(russian);
    delete russian;
    QCOMPARE(differ, QStringList());
  }
};

VORLIK_TEST_MAIN(RussianLocaleTest)
#include "RussianLocaleTest.moc"
