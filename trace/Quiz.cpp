/*
 * Builds a quiz from the events of one run and writes it as JSON, a worksheet or an answer key.
 * Builder first collects candidate lines and processes for each kind of question, then picks among
 * them, sorts the picks and fills in texts, answers, explanations and choices. Its random draws
 * are seeded from the run's numbers and the count, so the same input gives the same quiz, and a
 * change in the order of draws changes quizzes. For a variant, the memory and the scheduler are
 * replayed, and a kind is dropped when the events disagree with the replay. The writers read the
 * finished quiz and draw nothing.
 */
#include "trace/Quiz.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "trace/Answer.h"
#include "trace/Decimal.h"
#include "trace/MemoryMap.h"
#include "trace/Roster.h"
#include "trace/Stats.h"
#include "trace/Summary.h"

namespace vorlik::trace {

namespace {

using detail::Say;

/// The quiz's own random numbers (SplitMix64), seeded from the run's identity only.
class Picker {
public:
  explicit Picker(std::uint64_t seed) : State_(seed) {}
  // Folds v into the state through a full step, so the order of the calls matters: mixing 1 then 2
  // leaves another state than 2 then 1.
  void Mix(std::uint64_t v) { State_ = Next() ^ v; }
  std::uint64_t Next() {
    std::uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1. For n = 0 it returns 0 without advancing the state, while n = 1 also
  // gives 0 but uses up a draw. The remainder of a 64-bit number by a 32-bit n leaves no bias that
  // matters.
  std::uint32_t Below(std::uint32_t n) {
    return n == 0 ? 0 : static_cast<std::uint32_t>(Next() % n);
  }

private:
  std::uint64_t State_;
};

// A place where a question of one kind could be asked. Line kinds use Line, Event and, for the
// segment kinds, Answer; process kinds use Pid. Used is set once Choose has taken the candidate,
// even if it then turns it down as a repeat.
struct Candidate {
  std::uint32_t Line = 0; ///< line kinds
  std::int32_t Pid = 0;   ///< process kinds
  std::uint8_t Tier = 0;  ///< 0 preferred
  bool Used = false;
  /// For the line kinds: the event whose value the answer is (the turn, the fault, the
  /// shortage, the line that set the counter), and a hash of the answer of the segment kinds;
  /// a quiz asks about each once.
  std::uint32_t Event = 0;
  std::uint64_t Answer = 0;
};

/// FNV-1a (64 bits) over the segments, for telling answers apart.
std::uint64_t HashOf(const std::vector<SegmentRef>& list) {
  // The pid and the segment go in one after the other, so 1:2 and 2:1 differ, and so do the same
  // segments listed in another order.
  std::uint64_t h = 14695981039346656037ull;
  for (const SegmentRef& r : list) {
    for (const std::uint32_t v : {static_cast<std::uint32_t>(r.Pid), r.Segment}) {
      h = (h ^ v) * 1099511628211ull;
    }
  }
  return h;
}

bool BySegment(const SegmentRef& a, const SegmentRef& b) {
  return a.Pid != b.Pid ? a.Pid < b.Pid : a.Segment < b.Segment;
}

/// The order in which the slots of a quiz take their kinds; it starts at a place chosen
/// by the picker and goes round.
constexpr QuestionKind kCycle[] = {
    QuestionKind::FreeAfter,  QuestionKind::NextTurn,   QuestionKind::SwappedOut,
    QuestionKind::FaultNext,  QuestionKind::Turnaround, QuestionKind::FreeAfter,
    QuestionKind::NextTurn,   QuestionKind::Cpu,        QuestionKind::FaultNext,
    QuestionKind::SwappedOut, QuestionKind::Waiting,    QuestionKind::End,
    QuestionKind::NextTurn,   QuestionKind::FreeAfter,  QuestionKind::Turns,
    QuestionKind::Faults,
};

/// The cycle of a variant's quiz: its model's kinds (those it has no candidate for are
/// passed over) and the process kinds whose explanations rest on the lines alone.
constexpr QuestionKind kVariantCycle[] = {
    QuestionKind::PlacedAt, QuestionKind::SchedulerNext, QuestionKind::Turnaround,
    QuestionKind::PlacedAt, QuestionKind::SchedulerNext, QuestionKind::Cpu,
    QuestionKind::Waiting,  QuestionKind::PlacedAt,      QuestionKind::SchedulerNext,
    QuestionKind::Turns,    QuestionKind::Faults,
};

/// A hole of a sound memory: [Base, Base + Size).
struct Hole {
  std::uint32_t Base = 0;
  std::uint32_t Size = 0;
};

/// What a placed-at question rests on: the segment-created event, the holes before it and
/// the end of the placement before it (for the next fit).
struct PlacementFacts {
  std::uint32_t Event = 0;
  std::vector<Hole> Holes;
  std::uint32_t NextFitKb = 0;
};

/// One process that a scheduler-next question's select chooses among.
struct Contender {
  std::int32_t Pid = 0;
  std::uint32_t CreateLine = 0;
  std::uint32_t Duration = 0;
  std::uint32_t Remaining = 0; ///< Duration less the time its actions have used
};

/// What a scheduler-next question rests on: the select, and the processes in the system
/// before it, in the order of their arrival.
struct SelectFacts {
  std::uint32_t Event = 0;
  std::vector<Contender> Contenders;
};

/// The most choices a multiple choice of processes or segments offers.
constexpr std::size_t kMaxChoices = 12;
/// The most swaps a swapped-out question asks for (Moodle's shares of a mark go to tenths).
constexpr std::size_t kMaxSwapsAsked = 10;

// FindCandidates asks no free-after question on these kinds, and FillFreeAfter does not quote them
// as the line that set the counter.
bool ChangesNothing(EventKind k) {
  return k == EventKind::MemoryInit || k == EventKind::WorkArea;
}

// The line of an event is its index plus 1, which is also the count of events through it. That is
// why MapAfter can hand a line straight to SeekCount, and why Events_[line] is the event after
// that line.
std::uint32_t LineOf(std::size_t index) {
  return static_cast<std::uint32_t>(index + 1);
}

/// Keeps at most kMaxChoices of sorted choices, always with the right ones, as a window
/// whose place the picker chooses.
template <class T, class IsRight>
void Trim(std::vector<T>& choices, Picker& pick, IsRight isRight) {
  if (choices.size() <= kMaxChoices) {
    return;
  }
  std::size_t first = choices.size(), last = 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (isRight(choices[i])) {
      first = std::min(first, i);
      last = i;
    }
  }
  // With no right choice, or right ones too far apart for one window, the list stays whole and no
  // number is drawn.
  if (first == choices.size() || last - first + 1 > kMaxChoices) {
    return;
  }
  // A window of kMaxChoices around [first, last], at a place the picker chooses.
  const std::size_t lowest = last + 1 >= kMaxChoices ? last + 1 - kMaxChoices : 0;
  // The window must start early enough to reach last, late enough to hold first and before it runs
  // off the end. With 20 choices and the right one at index 15, lowest is 15 + 1 - 12 = 4 and
  // highest is min(15, 8) = 8, so it starts anywhere from 4 to 8.
  const std::size_t highest = std::min(first, choices.size() - kMaxChoices);
  const std::size_t at = lowest + pick.Below(static_cast<std::uint32_t>(highest - lowest + 1));
  // The tail goes first, because erasing the front would shift the position at + kMaxChoices.
  choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(at + kMaxChoices), choices.end());
  choices.erase(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(at));
}

// Makes one quiz. Build runs once per object: the candidates and the chosen questions pile up in
// the members, and the questions are moved out at the end.
class Builder {
public:
  // Info_ is a copy, but Events_ is a view that Replay_ is given too, so the caller's events must
  // outlive the builder and stay unchanged.
  Builder(const RunInfo& info, std::span<const TraceEvent> events)
      : Info_(info), Events_(events), Explain_(info, events), Stats_(ComputeStats(info, events)),
        Replay_(events), Pick_(0x766F726C696B7175ull) {}

  Quiz Build(std::uint32_t count);

private:
  void FindCandidates();
  void Choose(std::uint32_t count);
  void Fill(Question& q);
  void FillNextTurn(Question& q);
  void FillFreeAfter(Question& q);
  void FillSwappedOut(Question& q);
  void FillFaultNext(Question& q);
  void FillProcess(Question& q);
  void FillPlacedAt(Question& q);
  void FillSchedulerNext(Question& q);
  /// The candidates of a variant's kinds, in place of the standard model's line kinds.
  void FindVariantCandidates(const Model& model);
  void FindPlacements(const Model& model);
  void FindSelects(const Model& model);
  /// Puts the choices of q in the order of a permutation drawn from the quiz's inputs and
  /// the question's number alone, so the right ones have no place of their own.
  void Shuffle(Question& q) const;
  /// The processes in the system at a line: created through it and not yet gone.
  std::vector<std::int32_t> InSystemAt(std::uint32_t line) const;
  /// What fault-next after line offers: the segments on disk then, and the answer.
  std::vector<SegmentRef> FaultChoices(std::uint32_t line, SegmentRef answer);
  /// What swapped-out at line offers: the segments of the processes the swap-out walks, and
  /// always some that are not swapped out (none offered when the map has none).
  std::vector<SegmentRef> SwapChoices(std::uint32_t line, const std::vector<SegmentRef>& swaps);
  /// The swaps right after the shortage at line.
  std::vector<SegmentRef> SwapsAfter(std::uint32_t line) const;
  const ProcessStats* StatsOf(std::int32_t pid) const;
  /// Appends "Line N: <explanation of line N>" in both languages.
  void Because(Question& q, std::uint32_t line);
  // The reference is to the replayer's own map, which the next call changes, so it must not be
  // kept across another MapAfter. Asking for lines in ascending order lets the replay move
  // forward.
  const MemoryMap& MapAfter(std::uint32_t line) {
    Replay_.SeekCount(line);
    return Replay_.Map();
  }

