/*
 * Joins seed, run number and suffix into one name: seed 7, run 2, stats.csv give
 * vorlik-seed7-run2-stats.csv.
 */
#include "explore/ExportNames.h"

namespace vorlik::explore {

std::string ExportName(const trace::RunInfo& info, std::string_view suffix) {
  std::string name = "vorlik-seed";
  name += std::to_string(info.Seed);
  name += "-run";
  name += std::to_string(info.Run);
  name += '-';
  name += suffix;
  return name;
}

} // namespace vorlik::explore
