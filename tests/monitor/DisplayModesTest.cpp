#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "monitor/DisplayModes.h"
#include "monitor/StatusDisplay.h"
#include "support/AppHarness.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;

class DisplayModes : public ::testing::Test {
 protected:
  forms::TForm1& main() { return h.main(); }
  // Both labels on one colour, so that a test sees which ones a call changed.
  void Paint(Color c) {
    main().HostMode->SetColor(c);
    main().LoggerMode->SetColor(c);
  }

  AppHarness h;
};

TEST_F(DisplayModes, LoggerModeTexts) {
  struct Case {
    int16_t code;
    int16_t meterType;
    const char* text;
  };
  const Case cases[] = {
      {0, 2, "Profile Logging      "}, {1, 2, "Moored Logging       "},
      {2, 2, "Real Time Data       "}, {3, 2, "Analog Output        "},
      {4, 1, "Direct To qm2"},         {4, 3, "Direct To qm2"},
      {4, 2, "Direct To PORT1"},       {4, 0, "Direct To PORT1"},
      {5, 3, "Direct To PORT1"},       {5, 2, "Direct To PORT2"},
      {6, 1, "Direct To PORT2"},       {6, 2, "Direct To PORT3"},
      {7, 1, "Direct To PORT3"},       {7, 4, "Direct To PORT4"},
      {8, 1, "Direct To PORT5"},       {8, 2, "Direct To PORT5"},
      {9, 3, "Direct To PORT6"},       {10, 2, "Direct To PORT7"},
      {11, 1, "Direct To PORT8"},      {12, 2, "Polled-Moored Logging"},
      {13, 2, "Unknown Mode"},         {-1, 1, "Unknown Mode"},
      {-32768, 2, "Unknown Mode"},
  };
  for (const Case& c : cases) {
    monitor::StatusDisplay.LoggerMeterType = c.meterType;
    main().ShowLoggerMode(c.code, main().LoggerMode);
    EXPECT_EQ(main().LoggerMode->Caption(), c.text) << c.code << " meter " << c.meterType;
    EXPECT_EQ(monitor::DisplayModes.ShownLoggerMode, c.code);
  }
}

TEST_F(DisplayModes, LabelColoursCompareHostAndLoggerModes) {
  struct Case {
    int16_t host;
    int16_t logger;
    Color color;  // clWindow: both labels keep the colour they had
  };
  const Case cases[] = {
      {1, 3, Color::clBtnFace},  {1, 0, Color::clRed},      {2, 1, Color::clBtnFace},
      {2, 12, Color::clRed},     {3, 0, Color::clBtnFace},  {3, 1, Color::clRed},
      {4, 2, Color::clBtnFace},  {4, 3, Color::clRed},      {2, -1, Color::clRed},
      {-1, 7, Color::clBtnFace}, {5, 12, Color::clBtnFace}, {7, 0, Color::clBtnFace},
      {8, 3, Color::clBtnFace},  {0, 1, Color::clWindow},   {6, 1, Color::clWindow},
      {9, 0, Color::clWindow},   {-2, 0, Color::clWindow},
  };
  main().LoggerMode->SetVisible(true);
  for (Color before : {Color::clWindow, Color::clRed}) {
    for (const Case& c : cases) {
      Paint(before);
      main().ColorModeLabels(c.host, c.logger);
      const Color want = c.color == Color::clWindow ? before : c.color;
      EXPECT_EQ(main().HostMode->GetColor(), want) << c.host << "/" << c.logger;
      EXPECT_EQ(main().LoggerMode->GetColor(), want) << c.host << "/" << c.logger;
    }
  }
}

TEST_F(DisplayModes, NoSetupReceivedMeansNoDisagreement) {
  ASSERT_FALSE(main().LoggerMode->Visible());
  for (int16_t host : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}) {
    Paint(Color::clRed);
    main().ColorModeLabels(host, 12);
    EXPECT_EQ(main().HostMode->GetColor(), Color::clBtnFace) << host;
    EXPECT_EQ(main().LoggerMode->GetColor(), Color::clBtnFace) << host;
  }
}

