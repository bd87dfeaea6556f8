// The explorer's help window: F1 opens the document that explains the system, in the
// explorer's language, with a legend drawn in the timeline's own colours; its links lead
// to its headings.
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTranslator>

#include "TestSupport.h"
#include "ui/Translation.h"
#include "ui/explorer/CHelpWindow.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/TimelineStyle.h"

using vorlik::CRunExplorer;
using vorlik::ui::CHelpWindow;
namespace timeline = vorlik::ui::timeline;

namespace {

/// The document's text as the window renders it, from the source tree's copy.
QString Rendered(const QString& file) {
  // The macro is a string literal joined to "/docs/" at compile time, so the path points into the
  // source tree and not at the window's own copy. A file that cannot be opened gives an empty
  // string, which the callers' comparisons with the window's text then report.
  QFile source(QStringLiteral(VORLIK_SOURCE_DIR "/docs/") + file);
  if (!source.open(QIODevice::ReadOnly)) {
    return {};
  }
  // The Markdown is turned to plain text by Qt here too, so the comparison covers the words and
  // paragraphs and leaves fonts and link styling out.
  QTextDocument document;
  document.setMarkdown(QString::fromUtf8(source.readAll()));
  return document.toPlainText();
}

// Looks for one pixel of exactly this colour. Blended edge pixels do not match, so a symbol needs
// at least one solidly painted pixel. A null pixmap has height 0 and gives false.
bool HasColour(const QPixmap& pixmap, const QColor& colour) {
  // RGB32 has no transparency, and QColor::rgb() reports an opaque value, so the comparison rests
  // on red, green and blue alone.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).rgb() == colour.rgb()) {
        return true;
      }
    }
  }
  return false;
}

} // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void f1OpensTheDocumentInAWindowOfItsOwn() {
    CRunExplorer explorer;
    explorer.show();
    QAction* help = nullptr;
    // The action is found by its shortcut, so that its text can be checked on its own below.
    for (QAction* action : explorer.findChildren<QAction*>()) {
      if (action->shortcuts().contains(QKeySequence(QKeySequence::HelpContents))) {
        help = action;
      }
    }
    QVERIFY(help != nullptr);
    QCOMPARE(help->text(), QStringLiteral("&How the simulation works"));
    QVERIFY(help->isEnabled()); // before any run too
    // The window is made on the first trigger; until then the explorer returns null.
    QCOMPARE(explorer.HelpWindow(), nullptr);
    help->trigger();
    CHelpWindow* window = explorer.HelpWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("How the simulation works"));
    QVERIFY(window->Text()->isReadOnly());
    const QString text = window->Text()->toPlainText();
    QVERIFY(text.startsWith("How the simulated system works"));
    QCOMPARE(text, Rendered("model.md"));

    // Escape closes it; F1 again brings the same window back.
    window->activateWindow();
    // Qt matches shortcuts by the active window, so the key is sent only once the window has
    // become active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->Text(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    help->trigger();
    // The same pointer as before: closing hides the window and must not delete it, or the checks
    // on it here would read freed memory.
    QCOMPARE(explorer.HelpWindow(), window);
    QVERIFY(window->isVisible());
    // On a 1366 x 768 laptop it fits.
    QVERIFY(window->width() <= 1366 && window->height() <= 768);
  }

  // One entry per symbol of the timeline, each drawn with the colour the timeline uses.
  void theLegendDrawsEveryMarkInTheTimelinesColours() {
    CHelpWindow window;
    // The order matters: entry i is compared with kLegendSymbols[i] and with the labels numbered
    // i, so a new symbol goes at the same place in both lists.
    const struct {
      timeline::LegendSymbol Symbol;
      QColor Colour;
    } cases[] = {
        {timeline::LegendSymbol::Life, timeline::kLifeColour},
        {timeline::LegendSymbol::Turn, timeline::kTurnColour},
        {timeline::LegendSymbol::SegmentFault,
         timeline::MarkColour(vorlik::trace::MarkKind::SegmentFault)},
        {timeline::LegendSymbol::Swap, timeline::MarkColour(vorlik::trace::MarkKind::Swap)},
        {timeline::LegendSymbol::AddressError,
         timeline::MarkColour(vorlik::trace::MarkKind::AddressError)},
        {timeline::LegendSymbol::Finished, timeline::MarkColour(vorlik::trace::MarkKind::Finished)},
        {timeline::LegendSymbol::Removed, timeline::MarkColour(vorlik::trace::MarkKind::Removed)},
        {timeline::LegendSymbol::Shortage, timeline::MarkColour(vorlik::trace::MarkKind::Shortage)},
        {timeline::LegendSymbol::Free, timeline::kFreeColour},
        {timeline::LegendSymbol::InMemory, timeline::kResidentColour},
        {timeline::LegendSymbol::MemorySize, timeline::kReferenceColour},
        {timeline::LegendSymbol::Wrapped, timeline::kWrapColour},
        {timeline::LegendSymbol::Overfull, timeline::kOverfullColour},
        {timeline::LegendSymbol::Selected, timeline::kCursorColour},
    };
    // Equal sizes are checked first because the loop indexes both lists with one i.
    QCOMPARE(std::size(cases), timeline::kLegendSymbols.size());
    QSet<QString> texts;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      QCOMPARE(timeline::kLegendSymbols[i], cases[i].Symbol);
      // The names count from 0: legendSymbol0 is Life and legendSymbol13 is Selected.
      auto* picture = window.findChild<QLabel*>(QStringLiteral("legendSymbol%1").arg(i));
      auto* text = window.findChild<QLabel*>(QStringLiteral("legendText%1").arg(i));
      QVERIFY(picture != nullptr && text != nullptr);
      QVERIFY2(HasColour(picture->pixmap(), cases[i].Colour), qPrintable(text->text()));
      QVERIFY(!text->text().isEmpty());
      texts.insert(text->text());
    }
    // A set drops duplicates, so 14 different texts are needed for 14 symbols; two entries with
    // the same wording fail here.
    QCOMPARE(texts.size(), static_cast<qsizetype>(std::size(cases)));
  }

  void linksLeadToTheirHeadings_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("plain") << "Random actions and their odds"
                           << "random-actions-and-their-odds";
    // The space becomes one hyphen, the bracket and backquotes are dropped, and the two hyphens of
    // the option stay, which makes three in a row.
    QTest::newRow("code") << "Run totals (`--totals`)"
                          << "run-totals---totals";
    // The apostrophe vanishes without leaving a hyphen: "timeline's" becomes "timelines".
    QTest::newRow("quotes") << "The timeline's marks and colours"
                            << "the-timelines-marks-and-colours";
    // Letters outside ASCII are kept and put in lower case.
    QTest::newRow("Russian") << "Случайные действия и их вероятности"
                             << "случайные-действия-и-их-вероятности";
  }
  void linksLeadToTheirHeadings() {
    QFETCH(QString, heading);
    QFETCH(QString, anchor);
    QCOMPARE(CHelpWindow::AnchorOf(heading), anchor);
  }

  void aLinkScrollsToItsHeading() {
    CHelpWindow window;
    // The height is kept small so that the document overflows the view; with nothing to scroll,
    // the bar would stay at 0 after the jump.
    window.resize(800, 400);
    window.show();
    QScrollBar* bar = window.Text()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // Emitting the browser's signal takes the route of a real click without having to find the
    // link on screen.
    Q_EMIT window.Text()->anchorClicked(QUrl("#random-actions-and-their-odds"));
    QVERIFY(bar->value() > 0);
    QVERIFY(window.Text()->textCursor().block().text().startsWith("Random actions"));
    QVERIFY(!window.GoToAnchor("no-such-heading"));
  }

  // In Russian the window, its legend and its document are Russian.
  void speaksTheExplorersLanguage() {
    QTranslator* russian =
        vorlik::ui::InstallTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(russian != nullptr);
    // These outlive the window, so their comparisons can wait until the translator is gone: a
    // failing QCOMPARE leaves the function at once and would skip the removal.
    QString title;
    QString text;
    QString legend;
    QString path;
    {
      // Built after the translation is installed, and destroyed at the closing brace before the
      // translator is deleted.
      CHelpWindow window;
      title = window.windowTitle();
      text = window.Text()->toPlainText();
      // Number 1 is the Turn symbol, second in the legend.
      legend = window.findChild<QLabel*>("legendText1")->text();
      path = CHelpWindow::DocumentPath();
      // Every link of the translation leads to one of its headings.
      QFile source(QStringLiteral(VORLIK_SOURCE_DIR "/docs/model.ru.md"));
      QVERIFY(source.open(QIODevice::ReadOnly));
      const QString markdown = QString::fromUtf8(source.readAll());
      // Captures what stands between "](#" and the next ")": "[odds](#random-actions)" gives
      // "random-actions".
      const QRegularExpression link(QStringLiteral("\\]\\(#([^)]+)\\)"));
      int links = 0;
      for (auto it = link.globalMatch(markdown); it.hasNext(); ++links) {
        const QString anchor = it.next().captured(1);
        QVERIFY2(window.GoToAnchor(anchor), qPrintable(anchor));
      }
      // With no match the loop body never runs, so this keeps the check from passing on nothing.
      QVERIFY(links > 0);
    }
    // The next test expects the English document, so the translation must not stay installed.
    QCoreApplication::removeTranslator(russian);
    delete russian;
    QCOMPARE(title, QStringLiteral("Как работает модель"));
    QCOMPARE(path, QStringLiteral(":/vorlik/docs/model.ru.md"));
    QVERIFY(text.startsWith("Как работает моделируемая система"));
    QCOMPARE(text, Rendered("model.ru.md"));
    QCOMPARE(legend, QStringLiteral("Квант на процессоре (синяя полоса)"));
  }

  // The English document's own links lead to its headings too.
  void everyLinkOfTheDocumentLeadsToAHeading() {
    CHelpWindow window;
    QFile source(QStringLiteral(VORLIK_SOURCE_DIR "/docs/model.md"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QRegularExpression link(QStringLiteral("\\]\\(#([^)]+)\\)"));
    for (auto it = link.globalMatch(QString::fromUtf8(source.readAll())); it.hasNext();) {
      const QString anchor = it.next().captured(1);
      QVERIFY2(window.GoToAnchor(anchor), qPrintable(anchor));
    }
  }

private:
};

VORLIK_TEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
