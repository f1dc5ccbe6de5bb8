// The host setup file's text: how a line is cut, split and converted, which warning a
// bad record gives, and what the writer puts down.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/HostSetupRecord.h"

namespace {

using config::HostSetupValues;
using config::ParseHostSetupRecord;

// One bad line with the record number and value count the parser is told to expect, and the
// warning caption and text it must give; a `line` of nullopt is the case where the file ended
// before the record.
struct BadCase {
  const char* what;
  std::optional<std::string> line;
  int number, count;
  std::string caption, text;
};

// Record 7 with a count of 25 and 25 values.
std::string TwentyFive() {
  // The count field and the number of values agree at 25, so the only fault left is that the count
  // is above 20, which the parser still refuses with the "j 1 count 25 lcount 25" text.
  std::string line = "7 25";
  for (int k = 0; k < 25; ++k) line += " 0";
  return line;
}

const char kE1[] = "Invalid Record in *.KVH File - The KVH File was NOT Loaded E1";
const char kE2[] = "Bad Line Number in *.KVH File - The KVH File was Not Loaded E2";
const char kE4[] = "Invalid Record in *.KVH File - The KVH File was NOT Loaded E4";

// The captions fall into groups: E1 when the record number cannot be read at all, E2 when it is
// read but is not the expected one (an overlong number saturates, so 99999999999 is reported as
// 2147483647), the "j count lcount" text when the count field is missing, unreadable or wrong, and
// E4 when a value field is missing or not a number.
TEST(HostSetupRecord, EachBadRecordGivesItsOneWarning) {
  const std::vector<BadCase> cases = {
      {"number not a number", "x 1 2\n", 2, 1, kE1, "x 1 2"},
      {"blank line", "\n", 2, 1, kE1, ""},
      {"blanks only", "    \n", 2, 1, kE1, "    "},
      {"the file ended", std::nullopt, 22, 1, kE1, ""},
      {"a NUL hides the rest", std::string("2\0 1 5\n", 7), 2, 1,
       "Invalid Record in *.KVH, j -1 count 1 lcount 0", "2"},
      {"another record", "3 3 0 575 827\n", 2, 1, kE2, "Looking for Line 2, Found Line 3"},
      {"a number past 32 bits saturates", "99999999999 1 5\n", 2, 1, kE2,
       "Looking for Line 2, Found Line 2147483647"},
      {"count missing", "2\n", 2, 1, "Invalid Record in *.KVH, j -1 count 1 lcount 0", "2"},
      {"count not a number", "2 y 5\n", 2, 1, "Invalid Record in *.KVH, j 0 count 1 lcount 0",
       "2 y 5"},
      {"count wrong", "1 3 0 6 6\n", 1, 2, "Invalid Record in *.KVH, j 1 count 2 lcount 3",
       "1 3 0 6 6"},
      {"count above 20 with its values", TwentyFive() + "\n", 7, 25,
       "Invalid Record in *.KVH, j 1 count 25 lcount 25", TwentyFive()},
      {"count negative", "2 -1\n", 2, -1, "Invalid Record in *.KVH, j 1 count -1 lcount -1",
       "2 -1"},
      {"a value missing", "3 3 0 575\n", 3, 3, kE4, "3 3 0 575"},
      {"a value not a number", "3 3 0 abc 827\n", 3, 3, kE4, "3 3 0 abc 827"},
      {"a sign alone", "2 1 -\n", 2, 1, kE4, "2 1 -"},
      {"binary bytes", "2 1 \x01\xff\n", 2, 1, kE4, "2 1 \x01\xff"},
  };
  for (const BadCase& c : cases) {
    HostSetupValues values{};
    // Each case gets a fresh zeroed array; only the warning is checked, not what the parser left
    // in `values`.
    const auto warning = ParseHostSetupRecord(c.line, c.number, c.count, values);
    ASSERT_TRUE(warning.has_value()) << c.what;
    EXPECT_EQ(warning->caption, c.caption) << c.what;
    EXPECT_EQ(warning->text, c.text) << c.what;
  }
}

// A value keeps the low 16 bits of its integer read as signed: 65537 is 0x10001 and gives 1, 40000
// - 65536 gives -25536, 4294967297 is 2^32 + 1 and gives 1, -65537 gives -1, and a leading plus
// sign is accepted.
TEST(HostSetupRecord, ValuesKeepTheLowSixteenBitsOfTheirInteger) {
  HostSetupValues values{};
  ASSERT_FALSE(ParseHostSetupRecord(
      "20 9 65537 40000 -1 -32768 32767 4294967297 -99999999999999999999 -65537 +7\n", 20, 9,
      values));
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], -25536);
  EXPECT_EQ(values[2], -1);
  EXPECT_EQ(values[3], -32768);
  EXPECT_EQ(values[4], 32767);
  EXPECT_EQ(values[5], 1);
  // 10^20 - 1 is -1 in its low 16 bits; negated, 1.
  EXPECT_EQ(values[6], 1);
  EXPECT_EQ(values[7], -1);
  EXPECT_EQ(values[8], 7);
}

