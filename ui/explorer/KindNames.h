#pragma once

#include <QString>

#include "engine/Trace.h"

namespace vorlik::ui {

/// The name that the explorer shows for kind: in English the exports' own name
/// ("segment-swapped"), in another language its display name there ("откачка сегмента").
QString KindDisplayName(EventKind kind);

/// True when the explorer's texts are Russian: the Russian lines then come first.
bool RussianFirst();

} // namespace vorlik::ui
