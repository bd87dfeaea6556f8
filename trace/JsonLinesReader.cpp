#include "trace/JsonLinesReader.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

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
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Role) + 1;

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "type",           "format",  "run",     "seed",     "processes", "max_duration", "memory_kb",
    "max_segment_kb", "seq",     "kind",    "clock",    "free_kb",   "area_bytes",   "pid",
    "duration",       "code_kb", "data_kb", "stack_kb", "cause",     "segment",      "shown",
    "size_kb",        "offset",  "role",
};

/// The members whose value is a name rather than a number.
constexpr bool IsText(Key k) {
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
  return keys;
}

/// s for a message: at most 40 bytes, printable ASCII kept, every other byte as \xNN.
std::string Shown(std::string_view s) {
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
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
  KeySet Present = 0;
  std::array<std::string_view, kKeyCount> Text{};
  std::array<std::int64_t, kKeyCount> Number{};

  bool Has(Key k) const { return (Present & Bit(k)) != 0; }
  std::string_view TextOf(Key k) const { return Text[static_cast<std::size_t>(k)]; }
  std::uint32_t U32(Key k) const {
    return static_cast<std::uint32_t>(Number[static_cast<std::size_t>(k)]);
  }
  std::int32_t I32(Key k) const {
    return static_cast<std::int32_t>(Number[static_cast<std::size_t>(k)]);
  }
};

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
      std::optional<Key> key;
      for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) {
          key = static_cast<Key>(i);
        }
      }
      if (!key) {
        return "unknown member " + Quoted(name);
      }
      if (r.Has(*key)) {
        return "member " + Quoted(name) + " given twice";
      }
      r.Present |= Bit(*key);
      const auto index = static_cast<std::size_t>(*key);
      if (IsText(*key)) {
        if (!String(r.Text[index])) {
          return Error_.empty() ? "member " + Quoted(name) + " must be a name in double quotes"
                                : Error_;
        }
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
    out = S_.substr(begin, I_ - begin);
    ++I_;
    return true;
  }

  /// A JSON integer: pid from -2^31 to 2^31 - 1, every other number from 0 to 2^32 - 1.
  std::string Integer(std::string_view name, Key key, std::int64_t& out) {
    const bool signedValue = key == Key::Pid;
    const std::string_view range = signedValue ? "an integer from -2147483648 to 2147483647"
                                               : "an integer from 0 to 4294967295";
    // The whole of what could be a JSON number, so that a message shows it whole.
    const std::size_t begin = I_;
    while (I_ < S_.size() && S_[I_] != '\0' && std::strchr("0123456789+-.eE", S_[I_]) != nullptr) {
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
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.size() > 1 && digits.front() == '0')) {
      return bad();
    }
    std::int64_t v = 0;
    for (const char c : digits) {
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
  std::size_t I_ = 0;
  std::string Error_;
};