  RunInfo Info_;
  std::span<const TraceEvent> Events_;
  Explainer Explain_;
  RunStats Stats_;
  MemoryReplayer Replay_;
  Picker Pick_;
  // The candidates of each kind, indexed by the numeric value of QuestionKind.
  std::array<std::vector<Candidate>, kQuestionKindCount> Candidates_;
  std::vector<Question> Chosen_;
  /// For next-turn: the index of the first turn or resumed event after each index.
  std::vector<std::uint32_t> NextTurn_;
  /// For fault-next: the fault each candidate line leads to, by candidate.
  std::unordered_map<std::uint32_t, std::uint32_t> FaultOf_;
  // The lines of each process's kill-done and create events. A process without a kill line counts
  // as in the system to the end of the log.
  std::unordered_map<std::int32_t, std::uint32_t> KillLine_;
  std::unordered_map<std::int32_t, std::uint32_t> CreateLine_;
  /// For free-after: the index of the event that last set the counter, by index.
  std::vector<std::uint32_t> Setter_;
  std::uint64_t Inputs_ = 0; ///< the quiz's inputs, mixed
  /// For placed-at and scheduler-next: what each candidate line's answer rests on.
  std::unordered_map<std::uint32_t, PlacementFacts> Placement_;
  std::unordered_map<std::uint32_t, SelectFacts> Select_;
};

const ProcessStats* Builder::StatsOf(std::int32_t pid) const {
  // A plain search. FillProcess relies on a hit, which holds because the process candidates are
  // made from this same list.
  for (const ProcessStats& p : Stats_.Processes) {
    if (p.Pid == pid) {
      return &p;
    }
  }
  return nullptr;
}

// Collects the candidates of the standard model's kinds in one pass over the events, after two
// passes that prepare NextTurn_ and Setter_. It must run before Choose and before any Fill
// function, since they read the tables it leaves.
void Builder::FindCandidates() {
  const std::size_t n = Events_.size();
  constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  NextTurn_.assign(n, kNone);
  // Goes backwards so that each entry can take over the one after it. With turns at indices 3 and
  // 7 of 9 events, entries 0 to 2 hold 3, entries 3 to 6 hold 7 and the last two hold kNone: a
  // turn points to the next turn, not to itself.
  for (std::size_t i = n; i-- > 0;) {
    const bool here = i + 1 < n && (Events_[i + 1].Kind == EventKind::Turn ||
                                    Events_[i + 1].Kind == EventKind::Resumed);
    NextTurn_[i] = here ? static_cast<std::uint32_t>(i + 1) : i + 1 < n ? NextTurn_[i + 1] : kNone;
  }
  const auto moves = [](EventKind k) {
    return k == EventKind::SegmentCreated || k == EventKind::SegmentSwapped ||
           k == EventKind::SegmentDeleted;
  };
  Setter_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    // A segment move counts as setting the counter even when the number stays the same, so that
    // the explanation quotes the move. Counters 100, 100, 80, 80 with a creation at index 2 and a
    // read after it give the setters 0, 0, 2, 2.
    const bool same =
        i > 0 && Events_[i - 1].FreeKb == Events_[i].FreeKb && !moves(Events_[i].Kind);
    Setter_[i] = same ? Setter_[i - 1] : static_cast<std::uint32_t>(i);
  }
  std::unordered_map<std::uint64_t, std::size_t> swapAt;
  std::size_t lastFault = n;
  std::uint32_t inSystem = 0; // the processes created and not yet gone, after line i + 1
  for (std::size_t i = 0; i < n; ++i) {
    const TraceEvent& e = Events_[i];
    const std::uint32_t line = LineOf(i);
    // The pid fills the upper half and the segment number the lower. The cast through 32 unsigned
    // bits keeps a negative pid from spreading its sign.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.Pid)) << 32) | e.Segment;
    // Creations and ends are counted before the questions at this line are considered, so the
    // state matches InSystemAt(line): a process is in from its create line and out from its
    // kill-done line.
    if (e.Kind == EventKind::Create) {
      CreateLine_[e.Pid] = line;
      ++inSystem;
    }
    if (e.Kind == EventKind::KillDone) {
      KillLine_[e.Pid] = line;
      --inSystem;
    }
    // next-turn: the select that names the answer comes after the line, and at least two
    // processes are in the system to choose from, the answer among them. Best where a turn
    // has just ended.
    if (NextTurn_[i] != kNone && NextTurn_[i] >= i + 2 && inSystem >= 2 &&
        CreateLine_.contains(Events_[NextTurn_[i]].Pid)) {
      const bool turnEnd =
          e.Kind == EventKind::KillDone || e.Kind == EventKind::Queued ||
          (e.Kind == EventKind::Deattach && i > 0 && Events_[i - 1].Kind == EventKind::QuantumUsed);
      Candidates_[static_cast<std::size_t>(QuestionKind::NextTurn)].push_back(
          {.Line = line,
           .Tier = static_cast<std::uint8_t>(turnEnd ? 0 : 1),
           .Event = NextTurn_[i]});
    }
    // free-after: lines that do not print the counter; those that move it (or seem to) first.
    if (!ChangesNothing(e.Kind)) {
      const bool telling = e.Kind == EventKind::SegmentCreated ||
                           e.Kind == EventKind::SegmentSwapped ||
                           e.Kind == EventKind::SegmentDeleted ||
                           e.Kind == EventKind::KillSegments || e.Kind == EventKind::KillDone ||
                           (e.Kind == EventKind::SegmentLoaded && e.Role == SegmentRole::None);
      Candidates_[static_cast<std::size_t>(QuestionKind::FreeAfter)].push_back(
          {.Line = line, .Tier = static_cast<std::uint8_t>(telling ? 0 : 1), .Event = Setter_[i]});
    }
    if (e.Kind == EventKind::Shortage) {
      // Counts the swaps that follow the shortage without a gap; SwapsAfter later collects the
      // same stretch. A shortage with no swap or with more than ten is not asked about.
      std::size_t k = 0;
      while (i + 1 + k < n && Events_[i + 1 + k].Kind == EventKind::SegmentSwapped) {
        ++k;
      }
      if (k >= 1 && k <= kMaxSwapsAsked) {
        Candidates_[static_cast<std::size_t>(QuestionKind::SwappedOut)].push_back(
            {.Line = line, .Event = static_cast<std::uint32_t>(i)});
      }
    }
    if (e.Kind == EventKind::SegmentSwapped) {
      swapAt[key] = i;
    }
    if (e.Kind == EventKind::SegmentFault) {
      // Asked from the moment the segment went to disk, or from the fault before, whichever
      // is later, so that this fault is the next one.
      const auto sw = swapAt.find(key);
      std::size_t from = sw != swapAt.end() ? sw->second : n;
      if (lastFault != n && (from == n || lastFault > from)) {
        from = lastFault;
      }
      if (from != n && !FaultOf_.contains(LineOf(from))) {
        FaultOf_[LineOf(from)] = static_cast<std::uint32_t>(i);
        Candidates_[static_cast<std::size_t>(QuestionKind::FaultNext)].push_back(
            {.Line = LineOf(from),
             .Event = static_cast<std::uint32_t>(i),
             .Answer = HashOf({{e.Pid, e.Segment}})});
      }
      // Set after the use above, so that lastFault there still means the fault before this one.
      lastFault = i;
    }
  }
  // A multiple choice offers at least two choices, and a checkbox question at least one
  // wrong one: the candidates that cannot are dropped, so another question is asked.
  std::vector<Candidate>& faults = Candidates_[static_cast<std::size_t>(QuestionKind::FaultNext)];
  // FaultChoices replays the map to each candidate's line, and ascending lines keep that replay
  // going forward.
  std::sort(faults.begin(), faults.end(),
            [](const Candidate& a, const Candidate& b) { return a.Line < b.Line; });
  std::erase_if(faults, [&](const Candidate& c) {
    const TraceEvent& f = Events_[c.Event];
    return FaultChoices(c.Line, {f.Pid, f.Segment}).size() < 2;
  });
  std::vector<Candidate>& swaps = Candidates_[static_cast<std::size_t>(QuestionKind::SwappedOut)];
  std::erase_if(swaps, [&](const Candidate& c) {
    const std::vector<SegmentRef> answer = SwapsAfter(c.Line);
    // SwapChoices contains every right segment, so a list no longer than the answer has no wrong
    // one to offer.
    return SwapChoices(c.Line, answer).size() <= answer.size();
  });
  // Hashed after the weeding, for the candidates that remain. Choose uses the hash to avoid two
  // questions with the same list of swaps.
  for (Candidate& c : swaps) {
    c.Answer = HashOf(SwapsAfter(c.Line));
  }
  for (const ProcessStats& p : Stats_.Processes) {
    for (QuestionKind k : {QuestionKind::End, QuestionKind::Turnaround, QuestionKind::Waiting,
                           QuestionKind::Cpu, QuestionKind::Turns, QuestionKind::Faults}) {
      // A count of zero faults makes a thin question, so it goes to the second tier and is asked
      // when the processes that had faults are used up.
      const bool dull = k == QuestionKind::Faults && p.Faults == 0;
      Candidates_[static_cast<std::size_t>(k)].push_back(
          {.Pid = p.Pid, .Tier = static_cast<std::uint8_t>(dull ? 1 : 0)});
    }
  }
}

