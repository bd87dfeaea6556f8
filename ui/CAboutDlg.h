#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace vorlik {

/// The About box: the program's name and version, the course-work line, OK, and a button
/// that opens the home page and then closes the box. It holds no state; each opening builds
/// a new one.
class CAboutDlg : public QDialog {
  Q_OBJECT

public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  /// The home page that the home-page button opens: "http://" + host + "/home".
  static QString HomePageUrl();

private:
  /// Opens the home page in the browser, then closes the box through a queued OK, as if OK
  /// had been pressed once the click has been handled. The browser's outcome is ignored.
  void OnHomePage();

  QPushButton* OkButton_;
  QPushButton* HomePageButton_;
};

} // namespace vorlik