template <class E, std::size_t N>
std::optional<E> ByName(const std::array<std::string_view, N>& names, std::string_view name,
                        std::size_t from = 0) {
  for (std::size_t i = from; i < N; ++i) {
    if (names[i] == name) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

/// The reading of a whole text, record after record.
class Reader {
public:
  /// An error text for the record r, or empty; r is taken into the result.
  std::string Take(const Record& r, std::size_t line) {
    if (!r.Has(Key::Type)) {
      return "a record needs a member \"type\"";
    }
    if (r.TextOf(Key::Type) == "run") {
      return TakeRun(r, line);
    }
    if (r.TextOf(Key::Type) == "event") {
      return TakeEvent(r);
    }
    return "unknown record type " + Quoted(r.TextOf(Key::Type)) + " (\"run\" or \"event\")";
  }

  /// An error text when the last run has no events, or empty.
  std::string CloseRun() const {
    if (!Runs.empty() && Runs.back().Events.empty()) {
      return "run " + std::to_string(Runs.back().Info.Run) + " has no events";
    }
    return {};
  }

  std::vector<TraceFileRun> Runs;
  std::size_t Events = 0;

private:
  /// what() names the record in a message.
  template <class What>
  static std::string CheckMembers(const Record& r, KeySet required, KeySet optional,
                                  const What& what) {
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

  std::string TakeRun(const Record& r, std::size_t line) {
    if (std::string error =
            CheckMembers(r, kRunKeys, 0, [] { return std::string("a run record"); });
        !error.empty()) {
      return error;
    }
    if (r.TextOf(Key::Format) != kTraceFormat) {
      return "format " + Quoted(r.TextOf(Key::Format)) + " is not \"" + std::string(kTraceFormat) +
             '"';
    }
    TraceFileRun run;
    run.Line = line;
    run.Info.Run = r.U32(Key::Run);
    run.Info.Seed = r.U32(Key::Seed);
    run.Info.Params = {r.U32(Key::Processes), r.U32(Key::MaxDuration), r.U32(Key::MemoryKb),
                       r.U32(Key::MaxSegmentKb)};
    const SimParams& p = run.Info.Params;
    if (run.Info.Run == 0) {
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
    if (const auto [given, added] = RunLines_.try_emplace(run.Info.Run, line); !added) {
      return "run " + std::to_string(run.Info.Run) + " was given already, on line " +
             std::to_string(given->second);
    }
    Runs.push_back(std::move(run));
    Created_.fill(0);
    Segments_ = 0;
    return {};
  }

  std::string TakeEvent(const Record& r) {
    if (Runs.empty()) {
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
    KeySet required = EventKeys(e.Kind);
    if (CauseHasOffset(e.Cause)) {
      required |= Bit(Key::Offset);
    }
    if (std::string error = CheckMembers(r, required, optional, what); !error.empty()) {
      return error;
    }
    TraceFileRun& run = Runs.back();
    if (r.U32(Key::Run) != run.Info.Run) {
      return "an event of run " + std::to_string(r.U32(Key::Run)) + " within run " +
             std::to_string(run.Info.Run);
    }
    if (r.U32(Key::Seq) != run.Events.size() + 1) {
      return "\"seq\" is " + std::to_string(r.U32(Key::Seq)) + " where " +
             std::to_string(run.Events.size() + 1) + " was due";
    }
    if (Events == kTraceMaxEvents) {
      return "more than " + std::to_string(kTraceMaxEvents) + " events";
    }
    if (run.Events.size() == kTraceMaxRunEvents) {
      return "run " + std::to_string(run.Info.Run) + " has more than " +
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
    if (KindHasPid(e.Kind) &&
        (e.Pid < 1 || static_cast<std::uint32_t>(e.Pid) > run.Info.Params.ProcessCount)) {
      return "\"pid\" " + std::to_string(e.Pid) + " is not a process of the run (1 to " +
             std::to_string(run.Info.Params.ProcessCount) + ")";
    }
    if (e.Kind == EventKind::SegmentCreated) {
      // A process's table grows by one position with each new segment.
      std::uint32_t& created = Created_[static_cast<std::size_t>(e.Pid)];
      if (e.Segment > created) {
        return "new segment " + std::to_string(e.Segment) + " of process " + std::to_string(e.Pid) +
               " lies beyond its table (" + std::to_string(created) + " positions)";
      }
      if (++Segments_ > kTraceMaxRunSegments) {
        return "run " + std::to_string(run.Info.Run) + " creates more than " +
               std::to_string(kTraceMaxRunSegments) + " segments";
      }
      created += e.Segment == created ? 1 : 0;
    }
    run.Events.push_back(e);
    ++Events;
    return {};
  }

  /// The line of each run's record, by run number.
  std::unordered_map<std::uint32_t, std::size_t> RunLines_;
  /// The length of each process's segment table in the current run, by pid.
  std::array<std::uint32_t, kMaxProcessCount + 1> Created_{};
  /// The segment-created events of the current run.
  std::size_t Segments_ = 0;
};

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

TraceReadResult Fault(std::size_t line, std::string error) {
  TraceReadResult result;
  result.ErrorLine = line;
  result.Error = std::move(error);
  return result;
}

} // namespace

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
  if (text.size() > kTraceMaxBytes) {
    return Fault(0, "the file is larger than " + std::to_string(kTraceMaxBytes >> 20) + " MiB");
  }
  Reader reader;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t lf = text.find('\n');
    const std::string_view line =
        WithoutLineEnd(text.substr(0, lf == std::string_view::npos ? text.size() : lf));
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (line.size() > kTraceMaxLineBytes) {
      return Fault(number,
                   "the line is longer than " + std::to_string(kTraceMaxLineBytes) + " bytes");
    }
    if (IsBlank(line)) {
      continue;
    }
    Record record;
    if (std::string error = LineParser(line).Parse(record); !error.empty()) {
      return Fault(number, std::move(error));
    }
    if (std::string error = reader.Take(record, number); !error.empty()) {
      return Fault(number, std::move(error));
    }
  }
  if (reader.Runs.empty()) {
    return Fault(0, "the file holds no run (a trace begins with a run record)");
  }
  if (std::string error = reader.CloseRun(); !error.empty()) {
    return Fault(reader.Runs.back().Line, std::move(error));
  }
  TraceReadResult result;
  result.Runs = std::move(reader.Runs);
  return result;
}

TraceReadResult ReadJsonLinesFile(const std::string& path) {
  const bool standardInput = path == "-";
  const auto close = [standardInput](std::FILE* f) {
    if (!standardInput) {
      std::fclose(f);
    }
  };
  errno = 0;
  const std::unique_ptr<std::FILE, decltype(close)> file(
      standardInput ? stdin : std::fopen(path.c_str(), "rb"), close);
  if (file == nullptr) {
    return Fault(0, std::strerror(errno != 0 ? errno : ENOENT));
  }
  std::string text;
  char block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file.get());
    text.append(block, got);
    if (text.size() > kTraceMaxBytes) {
      return Fault(0, "the file is larger than " + std::to_string(kTraceMaxBytes >> 20) + " MiB");
    }
    if (got < sizeof block) {
      break;
    }
  }
  if (std::ferror(file.get())) {
    return Fault(0, std::strerror(errno != 0 ? errno : EIO));
  }
  return ReadJsonLines(text);
}

const TraceFileRun* FindRun(const TraceReadResult& result, std::uint32_t run) {
  for (const TraceFileRun& r : result.Runs) {
    if (r.Info.Run == run) {
      return &r;
    }
  }
  return nullptr;
}

} // namespace vorlik::trace
