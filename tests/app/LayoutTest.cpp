/*
 * Drives the main form's layout through the application harness: FormResize and UserResizeClient
 * place the left column and the page control, and the tests check the results in pixels. The raw
 * display's RawDisplayOn flag is shared module state that a size change of the pages or a page
 * choice clears, so tests set it to 1 first and read it back. The statistics window tests go
 * through the monitor functions with owner numbers, and the menu tests click items and read the
 * flags they toggle.
 */
#include <gtest/gtest.h>

#include "monitor/Layout.h"
#include "monitor/RawDisplay.h"
#include "monitor/StatsWindow.h"
#include "support/AppHarness.h"

namespace {

using testsupport::AppHarness;

// With the logger port group hidden and the store panel shown, the column starts at 8, and the
// host status group sits at 47: the store panel's top 8, plus its height 35, plus a 4-pixel gap.
TEST(Layout, LeftColumnStacksTheVisibleElements) {
  AppHarness h;
  auto& f = h.main();
  f.LoggerPortGB->SetVisible(false);
  f.PStore->SetVisible(true);
  f.LoggerStatusGB->SetHeight(273);
  f.FormResize(nullptr);
  EXPECT_EQ(f.PStore->Top(), 8);
  EXPECT_EQ(f.PStore->Height(), 35);
  EXPECT_EQ(f.HostStatusGB->Top(), 47);
  EXPECT_EQ(f.LoggerStatusGB->Top(), 124);
  // Every element of the column shares the left edge 8, including the logger port group that was
  // just hidden.
  for (toolkit::Control* c :
       std::initializer_list<toolkit::Control*>{f.PStore, f.FlashPanel, f.RemoteHostPanel,
                                                f.HostStatusGB, f.LoggerPortGB, f.LoggerStatusGB})
    EXPECT_EQ(c->Left(), 8) << c->Name();

  const int hostTop = f.HostStatusGB->Top();
  // Showing the flash panel moves the host status group 39 lower, so the panel takes part in the
  // stack above it, while the pages stay at left 166 and top 8.
  f.FlashPanel->SetVisible(true);
  f.FormResize(nullptr);
  EXPECT_EQ(f.HostStatusGB->Top(), hostTop + 39);
  EXPECT_EQ(f.Tabs->Left(), 166);
  EXPECT_EQ(f.Tabs->Top(), 8);
}

TEST(Layout, PagesFillTheRestButNeverShrinkBelowTheirDesignSize) {
  AppHarness h;
  auto& f = h.main();
  monitor::RawDisplay.RawDisplayOn = 1;
  // A client of 500 by 300 is smaller than the design size, so the pages keep 641 by 460 instead
  // of shrinking.
  f.UserResizeClient(500, 300);
  EXPECT_EQ(f.Tabs->Width(), 641);
  EXPECT_EQ(f.Tabs->Height(), 460);

  f.UserResizeClient(900, 600);
  // Past the design size, the pages fill from their left edge at 166 to an 8-pixel right margin,
  // and the height leaves 8 above and 8 below: 900 gives 726 and 600 gives 584.
  EXPECT_EQ(f.Tabs->Width(), 900 - 166 - 8);
  EXPECT_EQ(f.Tabs->Height(), 600 - 16);
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 0)
      << "a size change of the pages stops the raw display";
  monitor::RawDisplay.RawDisplayOn = 1;
  f.UserResizeClient(1000, 600);
  EXPECT_EQ(f.Tabs->Width(), 1000 - 166 - 8);
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 0);
  // Same size again: the pages keep their size, nothing stops.
  monitor::RawDisplay.RawDisplayOn = 1;
  // A resize with an unchanged client leaves the pages' size as it was, and that is why
  // RawDisplayOn stays at 1.
  f.FormResize(nullptr);
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 1);
}

TEST(Layout, ChoosingAPageStopsTheRawDisplayAndTheUploadPageEmptiesTheRunList) {
  AppHarness h;
  auto& f = h.main();
  f.MenuAdvanced->UserClick();  // a mode that shows these pages
  f.LBProfiles->Add("Run 001");
  // The raw display is set running by hand, caption included, so the page choice has something to
  // stop; choosing page 1 resets the button to Display Data but keeps the run list.
  monitor::RawDisplay.RawDisplayOn = 1;
  f.BTDisplayRaw->SetCaption("Stop Display");
  f.Tabs->UserChoosePage(1);
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 0);
  EXPECT_EQ(f.BTDisplayRaw->Caption(), "Display Data");
  EXPECT_EQ(f.LBProfiles->Count(), 1);
  // Only page 3, the upload page, empties LBProfiles.
  f.Tabs->UserChoosePage(3);
  EXPECT_EQ(f.Tabs->ActivePage(), f.TSUpload);
  EXPECT_EQ(f.LBProfiles->Count(), 0);
}

