#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorlik {

/// What one log line reports. There is exactly one event per log line, in log order (a
/// variant's log has one line more, its model's, before the first event); the comment of
/// each kind names the line it stands for and the fields it carries besides Kind, Clock and
/// FreeKb. The kinds after AllFinished are those of a variant with sound memory alone.
enum class EventKind : std::uint8_t {
  MemoryInit, ///< "Инициализация памяти ..."; MemoryKb
  WorkArea,   ///< "Рабочая область ..."; AreaBytes (MemorySize * 1024, wrapped)
  Create, ///< "Create : Создание ТС и БУП ..."; Pid, Duration, CodeKb, DataKb, StackKb
  Queued,         ///< "Create : Процесс ... добавлен ..."; Pid
  Select,         ///< "Select ..."; Pid
  Turn,           ///< "Execute : ... получил процессор, время ..."; Pid
  QuantumUsed,    ///< "Execute : ... исчерпал ... квант ..."; Pid
  Finished,       ///< "Execute : ... завершил работу, время ..."; Pid
  Deattach,       ///< "Deattach ..."; Pid
  SegmentRequest, ///< "Execute : ... сделал запрос ..."; Pid
  Shortage,       ///< "MAlloc : Отсутствует ..."; Pid, SizeKb (the request)
  SegmentCreated, ///< "MAlloc : Создан новый сегмент ..."; Pid, Segment, Shown, SizeKb
  SegmentLoaded,  ///< "LoadSegm ..."; Pid, Segment, Role (Code/Data/Stack in Create, else None)
  SegmentSwapped, ///< "SwapSegm ..."; Pid (the owner), Segment, SizeKb
  DeleteRequest,  ///< "Execute : ... удалил сегмент ..."; Pid, Segment
  SegmentDeleted, ///< "MFree : Cегмент ..."; Pid, Segment, SizeKb
  Read,           ///< "MRead ..."; Pid, Segment, Offset
  Write,          ///< "MWrite ..."; Pid, Segment, Offset
  SegmentFault,   ///< "INT_SegmErr ..."; Pid, Segment
  Resumed,        ///< "Execute : ... получил процессор" (no time); Pid
  AddressError,   ///< "INT_AdrErr : ... ошибка ..."; Pid, Cause, Segment, Offset (read/write)
  RemovalMarked, ///< "INT_AdrErr : ... будет принудительно удален ..."; Pid
  KillDequeued,  ///< the five lines of Kill, in their order; Pid
  KillSegments,
  KillTable,
  KillRemoval,
  KillDone,
  AllFinished, ///< "Все процессы завершили работу"; no fields
  Placed, ///< "MAlloc : Сегмент ... размещен с адреса ..."; Pid, Segment, BaseKb
  PlacedLoad, ///< "LoadSegm: Сегмент ... размещен с адреса ..."; Pid, Segment, BaseKb
  Fragmentation, ///< "MAlloc : фрагментация ..."; Pid, SizeKb (the request), HoleKb
};

inline constexpr std::size_t kEventKindCount =
    static_cast<std::size_t>(EventKind::Fragmentation) + 1;
/// The kinds of the standard model's runs: the first kStandardKindCount.
inline constexpr std::size_t kStandardKindCount =
    static_cast<std::size_t>(EventKind::AllFinished) + 1;

/// The role of a segment loaded by Create.
enum class SegmentRole : std::uint8_t { None, Code, Data, Stack };

/// Why an access failed; each cause has its own detail text in the Russian line.
enum class AddressErrorCause : std::uint8_t {
  None,
  ReadOffset,  ///< " - при чтении, смещение превысило ..."
  ReadMissing, ///< " - попытка чтения несуществующего сегмента"
  WriteOffset, ///< " - при записи, смещение превысило ..."
  WriteMissing, ///< " - попытка записи несуществующего сегмента"
  DeleteMissing, ///< " - 1 попытка удалить ..." (no such position)
  DeleteDeleted, ///< " - 2 попытка удалить ..." (already deleted)
  TooLarge, ///< a variant with sound memory: " - сегмент ... больше всей памяти"; SizeKb
};