// Takes kinds from the cycle in turn and one candidate for each, until count questions are chosen
// or a whole round finds no unused candidate. A short run can therefore give fewer questions than
// asked for. The texts are filled in later by Build.
void Builder::Choose(std::uint32_t count) {
  std::set<std::uint32_t> lines;                         // the lines already asked after
  std::unordered_map<std::int32_t, std::uint32_t> asked; // questions per process
  // What the line questions asked already are about: no two ask the same of one event, and
  // no two of a segment kind have the same answer.
  std::set<std::pair<QuestionKind, std::uint64_t>> events, answers;
  const std::span<const QuestionKind> cycle =
      Info_.Variant ? std::span<const QuestionKind>(kVariantCycle) : std::span(kCycle);
  std::size_t at = Pick_.Below(static_cast<std::uint32_t>(cycle.size()));
  // Counts kinds in a row that had nothing unused; any candidate taken resets it. The loop ends
  // because each other pass marks one more candidate as used.
  std::size_t misses = 0;
  while (Chosen_.size() < count && misses < cycle.size()) {
    const QuestionKind kind = cycle[at];
    at = (at + 1) % cycle.size();
    std::vector<Candidate>& cands = Candidates_[static_cast<std::size_t>(kind)];
    // 255 means that no unused candidate was seen; the tiers given out are 0 and 1. The second
    // tier of a kind is reached once its first is used up.
    std::uint8_t tier = 255;
    for (const Candidate& c : cands) {
      if (!c.Used) {
        tier = std::min(tier, c.Tier);
      }
    }
    if (tier == 255) {
      ++misses;
      continue;
    }
    misses = 0;
    // The best candidate of that tier: for a line, the farthest from the lines already
    // asked after; for a process, the one asked about least. Ties go to the picker.
    Candidate* best = nullptr;
    std::uint64_t bestScore = 0;
    std::uint32_t ties = 0;
    for (Candidate& c : cands) {
      if (c.Used || c.Tier != tier) {
        continue;
      }
      std::uint64_t score = 0;
      if (IsLineQuestion(kind)) {
        score = std::numeric_limits<std::uint32_t>::max();
        const auto after = lines.lower_bound(c.Line);
        if (after != lines.end()) {
          score = std::min<std::uint64_t>(score, *after - c.Line);
        }
        if (after != lines.begin()) {
          score = std::min<std::uint64_t>(score, c.Line - *std::prev(after));
        }
      } else {
        const auto a = asked.find(c.Pid);
        // Fewer earlier questions give a higher score. A process has one candidate in each process
        // kind, so the count stays far below 1000 and the difference cannot wrap.
        score = 1000 - (a == asked.end() ? 0 : a->second);
      }
      if (best == nullptr || score > bestScore) {
        best = &c;
        bestScore = score;
        ties = 1;
      } else if (score == bestScore && Pick_.Below(++ties) == 0) {
        best = &c;
      }
    }
    // Marked before the check for repeats, so that a candidate turned down there is not met again.
    best->Used = true;
    if (IsLineQuestion(kind)) {
      const bool segments = kind == QuestionKind::SwappedOut || kind == QuestionKind::FaultNext;
      if (!events.insert({kind, best->Event}).second ||
          (segments && !answers.insert({kind, best->Answer}).second)) {
        continue;
      }
    }
    Question q;
    q.Kind = kind;
    if (IsLineQuestion(kind)) {
      q.Line = best->Line;
      lines.insert(best->Line);
    } else {
      q.Pid = best->Pid;
      ++asked[best->Pid];
    }
    Chosen_.push_back(std::move(q));
  }
}

// Joins explanations with a blank. Both languages are extended together in the Fill functions, so
// testing the English one is enough. line counts from 1, and Explain_ takes the index, one less.
void Builder::Because(Question& q, std::uint32_t line) {
  if (!q.ExplanationEn.empty()) {
    q.ExplanationEn += ' ';
    q.ExplanationRu += ' ';
  }
  Say(q.ExplanationEn, "Line ", line, ": ");
  Explain_.Append(q.ExplanationEn, line - 1, Language::English);
  Say(q.ExplanationRu, "Строка ", line, ": ");
  Explain_.Append(q.ExplanationRu, line - 1, Language::Russian);
}

std::vector<std::int32_t> Builder::InSystemAt(std::uint32_t line) const {
  std::vector<std::int32_t> pids;
  for (const ProcessStats& p : Stats_.Processes) {
    const auto c = CreateLine_.find(p.Pid);
    const auto k = KillLine_.find(p.Pid);
    if (c != CreateLine_.end() && c->second <= line && (k == KillLine_.end() || k->second > line)) {
      pids.push_back(p.Pid);
    }
  }
  // Trim cuts a window out of this list, so ascending order makes the choices offered neighbouring
  // pids.
  std::sort(pids.begin(), pids.end());
  return pids;
}

void Builder::FillNextTurn(Question& q) {
  const std::uint32_t t = NextTurn_[q.Line - 1];
  const TraceEvent& e = Events_[t];
  q.Type = AnswerType::Number;
  q.Value = e.Pid;
  Say(q.TextEn, "Which process gets the processor next, after line ", q.Line, "?");
  Say(q.TextRu, "Какой процесс следующим получит процессор после строки ", q.Line, "?");
  // The line just before the turn and the turn itself. The candidate rule puts the turn at least
  // two events after the question's line, so both quoted lines come after the part of the log
  // shown.
  Because(q, LineOf(t) - 1);
  Because(q, LineOf(t));
  // The processes in the system at the line, the answer among them.
  q.PidChoices = InSystemAt(q.Line);
  Trim(q.PidChoices, Pick_, [&](std::int32_t pid) { return pid == e.Pid; });
}

void Builder::FillFreeAfter(Question& q) {
  const std::size_t l = q.Line - 1;
  const std::uint32_t free = Events_[l].FreeKb;
  q.Type = AnswerType::Number;
  q.Value = free;
  Say(q.TextEn, "What does the free-memory counter show after line ", q.Line, ", in KB?");
  Say(q.TextRu, "Сколько Кбайт показывает счётчик свободной памяти после строки ", q.Line, "?");
  // The line that last set the counter decides it.
  const std::size_t x = Setter_[l];
  if (x == 0 || ChangesNothing(Events_[x].Kind)) {
    Say(q.ExplanationEn, "The counter has stood at ", free,
        " since line 1, where the run set it to the memory size.");
    Say(q.ExplanationRu, "Счётчик стоит на ", free,
        " со строки 1, где прогон приравнял его объёму памяти.");
  } else {
    Because(q, LineOf(x));
  }
  if (x < l && x != 0) {
    Say(q.ExplanationEn, " Lines ", LineOf(x + 1), " to ", q.Line, " leave it at ", free, ".");
    Say(q.ExplanationRu, " Строки с ", LineOf(x + 1), " по ", q.Line, " оставляют его равным ",
        free, ".");
    // A reader may expect these kinds to move the counter, so their own line is explained as well.
    if (Events_[l].Kind == EventKind::KillSegments || Events_[l].Kind == EventKind::KillDone ||
        Events_[l].Kind == EventKind::SegmentLoaded) {
      Because(q, q.Line);
    }
  }
}

std::vector<SegmentRef> Builder::SwapsAfter(std::uint32_t line) const {
  std::vector<SegmentRef> swaps;
  // A line number used as an index points at the event after that line, so the scan starts right
  // behind the shortage.
  for (std::size_t i = line; i < Events_.size() && Events_[i].Kind == EventKind::SegmentSwapped;
       ++i) {
    swaps.push_back({Events_[i].Pid, Events_[i].Segment});
  }
  return swaps;
}

std::vector<SegmentRef> Builder::SwapChoices(std::uint32_t line,
                                             const std::vector<SegmentRef>& swaps) {
  const auto swapped = [&](const SegmentRef& r) {
    return std::find(swaps.begin(), swaps.end(), r) != swaps.end();
  };
  // Every table position of the owners and of the next queued process after them.
  const MemoryMap& map = MapAfter(line);
  std::vector<SegmentRef> choices;
  // One past the position of the last owner in the queue. With owners at positions 0 and 1 it is
  // 2, and the process at position 2 is offered too, as the one where the swap-out would have gone
  // on.
  std::size_t lastOwner = 0;
  for (std::size_t p = 0; p < map.Processes.size(); ++p) {
    for (const SegmentRef& r : swaps) {
      if (map.Processes[p].Pid == r.Pid) {
        lastOwner = std::max(lastOwner, p + 1);
      }
    }
  }
  for (std::size_t p = 0; p < map.Processes.size() && p <= lastOwner; ++p) {
    const ProcessView& v = map.Processes[p];
    const bool owner = std::any_of(swaps.begin(), swaps.end(),
                                   [&](const SegmentRef& r) { return r.Pid == v.Pid; });
    // Passes over a process still being created, and a process before lastOwner that gave up no
    // segment.
    if (!v.Queued || (!owner && p != lastOwner)) {
      continue;
    }
    for (std::uint32_t g = 0; g < v.Segments.size(); ++g) {
      choices.push_back({v.Pid, g});
    }
  }
  // The right segments must be among the choices even where the map does not show them, or the
  // question could not be answered.
  for (const SegmentRef& r : swaps) {
    if (std::find(choices.begin(), choices.end(), r) == choices.end()) {
      choices.push_back(r);
    }
  }
  // Where every one offered is swapped out, up to two segments that are not, the nearest
  // after the owners in the table first, so ticking them all is never right.
  if (std::all_of(choices.begin(), choices.end(), swapped)) {
    std::vector<SegmentRef> others;
    for (std::size_t k = 0; k < map.Processes.size(); ++k) {
      // Starts just behind the last owner and goes round the queue once. The remainder is not
      // reached with an empty map, since the loop then has no pass. Deleted segments are left out,
      // as they cannot be swapped.
      const ProcessView& v = map.Processes[(lastOwner + k) % map.Processes.size()];
      for (std::uint32_t g = 0; g < v.Segments.size(); ++g) {
        const SegmentRef r{v.Pid, g};
        if (v.Segments[g].State != SegmentState::Deleted && !swapped(r)) {
          others.push_back(r);
        }
      }
    }
    for (std::size_t k = 0; k < others.size() && k < 2; ++k) {
      choices.push_back(others[k]);
    }
  }
  std::sort(choices.begin(), choices.end(), BySegment);
  return choices;
}

