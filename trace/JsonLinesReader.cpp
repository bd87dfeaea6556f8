#include "trace/JsonLinesReader.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/SimParams.h"
#include "trace/EventFields.h"
#include "trace/JsonLines.h"

namespace vorlik::trace {

namespace {

/// The members that a record may have, by name.
enum class Key : std::uint8_t {
  Type,
  Format,
  Run,
  Seed,
  Processes,
  MaxDuration,
  MemoryKb,
  MaxSegmentKb,
  Seq,
  Kind,
  Clock,
  FreeKb,
  AreaBytes,
  Pid,
  Duration,
  CodeKb,
  DataKb,
  StackKb,
  Cause,
  Segment,
  Shown,
  SizeKb,
  Offset,
  Role,
  Model,  ///< a variant's run record: an object of its own (ModelMember)
  BaseKb, ///< a variant's segment-created, segment-loaded, placed and placed-load
  HoleKb, ///< a variant's fragmentation
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::HoleKb) + 1;

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "type",           "format",  "run",     "seed",     "processes", "max_duration", "memory_kb",
    "max_segment_kb", "seq",     "kind",    "clock",    "free_kb",   "area_bytes",   "pid",
    "duration",       "code_kb", "data_kb", "stack_kb", "cause",     "segment",      "shown",
    "size_kb",        "offset",  "role",    "model",    "base_kb",   "hole_kb",
};

/// a == b for the short names of a trace, without a call to memcmp.
constexpr bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

/// A hash of a member's name that tells the names of kKeyNames apart: every member of every
/// record is looked up, so the lookup is one table read and one comparison.
constexpr std::size_t KeyHash(std::string_view name) {
  const auto c = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
  };
  return (name.size() + c(0) * 5 + c(name.size() - 1) * 4 + c(name.size() / 2) * 2) % 64;
}

constexpr std::array<std::int8_t, 64> kKeyByHash = [] {
  std::array<std::int8_t, 64> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    table[KeyHash(kKeyNames[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}();

constexpr bool KeyHashIsPerfect() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (kKeyByHash[KeyHash(kKeyNames[i])] != static_cast<std::int8_t>(i)) {
      return false;
    }
  }
  return true;
}
static_assert(KeyHashIsPerfect(), "two member names share a hash: change KeyHash");

std::optional<Key> KeyByName(std::string_view name) {
  if (name.empty()) {
    return std::nullopt;
  }
  const std::int8_t key = kKeyByHash[KeyHash(name)];
  if (key < 0 || !SameName(kKeyNames[static_cast<std::size_t>(key)], name)) {
    return std::nullopt;
  }
  return static_cast<Key>(key);
}

/// The members whose value is a name rather than a number.
constexpr bool IsText(Key k) {
  // Decides whether Parse expects a quoted string and fills Record::Text, or expects an integer
  // and fills Record::Number. A new text member that is not listed here would be read as a number.
  return k == Key::Type || k == Key::Format || k == Key::Kind || k == Key::Cause || k == Key::Role;
}

using KeySet = std::uint32_t;

constexpr KeySet Bit(Key k) {
  return KeySet{1} << static_cast<unsigned>(k);
}

constexpr KeySet kRunKeys = Bit(Key::Type) | Bit(Key::Format) | Bit(Key::Run) | Bit(Key::Seed) |
                            Bit(Key::Processes) | Bit(Key::MaxDuration) | Bit(Key::MemoryKb) |
                            Bit(Key::MaxSegmentKb);

/// The members that an event of kind must have; with a role (segment-loaded) and an offset
/// (address-error) decided by the record itself.
constexpr KeySet EventKeys(EventKind k) {
  KeySet keys = Bit(Key::Type) | Bit(Key::Run) | Bit(Key::Seq) | Bit(Key::Kind) | Bit(Key::Clock) |
                Bit(Key::FreeKb);
  if (k == EventKind::MemoryInit) {
    keys |= Bit(Key::MemoryKb);
  }
  if (k == EventKind::WorkArea) {
    keys |= Bit(Key::AreaBytes);
  }
  if (KindHasPid(k)) {
    keys |= Bit(Key::Pid);
  }
  if (k == EventKind::Create) {
    keys |= Bit(Key::Duration) | Bit(Key::CodeKb) | Bit(Key::DataKb) | Bit(Key::StackKb);
  }
  if (k == EventKind::AddressError) {
    keys |= Bit(Key::Cause);
  }
  if (KindHasSegment(k)) {
    keys |= Bit(Key::Segment);
  }
  if (k == EventKind::SegmentCreated) {
    keys |= Bit(Key::Shown);
  }
  if (KindHasSize(k)) {
    keys |= Bit(Key::SizeKb);
  }
  if (k == EventKind::Read || k == EventKind::Write) {
    keys |= Bit(Key::Offset);
  }
  if (k == EventKind::Placed || k == EventKind::PlacedLoad) {
    keys |= Bit(Key::BaseKb);
  }
  if (k == EventKind::Fragmentation) {
    keys |= Bit(Key::HoleKb);
  }
  return keys;
}

constexpr std::array<KeySet, kEventKindCount> kEventKeys = [] {
  std::array<KeySet, kEventKindCount> keys{};
  for (std::size_t k = 0; k < kEventKindCount; ++k) {
    keys[k] = EventKeys(static_cast<EventKind>(k));
  }
  return keys;
}();

/// s for a message: at most 40 bytes, printable ASCII kept, every other byte as \xNN.
std::string Shown(std::string_view s) {
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The backslash is escaped too, as \x5c, so a \x in a message always stands for a converted
    // byte. A tab, for example, shows as \x09.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (s.size() > kMax) {
    out += "...";
  }
  return out;
}

