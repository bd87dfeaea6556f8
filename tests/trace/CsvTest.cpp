// The CSV dialects: the same records in the default RFC 4180 form and for a spreadsheet in a
// Russian locale, and the quoting of text fields.
#include <string>

#include <gtest/gtest.h>

#include "tests/trace/HandTrace.h"
#include "trace/Csv.h"
#include "trace/Stats.h"
#include "trace/Sweep.h"

namespace vorlik::test {
namespace {

// The byte-order mark U+FEFF as its three UTF-8 bytes.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

TEST(CsvDialect, RussianFilesOfTheHandTrace) {
  const trace::RunStats stats = trace::ComputeStats(kHandInfo, HandTrace());
  // The header brings the byte-order mark and the rows are appended after it, so the mark stands
  // once, at the start. The figures tie together: for process 1, cpu 148 plus waiting 196 is the
  // turnaround 344, and for process 2, 16 plus 194 is 210.
  std::string csv = trace::StatsCsvHeader(trace::kRussianCsv);
  trace::AppendStatsCsvRows(csv, stats, trace::kRussianCsv);
  EXPECT_EQ(csv, std::string(kBom) +
                     "run;pid;created;ended;end;turns;cpu;waiting;turnaround;segments;deleted;"
                     "reads;writes;faults;swapped;address_errors\r\n"
                     "1;1;0;344;finished;3;148;196;344;4;1;2;2;1;4;0\r\n"
                     "1;2;92;302;removed;1;16;194;210;3;0;0;0;0;0;1\r\n");
  std::string totals = trace::TotalsCsvHeader(trace::kRussianCsv);
  trace::AppendTotalsCsvRow(totals, stats, trace::kRussianCsv);
  EXPECT_EQ(totals, std::string(kBom) +
                        "run;seed;processes;max_duration;memory_kb;max_segment_kb;lines;end_clock;"
                        "finished;removed;turns;faults;swaps;shortages;address_errors;"
                        "peak_used_kb;overcommitted\r\n"
                        "1;77;2;500;20;16;68;356;1;1;4;1;4;2;1;20;0\r\n");
}

// A summary in the Russian dialect is the default one with its delimiters and decimal points
// exchanged, after the byte-order mark; no figure of either holds the other's delimiter.
TEST(CsvDialect, RussianSweepSummary) {
  // Two values of m by two of n make four points, numbered from 0, so point 3 is the last: m 20
  // and n 3, the first two fields of its row.
  const trace::SweepGrid grid = trace::ParseSweepGrid("m=10:20:10,n=2:3:1").Grid;
  trace::PointAccumulator acc;
  // The row can be worked out by hand. The first figures 10, 13 and 12 average 11.6667 with a
  // sample deviation of 1.5275, and the second ones average 183.6667. Three runs leave 2 degrees
  // of freedom for the t quantile, and 4.3027 × 1.5275 / √3 is the 3.7946 looked for below.
  acc.Add({10, 100, 1, 0, 2, 0, 1, 0, 0, 8, true});
  acc.Add({13, 201, 1, 0, 3, 1, 2, 0, 0, 9, false});
  acc.Add({12, 250, 2, 1, 3, 1, 2, 0, 0, 9, false});
  const trace::PointSummary p =
      trace::PointSummary::From(3, grid.Point({}, 3), 7, acc, trace::StudentT975(2));
  std::string plain = trace::SweepSummaryCsvHeader(grid);
  trace::AppendSweepSummaryCsvRow(plain, grid, p);
  std::string russian = trace::SweepSummaryCsvHeader(grid, trace::kRussianCsv);
  trace::AppendSweepSummaryCsvRow(russian, grid, p, trace::kRussianCsv);
  ASSERT_TRUE(russian.starts_with(kBom)) << russian;
  EXPECT_EQ(plain.find(';'), std::string::npos);
  std::string swapped = plain;
  // Both exchanges happen in one pass. Replacing points by commas first and commas by semicolons
  // afterwards would turn the decimal commas into delimiters.
  for (char& c : swapped) {
    c = c == ',' ? ';' : c == '.' ? ',' : c;
  }
  EXPECT_EQ(russian.substr(kBom.size()), swapped);
  EXPECT_NE(russian.find("\r\n20;3;3;11,6667;1,5275;3,7946;183,6667;"), std::string::npos)
      << russian;
}

TEST(CsvDialect, FixedFourDecimalsWithAComma) {
  // A tiny negative value must round to zero without leaving a minus sign, and the last value
  // checks that a whole part beyond the signed 32-bit range is written in full.
  const std::pair<double, const char*> cases[] = {
      {0, "0,0000"}, {-0.00001, "0,0000"}, {2.5, "2,5000"}, {4294967294.5, "4294967294,5000"}};
  for (const auto& [v, text] : cases) {
    // The text already in the string must stay, as the function appends.
    std::string out = "x";
    trace::AppendFixed4(out, v, ',');
    EXPECT_EQ(out, std::string("x") + text);
  }
}

// A text field is quoted when it holds its dialect's delimiter, a quote or a line end, and
// only then.
TEST(CsvDialect, TextFieldsQuotedWhereNeeded) {
  struct Case {
    std::string_view Text;
    // A reference, so a row must name a dialect that outlives the table, here one of the two
    // constants.
    const trace::CsvDialect& Dialect;
    std::string_view Field;
  };
  // The name with a comma is quoted in one dialect and bare in the other, and with a semicolon it
  // is the reverse. A quote inside a field is doubled, and an empty text stays empty, without
  // quotes.
  const Case cases[] = {
      {"Anna", trace::kRfc4180Csv, "Anna"},
      {"Anna", trace::kRussianCsv, "Anna"},
      {"Ivanov, Ivan", trace::kRfc4180Csv, "\"Ivanov, Ivan\""},
      {"Ivanov, Ivan", trace::kRussianCsv, "Ivanov, Ivan"},
      {"Ivanov; Ivan", trace::kRfc4180Csv, "Ivanov; Ivan"},
      {"Ivanov; Ivan", trace::kRussianCsv, "\"Ivanov; Ivan\""},
      {"say \"hi\"", trace::kRussianCsv, "\"say \"\"hi\"\"\""},
      {"two\r\nlines", trace::kRfc4180Csv, "\"two\r\nlines\""},
      {"one\nline", trace::kRussianCsv, "\"one\nline\""},
      {"", trace::kRussianCsv, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    trace::AppendCsvText(out, c.Text, c.Dialect);
    EXPECT_EQ(out, c.Field) << c.Text << " in " << c.Dialect.Name;
  }
}

TEST(CsvDialect, NamesAndTheDefault) {
  // The order of these tables matters: the default dialect is the first, and the name "ru" stands
  // at index 1.
  EXPECT_EQ(trace::kCsvDialects.front(), trace::kRfc4180Csv);
  EXPECT_EQ(trace::kCsvDialectNames[1], "ru");
  EXPECT_EQ(trace::CsvFileStart(trace::kRfc4180Csv), "");
  EXPECT_EQ(trace::CsvFileStart(trace::kRussianCsv), kBom);
}

} // namespace
} // namespace vorlik::test
