#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "trace/JsonLinesReader.h"
#include "ui/explorer/ExplorerRun.h"

class QWidget;

namespace vorlik::ui {

/// A run of a trace file as the explorer shows it, exactly as a played run: its Russian
/// lines are the ones the engine writes for its events.
ExplorerRun ExplorerRunFromTrace(const trace::TraceFileRun& run);

/// Asks for a file to open; returns its path, or an empty text when the user cancels. The
/// explorer asks through one of these, so that a test can answer without a modal loop.
using OpenDialog =
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

/// The real dialog: modal, for an existing file.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter);

/// Asks which of a file's runs to show, given one line per run; returns its index, or none
/// when the user cancels.
using RunChooser =
    std::function<std::optional<std::size_t>(QWidget* parent, const QStringList& runs)>;

/// The real question: a modal list of the runs, the first one chosen.
std::optional<std::size_t> AskRun(QWidget* parent, const QStringList& runs);

/// The line that names a run in the chooser: "Run K: seed S, N processes, ... (L events)".
QString RunChoiceText(const trace::TraceFileRun& run);

/// Reads the trace at path (a name as the user chose it).
trace::TraceReadResult ReadTraceFile(const QString& path);

} // namespace vorlik::ui