std::string Quoted(std::string_view s) {
  return '"' + Shown(s) + '"';
}

/// The members of one record as read: a name for the text members, a number for the others.
struct Record {
  /// A text member's value; set only for the members present, so that a record costs no
  /// clearing of the texts it does not have (a trace has a record per line).
  struct TextSpan {
    const char* Data;
    std::size_t Size;
  };

  KeySet Present = 0;
  vorlik::Model Policy; ///< the "model" member, when present
  std::array<TextSpan, kKeyCount> Text;
  std::array<std::int64_t, kKeyCount> Number{};

  bool Has(Key k) const { return (Present & Bit(k)) != 0; }
  /// The text of member k; empty when the record does not have it.
  std::string_view TextOf(Key k) const {
    if (!Has(k)) {
      return {};
    }
    const TextSpan& t = Text[static_cast<std::size_t>(k)];
    return {t.Data, t.Size};
  }
  std::uint32_t U32(Key k) const {
    return static_cast<std::uint32_t>(Number[static_cast<std::size_t>(k)]);
  }
  std::int32_t I32(Key k) const {
    return static_cast<std::int32_t>(Number[static_cast<std::size_t>(k)]);
  }
};

/// The value whose name is name, from names[from] on; none when no name matches. The
/// sizes and the first bytes are compared first: a trace's every member goes through here.
template <class E, std::size_t N>
std::optional<E> ByName(const std::array<std::string_view, N>& names, std::string_view name,
                        std::size_t from = 0) {
  if (name.empty()) {
    return std::nullopt;
  }
  for (std::size_t i = from; i < N; ++i) {
    const std::string_view n = names[i];
    if (n.size() == name.size() && n.front() == name.front() && n.back() == name.back() &&
        SameName(n, name)) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

/// The bytes that a JSON number may be made of.
constexpr bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

/// Reads one line as a flat JSON object of names and integers; an error text, or empty.
class LineParser {
public:
  explicit LineParser(std::string_view line) : S_(line) {}

  std::string Parse(Record& r) {
    Blanks();
    if (!Eat('{')) {
      return "a record must be a JSON object: {...}";
    }
    Blanks();
    if (Eat('}')) {
      return Finish();
    }
    for (;;) {
      Blanks();
      std::string_view name;
      if (!String(name)) {
        return Error_.empty() ? "expected a member's name in double quotes" : Error_;
      }
      Blanks();
      if (!Eat(':')) {
        return "expected ':' after " + Quoted(name);
      }
      Blanks();
      const std::optional<Key> key = KeyByName(name);
      if (!key) {
        return "unknown member " + Quoted(name);
      }
      if (r.Has(*key)) {
        return "member " + Quoted(name) + " given twice";
      }
      r.Present |= Bit(*key);
      const auto index = static_cast<std::size_t>(*key);
      if (*key == Key::Model) {
        if (std::string error = ModelObject(r.Policy); !error.empty()) {
          return error;
        }
      } else if (IsText(*key)) {
        std::string_view text;
        if (!String(text)) {
          return Error_.empty() ? "member " + Quoted(name) + " must be a name in double quotes"
                                : Error_;
        }
        r.Text[index] = {text.data(), text.size()};
      } else if (const std::string error = Integer(name, *key, r.Number[index]); !error.empty()) {
        return error;
      }
      Blanks();
      if (Eat('}')) {
        return Finish();
      }
      if (!Eat(',')) {
        return "expected ',' or '}' after " + Quoted(name);
      }
    }
  }

private:
  /// The "model" member's object: its five members, each once, in any order.
  std::string ModelObject(vorlik::Model& m) {
    constexpr std::string_view kNames[] = {"scheduler", "quantum", "dispatch", "memory", "fit"};
    if (!Eat('{')) {
      return "member \"model\" must be an object: {...}";
    }
    unsigned seen = 0;
    bool fitNull = false;
    for (;;) {
      Blanks();
      std::string_view name;
      if (!String(name)) {
        return Error_.empty() ? "expected a member's name in \"model\"" : Error_;
      }
      Blanks();
      if (!Eat(':')) {
        return "expected ':' after " + Quoted(name);
      }
      Blanks();
      std::size_t which = 0;
      while (which < std::size(kNames) && kNames[which] != name) {
        ++which;
      }
      if (which == std::size(kNames)) {
        return "unknown member " + Quoted(name) + " of \"model\"";
      }
      if ((seen & (1u << which)) != 0) {
        return "member " + Quoted(name) + " of \"model\" given twice";
      }
      seen |= 1u << which;
      std::string_view text;
      const auto named = [&](const auto& names, auto& out) -> std::string {
        using E = std::remove_reference_t<decltype(out)>;
        if (!String(text)) {
          return Error_.empty() ? "member " + Quoted(name) + " must be a name in double quotes"
                                : Error_;
        }
        const std::optional<E> value = ByName<E>(names, text);
        if (!value) {
          return "unknown " + std::string(name) + " " + Quoted(text);
        }
        out = *value;
        return {};
      };
      std::string error;
      switch (which) {
      case 0:
        error = named(kSchedulerNames, m.Sched);
        break;
      case 1: {
        std::int64_t q = 0;
        error = Integer(name, Key::Run, q);
        if (error.empty() && (q < kMinQuantum || q > kMaxQuantum)) {
          error = "member \"quantum\" must be from " + std::to_string(kMinQuantum) + " to " +
                  std::to_string(kMaxQuantum);
        }
        m.Quantum = static_cast<std::uint32_t>(q);
        break;
      }
      case 2:
        error = named(kRuleNames, m.Dispatch);
        break;
      case 3:
        error = named(kRuleNames, m.Memory);
        break;
      default:
        if (S_.substr(I_, 4) == "null") {
          I_ += 4;
          fitNull = true;
        } else {
          error = named(kFitNames, m.Fit);
        }
        break;
      }
      if (!error.empty()) {
        return error;
      }
      Blanks();
      if (Eat('}')) {
        break;
      }
      if (!Eat(',')) {
        return "expected ',' or '}' after " + Quoted(name);
      }
    }
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if ((seen & (1u << i)) == 0) {
        return "member \"model\" needs a member " + Quoted(kNames[i]);
      }
    }
    if (fitNull != (m.Memory == MemoryRule::Design)) {
      return "member \"fit\" of \"model\" is null exactly when \"memory\" is \"design\"";
    }
    return {};
  }

  std::string Finish() {
    Blanks();
    if (I_ != S_.size()) {
      return "unexpected text after the record's '}'";
    }
    return {};
  }

  void Blanks() {
    while (I_ < S_.size() && (S_[I_] == ' ' || S_[I_] == '\t')) {
      ++I_;
    }
  }

  bool Eat(char c) {
    if (I_ < S_.size() && S_[I_] == c) {
      ++I_;
      return true;
    }
    return false;
  }

  /// A string of printable ASCII without escapes (the names of a trace need none).
  bool String(std::string_view& out) {
    if (!Eat('"')) {
      return false;
    }
    const std::size_t begin = I_;
    while (I_ < S_.size() && S_[I_] != '"') {
      const auto c = static_cast<unsigned char>(S_[I_]);
      if (c == '\\') {
        // The quoted piece runs from the string's start through the backslash and the byte after
        // it; substr shortens it if the line ends first.
        Error_ = "escapes are not used in a trace: " + Quoted(S_.substr(begin, I_ - begin + 2));
        return false;
      }
      if (c < 0x20 || c >= 0x7F) {
        Error_ = "unexpected character in " + Quoted(S_.substr(begin, I_ - begin + 1));
        return false;
      }
      ++I_;
    }
    if (I_ == S_.size()) {
      Error_ = "unterminated string " + Quoted(S_.substr(begin));
      return false;
    }
    // The view leaves out both quotes, and the position then moves past the closing one.
    out = S_.substr(begin, I_ - begin);
    ++I_;
    return true;
  }

  /// A JSON integer: pid from -2^31 to 2^31 - 1, every other number from 0 to 2^32 - 1.
  std::string Integer(std::string_view name, Key key, std::int64_t& out) {
    const bool signedValue = key == Key::Pid;
    const std::string_view range =
        signedValue ? std::string_view("an integer from -2147483648 to 2147483647")
                    : std::string_view("an integer from 0 to 4294967295");
    // The whole of what could be a JSON number, so that a message shows it whole.
    const std::size_t begin = I_;
    while (I_ < S_.size() && IsNumberChar(S_[I_])) {
      ++I_;
    }
    std::string_view token = S_.substr(begin, I_ - begin);
    if (token.empty()) {
      return "member " + Quoted(name) + " must be " + std::string(range);
    }
    // Messages are made only for a fault: the numbers of a good trace cost no allocation.
    const auto bad = [&] {
      return "member " + Quoted(name) + ": " + Quoted(token) + " is not " + std::string(range);
    };
    const bool negative = token.front() == '-';
    std::string_view digits = token.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) {
      return bad();
    }
    std::int64_t v = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') {
        return bad();
      }
      v = v * 10 + (c - '0');
    }
    v = negative ? -v : v;
    const std::int64_t lo = signedValue ? std::numeric_limits<std::int32_t>::min() : 0;
    const std::int64_t hi = signedValue ? std::numeric_limits<std::int32_t>::max()
                                        : std::numeric_limits<std::uint32_t>::max();
    if (v < lo || v > hi || (negative && !signedValue)) {
      return bad();
    }
    out = v;
    return {};
  }

  std::string_view S_;
  // Index of the next unread byte. It never passes the line's size, as each step forward first
  // checks that a byte is there.
  std::size_t I_ = 0;
  std::string Error_;
};

