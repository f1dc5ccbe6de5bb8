#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "forms/Forms.h"
#include "support/AppHarness.h"
#include "toolkit/Toolkit.h"

namespace {

using toolkit::Control;
using toolkit::Form;

const std::vector<std::string> kWindowNames = {"TForm1",          "TForm2",        "TSleepForm",
                                               "TAnnotationForm", "TTestPortForm", "TStatsForm",
                                               "TMuxIDForm"};

// The sheet a control sits on, through its group boxes and panels; "" off the pages.
std::string SheetOf(const Control* c) {
  for (; c; c = c->Parent())
    if (c->GetKind() == toolkit::Kind::TabSheet) return c->Name();
  return "";
}

template <class T>
std::unique_ptr<Form> Make() {
  return std::make_unique<T>();
}

// Each window is made on its own: a second control of one name would throw here.
TEST(Windows, EachIsMadeUnderItsGivenName) {
  std::unique_ptr<Form> (*const makers[])() = {
      Make<forms::TForm1>,          Make<forms::TForm2>,        Make<forms::TSleepForm>,
      Make<forms::TAnnotationForm>, Make<forms::TTestPortForm>, Make<forms::TStatsForm>,
      Make<forms::TMuxIDForm>};
  ASSERT_EQ(std::size(makers), kWindowNames.size());
  for (size_t w = 0; w < kWindowNames.size(); ++w) {
    SCOPED_TRACE(kWindowNames[w]);
    try {
      EXPECT_EQ(makers[w]()->Name(), kWindowNames[w]);
    } catch (const std::logic_error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(Windows, TheApplicationFindsEachByNameUntilItStops) {
  {
    testsupport::AppHarness h;
    const std::vector<Form*> known = {forms::Form1,          forms::Form2,        forms::SleepForm,
                                      forms::AnnotationForm, forms::TestPortForm, forms::StatsForm,
                                      forms::MuxIDForm};
    for (size_t w = 0; w < kWindowNames.size(); ++w) {
      SCOPED_TRACE(kWindowNames[w]);
      Form* found = app::FindForm(kWindowNames[w]);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->Name(), kWindowNames[w]);
      EXPECT_EQ(found, known[w]);
    }
    EXPECT_EQ(toolkit::MainFormOf(), forms::Form1);
    EXPECT_TRUE(forms::Form1->Visible());
    EXPECT_EQ(app::FindForm("TForm3"), nullptr);
  }
  // The harness has stopped the application.
  for (const std::string& name : kWindowNames) EXPECT_EQ(app::FindForm(name), nullptr) << name;
  EXPECT_EQ(forms::Form1, nullptr);
  EXPECT_EQ(forms::MuxIDForm, nullptr);
  EXPECT_EQ(toolkit::MainFormOf(), nullptr);
}

TEST(Windows, TheMainWindowsPagesAreInTabOrder) {
  forms::TForm1 f;
  std::vector<std::string> pages;
  for (const toolkit::TabSheet* p : f.Tabs->Pages()) pages.push_back(p->Name());
  EXPECT_EQ(pages, (std::vector<std::string>{"TSPortSetup", "TSLoggerControl", "TSDataStatus",
                                             "TSUpload", "TSRealTime", "TSRecord", "TSPCLogger",
                                             "TSHardware", "TSAnalog", "TSPlotSetup"}));
  EXPECT_EQ(f.Tabs->ActivePage(), f.TSPortSetup);
  // The mode table's page flags follow the sheets: a page added to the page control but
  // not to the sheet list would be hidden by every mode.
  const auto sheets = f.Sheets();
  EXPECT_EQ(f.Tabs->Pages(), std::vector<toolkit::TabSheet*>(sheets.begin(), sheets.end()));
}

// A sample from each file that declares part of the main window: found under its given
// name, it is the struct's own member and sits on its page (or on none).
TEST(Windows, EachPartsControlsSitOnTheirPage) {
  testsupport::AppHarness h;
  forms::TForm1& f = h.main();
  struct Case {
    const char* name;
    const Control* member;
    const Control* sheet;
  };
  const Case cases[] = {
      {"MainMenu1", f.MainMenu1, nullptr},
      {"MenuUpdateTimeNow", f.MenuUpdateTimeNow, nullptr},
      {"PStore", f.PStore, nullptr},
      {"LoggerPortCB", f.LoggerPortCB, nullptr},
      {"LBEndV", f.LBEndV, nullptr},
      {"GroupBox7", f.GroupBox7, f.TSLoggerControl},
      {"BTBegin", f.BTBegin, f.TSLoggerControl},
      {"TimeSourceCB", f.TimeSourceCB, f.TSLoggerControl},
      {"LBProfiles", f.LBProfiles, f.TSUpload},
      {"BTClearMemory", f.BTClearMemory, f.TSUpload},
      {"BTDisplayRaw", f.BTDisplayRaw, f.TSRealTime},
      {"PLoggerPort", f.PLoggerPort, f.TSPCLogger},
      {"Timer10ms", f.Timer10ms, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Control* found = f.Find(c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, c.member);
    EXPECT_EQ(found->Name(), c.name);
    EXPECT_EQ(found->OwnerForm(), &f);
    EXPECT_EQ(SheetOf(found), c.sheet ? c.sheet->Name() : "");
  }
}

}  // namespace
