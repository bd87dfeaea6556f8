/*
 * Keeps an unsigned 32-bit field's value as its text alone: stepping parses the text, adds the
 * steps and writes the result back. Typing is checked for digits but not for range, so a reader
 * has to compare the value with the limits itself.
 */
#include "ui/UIntSpinBox.h"

#include <algorithm>

#include <QLineEdit>

#include "ui/FieldExchange.h"

namespace vorlik::ui {

UIntSpinBox::UIntSpinBox(std::uint32_t minimum, std::uint32_t maximum, QWidget* parent)
    : QAbstractSpinBox(parent), Minimum_(minimum), Maximum_(maximum) {
  setAccelerated(false);
}

void UIntSpinBox::SetValue(std::uint32_t value) {
  const QString text = QString::number(value);
  if (lineEdit()->text() != text) {
    lineEdit()->setText(text);
  }
}

QString UIntSpinBox::EnteredText() const {
  return lineEdit()->text();
}

void UIntSpinBox::stepBy(int steps) {
  const std::optional<std::uint32_t> current = ParseUInt(EnteredText());
  // Text that is no number yet starts the count at the minimum.
  const std::int64_t next =
      current ? static_cast<std::int64_t>(*current) + steps : static_cast<std::int64_t>(Minimum_);
  // The sum is 64-bit, so it cannot wrap before the clamp: 4294967295 plus 1 stays at a maximum of
  // 4294967295, and 0 minus 1 stays at a minimum of 0.
  lineEdit()->setText(QString::number(
      std::clamp<std::int64_t>(next, static_cast<std::int64_t>(Minimum_), Maximum_)));
}

QValidator::State UIntSpinBox::validate(QString& input, int& /*pos*/) const {
  if (input.isEmpty()) {
    return QValidator::Intermediate;
  }
  const bool digits =
      std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  return digits ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled UIntSpinBox::stepEnabled() const {
  const std::optional<std::uint32_t> current = ParseUInt(EnteredText());
  if (!current) {
    // Both arrows stay usable, as stepBy turns such text into the minimum.
    return StepUpEnabled | StepDownEnabled;
  }
  StepEnabled enabled = StepNone;
  if (*current < Maximum_) {
    enabled |= StepUpEnabled;
  }
  if (*current > Minimum_) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

} // namespace vorlik::ui
