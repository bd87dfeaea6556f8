#include "ui/explorer/CWhyPane.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/explorer/ExplorerTexts.h"
#include "ui/explorer/PaintAhead.h"

namespace vorlik {

namespace {

/// The colour that shows behind widget where it paints nothing: the background of the nearest
/// widget that fills its own, when that is one plain colour.
std::optional<QColor> BackgroundBehind(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w->autoFillBackground() || w->isWindow()) {
      const QBrush& brush = w->palette().brush(w->backgroundRole());
      if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) {
        return std::nullopt;
      }
      return brush.color();
    }
  }
  return std::nullopt;
}

/// The format of the image that painter paints on when it is an opaque 32-bit image at scale
/// 1, without a transformation; otherwise none.
QImage::Format PlainTarget(const QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
      engine->paintDevice() == nullptr || engine->paintDevice()->devType() != QInternal::Image ||
      painter.device() == nullptr || painter.device()->devicePixelRatio() != 1.0 ||
      painter.worldTransform().type() != QTransform::TxNone) {
    return QImage::Format_Invalid;
  }
  const auto* image = static_cast<const QImage*>(engine->paintDevice());
  if (image->devicePixelRatio() != 1.0 ||
      (image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied)) {
    return QImage::Format_Invalid;
  }
  return image->format();
}

/// The explanation's text: a read-only plain text whose size hints are one line of its font
/// and never change, so a new text at each step lays out the text alone and nothing around
/// it. It lays a new text out once (a selectable label does so several times).
///
/// It can also paint ahead the picture of a text that it is about to show (a twin that is
/// never shown lays it out and paints it): while it shows that text as a new text is shown
/// (from the top, without a selection, a focus or a scroll bar, at the size, font and colours
/// of the picture), its paint is a copy of the picture, and the text is laid out only once
/// something asks where its characters are (a click, a selection, a screen reader).
class WhyText : public QPlainTextEdit {
public:
  explicit WhyText(bool twin = false) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane's own background shows through, as it did behind a label.
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    if (twin) {
      // Never shown, it would count its lines as a hidden edit does and show a scroll bar for
      // any second line; the pictures are of texts that fit, which show none.
      setAttribute(Qt::WA_DontShowOnScreen);
      setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
  }

  QSize sizeHint() const override { return {0, fontMetrics().height()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

  /// Paints text ahead, unless its picture is kept already; the last few are kept.
  void PaintAhead(const QString& text) {
    const auto kept = std::find_if(Pictures_.begin(), Pictures_.end(), [&](const Picture& p) {
      return p.Source == text && PaintedAsNow(p);
    });
    if (kept != Pictures_.end()) {
      std::rotate(Pictures_.begin(), kept, kept + 1); // the latest first
      return;
    }
    const std::optional<QColor> background = BackgroundBehind(viewport());
    if (!background || Format_ == QImage::Format_Invalid || viewport()->size().isEmpty()) {
      return;
    }
    if (Twin_ == nullptr) {
      Twin_ = std::make_unique<WhyText>(true);
    }
    WhyText* twin = Twin_.get();
    if (twin->font() != font()) {
      twin->setFont(font());
    }
    if (twin->palette() != palette()) {
      twin->setPalette(palette());
    }
    if (twin->style() != style()) {
      twin->setStyle(style());
    }
    twin->setLayoutDirection(layoutDirection());
    twin->resize(size());
    twin->setPlainText(text);
    // The picture goes by the document's text, as toPlainText() gives it back (with plain
    // spaces for the no-break ones).
    Picture picture{text,   twin->toPlainText(), size(),  QImage(size(), Format_),
                    font(), palette(),           style(), layoutDirection()};
    picture.Image.fill(*background);
    twin->render(&picture.Image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (!twin->Fits() || twin->viewport()->size() != size()) {
      // A text that does not fit shows its scroll bar: it is painted as it comes, and kept
      // without a picture so as not to be painted ahead again.
      picture.Image = QImage();
    }
    Pictures_.insert(Pictures_.begin(), std::move(picture));
    if (Pictures_.size() > 4) {
      Pictures_.pop_back();
    }
  }

  /// Whether the text, laid out, fits in the height without a scroll bar.
  bool Fits() const {
    qreal height = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
      height += blockBoundingRect(block).height();
    }
    return height <= viewport()->height() - document()->documentMargin() - 1;
  }

  /// How many paints were copies of a picture painted ahead.
  int PicturesShown() const noexcept { return PicturesShown_; }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (const Picture* picture = PictureOfNow()) {
      QPainter painter(viewport());
      if (PlainTarget(painter) == picture->Image.format()) {
        painter.drawImage(0, 0, picture->Image);
        ++PicturesShown_;
        if (Painted) {
          Painted();
        }
        return;
      }
    }
    {
      QPainter painter(viewport());
      Format_ = PlainTarget(painter);
    }
    QPlainTextEdit::paintEvent(event);
    if (Painted) {
      Painted();
    }
  }

public:
  /// Called at the end of each paint.
  std::function<void()> Painted;

private:
  struct Picture {
    QString Source;
    QString Text;
    QSize Size;
    QImage Image;
    QFont Font;
    QPalette Palette;
    const QStyle* Style = nullptr;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
  };

  /// Whether picture was painted as the edit paints now: at its size, font, colours, style and
  /// direction.
  bool PaintedAsNow(const Picture& picture) const {
    return picture.Size == size() && picture.Font == font() && picture.Palette == palette() &&
           picture.Style == style() && picture.Direction == layoutDirection();
  }

  /// The picture of what the edit shows now, when it shows a text painted ahead as it shows a
  /// new text.
  const Picture* PictureOfNow() const {
    if (Pictures_.empty() || hasFocus() || textCursor().hasSelection() ||
        verticalScrollBar()->maximum() != 0 || verticalScrollBar()->value() != 0 ||
        !BackgroundBehind(viewport())) {
      return nullptr;
    }
    const QString text = toPlainText();
    for (const Picture& picture : Pictures_) {
      if (picture.Text == text) {
        return !picture.Image.isNull() && picture.Size == viewport()->size() &&
                       PaintedAsNow(picture)
                   ? &picture
                   : nullptr;
      }
    }
    return nullptr;
  }

  /// The widget that paints ahead, never shown; made at the first use.
  std::unique_ptr<WhyText> Twin_;
  std::vector<Picture> Pictures_;
  /// The format of the device of the last paint.
  QImage::Format Format_ = QImage::Format_Invalid;
  int PicturesShown_ = 0;
};

} // namespace