/// The checks of RunCheck over one run's events, event after event.
class RunChecker {
public:
  explicit RunChecker(std::uint32_t processes) : Processes_(processes) {}

  /// Looks at the next event e, on line; the first fault found is kept.
  void Take(const TraceEvent& e, std::size_t line) {
    LastLine_ = line;
    if (Check_.Verdict == RunVerdict::Inconsistent) {
      return;
    }
    if (FinishedLine_ != 0) {
      return Fail(line, "an event after the run's last event (all-finished, line " +
                            std::to_string(FinishedLine_) + ")");
    }
    // A fall of less than 2^31 is the clock going back; a larger one is the 32-bit clock
    // wrapping, which the timeline unwraps: a step between two events is far below 2^31.
    if (Events_ != 0 && e.Clock - Clock_ >= std::uint32_t{1} << 31) {
      return Fail(line, "the clock goes back from " + std::to_string(Clock_) + " to " +
                            std::to_string(e.Clock));
    }
    Clock_ = e.Clock;
    ++Events_;
    if (e.Kind == EventKind::Create) {
      const auto pid = static_cast<std::uint32_t>(e.Pid);
      if (pid <= Created_) {
        return Fail(line, "process " + std::to_string(pid) + " is created a second time");
      }
      if (pid != Created_ + 1) {
        return Fail(line, "process " + std::to_string(pid) + " is created before process " +
                              std::to_string(Created_ + 1));
      }
      Created_ = pid;
      ++Live_;
      return;
    }
    if (KindHasPid(e.Kind)) {
      const auto pid = static_cast<std::uint32_t>(e.Pid);
      if (pid > Created_) {
        return Fail(line, "process " + std::to_string(pid) + " acts before it is created");
      }
      if (Ended_[pid]) {
        return Fail(line, "process " + std::to_string(pid) + " acts after its end (kill-done)");
      }
      if (e.Kind == EventKind::KillDone) {
        Ended_[pid] = true;
        --Live_;
      }
      return;
    }
    if (e.Kind == EventKind::AllFinished) {
      if (Created_ < Processes_) {
        return Fail(line, "all-finished with " + std::to_string(Created_) + " of the run's " +
                              std::to_string(Processes_) + " processes created");
      }
      if (Live_ != 0) {
        std::uint32_t pid = 1;
        while (Ended_[pid]) {
          ++pid;
        }
        return Fail(line, "all-finished while process " + std::to_string(pid) +
                              " has not ended (no kill-done)");
      }
      FinishedLine_ = line;
    }
  }