// The host side compares with the logger mode last shown, the logger side with the
// host mode in force.
TEST_F(DisplayModes, EachLabelComparesWithTheOthersLastValue) {
  main().LoggerMode->SetVisible(true);
  monitor::DisplayModes.CurrentDisplayMode = 2;
  main().ShowLoggerMode(12, main().LoggerMode);
  EXPECT_EQ(main().LoggerMode->GetColor(), Color::clRed);
  EXPECT_EQ(main().HostMode->GetColor(), Color::clRed);

  main().ShowHostMode(3, main().HostMode);
  EXPECT_EQ(main().HostMode->Caption(), "Profile Logging");
  EXPECT_EQ(main().HostMode->GetColor(), Color::clRed) << "logger 12 is not profile";
  main().ShowLoggerMode(1, main().LoggerMode);
  EXPECT_EQ(main().HostMode->GetColor(), Color::clBtnFace) << "mode in force is still 2";

  main().ShowHostMode(1, main().HostMode);
  EXPECT_EQ(main().HostMode->GetColor(), Color::clRed);
}

TEST_F(DisplayModes, HostModeTexts) {
  struct Case {
    int16_t mode;
    const char* text;
  };
  const Case cases[] = {
      {-1, "No Mode Selected"}, {0, "Invalid Mode"},   {1, "Analog Output"}, {2, "Moored Logging"},
      {3, "Profile Logging"},   {4, "Real Time Data"}, {5, "Advanced User"}, {6, "Invalid Mode"},
      {7, "No Mode Selected"},  {8, "PC Logger"},      {9, "Invalid Mode"},  {-2, "Invalid Mode"},
  };
  for (const Case& c : cases) {
    main().ShowHostMode(c.mode, main().HostMode);
    EXPECT_EQ(main().HostMode->Caption(), c.text) << c.mode;
  }
}

TEST_F(DisplayModes, StatusPanelsAndTheLoggerPortGroup) {
  auto& f = main();
  // Each flag with the controls it stands for, in the setter's order.
  using Group = std::vector<toolkit::Control*>;
  const Group groups[] = {{f.PStore},
                          {f.FlashPanel},
                          {f.RemoteHostPanel},
                          {f.LoggerStatusGB},
                          {f.PLoggerPort, f.COMStatus, f.MenuLoggerPortSetup, f.LoggerPortGB},
                          {f.LBPower},
                          {f.LBRunStop},
                          {f.LBRunNumber}};
  using Flags = std::array<int16_t, 8>;
  for (const Flags& v : {Flags{0, 1, 1, 0, 0, 1, 0, 1}, Flags{1, 0, 0, 1, 1, 0, 1, 0}}) {
    f.PStore->SetCaption("Setup is Current");
    f.PStore->SetColor(Color::clLime);
    f.SetStatusPanelsVisible(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    for (std::size_t k = 0; k < v.size(); ++k)
      for (toolkit::Control* c : groups[k]) EXPECT_EQ(c->Visible(), v[k] != 0) << c->Name();
    EXPECT_EQ(f.ShowLoggerPortSetup->Caption(),
              v[4] ? "Hide Logger Port Setup" : "Show Logger Port Setup");
    // Shown, the store panel says the setup is not current; hidden, it keeps its text.
    EXPECT_EQ(f.PStore->Caption(), v[0] ? "Setup is Not Current" : "Setup is Current");
    EXPECT_EQ(f.PStore->GetColor(), v[0] ? Color::clYellow : Color::clLime);
  }
  // The left column is laid out again: the store panel now takes the top.
  EXPECT_EQ(f.PStore->Top(), 8);
  EXPECT_GT(f.HostStatusGB->Top(), f.PStore->Top() + f.PStore->Height());
}

TEST_F(DisplayModes, ComboWithLabelAndCheckBox) {
  auto& f = main();
  f.ShowComboWithLabel(f.TimeSourceLB, f.TimeSourceCB, 1, 2);
  EXPECT_TRUE(f.TimeSourceLB->Visible());
  EXPECT_TRUE(f.TimeSourceCB->Visible());
  EXPECT_EQ(f.TimeSourceCB->ItemIndex(), 2);
  f.ShowComboWithLabel(f.TimeSourceLB, f.TimeSourceCB, 0, 99);
  EXPECT_FALSE(f.TimeSourceLB->Visible());
  EXPECT_FALSE(f.TimeSourceCB->Visible());
  EXPECT_EQ(f.TimeSourceCB->ItemIndex(), -1) << "an item outside the list chooses none";
  // Any non-zero 16-bit value is a set flag.
  f.ShowComboWithLabel(f.TimeSourceLB, f.TimeSourceCB, -1, 0);
  EXPECT_TRUE(f.TimeSourceCB->Visible());
}

}  // namespace
