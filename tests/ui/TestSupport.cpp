#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringDecoder>

namespace vorlik::test {

ModalAnswerer::ModalAnswerer(std::deque<Answer> answers) : Answers_(std::move(answers)) {
  Timer_.setInterval(10);
  connect(&Timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
  Timer_.start();
}

void ModalAnswerer::Close(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w)) {
    dialog->reject();
    return;
  }
  w->close();
}

void ModalAnswerer::Poll() {
  QWidget* w = QApplication::activePopupWidget();
  if (w == nullptr) {
    w = QApplication::activeModalWidget();
  }
  if (w == nullptr || !w->isVisible() || w == Last_) {
    return;
  }
  Last_ = w;
  // The answer may run a modal loop of its own, in which this timer fires again: take
  // the answer off the queue before running it.
  if (Answers_.empty()) {
    ++Unexpected_;
    Close(w);
    return;
  }
  Answer answer = std::move(Answers_.front());
  Answers_.pop_front();
  ++Answered_;
  answer(w);
}

ScratchDirectory::ScratchDirectory() : Previous_(QDir::currentPath()) {
  QDir::setCurrent(Dir_.path());
}

ScratchDirectory::~ScratchDirectory() {
  QDir::setCurrent(Previous_);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  QByteArray bytes = file.readAll();
  if (bytes.isNull()) {
    bytes = QByteArray("");
  }
  return bytes;
}

QString DecodeLog(const QByteArray& cp1251) {
  QStringDecoder decoder("windows-1251");
  if (!decoder.isValid()) {
    qFatal("Qt has no windows-1251 codec here");
  }
  QString text = decoder(cp1251);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

} // namespace vorlik::test
