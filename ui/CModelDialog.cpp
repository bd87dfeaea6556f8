/*
 * Builds the form for choosing a model's policies and translates between its widgets and a Model.
 * The constructor creates the widgets, connects them and loads the given model through SetModel;
 * Chosen reads a model back from what the widgets show at that moment. UpdateEnabled runs on
 * changes in between and disables the fields that the chosen scheduler or memory rule does not
 * use. The choices live in the widgets alone.
 */
#include "ui/CModelDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include "explore/ModelLink.h"
#include "ui/explorer/KindNames.h"

namespace vorlik {

namespace {

QString Name(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

/// A box of the policies names, each followed by what it does; the item's data is its value.
template <std::size_t N>
QComboBox* PolicyBox(const std::array<std::string_view, N>& names, const QStringList& words,
                     const char* objectName, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(objectName);
  // A name's position becomes the item's value, so names must follow the order of the enumerators,
  // counted from 0, and words must follow names. A missing description shows as empty text instead
  // of failing.
  for (std::size_t i = 0; i < N; ++i) {
    box->addItem(QStringLiteral("%1 — %2").arg(Name(names[i]), words.value(static_cast<int>(i))),
                 static_cast<int>(i));
  }
  return box;
}

// E must be the enumeration that the box was filled for, which the compiler cannot check. A box
// with no current item has no data and reads as the value 0.
template <typename E> E ValueOf(const QComboBox* box) {
  return static_cast<E>(box->currentData().toInt());
}

// A value that the box does not list gives index -1, which clears the selection.
template <typename E> void Show(QComboBox* box, E value) {
  box->setCurrentIndex(box->findData(static_cast<int>(value)));
}

} // namespace

CModelDialog::CModelDialog(const Model& model, std::uint32_t maxDuration, QWidget* parent)
    : QDialog(parent), MaxDuration_(maxDuration) {
  setObjectName("modelDialog");
  setWindowTitle(tr("Model of the next Starts"));

  Scheduler_ = PolicyBox(kSchedulerNames,
                         {tr("round robin: each in turn, a quantum at a time"),
                          tr("first come, first served: the earliest arrival until it ends"),
                          tr("shortest job first: the shortest duration until it ends"),
                          tr("shortest remaining time, chosen again after every turn")},
                         "schedulerBox", this);

  OwnQuantum_ = new QCheckBox(tr("&Own quantum:"), this);
  OwnQuantum_->setObjectName("ownQuantumCheck");
  Quantum_ = new QSpinBox(this);
  Quantum_->setObjectName("quantumEdit");
  Quantum_->setRange(static_cast<int>(kMinQuantum), static_cast<int>(kMaxQuantum));
  Quantum_->setSuffix(tr(" ms"));
  Quantum_->setAccessibleName(tr("Quantum"));
  QuantumNote_ = new QLabel(this);
  QuantumNote_->setObjectName("quantumNote");
  // The division drops the remainder, so a longest duration of 1010 ms shows 50 ms.
  QuantumNote_->setText(
      tr("Standard: the longest duration / 20, %1 ms. The costs of the operations stay as the "
         "duration gives them.")
          .arg(MaxDuration_ / 20));
  QuantumNote_->setWordWrap(true);

  // This box and the memory box take the same names, so only the descriptions tell their choices
  // apart.
  Dispatch_ = PolicyBox(kRuleNames,
                        {tr("one past the removed position: the process moved into it is "
                            "passed over"),
                         tr("on to the process moved into the removed position")},
                        "dispatchBox", this);
  Memory_ = PolicyBox(kRuleNames,
                      {tr("a count of free KB alone"),
                       tr("a range of addresses with holes: removal and deletion free a segment's "
                          "range")},
                      "memoryBox", this);
  Fit_ = PolicyBox(kFitNames,
                   {tr("the lowest hole that fits"),
                    tr("the first that fits from the last placement on"),
                    tr("the smallest hole that fits"), tr("the largest hole")},
                   "fitBox", this);

  // The form has no parent yet; it gets its owner when the outer layout takes it in below.
  auto* form = new QFormLayout;
  form->addRow(tr("&Scheduler:"), Scheduler_);
  // The check box stands in the label's place, so ticking it and entering the value share one row.
  form->addRow(OwnQuantum_, Quantum_);
  form->addRow(QuantumNote_);
  form->addRow(tr("&Dispatch after a removal:"), Dispatch_);
  form->addRow(tr("&Memory:"), Memory_);
  form->addRow(tr("&Placement:"), Fit_);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
  buttons->setObjectName("modelButtons");
  QPushButton* standard = buttons->button(QDialogButtonBox::RestoreDefaults);
  standard->setText(tr("S&tandard model"));
  standard->setObjectName("standardModelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // This button has the reset role, which emits neither accepted nor rejected, so it needs a
  // connection of its own. It refills the form and leaves the dialog open: the standard model
  // still has to be confirmed with OK.
  connect(standard, &QPushButton::clicked, this, [this] { SetModel(Model{}); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addWidget(buttons);

  // UpdateEnabled reads several widgets, so the connections come after all of them exist.
  connect(Scheduler_, &QComboBox::currentIndexChanged, this, &CModelDialog::UpdateEnabled);
  connect(Memory_, &QComboBox::currentIndexChanged, this, &CModelDialog::UpdateEnabled);
  connect(OwnQuantum_, &QCheckBox::toggled, this, &CModelDialog::UpdateEnabled);
  SetModel(model);
}

// Fills every field, including those that the model does not use. A model without a quantum of its
// own clears the check box and shows the standard quantum: for a longest duration of 1000 ms that
// is 50 ms, if the field's range allows it.
void CModelDialog::SetModel(const Model& model) {
  Show(Scheduler_, model.Sched);
  Show(Dispatch_, model.Dispatch);
  Show(Memory_, model.Memory);
  Show(Fit_, model.Fit);
  OwnQuantum_->setChecked(model.Quantum.has_value());
  // The standard quantum of a very long duration lies beyond the field's range.
  Quantum_->setValue(static_cast<int>(
      std::clamp(model.Quantum.value_or(MaxDuration_ / 20), kMinQuantum, kMaxQuantum)));
  // The signals fire only when a value changes. Loading what the widgets already show would emit
  // none, so the enabled states are set here in any case.
  UpdateEnabled();
}

// A disabled field keeps its value, so going to another scheduler and back brings the entered
// quantum back.
void CModelDialog::UpdateEnabled() {
  const bool sliced = UsesQuantum(ValueOf<Scheduler>(Scheduler_));
  OwnQuantum_->setEnabled(sliced);
  // The number needs both a scheduler that works in quanta and the ticked box; the tick alone
  // survives a change of scheduler.
  Quantum_->setEnabled(sliced && OwnQuantum_->isChecked());
  Fit_->setEnabled(KeepsAddresses(ValueOf<MemoryRule>(Memory_)));
}

Model CModelDialog::Chosen() const {
  Model m;
  m.Sched = ValueOf<Scheduler>(Scheduler_);
  // The check box can be ticked while it is disabled, so the scheduler is asked again. Otherwise a
  // quantum left over from an earlier choice would enter a model that has no use for it.
  if (UsesQuantum(m.Sched) && OwnQuantum_->isChecked()) {
    m.Quantum = static_cast<std::uint32_t>(Quantum_->value());
  }
  m.Dispatch = ValueOf<DispatchRule>(Dispatch_);
  m.Memory = ValueOf<MemoryRule>(Memory_);
  // The fit means nothing without addresses; a chosen quantum stays chosen, even where it
  // equals the standard one, so that it holds when the duration changes.
  m.Fit = KeepsAddresses(m.Memory) ? ValueOf<FitRule>(Fit_) : FitRule::First;
  return m;
}

// The parameters take part in deciding what counts as standard, so the caption belongs to this
// pair of model and parameters and must be made anew when either changes.
QString CModelDialog::Caption(const Model& model, const SimParams& params) {
  if (IsDesignModel(model, params)) {
    return tr("standard model");
  }
  const std::string caption = explore::ModelCaption(
      model, params, ui::RussianFirst() ? trace::Language::Russian : trace::Language::English);
  // The caption is decoded as UTF-8, since it may hold Russian text; the Latin-1 conversion used
  // for the policy names would garble it.
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace vorlik