  /// The verdict once the run's last event was taken.
  RunCheck Finish() {
    if (Check_.Verdict == RunVerdict::Complete && FinishedLine_ == 0) {
      Check_.Verdict = RunVerdict::Incomplete;
      Check_.Line = LastLine_;
      Check_.Problem = "the run breaks off after event " + std::to_string(Events_) +
                       ", without its last event (all-finished)";
    }
    return std::move(Check_);
  }

private:
  void Fail(std::size_t line, std::string problem) {
    Check_ = {RunVerdict::Inconsistent, line, std::move(problem)};
  }

  std::uint32_t Processes_;
  std::uint32_t Created_ = 0; ///< the last pid created
  std::uint32_t Live_ = 0;    ///< created and not ended
  std::array<bool, kMaxProcessCount + 1> Ended_{};
  std::uint32_t Clock_ = 0;
  std::size_t Events_ = 0;
  std::size_t LastLine_ = 0;
  std::size_t FinishedLine_ = 0; ///< the line of all-finished, once seen
  RunCheck Check_;
};

/// The reading of a trace, record after record: it checks every run and keeps what the
/// options ask for.
class Reader {
public:
  explicit Reader(const TraceReadOptions& options) : Options_(options) {}

  /// An error text for the record r on line (at byte offset in the file), or empty.
  std::string Take(const Record& r, std::size_t line, std::uint64_t offset) {
    if (!r.Has(Key::Type)) {
      return "a record needs a member \"type\"";
    }
    if (SameName(r.TextOf(Key::Type), "run")) {
      return TakeRun(r, line, offset);
    }
    if (SameName(r.TextOf(Key::Type), "event")) {
      return TakeEvent(r, line);
    }
    return "unknown record type " + Quoted(r.TextOf(Key::Type)) + " (\"run\" or \"event\")";
  }

  /// Ends the current run; an error text when it has no events, or empty.
  std::string CloseRun() {
    if (!HaveRun_) {
      return {};
    }
    if (Entry_.Events == 0) {
      return "run " + std::to_string(Entry_.Info.Run) + " has no events";
    }
    HaveRun_ = false;
    if (Options_.IndexRuns) {
      Index.push_back(Entry_);
    }
    if (Keeping_) {
      Current_.Check = Checker_.Finish();
      Runs.push_back(std::move(Current_));
      Current_ = {};
      Keeping_ = false;
    }
    return {};
  }

  bool HaveRun() const noexcept { return HaveRun_; }
  /// The line of the current run's record.
  std::size_t RunLine() const noexcept { return Entry_.Line; }