void Builder::FillSwappedOut(Question& q) {
  const std::size_t l = q.Line - 1;
  const TraceEvent& s = Events_[l];
  q.Type = AnswerType::Segments;
  Say(q.TextEn, "Line ", q.Line,
      " is a shortage: which segments will be swapped out to satisfy it? Give them in order, "
      "as pid:segment.");
  Say(q.TextRu, "Строка ", q.Line,
      " — нехватка памяти: какие сегменты будут откачаны, чтобы её покрыть? Укажите их по "
      "порядку, как pid:сегмент.");
  Because(q, q.Line);
  q.Segments = SwapsAfter(q.Line);
  // i ends one past the last swap, so Events_[i - 1] below is that swap; a candidate has at least
  // one swap, so it is not the shortage line.
  std::size_t i = l + 1;
  for (; i < l + 1 + q.Segments.size(); ++i) {
    const TraceEvent& w = Events_[i];
    Say(q.ExplanationEn, i == l + 1 ? " Then line " : "; line ", LineOf(i), " swaps out ", w.Pid,
        ":", w.Segment, " (", w.SizeKb, " KB, counter ", w.FreeKb, ")");
    Say(q.ExplanationRu, i == l + 1 ? " Затем строка " : "; строка ", LineOf(i), " откачивает ",
        w.Pid, ":", w.Segment, " (", w.SizeKb, " Кбайт, счётчик ", w.FreeKb, ")");
  }
  const std::uint32_t last = Events_[i - 1].FreeKb;
  // Compares the counter after the last swap with the size the shortage asked for: at 64 KB
  // against 50 KB the request is covered, at 40 KB the swap-out ran out of segments.
  if (last >= s.SizeKb) {
    Say(q.ExplanationEn, ". At ", last, " the counter covers ", s.SizeKb,
        ", so the swap-out stops.");
    Say(q.ExplanationRu, ". При ", last, " счётчик покрывает ", s.SizeKb, ", и откачка кончается.");
  } else {
    Say(q.ExplanationEn, ". Nothing is left to swap out, though ", last, " is below ", s.SizeKb,
        ".");
    Say(q.ExplanationRu, ". Откачивать больше нечего, хотя ", last, " меньше ", s.SizeKb, ".");
  }
  q.SegmentChoices = SwapChoices(q.Line, q.Segments);
}

std::vector<SegmentRef> Builder::FaultChoices(std::uint32_t line, SegmentRef answer) {
  std::vector<SegmentRef> choices;
  const MemoryMap& map = MapAfter(line);
  for (const ProcessView& v : map.Processes) {
    for (std::uint32_t g = 0; g < v.Segments.size(); ++g) {
      if (v.Segments[g].State == SegmentState::OnDisk) {
        choices.push_back({v.Pid, g});
      }
    }
  }
  // Keeps the right answer among the choices whatever the map shows, so the list has at least one
  // entry. FindCandidates drops a line where it would be the only one.
  if (std::find(choices.begin(), choices.end(), answer) == choices.end()) {
    choices.push_back(answer);
  }
  std::sort(choices.begin(), choices.end(), BySegment);
  return choices;
}

void Builder::FillFaultNext(Question& q) {
  // at() holds because a fault-next question's line comes from the candidates, and each of those
  // was entered in FaultOf_ together with its fault.
  const TraceEvent& f = Events_[FaultOf_.at(q.Line)];
  q.Type = AnswerType::Segments;
  q.Segments.push_back({f.Pid, f.Segment});
  Say(q.TextEn, "Which process takes the next segment fault after line ", q.Line,
      ", and on which segment? Answer as pid:segment.");
  Say(q.TextRu, "Какой процесс первым после строки ", q.Line,
      " обратится к сегменту на диске, и к какому? Ответ — pid:сегмент.");
  Because(q, LineOf(FaultOf_.at(q.Line)));
  // Offered: the segments on disk at the line, and the answer.
  q.SegmentChoices = FaultChoices(q.Line, q.Segments[0]);
  Trim(q.SegmentChoices, Pick_, [&](const SegmentRef& r) { return r == q.Segments[0]; });
}

void Builder::Shuffle(Question& q) const {
  // A picker of its own, apart from Pick_, so the order of the choices depends on the inputs and
  // the question's number and not on how many draws came before.
  Picker pick(Inputs_);
  pick.Mix(q.Number);
  const auto shuffle = [&](auto& list) {
    // Each step swaps the last open place with one drawn from 0 to i - 1, itself included, so that
    // every order can come out. A list of one or none draws nothing.
    for (std::size_t i = list.size(); i > 1; --i) {
      std::swap(list[i - 1], list[pick.Below(static_cast<std::uint32_t>(i))]);
    }
  };
  shuffle(q.PidChoices);
  shuffle(q.SegmentChoices);
  shuffle(q.EndChoices);
}

// Answers with the figures of RunStats and gathers the process's own lines as the evidence to
// quote. The end question sets Type itself; the numeric kinds keep the value that Question starts
// with.
void Builder::FillProcess(Question& q) {
  const ProcessStats& p = *StatsOf(q.Pid);
  const std::int32_t pid = q.Pid;
  // The process's lines: creation, turns with their ends, faults, removal, end.
  std::uint32_t created = 0, done = 0, marked = 0, finished = 0, error = 0;
  std::vector<std::uint32_t> turns, faults;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans; // turn line, end line
  for (std::size_t i = 0; i < Events_.size(); ++i) {
    const TraceEvent& e = Events_[i];
    if (e.Pid != pid || !KindHasPid(e.Kind)) {
      continue;
    }
    const std::uint32_t line = LineOf(i);
    switch (e.Kind) {
    case EventKind::Create:
      created = line;
      break;
    case EventKind::Turn:
      turns.push_back(line);
      // An end line of 0 marks a turn still open.
      spans.push_back({line, 0});
      break;
    case EventKind::QuantumUsed:
    case EventKind::Finished:
    case EventKind::KillDequeued:
      // The first ending event closes the turn. A finished process that is then taken out of the
      // queue keeps its finished line, because the later event finds the turn already closed.
      if (!spans.empty() && spans.back().second == 0) {
        spans.back().second = line;
      }
      finished = e.Kind == EventKind::Finished ? line : finished;
      break;
    case EventKind::SegmentFault:
      faults.push_back(line);
      break;
    case EventKind::AddressError:
      error = line;
      break;
    case EventKind::RemovalMarked:
      marked = line;
      break;
    case EventKind::KillDone:
      done = line;
      break;
    default:
      break;
    }
  }
  const auto cpuParts = [&](std::string& out, bool ru) {
    bool first = true;
    for (const auto& [from, to] : spans) {
      if (to == 0) {
        continue;
      }
      // Unsigned subtraction stays right when the 32-bit clock wraps: from 4294967290 to 10 is 16.
      const std::uint32_t a = Events_[from - 1].Clock, b = Events_[to - 1].Clock;
      Say(out, first ? "" : "; ", ru ? "строки " : "lines ", from, "–", to, ": ", b, " − ", a,
          " = ", b - a);
      first = false;
    }
  };
  switch (q.Kind) {
  case QuestionKind::End:
    q.Type = AnswerType::Text;
    q.Text = EndName(p.End);
    q.EndChoices = {EndName(EndKind::Finished), EndName(EndKind::Removed)};
    Say(q.TextEn, "How does process ", pid, " end: finished or removed?");
    Say(q.TextRu, "Как кончается процесс ", pid,
        ": finished (завершил работу) или removed (удалён принудительно)?");
    // A removal is explained by the line that marked it, then by the address error when the
    // process had one.
    if (p.End == EndKind::Removed) {
      Because(q, marked);
      if (error != 0) {
        Because(q, error);
      }
    } else if (finished != 0) {
      Because(q, finished);
    }
    return;
  case QuestionKind::Turnaround:
    q.Value = p.Turnaround;
    Say(q.TextEn, "What is process ", pid, "'s turnaround time (ended − created)?");
    Say(q.TextRu, "Каково время оборота процесса ", pid, " (конец − создание)?");
    Say(q.ExplanationEn, "Process ", pid, " was created at time ", p.Created, " (line ", created,
        ") and left the system at time ", p.Ended, " (line ", done, "): ", p.Ended, " − ",
        p.Created, " = ", p.Turnaround, ".");
    Say(q.ExplanationRu, "Процесс ", pid, " создан во время ", p.Created, " (строка ", created,
        ") и покинул систему во время ", p.Ended, " (строка ", done, "): ", p.Ended, " − ",
        p.Created, " = ", p.Turnaround, ".");
    return;
  case QuestionKind::Cpu:
  case QuestionKind::Waiting: {
    const bool cpu = q.Kind == QuestionKind::Cpu;
    q.Value = cpu ? p.Cpu : p.Waiting;
    if (cpu) {
      Say(q.TextEn, "How much processor time (cpu) did process ", pid,
          " use, from each turn to its end?");
      Say(q.TextRu, "Сколько процессорного времени (cpu) занял процесс ", pid,
          ", от начала каждого хода до его конца?");
    } else {
      Say(q.TextEn, "What is process ", pid, "'s waiting time (turnaround − cpu)?");
      Say(q.TextRu, "Каково время ожидания процесса ", pid, " (время оборота − cpu)?");
    }
    // Both kinds show the turns and their sum. Waiting then adds the second step: with turnaround
    // 900 and cpu 250 it is 650.
    Say(q.ExplanationEn, "Its turns, each from its turn line to its quantum-used, finished or "
                         "removal line: ");
    cpuParts(q.ExplanationEn, false);
    Say(q.ExplanationEn, spans.empty() ? "none" : "", "; cpu = ", p.Cpu, ".");
    Say(q.ExplanationRu, "Его ходы, каждый от строки начала до строки конца кванта, завершения "
                         "или удаления: ");
    cpuParts(q.ExplanationRu, true);
    Say(q.ExplanationRu, spans.empty() ? "нет" : "", "; cpu = ", p.Cpu, ".");
    if (!cpu) {
      Say(q.ExplanationEn, " Turnaround ", p.Ended, " − ", p.Created, " = ", p.Turnaround,
          " (lines ", created, " and ", done, "), so waiting = ", p.Turnaround, " − ", p.Cpu, " = ",
          p.Waiting, ".");
      Say(q.ExplanationRu, " Время оборота ", p.Ended, " − ", p.Created, " = ", p.Turnaround,
          " (строки ", created, " и ", done, "), значит ожидание = ", p.Turnaround, " − ", p.Cpu,
          " = ", p.Waiting, ".");
    }
    return;
  }
  case QuestionKind::Turns:
  case QuestionKind::Faults: {
    const bool t = q.Kind == QuestionKind::Turns;
    const std::vector<std::uint32_t>& list = t ? turns : faults;
    // The value comes from the statistics, while the lines listed below are gathered from the
    // events, so their count in brackets lets a reader check it.
    q.Value = t ? p.Turns : p.Faults;
    if (t) {
      Say(q.TextEn, "How many turns did process ", pid, " get?");
      Say(q.TextRu, "Сколько ходов получил процесс ", pid, "?");
    } else {
      Say(q.TextEn, "How many segment faults did process ", pid, " take?");
      Say(q.TextRu, "Сколько раз процесс ", pid, " обращался к сегменту на диске?");
    }
    if (list.empty()) {
      Say(q.ExplanationEn, t ? "It has no turn line." : "It has no segment-fault line.");
      Say(q.ExplanationRu, t ? "У него нет строки начала хода." : "У него нет строки INT_SegmErr.");
      return;
    }
    Say(q.ExplanationEn, t ? "Its turn lines: " : "Its segment-fault lines: ");
    Say(q.ExplanationRu, t ? "Строки начала его ходов: " : "Его строки INT_SegmErr: ");
    for (std::size_t i = 0; i < list.size(); ++i) {
      Say(q.ExplanationEn, i == 0 ? "" : ", ", list[i]);
      Say(q.ExplanationRu, i == 0 ? "" : ", ", list[i]);
    }
    Say(q.ExplanationEn, " (", static_cast<std::uint32_t>(list.size()), ").");
    Say(q.ExplanationRu, " (", static_cast<std::uint32_t>(list.size()), ").");
    return;
  }
  default:
    return;
  }
}

