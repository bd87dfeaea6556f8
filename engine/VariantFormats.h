#pragma once

#include "log/Cp1251.h"
#include "log/LogFormat.h"

/// The lines that only a variant's log has, in the style of the standard lines
/// (engine/LogFormats.h): code page 1251, each ending with "%s" for CR LF.
namespace vorlik::formats {

/// The first line of a variant's log: its policies, so that it never passes for the
/// standard log. Scheduler, quantum, dispatch after a removal, memory, placement.
inline constexpr auto kModelHeader =
    LogFmt<u8"Модель: планировщик %s, квант %i, выбор после удаления %s, память %s, "
           u8"размещение %s%s">;
/// Sound memory: where a created segment (kPlaced) or a loaded one (kPlacedLoad) was put:
/// segment, process, base in KB.
inline constexpr auto kPlacedLoad =
    LogFmt<u8"LoadSegm: Сегмент %i процесса %i размещен с адреса %i Кбайт%s">;
inline constexpr auto kPlaced =
    LogFmt<u8"MAlloc      : Сегмент %i процесса %i размещен с адреса %i Кбайт%s">;
/// Sound memory: a shortage while the free total would suffice (free KB, largest hole KB).
inline constexpr auto kFragmentation =
    LogFmt<u8"MAlloc      : фрагментация: свободно %i Кбайт, наибольшая дыра %i Кбайт%s">;

} // namespace vorlik::formats
