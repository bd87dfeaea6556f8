#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

namespace vorlik::ui {

/// Shows one message to the user over parent and returns when it has been answered. The
/// window reports every message through one of these, so that a test can answer them
/// without a modal loop.
using MessageBoxes =
    std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& text)>;

/// The real message box: modal, with icon, text and one OK button, titled with the
/// application's name.
void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text);

} // namespace vorlik::ui
