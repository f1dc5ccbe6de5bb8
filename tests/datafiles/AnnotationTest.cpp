// The annotation window through its controls: the water-sample marks and free text,
// each stamped with the PC clock and waiting in the one slot for the next PC-built
// record; a second one before that takes the place of the first, with a warning.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/Annotation.h"
#include "support/AppHarness.h"

namespace {

using datafiles::AnnotationSlot;
using testsupport::AppHarness;

constexpr const char* kLost = "Error - Unable to insert this record into the Archive File";
// kDefaultStartMs in UTC.
constexpr const char* kStamp = "04/05/07\t14:03:09.000";

class Annotation : public ::testing::Test {
 protected:
  Annotation() : h("UTC") { f().MenuAnnotateFile->UserClick(); }
  forms::TForm1& f() { return h.main(); }
  forms::TAnnotationForm& a() { return *forms::AnnotationForm; }
  // Takes what waits, as the PC-built record will.
  std::string Take() {
    std::string text;
    return datafiles::TakePendingAnnotation(&text) ? text : "(none)";
  }

  AppHarness h;
};

TEST_F(Annotation, TheMenuShowsTheWindowAndCloseHidesItKeepingTheSlot) {
  EXPECT_TRUE(a().Visible());
  EXPECT_EQ(a().LBNext->Caption(), "Next Water Sample:  1");
  EXPECT_EQ(a().EDITAnnotation->Text(), "Annotate Here");
  a().BTStart->UserClick();
  a().BTClose->UserClick();
  EXPECT_FALSE(a().Visible());
  EXPECT_EQ(AnnotationSlot.AnnotationPending, 1);
  EXPECT_EQ(Take(), std::string(kStamp) + " Start Sample 1");
  EXPECT_EQ(AnnotationSlot.AnnotationPending, 0);
  EXPECT_EQ(Take(), "(none)");
}

TEST_F(Annotation, SampleMarksFollowTheCounter) {
  struct Step {
    const char* what;
    std::function<void(forms::TAnnotationForm&)> act;
    std::string queued;  // "" = nothing queued
    std::string next;    // LBNext afterwards
  };
  using F = forms::TAnnotationForm;
  const std::vector<Step> steps = {
      {"End before any start", [](F& a) { a.BTEnd->UserClick(); }, "End Sample 1",
       "Next Water Sample:  1"},
      {"an arrow changes only the label",
       [](F& a) {
         a.UDNext->UserClick(toolkit::UDButton::Up);
         a.UDNext->UserClick(toolkit::UDButton::Up);
       },
       "", "Next Water Sample: 3"},
      {"Start takes the position", [](F& a) { a.BTStart->UserClick(); }, "Start Sample 3",
       "Next Water Sample:  4"},
      {"End ends the sample started", [](F& a) { a.BTEnd->UserClick(); }, "End Sample 3",
       "Next Water Sample:  4"},
      {"Reset", [](F& a) { a.BTReset->UserClick(); }, "", "Next Water Sample:  1"},
      {"End after Reset", [](F& a) { a.BTEnd->UserClick(); }, "End Sample 1",
       "Next Water Sample:  1"},
      {"Start after Reset", [](F& a) { a.BTStart->UserClick(); }, "Start Sample 1",
       "Next Water Sample:  2"},
  };
  for (const Step& s : steps) {
    s.act(a());
    EXPECT_EQ(a().LBNext->Caption(), s.next) << s.what;
    if (s.queued.empty()) {
      EXPECT_EQ(Take(), "(none)") << s.what;
      continue;
    }
    EXPECT_EQ(a().LBAnnotation->Caption(), s.queued) << s.what;
    EXPECT_EQ(a().AnnotateDANDT->Caption(), kStamp) << s.what;
    EXPECT_EQ(Take(), std::string(kStamp) + " " + s.queued) << s.what;
  }
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(Annotation, FreeTextGoesToTheSlotInLatin1AsTheLabelShowsIt) {
  struct Case {
    const char* what;
    std::string typed;  // UTF-8, as the window holds it
    std::string kept;   // Latin-1, as the archive stores it
    std::string shown;  // LBAnnotation
  };
  const std::string deg = "\xc2\xb0";  // one character, two bytes of UTF-8
  const std::vector<Case> cases = {
      {"plain", "hello", "hello", "hello"},
      {"empty", "", "", ""},
      {"one byte a character", "Temp 12" + deg + "C",
       "Temp 12\xb0"
       "C",
       "Temp 12" + deg + "C"},
      {"199 characters are kept", std::string(199, 'x'), std::string(199, 'x'),
       std::string(199, 'x')},
      {"longer text is cut", std::string(250, 'x'), std::string(199, 'x'), std::string(199, 'x')},
      {"the limit counts characters",
       [&] {
         std::string s;
         for (int k = 0; k < 150; ++k) s += deg;
         return s;
       }(),
       std::string(150, '\xb0'),
       [&] {
         std::string s;
         for (int k = 0; k < 150; ++k) s += deg;
         return s;
       }()},
      {"cut after 199 of them", std::string(198, 'x') + deg + "y", std::string(198, 'x') + "\xb0",
       std::string(198, 'x') + deg},
      // Latin-1 has no euro sign and no CJK: each is replaced where it stood, and seen.
      {"outside Latin-1", "5 \xe2\x82\xac \xe6\xb8\xa9", "5 ? ?", "5 ? ?"},
  };
  for (const Case& c : cases) {
    a().EDITAnnotation->UserType(c.typed);
    a().BTSend->UserClick();
    EXPECT_EQ(a().LBAnnotation->Caption(), c.shown) << c.what;
    EXPECT_EQ(a().EDITAnnotation->Text(), "") << c.what;
    EXPECT_EQ(Take(), std::string(kStamp) + " " + c.kept) << c.what;
  }
}

TEST_F(Annotation, ASecondAnnotationBeforeTheRecordLosesTheFirstWithAWarning) {
  h.clock.Set(testsupport::kDefaultStartMs + 123);
  a().BTStart->UserClick();
  const std::string first = "04/05/07\t14:03:09.120 Start Sample 1";
  int pendingWhileOpen = -1;
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox&) {
    pendingWhileOpen = AnnotationSlot.AnnotationPending;
  };
  h.clock.Set(testsupport::kDefaultStartMs + 1500);
  a().BTEnd->UserClick();
  ASSERT_EQ(h.dialogs.CountCaption(kLost), 1);
  EXPECT_EQ(h.dialogs.boxes.back().text, first);
  // The slot is empty while the box is open, and the new one is stamped after it.
  EXPECT_EQ(pendingWhileOpen, 0);
  EXPECT_EQ(Take(), "04/05/07\t14:03:10.500 End Sample 1");
}

}  // namespace
