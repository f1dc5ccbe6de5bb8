/*
 * Tests forms::MakeRow, which builds a numbered row of controls on a form from a %d name pattern.
 * It returns an array indexed from 1 with slot 0 left null, places each control by stepping from
 * the first one's box, and fills captions only when a caption pattern is given. A taken or
 * unnumbered name throws std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "forms/Build.h"
#include "forms/Statistics.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

TEST(MakeRow, NumbersNamesAndCaptionsAndStepsFromTheFirst) {
  Form form("TTest");
  auto* box = form.Add<GroupBox>(nullptr, "Box");
  // The array for 10 controls has 11 slots. Control k sits at left 5+3(k-1) and top 7+16(k-1), so
  // control 10 is at 32, 151.
  auto row = forms::MakeRow<Label, 10>(
      form, box, "CBPort%dSetup",
      {.left = 5, .top = 7, .width = 40, .height = 13, .stepLeft = 3, .stepTop = 16}, "Port %d:");

  ASSERT_EQ(row.size(), 11u);
  EXPECT_EQ(row[0], nullptr);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "CBPort" + std::to_string(k) + "Setup";
    ASSERT_NE(row[k], nullptr);
    EXPECT_EQ(row[k]->Name(), name);
    EXPECT_EQ(form.Find(name), row[k]);
    EXPECT_EQ(row[k]->Parent(), box);
    EXPECT_EQ(row[k]->Caption(), "Port " + std::to_string(k) + ":");
    EXPECT_EQ(row[k]->Left(), 5 + 3 * (k - 1));
    EXPECT_EQ(row[k]->Top(), 7 + 16 * (k - 1));
    EXPECT_EQ(row[k]->Width(), 40);
    EXPECT_EQ(row[k]->Height(), 13);
  }
  EXPECT_EQ(form.Find("CBPort0Setup"), nullptr);
  EXPECT_EQ(form.Find("CBPort11Setup"), nullptr);
}

TEST(MakeRow, WithoutACaptionPatternTheCaptionsStayEmpty) {
  Form form("TTest");
  // With a null parent, the form itself becomes the parent.
  auto row = forms::MakeRow<Button, 2>(form, nullptr, "M%dLabel", {.width = 10, .height = 10});
  EXPECT_EQ(row[1]->Name(), "M1Label");
  EXPECT_EQ(row[2]->Name(), "M2Label");
  EXPECT_EQ(row[2]->Caption(), "");
  EXPECT_EQ(row[2]->Parent(), &form);
}

TEST(MakeRow, ANameThatIsTakenOrNotNumberedIsRefused) {
  Form form("TTest");
  form.Add<Label>(nullptr, "L3");
  // The name "L3" is already on the form, so the row L1..L4 is refused. "Same" has no %d, so both
  // controls would get that one name.
  EXPECT_THROW((forms::MakeRow<Label, 4>(form, nullptr, "L%d", {})), std::logic_error);
  Form other("TOther");
  EXPECT_THROW((forms::MakeRow<Label, 2>(other, nullptr, "Same", {})), std::logic_error);
}

TEST(MakeRow, TheStatisticsLinesAreOneRowFoundByTheirNames) {
  forms::TStatsForm stats;
  EXPECT_EQ(stats.SFLB[0], nullptr);
  for (int k = 1; k <= forms::TStatsForm::kLines; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "SFLB" + std::to_string(k);
    EXPECT_EQ(stats.Find(name), stats.SFLB[k]);
    EXPECT_EQ(stats.SFLB[k]->Caption(), name);
    EXPECT_EQ(stats.SFLB[k]->Left(), 28);
    // The lines start at top 48 and step 16 down; only the first four are visible.
    EXPECT_EQ(stats.SFLB[k]->Top(), 48 + 16 * (k - 1));
    EXPECT_EQ(stats.SFLB[k]->Visible(), k <= 4);
  }
}

}  // namespace
