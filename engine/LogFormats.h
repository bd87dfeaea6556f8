#pragma once

#include "log/Cp1251.h"
#include "log/LogFormat.h"

/// Every line the engine logs, in one place: readable source text, held as code page 1251
/// bytes (converted at compile time). The runs of blanks between an operation word and its
/// colon differ from line to line and are part of the text. Each line format ends with "%s",
/// which receives kCrLf.
namespace vorlik::formats {

inline constexpr std::string_view kCrLf = "\r\n";

/// Select: the process took the processor.
inline constexpr auto kSelect = LogFmt<u8"Select       : Процесс %i выбран на выполнение%s">;
inline constexpr auto kDeattach = LogFmt<u8"Deattach  : Процесс %i снят с процессора%s">;
/// Kill: the five lines of a removal, in order.
inline constexpr auto kKillDequeued =
    LogFmt<u8"Kill            : Процесс %i удален из очереди на выполнение%s">;
inline constexpr auto kKillFreeAll =
    LogFmt<u8"MFree      : Удаляются все сегменты связанные с процессом %i%s">;
inline constexpr auto kKillTable =
    LogFmt<u8"Kill            : Удаляется таблица сегментов процесса %i%s">;
inline constexpr auto kKillRemoval =
    LogFmt<u8"Kill            : Процесс %i удаляется из очереди на удаление%s">;
inline constexpr auto kKillFinished = LogFmt<u8"Kill            : Процесс %i завершил работу%s">;
/// INT_AdrErr: the fault with its detail text, then the forced removal.
inline constexpr auto kAdrErr =
    LogFmt<u8"INT_AdrErr : Процесс %i, ошибка при обращении к сегменту памяти%s%s">;
inline constexpr auto kAdrErrRemoval =
    LogFmt<u8"INT_AdrErr : Процесс %i будет принудительно удален из системы%s">;
/// MAlloc.
inline constexpr auto kMAllocRequest =
    LogFmt<u8"Execute    : Процесс %i сделал запрос на создание сегмента%s">;
inline constexpr auto kMAllocShortage =
    LogFmt<u8"MAlloc      : Отсутствует необходимый объем оперативной памяти%s">;
inline constexpr auto kMAllocCreated =
    LogFmt<u8"MAlloc      : Создан новый сегмент %i для процесса %i, размер %iКбайт%s">;
/// MFree: the two detail texts of an invalid deletion, then the deletion's lines.
inline constexpr auto kMFreeNoPosition = LogFmt<u8" - 1 попытка удалить несуществующий сегмент %i">;
inline constexpr auto kMFreeDeleted = LogFmt<u8" - 2 попытка удалить несуществующий сегмент %i">;
/// A variant with sound memory: the detail text of a segment larger than the whole memory.
inline constexpr auto kTooLarge = LogFmt<u8" - сегмент %i Кбайт больше всей памяти">;
inline constexpr auto kMFreeRequest =
    LogFmt<u8"Execute    : Процесс %i удалил сегмент %i, сегмент поставлена на удаление%s">;
inline constexpr auto kMFreeDone =
    LogFmt<u8"MFree       : Cегмент %i процесса %i удален из памяти%s">;
/// LoadSegm and SwapSegm.
inline constexpr auto kLoadSegm = LogFmt<u8"LoadSegm: Загрузка сегмента %i для процесса %i%s%s">;
inline constexpr auto kSwapSegm =
    LogFmt<u8"SwapSegm    : Откачка сегмента %i процесса %i на диск%s">;
/// MRead, MWrite and INT_SegmErr.
inline constexpr auto kMRead = LogFmt<u8"MRead     : Процесс %i, чтение: сегмент %i смещение %i%s">;
inline constexpr auto kMWrite =
    LogFmt<u8"MWrite     : Процесс %i, запись: сегмент %i смещение %i%s">;
inline constexpr auto kSegmErr =
    LogFmt<u8"INT_SegmErr : Процесс %i обратился к сегмент %i, находящемуся на диске%s">;
inline constexpr auto kSegmErrResumed = LogFmt<u8"Execute     : Процесс %i получил процессор%s">;
/// Create.
inline constexpr auto kCreateStart = LogFmt<u8"Create      : Создание ТС и БУП процесса %i%s">;
inline constexpr auto kCreateQueued =
    LogFmt<u8"Create       : Процесс %i добавлен в очередь на выполнение%s">;
/// Execute: the start of a turn and its two ordinary ends.
inline constexpr auto kExecuteStart =
    LogFmt<u8"Execute    : Процесс %i получил процессор, время %i%s">;
inline constexpr auto kExecuteQuantum =
    LogFmt<u8"Execute    : Процесс %i исчерпал выделенный квант времени, время %i%s">;
inline constexpr auto kExecuteFinished =
    LogFmt<u8"Execute    : Процесс %i завершил работу, время %i%s">;
/// The run's two header lines and its final line.
inline constexpr auto kHeaderMemory = LogFmt<u8"Инициализация памяти, доступно %i Кбайт%s">;
inline constexpr auto kHeaderArea =
    LogFmt<u8"Рабочая область менеджера сегментов и диспетчера задач: 0 - %i%s">;
inline constexpr auto kAllFinished = LogFmt<u8"Все процессы завершили работу%s">;

/// The suffixes of the load lines of a new process's code, data and stack segments.
inline constexpr auto kCodeSuffix = Cp1251<u8", сегмент кода">;
inline constexpr auto kDataSuffix = Cp1251<u8", сегмент данных">;
inline constexpr auto kStackSuffix = Cp1251<u8", сегмент стека">;
/// The detail texts of the address errors of reads and writes.
inline constexpr auto kReadOffsetError =
    Cp1251<u8" - при чтении, смещение превысило рамер сегмента">;
inline constexpr auto kReadMissingError = Cp1251<u8" - попытка чтения несуществующего сегмента">;
inline constexpr auto kWriteOffsetError =
    Cp1251<u8" - при записи, смещение превысило рамер сегмента">;
inline constexpr auto kWriteMissingError = Cp1251<u8" - попытка записи несуществующего сегмента">;

} // namespace vorlik::formats
