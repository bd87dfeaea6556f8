#include <cstdio>
#include "engine/SimContext.h"
#include "log/Cp1251.h"
int main(int argc, char** argv) {
  vorlik::SimContext ctx;
  ctx.Random.Seed(argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1);
  vorlik::EventLog log;
  vorlik::SimParams p;
  if (argc > 5) { p.ProcessCount = std::stoul(argv[2]); p.MaxDuration = std::stoul(argv[3]); p.MemorySize = std::stoul(argv[4]); p.MaxSegmentSize = std::stoul(argv[5]); }
  ctx.RunSimulation(p, log);
  std::string u = vorlik::Cp1251ToUtf8(log.Text());
  std::fwrite(u.data(), 1, u.size(), stdout);
}
