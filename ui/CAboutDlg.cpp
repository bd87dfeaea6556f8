/*
 * Builds the fixed-size About box and handles its two buttons. The constructor places the controls
 * in dialog units, then widens them by one shared amount if a text does not fit. OK accepts the
 * dialog directly, while the home-page button goes through OnHomePage, which opens the URL first
 * and queues the accept.
 */
#include "ui/CAboutDlg.h"

#include <algorithm>

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "ui/DialogUnits.h"
#include "ui/Strings.h"

namespace vorlik {

namespace {

// Used for both the button's text and the URL, so the host shown is the host opened.
const QString kHomePageHost = QStringLiteral(VORLIK_HOMEPAGE_HOST);

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      OkButton_(new QPushButton(ui::kOkText, this)),
      HomePageButton_(new QPushButton(ui::kVisitPrefix + kHomePageHost, this)) {
  setWindowTitle(ui::kAboutCaption);
  // Must come before du, which takes its units from the dialog's font, and before the labels' and
  // buttons' widths are measured.
  setFont(ui::DialogFont());
  const ui::DialogUnits du(font());

  auto* frame = new QGroupBox(this);
  auto* version = new QLabel(ui::kVersionLabel, this);
  auto* course = new QLabel(ui::kCourseLabel, this);
  OkButton_->setObjectName("okButton");
  HomePageButton_->setObjectName("homePageButton");
  frame->setObjectName("aboutFrame");
  version->setObjectName("versionLabel");
  course->setObjectName("courseLabel");
  version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  course->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  OkButton_->setGeometry(du.Rect(8, 47, 152, 12));
  HomePageButton_->setGeometry(du.Rect(8, 61, 152, 12));
  version->setGeometry(du.Rect(25, 18, 119, 8));
  course->setGeometry(du.Rect(11, 7, 145, 8));
  frame->setGeometry(du.Rect(8, 0, 152, 42));
  // The labels are siblings of the frame, not its children, and lie within its rectangle, so they
  // are kept above it in the stacking order.
  version->raise();
  course->raise();

  // A font wider than the one the layout was drawn for widens the labels, the frame, the
  // buttons and the box alike, so that the centred labels stay centred in the frame.
  const int extra = std::max(
      {ui::MissingWidth(*version), ui::MissingWidth(*course), ui::MissingWidth(*HomePageButton_)});
  for (QWidget* w :
       {static_cast<QWidget*>(version), static_cast<QWidget*>(course), static_cast<QWidget*>(frame),
        static_cast<QWidget*>(OkButton_), static_cast<QWidget*>(HomePageButton_)}) {
    // Left edges stay put and only widths grow: with extra at 20 pixels, each centre moves right
    // by 10, and the right margin is kept because the box grows by 20 too.
    w->resize(w->width() + extra, w->height());
  }
  setFixedSize(du.X(169) + extra, du.Y(79));

  // Enter presses OK unless the focus is on the other button.
  OkButton_->setDefault(true);
  setTabOrder(OkButton_, HomePageButton_);
  OkButton_->setFocus();

  connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(HomePageButton_, &QPushButton::clicked, this, &CAboutDlg::OnHomePage);
}

QString CAboutDlg::HomePageUrl() {
  return QStringLiteral("http://") + kHomePageHost + QStringLiteral("/home");
}

void CAboutDlg::OnHomePage() {
  QDesktopServices::openUrl(QUrl(HomePageUrl()));
  // The queued call is tied to this dialog, so Qt drops it if the dialog is destroyed before the
  // event loop delivers it.
  QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

} // namespace vorlik