  std::vector<TraceFileRun> Runs;
  std::deque<TraceRunEntry> Index;
  std::size_t RunCount = 0;

private:
  /// what() names the record in a message.
  template <class What>
  static std::string CheckMembers(const Record& r, KeySet required, KeySet optional,
                                  const What& what) {
    if ((required & ~r.Present) == 0 && (r.Present & ~(required | optional)) == 0) {
      return {};
    }
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      const KeySet bit = KeySet{1} << i;
      if ((required & bit) != 0 && (r.Present & bit) == 0) {
        return what() + " needs a member " + Quoted(kKeyNames[i]);
      }
      if (((required | optional) & bit) == 0 && (r.Present & bit) != 0) {
        return what() + " has no member " + Quoted(kKeyNames[i]);
      }
    }
    return {};
  }

  /// An error text when run was given before, or empty; notes it as given on line.
  std::string NoteRunNumber(std::uint32_t run, std::size_t line) {
    // The writer numbers runs upwards, so a sorted list serves until a number comes out of
    // order; from then on a map does.
    if (Lines_.empty() && (Given_.empty() || run > Given_.back().first)) {
      Given_.emplace_back(run, static_cast<std::uint32_t>(line));
      return {};
    }
    if (Lines_.empty()) {
      Lines_.reserve(Given_.size() + 1);
      for (const auto& [number, at] : Given_) {
        Lines_.emplace(number, at);
      }
      Given_ = {};
      Lines_.emplace(0, 0); // never a run number: keeps the map from being empty
    }
    if (const auto [given, added] = Lines_.try_emplace(run, line); !added) {
      return "run " + std::to_string(run) + " was given already, on line " +
             std::to_string(given->second);
    }
    return {};
  }

  std::string TakeRun(const Record& r, std::size_t line, std::uint64_t offset) {
    if (std::string error =
            CheckMembers(r, kRunKeys, Bit(Key::Model), [] { return std::string("a run record"); });
        !error.empty()) {
      return error;
    }
    if (r.TextOf(Key::Format) != kTraceFormat) {
      return "format " + Quoted(r.TextOf(Key::Format)) + " is not \"" + std::string(kTraceFormat) +
             '"';
    }
    TraceRunEntry entry;
    entry.Line = static_cast<std::uint32_t>(line); // a file within kTraceMaxBytes
    entry.Offset = offset;
    entry.Info.Run = r.U32(Key::Run);
    entry.Info.Seed = r.U32(Key::Seed);
    entry.Info.Params = {r.U32(Key::Processes), r.U32(Key::MaxDuration), r.U32(Key::MemoryKb),
                         r.U32(Key::MaxSegmentKb)};
    if (r.Has(Key::Model)) {
      entry.Info.Variant = Normalized(r.Policy, entry.Info.Params);
    }
    const SimParams& p = entry.Info.Params;
    if (entry.Info.Run == 0) {
      return "\"run\" counts from 1";
    }
    if (p.ProcessCount < kMinProcessCount || p.ProcessCount > kMaxProcessCount) {
      return "\"processes\" must be from " + std::to_string(kMinProcessCount) + " to " +
             std::to_string(kMaxProcessCount);
    }
    if (p.MaxDuration < kMinMaxDuration) {
      return "\"max_duration\" must be at least " + std::to_string(kMinMaxDuration);
    }
    if (p.MaxSegmentSize < kMinMaxSegmentSize) {
      return "\"max_segment_kb\" must be at least " + std::to_string(kMinMaxSegmentSize);
    }
    if (std::string error = CloseRun(); !error.empty()) {
      return error;
    }
    if (std::string error = NoteRunNumber(entry.Info.Run, line); !error.empty()) {
      return error;
    }
    Entry_ = entry;
    HaveRun_ = true;
    ++RunCount;
    Keeping_ = Options_.KeepAll ||
               (Options_.KeepRun == 0 ? RunCount == 1 : entry.Info.Run == Options_.KeepRun);
    if (Keeping_) {
      Current_.Info = entry.Info;
      Current_.Line = line;
      if (!Options_.KeepAll) {
        Current_.Events.reserve(4096); // one run: a heavy one grows no more
      }
      Checker_ = RunChecker(p.ProcessCount);
    }
    Created_.fill(0);
    Segments_ = 0;
    return {};
  }

  std::string TakeEvent(const Record& r, std::size_t line) {
    if (!HaveRun_ && RunCount == 0) {
      return "an event before any run record";
    }
    if (!r.Has(Key::Kind)) {
      return "an event needs a member \"kind\"";
    }
    const std::optional<EventKind> kind = ByName<EventKind>(kEventKindNames, r.TextOf(Key::Kind));
    if (!kind) {
      return "unknown kind " + Quoted(r.TextOf(Key::Kind));
    }
    const auto what = [&] { return "an event of kind " + Quoted(KindName(*kind)); };
    TraceEvent e;
    e.Kind = *kind;
    KeySet optional = 0;
    if (e.Kind == EventKind::SegmentLoaded) {
      optional = Bit(Key::Role);
    }
    if (e.Kind == EventKind::AddressError && r.Has(Key::Cause)) {
      const std::optional<AddressErrorCause> cause =
          ByName<AddressErrorCause>(kCauseNames, r.TextOf(Key::Cause), 1);
      if (!cause) {
        return "unknown cause " + Quoted(r.TextOf(Key::Cause));
      }
      e.Cause = *cause;
    }
    KeySet required = kEventKeys[static_cast<std::size_t>(e.Kind)];
    if (CauseHasOffset(e.Cause)) {
      required |= Bit(Key::Offset);
    }
    if (e.Cause == AddressErrorCause::TooLarge) {
      required |= Bit(Key::SizeKb);
    }
    // A variant's run with addresses gives the base of every segment it puts in memory.
    if ((e.Kind == EventKind::SegmentCreated || e.Kind == EventKind::SegmentLoaded) &&
        HasBases(Entry_.Info)) {
      required |= Bit(Key::BaseKb);
    }
    if (std::string error = CheckMembers(r, required, optional, what); !error.empty()) {
      return error;
    }
    if (static_cast<std::size_t>(e.Kind) >= kStandardKindCount && !HasBases(Entry_.Info)) {
      return what() + " in a run without \"memory\":\"sound\" in its \"model\"";
    }
    const RunInfo& run = Entry_.Info;
    if (r.U32(Key::Run) != run.Run) {
      return "an event of run " + std::to_string(r.U32(Key::Run)) + " within run " +
             std::to_string(run.Run);
    }
    if (r.U32(Key::Seq) != Entry_.Events + 1) {
      return "\"seq\" is " + std::to_string(r.U32(Key::Seq)) + " where " +
             std::to_string(Entry_.Events + 1) + " was due";
    }
    if (Events_ == kTraceMaxEvents) {
      return "more than " + std::to_string(kTraceMaxEvents) + " events";
    }
    if (Entry_.Events == kTraceMaxRunEvents) {
      return "run " + std::to_string(run.Run) + " has more than " +
             std::to_string(kTraceMaxRunEvents) + " events";
    }
    if (r.Has(Key::Role)) {
      const std::optional<SegmentRole> role =
          ByName<SegmentRole>(kRoleNames, r.TextOf(Key::Role), 1);
      if (!role) {
        return "unknown role " + Quoted(r.TextOf(Key::Role));
      }
      e.Role = *role;
    }
    e.Clock = r.U32(Key::Clock);
    e.FreeKb = r.U32(Key::FreeKb);
    e.Pid = r.I32(Key::Pid);
    e.Segment = r.U32(Key::Segment);
    e.Shown = r.U32(Key::Shown);
    e.SizeKb = r.U32(Key::SizeKb);
    e.Offset = r.U32(Key::Offset);
    e.MemoryKb = r.U32(Key::MemoryKb);
    e.AreaBytes = r.U32(Key::AreaBytes);
    e.Duration = r.U32(Key::Duration);
    e.CodeKb = r.U32(Key::CodeKb);
    e.DataKb = r.U32(Key::DataKb);
    e.StackKb = r.U32(Key::StackKb);
    e.BaseKb = r.U32(Key::BaseKb);
    e.HoleKb = r.U32(Key::HoleKb);
    if (KindHasPid(e.Kind) &&
        (e.Pid < 1 || static_cast<std::uint32_t>(e.Pid) > run.Params.ProcessCount)) {
      return "\"pid\" " + std::to_string(e.Pid) + " is not a process of the run (1 to " +
             std::to_string(run.Params.ProcessCount) + ")";
    }
    if (e.Kind == EventKind::SegmentCreated) {
      // A process's table grows by one position with each new segment.
      std::uint32_t& created = Created_[static_cast<std::size_t>(e.Pid)];
      if (e.Segment > created) {
        return "new segment " + std::to_string(e.Segment) + " of process " + std::to_string(e.Pid) +
               " lies beyond its table (" + std::to_string(created) + " positions)";
      }
      if (++Segments_ > kTraceMaxRunSegments) {
        return "run " + std::to_string(run.Run) + " creates more than " +
               std::to_string(kTraceMaxRunSegments) + " segments";
      }
      created += e.Segment == created ? 1 : 0;
    }
    if ((e.Kind == EventKind::Placed || e.Kind == EventKind::PlacedLoad) &&
        e.Segment >= Created_[static_cast<std::size_t>(e.Pid)]) {
      return "segment " + std::to_string(e.Segment) + " of process " + std::to_string(e.Pid) +
             " is placed but lies beyond its table (" +
             std::to_string(Created_[static_cast<std::size_t>(e.Pid)]) + " positions)";
    }
    if (e.Kind == EventKind::AddressError && e.Cause == AddressErrorCause::TooLarge &&
        e.Segment < 3) {
      // A variant's segment larger than the memory at admission (segments 0 to 2) keeps its
      // position in the table; one asked for later (3 and up) takes none.
      std::uint32_t& created = Created_[static_cast<std::size_t>(e.Pid)];
      created += e.Segment == created ? 1 : 0;
    }
    ++Entry_.Events;
    ++Events_;
    if (Keeping_) {
      Checker_.Take(e, line);
      Current_.Events.push_back(e);
    }
    return {};
  }

  const TraceReadOptions& Options_;
  bool HaveRun_ = false;
  bool Keeping_ = false; ///< the current run's events are kept
  TraceRunEntry Entry_;  ///< the current run
  TraceFileRun Current_; ///< the current run, when kept
  RunChecker Checker_{kMaxProcessCount};
  std::size_t Events_ = 0; ///< over all runs
  /// The run numbers given, with the line of their record: ascending while they come in
  /// order (Given_), in a map once one does not (Lines_).
  std::deque<std::pair<std::uint32_t, std::uint32_t>> Given_;
  std::unordered_map<std::uint32_t, std::size_t> Lines_;
  /// The length of each process's segment table in the current run, by pid.
  std::array<std::uint32_t, kMaxProcessCount + 1> Created_{};
  /// The segment-created events of the current run.
  std::size_t Segments_ = 0;
};

