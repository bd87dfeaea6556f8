// The number fields' rule: the message for a field's text against its accepted range.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "cmdline/FieldRule.h"

namespace {

// Min and Max are both accepted values: with 1 to 50, "50" passes and "51" does not.
struct FieldCase {
  std::u16string_view Text;
  std::uint32_t Min;
  std::uint32_t Max;
  std::string_view Message; ///< empty: accepted
};

// Text that reads as an unsigned 32-bit number but misses the range gets the message with the
// limits; anything else gets the general one. So 4294967296, one above the largest such number,
// counts as no number at all. Blanks and tabs may surround the digits but not split them, and the
// full-width digit U+FF15 is refused.
constexpr FieldCase kCases[] = {
    {u"5", 1, 50, ""},
    {u" \t1\t", 1, 50, ""},
    {u"50", 1, 50, ""},
    {u"0", 0, 4294967295u, ""},
    {u"4294967295", 8, 4294967295u, ""},
    {u"0", 1, 50, "Please enter an integer between 1 and 50."},
    {u"51", 1, 50, "Please enter an integer between 1 and 50."},
    {u"39", 40, 4294967295u, "Please enter an integer between 40 and 4294967295."},
    {u"4294967296", 8, 4294967295u, "Please enter a positive integer."},
    {u"", 1, 50, "Please enter a positive integer."},
    {u"-1", 1, 50, "Please enter a positive integer."},
    {u"1 2", 1, 50, "Please enter a positive integer."},
    {u"\uFF15", 1, 50, "Please enter a positive integer."},
};

TEST(FieldRuleTest, MessageForEachText) {
  for (const FieldCase& c : kCases) {
    // Leaving out the language must give the English text.
    EXPECT_EQ(vorlik::cmdline::FieldMessage(c.Text, c.Min, c.Max), c.Message)
        << "min " << c.Min << ", max " << c.Max;
  }
}

TEST(FieldRuleTest, RussianMessages) {
  using vorlik::cmdline::FieldMessage;
  using vorlik::cmdline::MessageLanguage;
  EXPECT_EQ(FieldMessage(u"x", 1, 50, MessageLanguage::Russian),
            "Введите целое положительное число.");
  EXPECT_EQ(FieldMessage(u"51", 1, 50, MessageLanguage::Russian),
            "Введите целое число от 1 до 50.");
  EXPECT_EQ(FieldMessage(u"7", 1, 50, MessageLanguage::Russian), "");
  // Without a field text, RangeMessage gives the same sentence that "51" got above.
  EXPECT_EQ(vorlik::cmdline::RangeMessage(1, 50, MessageLanguage::Russian),
            "Введите целое число от 1 до 50.");
}

} // namespace
