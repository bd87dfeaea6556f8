#pragma once

#include <cstdint>

#include <QAbstractSpinBox>

namespace vorlik::ui {

/// A numeric field with spin arrows for the whole unsigned 32-bit range (QSpinBox stops at
/// INT_MAX). The text is the value: typing accepts digits only, while text set from code is
/// kept as it is and read, as it is, by the field exchange. The up arrow and the Up key add 1, the
/// down arrow and the Down key subtract 1, staying within [minimum, maximum].
class UIntSpinBox : public QAbstractSpinBox {
  Q_OBJECT

public:
  UIntSpinBox(std::uint32_t minimum, std::uint32_t maximum, QWidget* parent = nullptr);

  std::uint32_t Minimum() const noexcept { return Minimum_; }
  std::uint32_t Maximum() const noexcept { return Maximum_; }

  /// Shows value as a bare decimal number, unless the field already shows exactly that.
  void SetValue(std::uint32_t value);

  /// The field's text as it was typed or set. (text() is what the field displays: control
  /// characters there become blanks, so "7\n" would read as a valid 7.)
  QString EnteredText() const;

  /// The editor inside the field, for the field exchange and for tests.
  using QAbstractSpinBox::lineEdit;

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

protected:
  StepEnabled stepEnabled() const override;

private:
  std::uint32_t Minimum_;
  std::uint32_t Maximum_;
};

} // namespace vorlik::ui