bool IsBlank(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t') {
      return false;
    }
  }
  return true;
}

TraceReadResult Fault(std::size_t line, std::string error) {
  TraceReadResult result;
  result.ErrorLine = line;
  result.Error = std::move(error);
  return result;
}

std::string TooLarge() {
  return "the file is larger than " + std::to_string(kTraceMaxBytes >> 20) + " MiB";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Feeds the lines of a text to a Reader, in pieces as they come: what a read gives, one
/// block after another, or a whole text at once.
class LineFeeder {
public:
  LineFeeder(const TraceReadOptions& options, std::size_t firstLine, std::uint64_t firstOffset,
             bool oneRun)
      : Reader_(options), Number_(firstLine - 1), Offset_(firstOffset), OneRun_(oneRun) {}

  /// Takes the complete lines at the front of text (all of it when last) and returns how
  /// many bytes it used; false in Going() once it has a fault, or has read its one run.
  std::size_t Feed(std::string_view text, bool last) {
    std::size_t used = 0;
    while (Going() && used < text.size()) {
      const std::size_t lf = text.find('\n', used);
      if (lf == std::string_view::npos && !last) {
        if (text.size() - used > kTraceMaxLineBytes + 1) {
          Fail(Number_ + 1, LineTooLong()); // the line goes on beyond the bound
        }
        break;
      }
      const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
      Line(text.substr(used, end - used));
      const std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
      Offset_ += next - used;
      used = next;
    }
    return used;
  }

  bool Going() const noexcept { return Error_.empty() && !Done_; }

  /// The result once every line was fed.
  TraceReadResult Finish() {
    if (!Error_.empty()) {
      return Fault(ErrorLine_, std::move(Error_));
    }
    if (Reader_.RunCount == 0) {
      return Fault(0, "the file holds no run (a trace begins with a run record)");
    }
    if (std::string error = Reader_.CloseRun(); !error.empty()) {
      return Fault(Reader_.RunLine(), std::move(error));
    }
    TraceReadResult result;
    result.Runs = std::move(Reader_.Runs);
    result.Index = std::move(Reader_.Index);
    result.RunCount = Reader_.RunCount;
    return result;
  }

private:
  static std::string LineTooLong() {
    return "the line is longer than " + std::to_string(kTraceMaxLineBytes) + " bytes";
  }

  void Fail(std::size_t line, std::string error) {
    ErrorLine_ = line;
    Error_ = std::move(error);
  }

  void Line(std::string_view line) {
    ++Number_;
    if (Number_ == 1 && line.starts_with(kByteOrderMark)) {
      line.remove_prefix(kByteOrderMark.size());
    }
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.size() > kTraceMaxLineBytes) {
      return Fail(Number_, LineTooLong());
    }
    if (IsBlank(line)) {
      return;
    }
    Record record;
    if (std::string error = LineParser(line).Parse(record); !error.empty()) {
      return Fail(Number_, std::move(error));
    }
    if (OneRun_ && Reader_.RunCount == 1 && record.Has(Key::Type) &&
        SameName(record.TextOf(Key::Type), "run")) {
      Done_ = true; // the next run's record: the one run is whole
      return;
    }
    if (std::string error = Reader_.Take(record, Number_, Offset_); !error.empty()) {
      return Fail(Number_, std::move(error));
    }
  }

  Reader Reader_;
  std::size_t Number_;   ///< the line last fed, from 1
  std::uint64_t Offset_; ///< the byte offset of the next line
  bool OneRun_;
  bool Done_ = false;
  std::size_t ErrorLine_ = 0;
  std::string Error_;
};

