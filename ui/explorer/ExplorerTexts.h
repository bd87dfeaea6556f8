#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "engine/SimParams.h"

/// Texts of the explorer that explain the simulated system: the quantum and the costs of a
/// run, and the definitions of the statistics. The figures come from the engine.
namespace vorlik::ui::texts {

/// "Quantum Q ms; costs, ms:", then on a line of its own "create C, kill K, ..." for a run
/// with params; quantum, when given, is the one a variant chose instead of the duration's.
QString CostsText(const SimParams& params, std::optional<std::uint32_t> quantum = std::nullopt);
/// Where the quantum and the costs come from, and what "waiting" is, for the costs' tooltip.
QString CostsToolTip(const SimParams& params);

/// The definition of statistics column (StatsTableModel::Column), for its header's tooltip;
/// empty for no such column.
QString StatsColumnDefinition(int column);
/// The unit of a statistics column's values ("Unit: a count"), for its header's tooltip;
/// empty for a column whose values have none (the process, its end) and for no such column.
QString StatsColumnUnit(int column);

/// What a view shows in place of what a quiz hides (explore::QuizMask), and in place of the
/// statistics during a quiz: the glossary's quiz words.
QString QuizHidden();
QString QuizStatsHidden();

} // namespace vorlik::ui::texts