/// The base that rule gives a segment of size KB among holes (ascending), the next fit
/// starting from nextFitKb: the variant engine's choice, told again from the events.
std::optional<std::uint32_t> FitOf(FitRule rule, const std::vector<Hole>& holes, std::uint32_t size,
                                   std::uint32_t nextFitKb) {
  std::optional<std::uint32_t> chosen, wrapped;
  std::uint32_t chosenSize = 0;
  for (const Hole& h : holes) {
    // Passes over holes that are empty or too small; with none left, the result is empty.
    if (h.Size == 0 || h.Size < size) {
      continue;
    }
    switch (rule) {
    case FitRule::First:
      return h.Base;
    case FitRule::Next:
      // Compares where a hole begins, so a hole that merely reaches across nextFitKb does not
      // count. For holes of 100 KB at 0 and 200 KB at 300 and a segment of 80 KB, a start of 250
      // gives 300, while a start of 350 goes round to 0.
      if (h.Base >= nextFitKb) {
        return h.Base;
      }
      wrapped = wrapped.value_or(h.Base);
      break;
    case FitRule::Best:
    case FitRule::Worst:
      // The strict comparison keeps the lowest of equals, as the holes ascend. For holes of 120,
      // 80 and 80 KB at 0, 200 and 400 and a segment of 70 KB, best fit gives 200 and worst fit
      // gives 0.
      if (!chosen || (rule == FitRule::Best ? h.Size < chosenSize : h.Size > chosenSize)) {
        chosen = h.Base;
        chosenSize = h.Size;
      }
      break;
    }
  }
  return chosen ? chosen : wrapped;
}

// Runs after FindCandidates and takes back part of its work. The counts and times of the processes
// stay, and the model decides which of its own two kinds are added: placements for sound memory,
// selects for a scheduler other than round robin.
void Builder::FindVariantCandidates(const Model& model) {
  // The standard model's line kinds and its end question explain themselves by its own
  // rules: a variant asks none of them.
  for (const QuestionKind k :
       {QuestionKind::NextTurn, QuestionKind::FreeAfter, QuestionKind::SwappedOut,
        QuestionKind::FaultNext, QuestionKind::End}) {
    Candidates_[static_cast<std::size_t>(k)].clear();
  }
  if (model.Memory == MemoryRule::Sound) {
    FindPlacements(model);
  }
  if (model.Sched != Scheduler::RoundRobin) {
    FindSelects(model);
  }
}

// Replays where segments lie and offers a question before each creation whose recorded base
// matches the fit rule. The three tables work together: used finds neighbours by base, baseOf
// finds a segment's place, and sizeOf outlives a swap-out so that a later load knows the size.
void Builder::FindPlacements(const Model& model) {
  const std::uint32_t memory = Info_.Params.MemorySize;
  const auto keyOf = [](const TraceEvent& e) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.Pid)) << 32) | e.Segment;
  };
  std::map<std::uint32_t, std::pair<std::uint64_t, std::uint32_t>> used; // base: key, size
  std::unordered_map<std::uint64_t, std::uint32_t> baseOf;               // the segments in memory
  std::unordered_map<std::uint64_t, std::uint32_t> sizeOf;
  std::uint32_t nextFit = 0;
  // False once the events disagree with the memory kept here: then no question is asked.
  bool agrees = true;
  const auto release = [&](std::uint64_t key) {
    if (const auto b = baseOf.find(key); b != baseOf.end()) {
      used.erase(b->second);
      baseOf.erase(b);
    }
  };
  const auto place = [&](std::uint64_t key, std::uint32_t base, std::uint32_t size) {
    // The next fit goes on from the end of any placement, including a load after a fault and a
    // segment of size 0, which occupies nothing and is not stored.
    nextFit = base + size;
    if (size == 0) {
      return;
    }
    // Only the neighbours can collide, since the ranges kept so far do not overlap. With 100 to
    // 149 in use, a segment placed at 140 is caught by the range before it: 100 + 50 = 150 is
    // above 140. The end is summed in 64 bits so that it cannot wrap.
    const auto after = used.lower_bound(base);
    const bool overlaps =
        static_cast<std::uint64_t>(base) + size > memory ||
        (after != used.end() && after->first < base + size) ||
        (after != used.begin() && std::prev(after)->first + std::prev(after)->second.second > base);
    agrees = agrees && !overlaps;
    used[base] = {key, size};
    baseOf[key] = base;
  };
  std::vector<Candidate>& cands = Candidates_[static_cast<std::size_t>(QuestionKind::PlacedAt)];
  for (std::size_t i = 0; i < Events_.size() && agrees; ++i) {
    const TraceEvent& e = Events_[i];
    const std::uint64_t key = keyOf(e);
    switch (e.Kind) {
    case EventKind::SegmentCreated: {
      // The gaps between the ranges in use, lowest first. In 1000 KB with 50 KB at 100 and 100 KB
      // at 300, they are 100 KB at 0, 150 KB at 150 and 600 KB at 400.
      std::vector<Hole> holes;
      std::uint32_t at = 0;
      for (const auto& [base, range] : used) {
        if (base > at) {
          holes.push_back({at, base - at});
        }
        at = base + range.second;
      }
      if (memory > at) {
        holes.push_back({at, memory - at});
      }
      const std::optional<std::uint32_t> fit = FitOf(model.Fit, holes, e.SizeKb, nextFit);
      // The fit must be worked out before the segment is placed. No hole at all also counts as a
      // disagreement, since an empty result equals no base.
      agrees = e.SizeKb == 0 || fit == e.BaseKb;
      if (agrees && e.SizeKb > 0 && i > 0) {
        const auto fitting = std::count_if(holes.begin(), holes.end(),
                                           [&](const Hole& h) { return h.Size >= e.SizeKb; });
        // The question stands after the line before the creation, so the shown part of the log
        // stops short of the answer. That is why the first event of a run cannot give one.
        const std::uint32_t line = LineOf(i - 1);
        Placement_[line] = {static_cast<std::uint32_t>(i), std::move(holes), nextFit};
        // Best where the rule has a choice to make.
        cands.push_back({.Line = line,
                         .Tier = static_cast<std::uint8_t>(fitting >= 2 ? 0 : 1),
                         .Event = static_cast<std::uint32_t>(i)});
      }
      sizeOf[key] = e.SizeKb;
      // Drops an earlier place held under the same key before the new one is stored, so that used
      // and baseOf keep one entry for it.
      release(key);
      place(key, e.BaseKb, e.SizeKb);
      break;
    }
    case EventKind::SegmentLoaded: {
      // At creation the segment is loaded where it was just placed; after a fault it is
      // placed again.
      const auto b = baseOf.find(key);
      const auto size = sizeOf.find(key);
      if (b != baseOf.end() && b->second == e.BaseKb) {
        break;
      }
      // A load of a segment whose creation was not seen leaves its size unknown, which ends the
      // replay. The new place is checked for overlap but not against the fit rule.
      agrees = size != sizeOf.end();
      if (agrees) {
        release(key);
        place(key, e.BaseKb, size->second);
      }
      break;
    }
    case EventKind::SegmentSwapped:
    case EventKind::SegmentDeleted:
      release(key);
      break;
    case EventKind::KillSegments:
    case EventKind::KillDone:
      // Frees all that the process still holds, recognised by the pid in the upper half of the
      // key. Where both events come, the second finds nothing left.
      for (auto it = baseOf.begin(); it != baseOf.end();) {
        if (static_cast<std::int32_t>(it->first >> 32) == e.Pid) {
          used.erase(it->second);
          it = baseOf.erase(it);
        } else {
          ++it;
        }
      }
      break;
    default:
      break;
    }
  }
  // One disagreement anywhere drops the questions from before it too, since it shows that the rule
  // replayed here is not the one the run followed.
  if (!agrees) {
    cands.clear();
  }
}