/// A file descriptor that closes itself, unless it is standard input.
class Descriptor {
public:
  explicit Descriptor(int fd) : Fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (Fd_ > STDIN_FILENO) {
      ::close(Fd_);
    }
  }
  int Get() const noexcept { return Fd_; }

private:
  int Fd_;
};

/// What a file that is neither regular nor a directory is, for a message.
std::string NotRegular(mode_t mode) {
  const char* what = S_ISFIFO(mode)   ? "a FIFO (named pipe)"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "not a regular file";
  return std::string(what) + ", not a regular file: a trace is read from a file";
}

/// The fault for a file of this mode, or empty for a regular file.
std::string RefusedKind(mode_t mode) {
  if (S_ISREG(mode)) {
    return {};
  }
  if (S_ISDIR(mode)) {
    return std::strerror(EISDIR);
  }
  return NotRegular(mode);
}

/// Opens path for reading: standard input for "-", else a regular file only. A FIFO or a
/// device is refused from stat, before open; open itself does not block (O_NONBLOCK), and
/// the descriptor is checked again, in case the name changed in between. size is the
/// file's size (0 for standard input).
std::string OpenTrace(const std::string& path, int& fd, std::uint64_t& size) {
  size = 0;
  if (path == "-") {
    fd = STDIN_FILENO;
    return {};
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return std::strerror(errno);
  }
  if (std::string refused = RefusedKind(st.st_mode); !refused.empty()) {
    return refused;
  }
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::strerror(errno);
  }
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    fd = -1;
    return std::strerror(code);
  }
  if (std::string refused = RefusedKind(st.st_mode); !refused.empty()) {
    ::close(fd);
    fd = -1;
    return refused;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return {};
}