CWhyPane::CWhyPane(QWidget* parent) : QWidget(parent), Text_(new WhyText) {
  setObjectName("whyPane");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(tr("Why?"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  Text_->setObjectName("whyText");
  layout->addWidget(Text_, 1);
  // The texts beside a new one are painted ahead a while after it is painted (a call queued
  // before the paint would come first and hold it up, one right after it would hold up the
  // other windows' paints of a Start).
  AheadTimer_.setSingleShot(true);
  AheadTimer_.setInterval(ui::kAheadDelayMs);
  connect(&AheadTimer_, &QTimer::timeout, this, &CWhyPane::PaintAhead);
  static_cast<WhyText*>(Text_)->Painted = [this] {
    if (AheadWanted_) {
      AheadTimer_.start();
    }
  };
}

trace::Language CWhyPane::ExplanationLanguage() {
  // The Russian catalogue translates this word to "ru".
  return tr("en", "the language of the explanations: en or ru") == QLatin1String("ru")
             ? trace::Language::Russian
             : trace::Language::English;
}

void CWhyPane::SetRun(std::shared_ptr<const ui::ExplorerRun> run) {
  Explainer_.reset();
  Run_ = std::move(run);
  if (Run_ != nullptr) {
    Explainer_ = std::make_unique<trace::Explainer>(Run_->Origin.Info, Run_->Events);
  }
  ShownEvent_.reset();
  Text_->clear();
}

QString CWhyPane::TextOf(std::size_t event) const {
  if (Mask_.HidesWhy(event, Run_->Events[event])) {
    return tr("Line %1: %2").arg(event + 1).arg(ui::texts::QuizHidden());
  }
  return tr("Line %1: %2")
      .arg(event + 1)
      .arg(QString::fromStdString(Explainer_->Explain(event, ExplanationLanguage())));
}

void CWhyPane::ShowEvent(std::optional<std::size_t> event) {
  if (Explainer_ == nullptr || !event || *event >= Explainer_->Size()) {
    ShownEvent_.reset();
    Text_->clear();
    return;
  }
  // The new text takes the place of the old one in the document, in one edit: it goes in after
  // the old text, which then goes. The edit's cursor at the start of the text stays there, so
  // the text is not laid out for the cursor's place (a new cursor is laid out at once); the
  // text is laid out once, where it is painted. The cursor and the view end at the start, as
  // they do after setPlainText.
  QTextDocument* document = Text_->document();
  const int old = document->characterCount() - 1;
  QTextCursor edit(document);
  edit.beginEditBlock();
  edit.setPosition(old); // the end (a cursor move would lay the text out)
  edit.insertText(TextOf(*event));
  edit.setPosition(0);
  edit.setPosition(old, QTextCursor::KeepAnchor);
  edit.removeSelectedText();
  edit.endEditBlock();
  if (const QTextCursor cursor = Text_->textCursor();
      cursor.position() != 0 || cursor.anchor() != 0) {
    Text_->setTextCursor(QTextCursor(document));
  }
  Text_->verticalScrollBar()->setValue(0);
  ShownEvent_ = event;
  AheadWanted_ = true;
}

void CWhyPane::PaintAhead() {
  AheadWanted_ = false;
  if (Explainer_ == nullptr || !ShownEvent_ || *ShownEvent_ >= Explainer_->Size() || !isVisible()) {
    return;
  }
  ++PaintedAhead_;
  // A step goes to the next event or back to the one before.
  auto* text = static_cast<WhyText*>(Text_);
  if (*ShownEvent_ > 0) {
    text->PaintAhead(TextOf(*ShownEvent_ - 1));
  }
  if (*ShownEvent_ + 1 < Explainer_->Size()) {
    text->PaintAhead(TextOf(*ShownEvent_ + 1));
  }
}

int CWhyPane::PicturesShown() const {
  return static_cast<const WhyText*>(Text_)->PicturesShown();
}

QString CWhyPane::Text() const {
  return Text_->toPlainText();
}

} // namespace vorlik