// Replays the time each process has used and offers a question before each select that the
// scheduler's rule explains. Elapsed is charged from the events with the costs derived from the
// run's longest duration, so it has to follow the same charges as the run.
void Builder::FindSelects(const Model& model) {
  const TimeCosts c = TimeCosts::FromMaxDuration(Info_.Params.MaxDuration);
  struct Proc {
    std::uint32_t CreateLine = 0;
    std::uint32_t Duration = 0;
    std::uint64_t Elapsed = 0;
  };
  std::unordered_map<std::int32_t, Proc> procs;
  std::vector<std::int32_t> arrival; // the processes in the system, earliest first
  bool faultPending = false;
  // False once a select or an end disagrees with the times kept here: then no question.
  bool agrees = true;
  // The first access after a fault is charged twice and clears the flag: a cost of 5 adds 10. The
  // flag is shared by all processes, and segment and delete requests go past it without clearing
  // it.
  const auto charge = [&](Proc& p, std::uint32_t cost) {
    p.Elapsed += faultPending ? 2ull * cost : cost;
    faultPending = false;
  };
  std::vector<Candidate>& cands =
      Candidates_[static_cast<std::size_t>(QuestionKind::SchedulerNext)];
  for (std::size_t i = 0; i < Events_.size() && agrees; ++i) {
    const TraceEvent& e = Events_[i];
    // Asks where a turn follows the select at once and there are at least two processes to choose
    // from. This comes before the event is applied, so the times are those before the select.
    if (e.Kind == EventKind::Select && i > 0 && i + 1 < Events_.size() &&
        Events_[i + 1].Kind == EventKind::Turn && arrival.size() >= 2) {
      SelectFacts f{static_cast<std::uint32_t>(i), {}};
      for (const std::int32_t pid : arrival) {
        const Proc& p = procs[pid];
        // Time used beyond the duration leaves 0 rather than wrapping: a duration of 100 with 120
        // used gives 0.
        f.Contenders.push_back(
            {pid, p.CreateLine, p.Duration,
             static_cast<std::uint32_t>(p.Elapsed < p.Duration ? p.Duration - p.Elapsed : 0)});
      }
      // The scheduler's choice: the first of the least in the order of arrival.
      const auto key = [&](const Contender& k) -> std::uint64_t {
        switch (model.Sched) {
        case Scheduler::Sjf:
          return k.Duration;
        case Scheduler::Srtf:
          return k.Remaining;
        default:
          return 0;
        }
      };
      const Contender& chosen = *std::min_element(
          f.Contenders.begin(), f.Contenders.end(),
          [&](const Contender& a, const Contender& b) { return key(a) < key(b); });
      // Compared before f is moved below, because chosen refers into its list.
      agrees = chosen.Pid == e.Pid;
      if (agrees) {
        const std::uint32_t line = LineOf(i - 1);
        Select_[line] = std::move(f);
        cands.push_back({.Line = line, .Event = static_cast<std::uint32_t>(i)});
      }
    }
    // Makes an entry for any pid met, even on an event without a process; this does no harm, as
    // selects look up the pids in arrival alone.
    Proc& p = procs[e.Pid];
    switch (e.Kind) {
    case EventKind::Create:
      p = {LineOf(i), e.Duration, 0};
      arrival.push_back(e.Pid);
      break;
    case EventKind::SegmentRequest:
      p.Elapsed += c.SegCreateCost;
      break;
    case EventKind::DeleteRequest:
      p.Elapsed += c.SegDeleteCost;
      break;
    case EventKind::Read:
    case EventKind::Write:
      charge(p, e.Kind == EventKind::Read ? c.ReadCost : c.WriteCost);
      break;
    case EventKind::AddressError:
      switch (e.Cause) {
      case AddressErrorCause::ReadOffset:
      case AddressErrorCause::ReadMissing:
        charge(p, c.ReadCost);
        break;
      case AddressErrorCause::WriteOffset:
      case AddressErrorCause::WriteMissing:
        charge(p, c.WriteCost);
        break;
      case AddressErrorCause::DeleteMissing:
      case AddressErrorCause::DeleteDeleted:
        charge(p, c.SegDeleteCost);
        break;
      default:
        // A segment too large for the memory: its request has been charged.
        break;
      }
      break;
    case EventKind::SegmentFault:
      faultPending = true;
      break;
    case EventKind::QuantumUsed:
      // Under Srtf, a process that gives up its turn at the quantum must have time left, and one
      // that finishes must have used its duration. A breach means the charges here do not match
      // the run. The other schedulers are not tested this way.
      agrees = model.Sched != Scheduler::Srtf || p.Elapsed < p.Duration;
      break;
    case EventKind::Finished:
      agrees = model.Sched != Scheduler::Srtf || p.Elapsed >= p.Duration;
      break;
    case EventKind::KillDone:
      std::erase(arrival, e.Pid);
      break;
    default:
      break;
    }
  }
  if (!agrees) {
    cands.clear();
  }
}

void Builder::FillPlacedAt(Question& q) {
  const PlacementFacts& f = Placement_.at(q.Line);
  const TraceEvent& e = Events_[f.Event];
  const std::uint32_t line = LineOf(f.Event);
  const std::uint32_t memory = Info_.Params.MemorySize;
  // Variant holds a model here, because Build looks for placed-at candidates in a variant's run
  // alone.
  const FitRule rule = Info_.Variant->Fit;
  q.Type = AnswerType::Number;
  q.Value = e.BaseKb;
  Say(q.TextEn, "At line ", line, " process ", e.Pid, " creates its segment ", e.Segment, " of ",
      e.SizeKb, " KB. At which address is segment ", e.Segment, " of process ", e.Pid,
      " placed, in KB?");
  Say(q.TextRu, "В строке ", line, " процесс ", e.Pid, " создаёт свой сегмент ", e.Segment,
      " размером ", e.SizeKb, " Кбайт. С какого адреса размещён сегмент ", e.Segment, " процесса ",
      e.Pid, ", в Кбайт?");
  // The holes, the first ones if there are many.
  constexpr std::size_t kMaxHoles = 10;
  Say(q.ExplanationEn, "Before line ", line, " the holes of the ", memory, " KB memory are ");
  Say(q.ExplanationRu, "Перед строкой ", line, " дыры памяти в ", memory, " Кбайт: ");
  for (std::size_t h = 0; h < f.Holes.size() && h < kMaxHoles; ++h) {
    const Hole& hole = f.Holes[h];
    // Both ends are shown inclusively: 50 KB from 100 is 100–149. A listed hole has a size above
    // 0, so the subtraction cannot wrap.
    const std::uint32_t last = hole.Base + hole.Size - 1;
    Say(q.ExplanationEn, h == 0 ? "" : ", ", hole.Base, "–", last, " (", hole.Size, " KB)");
    Say(q.ExplanationRu, h == 0 ? "" : ", ", hole.Base, "–", last, " (", hole.Size, " Кбайт)");
  }
  // The limit shortens the text alone; the answer was worked out over all the holes, so it may lie
  // in one that is not listed.
  if (f.Holes.size() > kMaxHoles) {
    const auto more = static_cast<std::uint32_t>(f.Holes.size() - kMaxHoles);
    Say(q.ExplanationEn, " and ", more, " more");
    Say(q.ExplanationRu, " и ещё ", more);
  }
  Say(q.ExplanationEn, ". The ", NameOf(rule), " fit takes ");
  Say(q.ExplanationRu, ". Размещение ", NameOf(rule), " берёт ");
  switch (rule) {
  case FitRule::First:
    Say(q.ExplanationEn, "the lowest hole that holds the ", e.SizeKb, " KB segment");
    Say(q.ExplanationRu, "самую нижнюю дыру, где помещается сегмент в ", e.SizeKb, " Кбайт");
    break;
  case FitRule::Next:
    Say(q.ExplanationEn, "the first hole that holds the ", e.SizeKb,
        " KB segment from the end of the last placement (", f.NextFitKb,
        " KB) up, or else the lowest one");
    Say(q.ExplanationRu, "первую дыру, где помещается сегмент в ", e.SizeKb,
        " Кбайт, от конца последнего размещения (", f.NextFitKb,
        " Кбайт) и выше, а если такой нет — самую нижнюю");
    break;
  case FitRule::Best:
    Say(q.ExplanationEn, "the smallest hole that holds the ", e.SizeKb,
        " KB segment (the lowest of equals)");
    Say(q.ExplanationRu, "наименьшую дыру, где помещается сегмент в ", e.SizeKb,
        " Кбайт (из равных — нижнюю)");
    break;
  case FitRule::Worst:
    Say(q.ExplanationEn, "the largest hole that holds the ", e.SizeKb,
        " KB segment (the lowest of equals)");
    Say(q.ExplanationRu, "наибольшую дыру, где помещается сегмент в ", e.SizeKb,
        " Кбайт (из равных — нижнюю)");
    break;
  }
  Say(q.ExplanationEn, ": the one from ", e.BaseKb, " KB, so the segment is placed at ", e.BaseKb,
      " KB.");
  Say(q.ExplanationRu, ": ту, что с ", e.BaseKb, " Кбайт, поэтому сегмент размещён с адреса ",
      e.BaseKb, " Кбайт.");
}