/// Reads fd to its end (or until feeder is done) in blocks, feeding each to feeder.
TraceReadResult ReadStream(int fd, std::uint64_t size, std::uint64_t start, LineFeeder& feeder,
                           const TraceReadOptions& options) {
  if (size > kTraceMaxBytes) {
    return Fault(0, TooLarge());
  }
  constexpr std::size_t kBlock = std::size_t{1} << 18;
  // One block, behind what is left of a line that the last block cut.
  std::vector<char> buffer(kBlock + kTraceMaxLineBytes + 2);
  std::size_t held = 0;
  std::uint64_t total = start;
  while (feeder.Going()) {
    if (options.Cancel != nullptr && options.Cancel->load(std::memory_order_relaxed)) {
      TraceReadResult cancelled = Fault(0, "the reading was cancelled");
      cancelled.Cancelled = true;
      return cancelled;
    }
    const ssize_t got = ::read(fd, buffer.data() + held, kBlock);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Fault(0, std::strerror(errno));
    }
    total += static_cast<std::uint64_t>(got);
    if (total > kTraceMaxBytes) {
      return Fault(0, TooLarge());
    }
    held += static_cast<std::size_t>(got);
    const bool last = got == 0;
    const std::size_t used = feeder.Feed(std::string_view(buffer.data(), held), last);
    std::memmove(buffer.data(), buffer.data() + used, held - used);
    held -= used;
    if (options.Progress) {
      options.Progress(total, size);
    }
    if (last) {
      break;
    }
  }
  return feeder.Finish();
}

} // namespace

// With ErrorLine 7 and file "a" the text begins "a:7: "; with 0 it begins "a: ".
std::string TraceReadResult::Message(std::string_view file) const {
  std::string text(file);
  if (ErrorLine != 0) {
    text += ':';
    text += std::to_string(ErrorLine);
  }
  text += ": ";
  text += Error;
  return text;
}

TraceReadResult ReadJsonLines(std::string_view text) {
  TraceReadOptions options;
  options.KeepAll = true;
  return ReadJsonLines(text, options);
}

TraceReadResult ReadJsonLines(std::string_view text, const TraceReadOptions& options) {
  if (text.size() > kTraceMaxBytes) {
    return Fault(0, TooLarge());
  }
  LineFeeder feeder(options, 1, 0, false);
  feeder.Feed(text, true);
  return feeder.Finish();
}

TraceReadResult ReadJsonLinesFile(const std::string& path, const TraceReadOptions& options) {
  int fd = -1;
  std::uint64_t size = 0;
  if (std::string error = OpenTrace(path, fd, size); !error.empty()) {
    return Fault(0, std::move(error));
  }
  const Descriptor file(fd);
  LineFeeder feeder(options, 1, 0, false);
  return ReadStream(file.Get(), size, 0, feeder, options);
}

TraceReadResult ReadJsonLinesRun(const std::string& path, const TraceRunEntry& entry,
                                 const TraceReadOptions& options) {
  int fd = -1;
  std::uint64_t size = 0;
  if (path == "-") {
    return Fault(0, "standard input is read once");
  }
  if (std::string error = OpenTrace(path, fd, size); !error.empty()) {
    return Fault(0, std::move(error));
  }
  const Descriptor file(fd);
  const auto changed = [&] {
    return Fault(entry.Line, "the file changed since it was read: run " +
                                 std::to_string(entry.Info.Run) + " is no longer here");
  };
  if (entry.Offset >= size || ::lseek(fd, static_cast<off_t>(entry.Offset), SEEK_SET) < 0) {
    return changed();
  }
  TraceReadOptions one = options;
  one.KeepAll = false;
  one.KeepRun = 0;
  one.IndexRuns = false;
  LineFeeder feeder(one, entry.Line, entry.Offset, true);
  TraceReadResult read = ReadStream(fd, size, entry.Offset, feeder, one);
  if (!read.Ok()) {
    // A fault in a line that the first read took: the file is another now.
    return read.ErrorLine != 0 ? changed() : read;
  }
  if (read.Runs.size() != 1 || read.Runs[0].Info != entry.Info || read.Runs[0].Line != entry.Line ||
      read.Runs[0].Events.size() != entry.Events) {
    return changed();
  }
  return read;
}

// The pointer leads into result.Runs, so it is good only while result lives and its Runs are not
// changed.
const TraceFileRun* FindRun(const TraceReadResult& result, std::uint32_t run) {
  for (const TraceFileRun& r : result.Runs) {
    if (r.Info.Run == run) {
      return &r;
    }
  }
  return nullptr;
}

} // namespace vorlik::trace
