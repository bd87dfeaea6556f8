#pragma once

#include <QString>

/// The window's own texts: captions, labels and messages, kept together like a resource
/// table. They are shown exactly as written here, blanks included.
namespace vorlik::ui {

inline const QString kMainCaption = QStringLiteral("Vorlik");
inline const QString kStartText = QStringLiteral("Start");
inline const QString kExitText = QStringLiteral("Exit");
inline const QString kProcessCountLabel = QStringLiteral("Количество процессов");
inline const QString kDurationLabel = QStringLiteral("Максимальная длительность процесса (мсек)");
inline const QString kMemoryLabel = QStringLiteral("Объем оперативной памяти (Кбайт)");
inline const QString kSegmentLabel = QStringLiteral("Максимальный размер сегмента (Кбайт)");

/// The entry that opens the About box; an empty text means no entry and so no menu.
inline const QString kAboutMenuText = QStringLiteral("&About Vorlik...");

inline const QString kAboutCaption = QStringLiteral("About Vorlik");
inline const QString kVersionLabel = QStringLiteral("Vorlik v1.0");
inline const QString kCourseLabel = QStringLiteral("Курсовая работа по  СПО");
inline const QString kOkText = QStringLiteral("OK");
/// The home-page button's caption; the host follows it.
inline const QString kVisitPrefix = QStringLiteral("  Please visit : ");

// The number fields' messages are cmdline/FieldRule.h's, which the web page shares.
inline const QString kOutOfMemoryMessage = QStringLiteral("Out of memory.");

/// The file that each Start writes, in the current directory.
inline constexpr const char* kOutputFileName = "vorlik.out";

} // namespace vorlik::ui