void Builder::FillSchedulerNext(Question& q) {
  const SelectFacts& f = Select_.at(q.Line);
  const TraceEvent& e = Events_[f.Event];
  const Scheduler sched = Info_.Variant->Sched;
  const std::string_view name = NameOf(sched);
  q.Type = AnswerType::Number;
  q.Value = e.Pid;
  Say(q.TextEn, "Which process does ", name, " run next, after line ", q.Line, "?");
  Say(q.TextRu, "Какой процесс ", name, " запустит следующим после строки ", q.Line, "?");
  // The figure the scheduler compares, for the text: the duration, the remaining time or the
  // create line.
  const auto figure = [&](const Contender& k, bool ru) {
    std::string out;
    switch (sched) {
    case Scheduler::Sjf:
      Say(out, k.Duration, ru ? " мс" : " ms");
      break;
    case Scheduler::Srtf:
      Say(out, k.Remaining, ru ? " мс" : " ms");
      break;
    default:
      Say(out, ru ? "создан в строке " : "created at line ", k.CreateLine);
      break;
    }
    return out;
  };
  switch (sched) {
  case Scheduler::Fcfs:
    Say(q.ExplanationEn, name, " runs the earliest arrival until it ends: process ");
    Say(q.ExplanationRu, name,
        " отдаёт процессор самому раннему из пришедших, до его конца: ", "процесс ");
    break;
  case Scheduler::Sjf:
    Say(q.ExplanationEn, name,
        " runs the shortest duration until it ends, of equals the earlier arrival: process ");
    Say(q.ExplanationRu, name, " отдаёт процессор самому короткому по длительности, до его ",
        "конца, из равных — пришедшему раньше: процесс ");
    break;
  default:
    Say(q.ExplanationEn, name,
        " runs the shortest remaining time (the duration less the time its actions have used), "
        "chosen again after every turn, of equals the earlier arrival: process ");
    Say(q.ExplanationRu, name, " отдаёт процессор тому, кому осталось меньше всего (длительность ",
        "без времени, уже занятого его действиями), и выбирает заново после каждого хода, из ",
        "равных — пришедшего раньше: процесс ");
    break;
  }
  // Found without fail: FindSelects kept the select only when its pid was the contender chosen by
  // the rule.
  const auto chosen = std::find_if(f.Contenders.begin(), f.Contenders.end(),
                                   [&](const Contender& k) { return k.Pid == e.Pid; });
  Say(q.ExplanationEn, e.Pid, " (", figure(*chosen, false), ") against ");
  Say(q.ExplanationRu, e.Pid, " (", figure(*chosen, true), ") против ");
  bool first = true;
  for (const Contender& k : f.Contenders) {
    if (k.Pid == e.Pid) {
      continue;
    }
    Say(q.ExplanationEn, first ? "" : ", ", "process ", k.Pid, " (", figure(k, false), ")");
    Say(q.ExplanationRu, first ? "" : ", ", "процесса ", k.Pid, " (", figure(k, true), ")");
    first = false;
  }
  Say(q.ExplanationEn, "; line ", LineOf(f.Event), " selects process ", e.Pid, ".");
  Say(q.ExplanationRu, "; строка ", LineOf(f.Event), " выбирает процесс ", e.Pid, ".");
  for (const Contender& k : f.Contenders) {
    q.PidChoices.push_back(k.Pid);
  }
  // The contenders stand in order of arrival, which would give the answer away under a rule that
  // goes by arrival; sorting by pid and the later Shuffle remove that hint.
  std::sort(q.PidChoices.begin(), q.PidChoices.end());
  Trim(q.PidChoices, Pick_, [&](std::int32_t pid) { return pid == e.Pid; });
}

void Builder::Fill(Question& q) {
  switch (q.Kind) {
  case QuestionKind::NextTurn:
    return FillNextTurn(q);
  case QuestionKind::FreeAfter:
    return FillFreeAfter(q);
  case QuestionKind::SwappedOut:
    return FillSwappedOut(q);
  case QuestionKind::FaultNext:
    return FillFaultNext(q);
  case QuestionKind::PlacedAt:
    return FillPlacedAt(q);
  case QuestionKind::SchedulerNext:
    return FillSchedulerNext(q);
  default:
    return FillProcess(q);
  }
}

// The order of the steps matters: the seeds first, then the candidates, the choice, the sort and
// the filling. Each later step reads what the earlier ones left in the members, and Choose and
// Trim draw from the same Pick_.
Quiz Builder::Build(std::uint32_t count) {
  const SimParams& p = Info_.Params;
  for (std::uint64_t v :
       {std::uint64_t{Info_.Seed}, std::uint64_t{Info_.Run}, std::uint64_t{p.ProcessCount},
        std::uint64_t{p.MaxDuration}, std::uint64_t{p.MemorySize}, std::uint64_t{p.MaxSegmentSize},
        std::uint64_t{count}}) {
    // Count goes in as given, before it is clamped, so two requests that are clamped to the same
    // number can still give different questions.
    Pick_.Mix(v);
  }
  // A second generator over the same inputs with another start. Its result seeds Shuffle, which
  // keeps the order of the choices independent of the draws made for choosing questions.
  Picker inputs(0x63686F6963657321ull);
  for (std::uint64_t v :
       {std::uint64_t{Info_.Seed}, std::uint64_t{Info_.Run}, std::uint64_t{p.ProcessCount},
        std::uint64_t{p.MaxDuration}, std::uint64_t{p.MemorySize}, std::uint64_t{p.MaxSegmentSize},
        std::uint64_t{count}}) {
    inputs.Mix(v);
  }
  if (Info_.Variant) {
    // A variant's model is among the inputs; the standard quiz's stay as they were.
    const Model& m = *Info_.Variant;
    for (Picker* picker : {&Pick_, &inputs}) {
      for (std::uint64_t v :
           {std::uint64_t{static_cast<std::uint8_t>(m.Sched)}, std::uint64_t{QuantumOf(m, p)},
            std::uint64_t{static_cast<std::uint8_t>(m.Dispatch)},
            std::uint64_t{static_cast<std::uint8_t>(m.Memory)},
            std::uint64_t{static_cast<std::uint8_t>(m.Fit)}}) {
        picker->Mix(v);
      }
    }
  }
  Inputs_ = inputs.Next();
  FindCandidates();
  // Must follow FindCandidates, since it clears some of the lists made there and adds its own.
  if (Info_.Variant) {
    FindVariantCandidates(*Info_.Variant);
  }
  Choose(std::clamp(count, kMinQuestions, kMaxQuestions));
  // Line questions come first, by line, then process questions, by pid. The worksheet reveals the
  // log step by step in this order, and the process questions, which need the whole log, must not
  // come before a line question.
  std::sort(Chosen_.begin(), Chosen_.end(), [](const Question& a, const Question& b) {
    const bool la = IsLineQuestion(a.Kind), lb = IsLineQuestion(b.Kind);
    if (la != lb) {
      return la;
    }
    if (la) {
      return a.Line != b.Line ? a.Line < b.Line : a.Kind < b.Kind;
    }
    return a.Pid != b.Pid ? a.Pid < b.Pid : a.Kind < b.Kind;
  });
  Quiz quiz;
  quiz.Info = Info_;
  quiz.Lines = static_cast<std::uint32_t>(Events_.size());
  quiz.Count = std::clamp(count, kMinQuestions, kMaxQuestions);
  for (std::size_t i = 0; i < Chosen_.size(); ++i) {
    Question& q = Chosen_[i];
    // The number is set before Shuffle, which seeds its picker with it, and after the sort, so
    // that numbers follow the printed order.
    q.Number = static_cast<std::uint32_t>(i + 1);
    q.ShownThrough = IsLineQuestion(q.Kind) ? q.Line : quiz.Lines;
    Fill(q);
    Shuffle(q);
  }
  // Leaves Chosen_ moved from, so Build is not called twice on one builder.
  quiz.Questions = std::move(Chosen_);
  return quiz;
}

void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      // A quote or backslash gets a backslash before it; other bytes below 0x20 become a
      // four-digit escape, so 0x1F ends in 001f. Bytes from 0x80 up go out unchanged, which keeps
      // UTF-8 text as it is.
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20) {
      constexpr char hex[] = "0123456789abcdef";
      out.append("\\u00");
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

void AppendSegmentsJson(std::string& out, const std::vector<SegmentRef>& list) {
  out.push_back('[');
  for (std::size_t i = 0; i < list.size(); ++i) {
    Say(out, i == 0 ? "" : ",", "{\"pid\":", list[i].Pid, ",\"segment\":", list[i].Segment, "}");
  }
  out.push_back(']');
}

} // namespace

Quiz MakeQuiz(const RunInfo& info, std::span<const TraceEvent> events, std::uint32_t count) {
  return Builder(info, events).Build(count);
}

Quiz MakeQuiz(const RunInfo& info, std::span<const TraceEvent> events, std::uint32_t count,
              std::string_view student) {
  Quiz quiz = MakeQuiz(info, events, count);
  // The name is added after the questions are made and has no part in the draws: the same run and
  // count give the same questions under any name.
  quiz.Student = student;
  return quiz;
}

bool IsStudentName(std::string_view name) {
  return NameProblem(name).empty();
}