TEST(StatsWindow, OwnerLinesAndClosing) {
  AppHarness h;
  auto& stats = static_cast<forms::TStatsForm&>(h.form("TStatsForm"));
  // Opening the statistics from the main form's menu gives owner 0 all nine lines and a
  // stay-on-top window.
  h.main().HostPortStatsClick(nullptr);
  EXPECT_EQ(monitor::StatsWindow.StatsOwner, 0);
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(stats.SFLB[k]->Visible()) << k;
  EXPECT_EQ(stats.GetFormStyle(), toolkit::FormStyle::StayOnTop);

  monitor::SetStatsLine(0, 4, "four");
  monitor::SetStatsLine(1, 4, "not the owner");
  monitor::SetStatsLine(0, 0, "no line 0");
  monitor::SetStatsLine(0, 10, "no line 10");
  EXPECT_EQ(stats.SFLB[4]->Caption(), "four");
  monitor::SetStatsLineColor(0, 3, toolkit::Color::clRed);
  EXPECT_EQ(stats.SFLB[3]->GetColor(), toolkit::Color::clRed);

  // Its own close box only hides it: owner 0 keeps writing.
  stats.UserClose();
  EXPECT_FALSE(stats.Visible());
  EXPECT_EQ(monitor::StatsWindow.StatsOwner, 0);
  monitor::SetStatsLine(0, 4, "still");
  EXPECT_EQ(stats.SFLB[4]->Caption(), "still");
  h.main().HostPortStats->UserClick();
  EXPECT_TRUE(stats.Visible());
  EXPECT_EQ(stats.SFLB[4]->Caption(), "still");

  // A line count of 0 or 10 is out of range and closes the window: owner -1, caption Closed, every
  // line hidden. After that, owner 0 can no longer write.
  for (uint32_t lines : {0u, 10u}) {
    monitor::OpenStatsWindow(0, lines, "x");
    EXPECT_EQ(monitor::StatsWindow.StatsOwner, -1);
    EXPECT_EQ(stats.Caption(), "Closed");
    EXPECT_FALSE(stats.Visible());
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(stats.SFLB[k]->Visible());
  }
  monitor::SetStatsLine(0, 4, "closed");
  EXPECT_EQ(stats.SFLB[4]->Caption(), "still");
}

TEST(Menus, DebugFileAndAnnotation) {
  AppHarness h;
  auto& f = h.main();
  // The debug flag starts at 1 while the menu item starts unchecked, so the first click clears the
  // flag and leaves the item unchecked. Only the second click leaves flag and check both set.
  EXPECT_EQ(monitor::StatsWindow.DebugLogOn, 1);
  EXPECT_FALSE(f.ToggleDebug->Checked());
  f.ToggleDebug->UserClick();
  EXPECT_EQ(monitor::StatsWindow.DebugLogOn, 0);
  EXPECT_FALSE(f.ToggleDebug->Checked());
  f.ToggleDebug->UserClick();
  EXPECT_EQ(monitor::StatsWindow.DebugLogOn, 1);
  EXPECT_TRUE(f.ToggleDebug->Checked());

  f.MenuAnnotateFile->UserClick();
  EXPECT_TRUE(h.form("TAnnotationForm").Visible());
}

TEST(Menus, LoggerPortSetupGroupToggles) {
  AppHarness h;
  auto& f = h.main();
  ASSERT_TRUE(f.LoggerPortGB->Visible());
  const int statusTop = f.LoggerStatusGB->Top();
  f.CloseLoggerPortSetup->UserClick();
  EXPECT_FALSE(f.LoggerPortGB->Visible());
  EXPECT_EQ(f.ShowLoggerPortSetup->Caption(), "Show Logger Port Setup");
  // Hiding the group lifts the status group by the group's 89 plus the 4-pixel gap.
  EXPECT_EQ(f.LoggerStatusGB->Top(), statusTop - 89 - 4);
  f.ShowLoggerPortSetup->UserClick();
  EXPECT_TRUE(f.LoggerPortGB->Visible());
  EXPECT_EQ(f.ShowLoggerPortSetup->Caption(), "Hide Logger Port Setup");
}

}  // namespace
