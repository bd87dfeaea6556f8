/*
 * Gives event kinds their display names and tells whether the translation in use is Russian. The
 * names are kept as translatable literals in a table indexed by the kind's value, and a
 * compile-time check ties that table to the names used by the exports. Both functions ask the
 * application's translator at each call, so they follow whichever catalogue is installed then.
 */
#include "ui/explorer/KindNames.h"

#include <array>
#include <string_view>

#include <QCoreApplication>

namespace vorlik::ui {

namespace {

/// The kinds' names as texts to translate, in EventKind order; each is the exports' name
/// (kEventKindNames), which the test of the names holds them to.
constexpr std::array<const char*, kEventKindCount> kKindTexts = {
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "memory-init"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "work-area"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "create"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "queued"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "select"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "turn"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "quantum-used"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "finished"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "deattach"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "segment-request"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "shortage"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "segment-created"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "segment-loaded"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "segment-swapped"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "delete-request"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "segment-deleted"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "read"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "write"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "segment-fault"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "resumed"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "address-error"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "removal-marked"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "kill-dequeued"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "kill-segments"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "kill-table"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "kill-removal"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "kill-done"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "all-finished"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "placed"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "placed-load"),
    QT_TRANSLATE_NOOP("vorlik::ui::KindNames", "fragmentation"),
};

// Comparing as string_view compares the characters, not the addresses of the literals. Swapping
// "read" and "write", for instance, would make this return false at index 16. An entry missing at
// the end would leave a null pointer, which can't be made into a string_view in a constant
// expression, so that stops the build too.
constexpr bool MatchTheExports() {
  for (std::size_t i = 0; i < kEventKindCount; ++i) {
    if (std::string_view(kKindTexts[i]) != kEventKindNames[i]) {
      return false;
    }
  }
  return true;
}
static_assert(MatchTheExports(), "each kind's text is its exports' name");

} // namespace

// The kind's value is used as the index unchecked, so it must be below kEventKindCount; value 13
// gives "segment-swapped". Without a translation the English name itself comes back.
QString KindDisplayName(EventKind kind) {
  return QCoreApplication::translate("vorlik::ui::KindNames",
                                     kKindTexts[static_cast<std::size_t>(kind)]);
}

// A Russian catalogue has to translate this "en" as "ru". With no catalogue, or one that lacks the
// entry, the source text "en" comes back and the answer is false.
bool RussianFirst() {
  // The language of the texts is a text of its own, so that the catalogue in use says it.
  return QCoreApplication::translate("vorlik::ui::KindNames", "en",
                                     "the language of these texts, as an ISO 639 code") ==
         QLatin1String("ru");
}

} // namespace vorlik::ui