TEST(HostSetupRecord, BlankRunsTrailingTextAndWhatFollowsTheDigitsAreIgnored) {
  HostSetupValues values{};
  // Runs of blanks separate as one; a field's white space before its digits is read.
  EXPECT_FALSE(ParseHostSetupRecord("   1   3  \t4 6x 2\n", 1, 3, values));
  EXPECT_EQ((std::vector<int16_t>(values.begin(), values.begin() + 3)),
            (std::vector<int16_t>{4, 6, 2}));
  // A blank after the last value and before the line end is taken.
  EXPECT_FALSE(ParseHostSetupRecord("13 4 1 0 9 2 \n", 13, 4, values));
  // Record 22 carries a file name after its one value; reading stops once the counted values are
  // read, so the name is never parsed.
  EXPECT_FALSE(ParseHostSetupRecord("22 1 0 Last.plt\n", 22, 1, values));
  // A count of 0 with nothing after it is a whole record.
  EXPECT_FALSE(ParseHostSetupRecord("4 0 \n", 4, 0, values));
  // A line of the last record with no line end at all.
  EXPECT_FALSE(ParseHostSetupRecord("2 1 5", 2, 1, values));
  EXPECT_EQ(values[0], 5);
}

// Lines split at LF, a CRLF comes back as LF and a lone CR stays inside its line; a line longer
// than 499 characters comes in 499-character pieces, the first without LF, so 600 sevens give 499
// and then 101 plus LF, and the last line with no line end comes back without one.
TEST(HostSetupRecord, LinesEndInCrLfOrLfAndComeInPiecesOf499) {
  const std::string longLine(600, '7');
  config::HostSetupLines lines("a\r\nb\nc\rd\n" + longLine + "\r\n\r\nend");
  std::vector<std::string> read;
  for (std::string line; lines.Next(&line);) read.push_back(line);
  const std::vector<std::string> expected = {
      "a\n", "b\n", "c\rd\n", std::string(499, '7'), std::string(101, '7') + "\n", "\n", "end"};
  EXPECT_EQ(read, expected);
  // Rewind starts reading again at the first line.
  lines.Rewind();
  std::string first;
  ASSERT_TRUE(lines.Next(&first));
  EXPECT_EQ(first, "a\n");
}

// Three values only when the text starts "KV Host Version=" with the version right after the '='
// and at 7.07 or later; text after the number, as in "7.071 beta", does not matter, while a blank
// after '=', an older version, an ordinary record line or an empty text give 2.
TEST(HostSetupRecord, RecordOneHoldsTheHostPortFormatFromVersion707On) {
  EXPECT_EQ(config::RecordOneValueCount("KV Host Version=7.09\n"), 3);
  EXPECT_EQ(config::RecordOneValueCount("KV Host Version=7.08"), 3);
  EXPECT_EQ(config::RecordOneValueCount("KV Host Version=7.071 beta\n"), 3);
  EXPECT_EQ(config::RecordOneValueCount("KV Host Version=7.06\n"), 2);
  EXPECT_EQ(config::RecordOneValueCount("KV Host Version= 7.09\n"), 2);
  EXPECT_EQ(config::RecordOneValueCount("1 3 0 6 6\n"), 2);
  EXPECT_EQ(config::RecordOneValueCount(""), 2);
}

// Every value of record k is k itself, so each written line shows which record it came from;
// record 3 is then given its own values, a negative among them.
TEST(HostSetupRecord, TheWriterPutsDownEveryRecordInItsFormat) {
  config::HostSetupContents records;
  for (int k = 1; k <= config::kHostSetupRecordCount; ++k)
    records[static_cast<std::size_t>(k)] =
        std::vector<int32_t>(static_cast<std::size_t>(config::HostSetupValueCount(k)), k);
  records[3] = {2, -5, 827};
  const std::string text = config::FormatHostSetupFile(7.09, records);

  config::HostSetupLines lines(text);
  std::vector<std::string> read;
  for (std::string line; lines.Next(&line);) read.push_back(line);
  // The version line and then one line per record.
  ASSERT_EQ(read.size(), 23u);
  EXPECT_EQ(read[0], "KV Host Version=7.09\n");
  EXPECT_EQ(read[1], "1 3 1 1 1\n");
  EXPECT_EQ(read[3], "3 3 2 -5 827\n");
  // Record 4 has no values and is still written with a blank after its count, record 13 ends its
  // values with a blank, and record 22 is followed by Last.plt.
  EXPECT_EQ(read[4], "4 0 \n");
  EXPECT_EQ(read[13], "13 4 13 13 13 13 \n");
  EXPECT_EQ(read[22], "22 1 22 Last.plt\n");
  // The file itself ends each line in CRLF; 22 is the 20 characters of the version line plus CR
  // and LF.
  EXPECT_EQ(text.substr(0, 22), "KV Host Version=7.09\r\n");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // And the reader takes back every record it wrote.
  for (int k = 1; k <= config::kHostSetupRecordCount; ++k) {
    HostSetupValues values{};
    EXPECT_FALSE(ParseHostSetupRecord(read[static_cast<std::size_t>(k)], k,
                                      config::HostSetupValueCount(k), values))
        << k;
  }
}

}  // namespace
