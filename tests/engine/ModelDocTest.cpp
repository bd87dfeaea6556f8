// The figures of docs/model.md, the user's account of the simulated system, against the
// engine: the quantum and each cost as a fraction of the longest duration.
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SimParams.h"

namespace vorlik {
namespace {

struct CostField {
  const char* Name;
  std::uint32_t TimeCosts::*Field;
};

constexpr CostField kFields[] = {
    {"Quantum", &TimeCosts::Quantum},
    {"CreateCost", &TimeCosts::CreateCost},
    {"KillCost", &TimeCosts::KillCost},
    {"SelectCost", &TimeCosts::SelectCost},
    {"DeattachCost", &TimeCosts::DeattachCost},
    {"LoadSegmCost", &TimeCosts::LoadSegmCost},
    {"SwapSegmCost", &TimeCosts::SwapSegmCost},
    {"SegCreateCost", &TimeCosts::SegCreateCost},
    {"SegDeleteCost", &TimeCosts::SegDeleteCost},
    {"ReadCost", &TimeCosts::ReadCost},
    {"WriteCost", &TimeCosts::WriteCost},
};

// Each row of the costs table: | `Name` | what pays it | adds to | m / D | value at 500 |
TEST(ModelDoc, TheCostsTableIsTheEngines) {
  std::ifstream in(VORLIK_MODEL_MD);
  ASSERT_TRUE(in) << "cannot read " VORLIK_MODEL_MD;
  std::set<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    // The cells between the bars, trimmed; a cost row has five.
    std::vector<std::string> cells;
    for (std::size_t at = line.find('|'); at != std::string::npos;) {
      const std::size_t next = line.find('|', at + 1);
      if (next == std::string::npos) {
        break;
      }
      std::string cell = line.substr(at + 1, next - at - 1);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
      at = next;
    }
    if (cells.size() != 5 || cells[0].size() < 3 || cells[0].front() != '`' ||
        cells[3].rfind("m / ", 0) != 0) {
      continue;
    }
    const std::string name = cells[0].substr(1, cells[0].size() - 2);
    const auto divisor = static_cast<std::uint32_t>(std::stoul(cells[3].substr(4)));
    const auto atDefault = static_cast<std::uint32_t>(std::stoul(cells[4]));
    SCOPED_TRACE(name);
    const CostField* field = nullptr;
    for (const CostField& f : kFields) {
      if (name == f.Name) {
        field = &f;
      }
    }
    ASSERT_NE(field, nullptr) << "the table names a cost the engine does not have";
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
    EXPECT_EQ(TimeCosts::FromMaxDuration(500).*field->Field, atDefault);
    // The two truncating divisions come to one, for every m; a sample of them.
    for (const std::uint32_t m : {40u, 59u, 60u, 79u, 80u, 119u, 500u, 4799u, 4294967295u}) {
      EXPECT_EQ(TimeCosts::FromMaxDuration(m).*field->Field, m / divisor) << "m = " << m;
    }
  }
  EXPECT_EQ(seen.size(), std::size(kFields)) << "a cost is missing from the table";
}

} // namespace
} // namespace vorlik
