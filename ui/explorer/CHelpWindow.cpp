/*
 * Shows a Markdown document from the program's resources beside a legend of the timeline's
 * symbols. The constructor builds everything once: it loads the text, draws the legend with the
 * timeline's own painting code and sets up the shortcuts. After that the window only reacts to
 * keys and to clicked links, which OpenLink scrolls to within the text, passes to the desktop or
 * ignores. Headings get no stored anchors; GoToAnchor derives them from the heading text at each
 * click.
 */
#include "ui/explorer/CHelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/explorer/TimelineStyle.h"

namespace vorlik::ui {

namespace {

constexpr int kSymbolWidth = 36;
constexpr int kSymbolHeight = 18;

// The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2 it holds
// 72 x 36 pixels, while the painter still sees 36 x 18.
QPixmap SymbolPixmap(timeline::LegendSymbol symbol, qreal ratio) {
  QPixmap pixmap(QSize(kSymbolWidth, kSymbolHeight) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  timeline::PaintLegendSymbol(p, symbol, QRectF(0, 0, kSymbolWidth, kSymbolHeight));
  return pixmap;
}

// The parent only lends its pixel ratio; the widget returned has no parent, and the caller's
// scroll area takes ownership of it. Object names count from 0, though the symbols start at grid
// row 1, below the title.
QWidget* BuildLegend(QWidget* parent) {
  auto* legend = new QWidget;
  legend->setObjectName("legend");
  auto* grid = new QGridLayout(legend);
  auto* title = new QLabel(CHelpWindow::tr("Timeline marks and colours"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  grid->addWidget(title, 0, 0, 1, 2);
  int row = 1;
  for (const timeline::LegendSymbol symbol : timeline::kLegendSymbols) {
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("legendSymbol%1").arg(row - 1));
    picture->setPixmap(SymbolPixmap(symbol, parent->devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* text = new QLabel(timeline::LegendText(symbol));
    text->setObjectName(QStringLiteral("legendText%1").arg(row - 1));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(picture, row, 0);
    grid->addWidget(text, row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  // The empty row after the last symbol takes the spare height, which keeps the entries together
  // at the top.
  grid->setRowStretch(row, 1);
  return legend;
}

} // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), Text_(new QTextBrowser) {
  setObjectName("helpWindow");
  setWindowTitle(tr("How the simulation works"));
  setWindowIcon(QIcon(QStringLiteral(":/vorlik/vorlik.svg")));

  Text_->setObjectName("helpText");
  Text_->setReadOnly(true);
  // Without this the browser would follow a clicked link itself and could replace the document;
  // OpenLink decides instead.
  Text_->setOpenLinks(false);
  QFile file(DocumentPath());
  if (file.open(QIODevice::ReadOnly)) {
    Text_->document()->setMarkdown(QString::fromUtf8(file.readAll()));
    Text_->moveCursor(QTextCursor::Start); // the document opens at its title
  } else {
    Text_->setPlainText(tr("The text of this window is missing from the program."));
  }
  connect(Text_, &QTextBrowser::anchorClicked, this, &CHelpWindow::OpenLink);

  auto* scroll = new QScrollArea;
  scroll->setWidget(BuildLegend(this));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName("helpSplitter");
  splitter->addWidget(Text_);
  splitter->addWidget(scroll);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);

  // The window has no menu, so each action is added to the window itself for its shortcuts to
  // work.
  const auto add = [this](const QList<QKeySequence>& keys, auto slot) {
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
  };
  add({QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}, &QWidget::close);
  add(QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal),
      [this] { Text_->zoomIn(2); });
  add(QKeySequence::keyBindings(QKeySequence::ZoomOut), [this] { Text_->zoomOut(2); });

  // Within a 1366 x 768 screen, and no wider than reads well.
  const QRect screen =
      this->screen() != nullptr ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  resize(std::min(1040, screen.width() * 9 / 10), std::min(760, screen.height() * 9 / 10));
  // With 1366 x 768 available the window is 1040 x 691, split into 728 and 312.
  splitter->setSizes({width() * 7 / 10, width() * 3 / 10});
}

QString CHelpWindow::DocumentPath() {
  // The path is a text of its own, so that a catalogue names the document's translation.
  return tr(":/vorlik/docs/model.md");
}

// "Runs & Seeds (all)" becomes "runs--seeds-all": each space gives a hyphen of its own, and other
// punctuation is dropped.
QString CHelpWindow::AnchorOf(const QString& heading) {
  QString anchor;
  for (const QChar c : heading.toLower()) {
    if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
      anchor += c;
    } else if (c == QLatin1Char(' ')) {
      anchor += QLatin1Char('-');
    }
  }
  return anchor;
}

// Compares the fragment as it stands, so it must already be in lower case. Of headings with equal
// anchors the first wins; without a match the view stays where it is.
bool CHelpWindow::GoToAnchor(const QString& fragment) {
  for (QTextBlock block = Text_->document()->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() > 0 && AnchorOf(block.text()) == fragment) {
      QTextCursor cursor(block);
      // Comes before the scroll bar is set, since moving the cursor can itself scroll the view.
      Text_->setTextCursor(cursor);
      // The heading at the top of the view, not just somewhere in it.
      const QRectF box = Text_->document()->documentLayout()->blockBoundingRect(block);
      Text_->verticalScrollBar()->setValue(static_cast<int>(box.top()));
      return true;
    }
  }
  return false;
}

void CHelpWindow::OpenLink(const QUrl& url) {
  if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
    GoToAnchor(url.fragment());
    return;
  }
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
    QDesktopServices::openUrl(url);
    return;
  }
  // Another document beside this one (trace.md): the installed copy, if there is one.
  const QString installed = QFileInfo(QStringLiteral(VORLIK_MODEL_DOC)).dir().filePath(url.path());
  // Links with another scheme, or to a file that does not exist, are ignored without a message.
  if (url.isRelative() && QFileInfo::exists(installed)) {
    QUrl local = QUrl::fromLocalFile(installed);
    local.setFragment(url.fragment());
    QDesktopServices::openUrl(local);
  }
}

} // namespace vorlik::ui
