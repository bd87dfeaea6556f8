#pragma once

#include <cstdint>

#include <QDialog>
#include <QString>

#include "engine/Model.h"
#include "engine/SimParams.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace vorlik {

/// The "Model..." dialog: the policies that a run plays its workload under, as the runner's
/// --scheduler, --quantum, --dispatch, --memory-model and --fit choose them. A chosen quantum
/// applies to rr and srtf only, and a fit to the sound memory only, so their fields are
/// enabled only then; "Standard model" puts every field back to the standard policies.
/// Built with layouts, keyboard first; its texts are translated as the explorer's are.
class CModelDialog : public QDialog {
  Q_OBJECT

public:
  /// Opens on model; maxDuration gives the standard quantum (maxDuration / 20) that the
  /// quantum field starts from.
  CModelDialog(const Model& model, std::uint32_t maxDuration, QWidget* parent = nullptr);

  /// The model the fields say: a quantum only where one is chosen for rr or srtf, the first
  /// fit where the memory has no addresses.
  Model Chosen() const;
  /// Sets the fields to model.
  void SetModel(const Model& model);

  /// The name of model as params play it, for a title or a column, in the explorer's
  /// language: explore::ModelCaption ("model: scheduler sjf, dispatch after a removal
  /// design, memory design"), or "standard model" for the standard one.
  static QString Caption(const Model& model, const SimParams& params);

private:
  void UpdateEnabled();

  std::uint32_t MaxDuration_;
  QComboBox* Scheduler_;
  QCheckBox* OwnQuantum_;
  QSpinBox* Quantum_;
  QLabel* QuantumNote_;
  QComboBox* Dispatch_;
  QComboBox* Memory_;
  QComboBox* Fit_;
};

} // namespace vorlik
