// Whole runs with parameters and seed taken from the input, within the accepted ranges, one
// to three runs on one context as successive presses of Start: every log is whole lines
// ending in CR LF, without NUL, admits and removes every process and ends with the final
// line. The run's events, one per line, give back the same log.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/LogFormats.h"
#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "engine/TraceText.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using vorlik::fuzz::Check;

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size())) {
    ++n;
  }
  return n;
}

void CheckLog(std::string_view text, const vorlik::SimParams& params) {
  static constexpr auto kFinal = vorlik::Cp1251<u8"Все процессы завершили работу\r\n">;
  static constexpr auto kCreated = vorlik::Cp1251<u8"\r\nCreate      : Создание ТС и БУП">;
  static constexpr auto kGone = vorlik::Cp1251<u8"\r\nKill            : Процесс ">;
  static constexpr auto kGoneTail = vorlik::Cp1251<u8" завершил работу\r\n">;

  Check(text.find('\0') == std::string_view::npos, "no NUL in the log");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      Check(i + 1 < text.size() && text[i + 1] == '\n', "CR only before LF");
    } else if (text[i] == '\n') {
      Check(i > 0 && text[i - 1] == '\r', "LF only after CR");
    }
  }
  const std::string_view final = kFinal;
  Check(text.size() > final.size() && text.ends_with(final) &&
            text[text.size() - final.size() - 1] == '\n',
        "the log ends with the final line");
  Check(Count(text, final) == 1, "one final line");
  Check(Count(text, kCreated) == params.ProcessCount, "every process admitted");
  // "Kill : Процесс N завершил работу": the last of the five lines of each removal.
  std::size_t gone = 0;
  for (std::size_t at = text.find(kGone); at != std::string_view::npos;
       at = text.find(kGone, at + 1)) {
    const std::size_t eol = text.find("\r\n", at + 2);
    gone += text.substr(at, eol + 2 - at).ends_with(kGoneTail);
  }
  Check(gone == params.ProcessCount, "every process removed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlik::fuzz::FuzzInput in(data, size);
  vorlik::SimContext ctx;
  ctx.Random.Seed(in.U32());
  const std::uint32_t runs = 1 + in.U8() % 3;
  vorlik::EventLog log;
  // Every refresh comes after a whole line.
  log.SetDisplayHook(
      [](std::string_view text) { Check(text.ends_with("\r\n"), "refreshed after a whole line"); });
  for (std::uint32_t run = 0; run < runs; ++run) {
    vorlik::SimParams params;
    params.ProcessCount = in.InRange(vorlik::kMinProcessCount, vorlik::kMaxProcessCount);
    params.MaxDuration = in.Scaled(vorlik::kMinMaxDuration, vorlik::kU32Max);
    params.MemorySize = in.Scaled(0, vorlik::kU32Max);
    params.MaxSegmentSize = in.Scaled(vorlik::kMinMaxSegmentSize, vorlik::kU32Max);
    log.Clear();
    vorlik::TraceRecorder trace;
    ctx.RunSimulation(params, log, &trace);
    CheckLog(log.Text(), params);
    vorlik::EventLog rebuilt;
    for (const vorlik::TraceEvent& e : trace.Events) {
      vorlik::AppendRussianLine(rebuilt, e);
    }
    Check(rebuilt.Text() == log.Text(), "the events give back the log, line for line");
    Check(ctx.LiveCount == 0 && ctx.Queue.empty() && ctx.KillPending == 0,
          "no process left after the run");
  }
  return 0;
}