// Writes one JSON object with each question on a line of its own. Members that do not apply are
// left out: the student's name when empty, and the choices for a question that has none.
void AppendQuizJson(std::string& out, const Quiz& quiz) {
  const SimParams& p = quiz.Info.Params;
  Say(out, "{\"format\":\"", kQuizFormat, "\",\"seed\":", quiz.Info.Seed,
      ",\"run\":", quiz.Info.Run, ",\"processes\":", p.ProcessCount,
      ",\"max_duration\":", p.MaxDuration, ",\"memory_kb\":", p.MemorySize,
      ",\"max_segment_kb\":", p.MaxSegmentSize);
  if (const std::optional<Model>& m = quiz.Info.Variant) {
    // As the trace's run record names it.
    Say(out, ",\"model\":{\"scheduler\":\"", NameOf(m->Sched), "\",\"quantum\":", QuantumOf(*m, p),
        ",\"dispatch\":\"", NameOf(m->Dispatch), "\",\"memory\":\"", NameOf(m->Memory),
        "\",\"fit\":");
    // The fit rule has a meaning with sound memory alone; otherwise the member is still present,
    // as null.
    if (m->Memory == MemoryRule::Sound) {
      Say(out, "\"", NameOf(m->Fit), "\"}");
    } else {
      out.append("null}");
    }
  }
  if (!quiz.Student.empty()) {
    out.append(",\"student\":");
    AppendJsonString(out, quiz.Student);
  }
  Say(out, ",\"lines\":", quiz.Lines, ",\"questions\":[\n");
  for (std::size_t i = 0; i < quiz.Questions.size(); ++i) {
    const Question& q = quiz.Questions[i];
    Say(out, "{\"number\":", q.Number, ",\"kind\":\"", QuestionKindName(q.Kind), "\"");
    if (IsLineQuestion(q.Kind)) {
      Say(out, ",\"line\":", q.Line);
    } else {
      Say(out, ",\"pid\":", q.Pid);
    }
    Say(out, ",\"shown_through\":", q.ShownThrough, ",\"text_en\":");
    AppendJsonString(out, q.TextEn);
    out.append(",\"text_ru\":");
    AppendJsonString(out, q.TextRu);
    out.append(",\"answer\":");
    // The JSON type of the answer follows the question: a number, a string, or an array of pid and
    // segment objects in swap order.
    switch (q.Type) {
    case AnswerType::Number:
      Say(out, q.Value);
      break;
    case AnswerType::Text:
      AppendJsonString(out, q.Text);
      break;
    case AnswerType::Segments:
      AppendSegmentsJson(out, q.Segments);
      break;
    }
    out.append(",\"explanation_en\":");
    AppendJsonString(out, q.ExplanationEn);
    out.append(",\"explanation_ru\":");
    AppendJsonString(out, q.ExplanationRu);
    // A kind fills at most one of the three lists, so the first one that is not empty is the
    // question's choices.
    if (!q.PidChoices.empty()) {
      out.append(",\"choices\":[");
      for (std::size_t c = 0; c < q.PidChoices.size(); ++c) {
        Say(out, c == 0 ? "" : ",", q.PidChoices[c]);
      }
      out.push_back(']');
    } else if (!q.SegmentChoices.empty()) {
      out.append(",\"choices\":");
      AppendSegmentsJson(out, q.SegmentChoices);
    } else if (!q.EndChoices.empty()) {
      out.append(",\"choices\":[");
      for (std::size_t c = 0; c < q.EndChoices.size(); ++c) {
        Say(out, c == 0 ? "\"" : ",\"", q.EndChoices[c], "\"");
      }
      out.push_back(']');
    }
    out.append(i + 1 < quiz.Questions.size() ? "},\n" : "}\n");
  }
  out.append("]}\n");
}

namespace {

void AppendWorksheetHeader(std::string& out, const Quiz& quiz, Language lang) {
  const bool ru = lang == Language::Russian;
  const SimParams& p = quiz.Info.Params;
  // The number of questions in the quiz, which can be lower than quiz.Count when the run had too
  // few candidates.
  const auto count = static_cast<std::uint32_t>(quiz.Questions.size());
  if (ru) {
    Say(out, "Задание: зерно ", quiz.Info.Seed, ", прогон ", quiz.Info.Run, ": процессов ",
        p.ProcessCount, ", наибольшая длительность ", p.MaxDuration, " мс, память ", p.MemorySize,
        " Кбайт, наибольший сегмент ", p.MaxSegmentSize, " Кбайт\n");
    if (!quiz.Student.empty()) {
      Say(out, "Студент: ", quiz.Student, " (зерно ", quiz.Info.Seed, " получено из имени)\n");
    }
    Say(out, "Повтор: ", ReplayCommand(quiz.Info), "\n", "Вопросов: ", count, "\n",
        "Код настроек: ", SettingsCode(SettingsOf(quiz, lang)), "\n");
  } else {
    Say(out, "Worksheet: seed ", quiz.Info.Seed, ", run ", quiz.Info.Run, ": ", p.ProcessCount,
        " processes, max duration ", p.MaxDuration, " ms, memory ", p.MemorySize,
        " KB, max segment ", p.MaxSegmentSize, " KB\n");
    if (!quiz.Student.empty()) {
      Say(out, "Student: ", quiz.Student, " (seed ", quiz.Info.Seed, " from the name)\n");
    }
    Say(out, "Replay: ", ReplayCommand(quiz.Info), "\n", "Questions: ", count, "\n",
        "Settings code: ", SettingsCode(SettingsOf(quiz, lang)), "\n");
  }
}

void AppendKey(std::string& out, const Quiz& quiz, Language lang) {
  Say(out, "\n", lang == Language::Russian ? "Ответы\n" : "Answer key\n");
  for (const Question& q : quiz.Questions) {
    Say(out, "\n", q.Number, ". ", AnswerText(q), "\n   ", q.ExplanationIn(lang), "\n");
  }
}

} // namespace

ClassSettings SettingsOf(const Quiz& quiz, Language lang) {
  // Takes the clamped count that was asked for and not the number of questions found, so the
  // settings describe the request, even for a quiz that came out shorter.
  return {quiz.Info.Params, quiz.Count, quiz.Info.Run, lang, quiz.Info.Variant};
}

std::string RunHeaderText(const RunInfo& info, Language lang) {
  const SimParams& p = info.Params;
  const TimeCosts c = TimeCosts::FromMaxDuration(p.MaxDuration);
  // A variant's quantum may be its own; its model ends the header.
  const std::uint32_t quantum = info.Variant ? QuantumOf(*info.Variant, p) : c.Quantum;
  std::string out;
  if (lang == Language::Russian) {
    Say(out, "Зерно ", info.Seed, ", прогон ", info.Run, ": процессов ", p.ProcessCount,
        ", наибольшая длительность ", p.MaxDuration, " мс, память ", p.MemorySize,
        " Кбайт, наибольший сегмент ", p.MaxSegmentSize, " Кбайт; квант ", quantum,
        "; стоимости: создание ", c.CreateCost, ", удаление ", c.KillCost, ", выбор ", c.SelectCost,
        ", снятие с процессора ", c.DeattachCost, ", загрузка сегмента ", c.LoadSegmCost,
        ", откачка ", c.SwapSegmCost, ", новый сегмент ", c.SegCreateCost, ", удаление сегмента ",
        c.SegDeleteCost, ", чтение ", c.ReadCost, ", запись ", c.WriteCost, ".");
    if (const std::optional<Model>& m = info.Variant) {
      Say(out, " Модель: планировщик ", NameOf(m->Sched), ", выбор после удаления ",
          NameOf(m->Dispatch), ", память ", NameOf(m->Memory));
      if (m->Memory == MemoryRule::Sound) {
        Say(out, ", размещение ", NameOf(m->Fit));
      }
      out.push_back('.');
    }
    return out;
  }
  Say(out, "Seed ", info.Seed, ", run ", info.Run, ": ", p.ProcessCount,
      " processes, max duration ", p.MaxDuration, " ms, memory ", p.MemorySize, " KB, max segment ",
      p.MaxSegmentSize, " KB; quantum ", quantum, "; costs: create ", c.CreateCost, ", kill ",
      c.KillCost, ", select ", c.SelectCost, ", take off the processor ", c.DeattachCost,
      ", load a segment ", c.LoadSegmCost, ", swap out ", c.SwapSegmCost, ", new segment ",
      c.SegCreateCost, ", delete a segment ", c.SegDeleteCost, ", read ", c.ReadCost, ", write ",
      c.WriteCost, ".");
  if (const std::optional<Model>& m = info.Variant) {
    Say(out, " Model: scheduler ", NameOf(m->Sched), ", dispatch after a removal ",
        NameOf(m->Dispatch), ", memory ", NameOf(m->Memory));
    if (m->Memory == MemoryRule::Sound) {
      Say(out, ", fit ", NameOf(m->Fit));
    }
    out.push_back('.');
  }
  return out;
}

// Prints the log in pieces, each question after the lines it may look at. It relies on the
// questions being ordered by ShownThrough, as Build leaves them.
void AppendWorksheet(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                     Language lang, bool answers) {
  const bool ru = lang == Language::Russian;
  AppendWorksheetHeader(out, quiz, lang);
  const std::size_t width = detail::DecimalDigits(events.size());
  std::uint32_t shown = 0;
  for (const Question& q : quiz.Questions) {
    // A question that shows no new lines, such as the second about a process, gets no extra blank
    // line.
    if (q.ShownThrough > shown) {
      out.push_back('\n');
    }
    for (; shown < q.ShownThrough && shown < events.size(); ++shown) {
      detail::AppendLineNumber(out, shown + 1, width);
      Say(out, LogLineText(events[shown], lang), "\n");
    }
    Say(out, "\n", ru ? "Вопрос " : "Question ", q.Number);
    // A question about a process rests on the whole log, so no line is named for it.
    if (IsLineQuestion(q.Kind)) {
      Say(out, ru ? " (после строки " : " (after line ", q.Line, ")");
    }
    Say(out, ": ", q.TextIn(lang), "\n", ru ? "Ответ:\n" : "Answer:\n");
  }
  if (answers) {
    AppendKey(out, quiz, lang);
  }
}

// Repeats the worksheet's header, so that a key printed by itself can still be matched to its
// worksheet.
void AppendAnswerKey(std::string& out, const Quiz& quiz, Language lang) {
  AppendWorksheetHeader(out, quiz, lang);
  AppendKey(out, quiz, lang);
}

std::string AnswerText(const Question& q) {
  std::string out;
  switch (q.Type) {
  case AnswerType::Number:
    Say(out, q.Value);
    break;
  case AnswerType::Text:
    out = q.Text;
    break;
  case AnswerType::Segments:
    // Segments are joined by blanks as pid:segment, in the order of the swaps, such as 2:0 2:1.
    for (std::size_t i = 0; i < q.Segments.size(); ++i) {
      Say(out, i == 0 ? "" : " ", q.Segments[i].Pid, ":", q.Segments[i].Segment);
    }
    break;
  }
  return out;
}

bool IsRightAnswer(const Question& q, std::string_view typed) {
  // Any mark other than Right counts as not right here; a caller that needs to tell the marks
  // apart uses MarkAnswer itself.
  return MarkAnswer(q, typed) == AnswerMark::Right;
}

} // namespace vorlik::trace