/// One event of a run, as the engine reports it with its log line. Fields that a kind does
/// not carry are 0 (None for Role and Cause). All numbers are the engine's own values.
struct TraceEvent {
  EventKind Kind = EventKind::AllFinished;
  SegmentRole Role = SegmentRole::None;
  AddressErrorCause Cause = AddressErrorCause::None;
  std::uint32_t Clock = 0;  ///< Clock when the line was appended
  std::uint32_t FreeKb = 0; ///< FreeMemory when the line was appended
  std::int32_t Pid = 0;
  std::uint32_t Segment = 0; ///< table position
  std::uint32_t Shown = 0;   ///< the number a segment-created line prints (SegCount - 1)
  std::uint32_t SizeKb = 0;
  std::uint32_t Offset = 0;
  std::uint32_t MemoryKb = 0;
  std::uint32_t AreaBytes = 0;
  std::uint32_t Duration = 0;
  std::uint32_t CodeKb = 0;
  std::uint32_t DataKb = 0;
  std::uint32_t StackKb = 0;
  /// A variant with sound memory: the base address in KB of the segment in memory
  /// (segment-created, segment-loaded, placed, placed-load); 0 otherwise.
  std::uint32_t BaseKb = 0;
  /// Fragmentation: the largest hole of the memory, KB.
  std::uint32_t HoleKb = 0;

  friend bool operator==(const TraceEvent&, const TraceEvent&) = default;
};

/// Receives the events of a run, one per log line, in log order. Called on the run's thread
/// from inside the engine's operations; it must not call back into the SimContext.
class TraceObserver {
public:
  virtual ~TraceObserver() = default;
  /// One event, right after its line was appended (unless BatchSize allows gathering).
  virtual void OnEvent(const TraceEvent& event) = 0;
  /// Several events at once, in order; by default one OnEvent each.
  virtual void OnEvents(std::span<const TraceEvent> events) {
    for (const TraceEvent& e : events) {
      OnEvent(e);
    }
  }
  /// How many events a run may gather before it hands them over through OnEvents. 1, the
  /// default, hands over each event as its line is appended, so the observer may look at
  /// the engine's state at that moment; more makes a run cheaper to observe. Whatever the
  /// size, every event of a run has been handed over when RunSimulation returns or throws.
  virtual std::size_t BatchSize() const { return 1; }
};

/// An observer that keeps every event in memory.
class TraceRecorder final : public TraceObserver {
public:
  void OnEvent(const TraceEvent& event) override { Events.push_back(event); }
  void OnEvents(std::span<const TraceEvent> events) override {
    Events.insert(Events.end(), events.begin(), events.end());
  }
  std::size_t BatchSize() const override { return 128; }
  std::vector<TraceEvent> Events;
};

/// The names used by the exports ("memory-init", "segment-created", ...).
inline constexpr std::array<std::string_view, kEventKindCount> kEventKindNames = {
    "memory-init",    "work-area",
    "create",         "queued",
    "select",         "turn",
    "quantum-used",   "finished",
    "deattach",       "segment-request",
    "shortage",       "segment-created",
    "segment-loaded", "segment-swapped",
    "delete-request", "segment-deleted",
    "read",           "write",
    "segment-fault",  "resumed",
    "address-error",  "removal-marked",
    "kill-dequeued",  "kill-segments",
    "kill-table",     "kill-removal",
    "kill-done",      "all-finished",
    "placed",         "placed-load",
    "fragmentation",
};

constexpr std::string_view KindName(EventKind kind) {
  return kEventKindNames[static_cast<std::size_t>(kind)];
}

/// The names of the roles and the causes in the exports, by value; None has no name. The
/// writer and the reader of traces both spell them from here.
inline constexpr std::array<std::string_view, 4> kRoleNames = {"", "code", "data", "stack"};
inline constexpr std::array<std::string_view, 8> kCauseNames = {"",
                                                                "read-offset",
                                                                "read-missing",
                                                                "write-offset",
                                                                "write-missing",
                                                                "delete-missing",
                                                                "delete-deleted",
                                                                "too-large"};
static_assert(kRoleNames.size() == static_cast<std::size_t>(SegmentRole::Stack) + 1);
static_assert(kCauseNames.size() == static_cast<std::size_t>(AddressErrorCause::TooLarge) + 1);

/// "code", "data", "stack", or empty for None.
constexpr std::string_view RoleName(SegmentRole role) {
  return kRoleNames[static_cast<std::size_t>(role)];
}

/// "read-offset", "read-missing", "write-offset", "write-missing", "delete-missing",
/// "delete-deleted", or empty for None.
constexpr std::string_view CauseName(AddressErrorCause cause) {
  return kCauseNames[static_cast<std::size_t>(cause)];
}

/// True for the kinds whose events name a process: all but the run's two header lines and
/// its final line.
constexpr bool KindHasPid(EventKind kind) {
  return kind != EventKind::MemoryInit && kind != EventKind::WorkArea &&
         kind != EventKind::AllFinished;
}

/// True for the four read and write causes, whose events carry the access's offset.
constexpr bool CauseHasOffset(AddressErrorCause cause) {
  return cause == AddressErrorCause::ReadOffset || cause == AddressErrorCause::ReadMissing ||
         cause == AddressErrorCause::WriteOffset || cause == AddressErrorCause::WriteMissing;
}

} // namespace vorlik
