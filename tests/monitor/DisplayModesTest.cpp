/*
 * Tests of how the main form shows the host and logger modes: the captions for each mode code, the
 * colour that marks agreement or disagreement between the two mode labels, the setter for the
 * status panels, the combo-and-label helper, and everything each display mode shows, hides or
 * chooses. The fixture gives each test a fresh harness, but the tests also write directly to the
 * shared globals in monitor::DisplayModes and monitor::StatusDisplay, which the form reads. The
 * per-mode test works in a fixed order. Preset puts every control a mode sets into a known state,
 * and Snapshot records that state as the default expectation. The mode is then applied, either by
 * menu click or by request, and a second Snapshot is compared key by key.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/SetupPages.h"
#include "link/PortSlots.h"
#include "monitor/DisplayModes.h"
#include "monitor/StatusDisplay.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;

// Fixture shared by the mode tests; gtest constructs a new one, with a new harness, for each
// TEST_F.
class DisplayModes : public ::testing::Test {
 protected:
  // The harness's main form, on which every call and check in these tests is made.
  forms::TForm1& main() { return h.main(); }
  // Both labels on one colour, so that a test sees which ones a call changed.
  void Paint(Color c) {
    main().HostMode->SetColor(c);
    main().LoggerMode->SetColor(c);
  }

  // Owns the form under test; its start-up has already applied a mode before any test body runs.
  AppHarness h;
};

// For codes 4 to 7 the port depends on the meter type: types 1 and 3 give code minus 4, with 0
// meaning qm2, while other types give code minus 3. From code 8 upward it is always code minus 3
// (8 with type 1 or 2 gives PORT5). Codes 0 to 3 and 12 are padded with spaces to 21 characters,
// the length of "Polled-Moored Logging".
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
    // The meter type is read from this global inside ShowLoggerMode, so it must be set before each
    // call.
    monitor::StatusDisplay.LoggerMeterType = c.meterType;
    main().ShowLoggerMode(c.code, main().LoggerMode);
    EXPECT_EQ(main().LoggerMode->Caption(), c.text) << c.code << " meter " << c.meterType;
    // The code is recorded as the last shown logger mode even when its text is "Unknown Mode".
    EXPECT_EQ(monitor::DisplayModes.ShownLoggerMode, c.code);
  }
}

// Agreeing pairs are host 1 with logger 3, host 2 with 1, host 3 with 0 and host 4 with 2; any
// other logger code with those hosts gives red. Hosts -1, 5, 7 and 8 give clBtnFace whatever the
// logger says, and hosts 0, 6, 9 and -2 leave both colours alone.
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
  // A visible logger label stands for a received setup; without it the colours are forced to
  // clBtnFace, as the next test shows.
  main().LoggerMode->SetVisible(true);
  // Each case runs from two starting colours, so "left alone" (clWindow in the table) can be told
  // apart from a colour actually set.
  for (Color before : {Color::clWindow, Color::clRed}) {
    for (const Case& c : cases) {
      Paint(before);
      main().ColorModeLabels(c.host, c.logger);
      // For a left-alone case the expected colour is whatever Paint just put on the labels.
      const Color want = c.color == Color::clWindow ? before : c.color;
      EXPECT_EQ(main().HostMode->GetColor(), want) << c.host << "/" << c.logger;
      EXPECT_EQ(main().LoggerMode->GetColor(), want) << c.host << "/" << c.logger;
    }
  }
}

// The fixture starts with the logger label hidden, so every host code, including 0 and 6, which
// otherwise leave the colours unchanged, ends in clBtnFace despite the mismatching logger code 12.
TEST_F(DisplayModes, NoSetupReceivedMeansNoDisagreement) {
  // Guards the precondition that no setup has been received at start-up.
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
  // Trace: the mode in force is 2 and logger 12 is shown, so both labels are red. Host 3 is then
  // compared with logger 12 and stays red. Logger 1 is compared with mode 2, which is still in
  // force because ShowHostMode did not change it, so the labels become clBtnFace. Finally host 1
  // is compared with logger 1 and turns red, since host 1 agrees only with logger 3.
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

// Host mode 7 reads "No Mode Selected" like -1, and 0, 6, 9 and -2 all read "Invalid Mode".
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
  // groups[k] lists the controls driven by argument k; the fifth flag alone drives four controls
  // and also renames the ShowLoggerPortSetup menu item.
  const Group groups[] = {{f.PStore},
                          {f.FlashPanel},
                          {f.RemoteHostPanel},
                          {f.LoggerStatusGB},
                          {f.PLoggerPort, f.COMStatus, f.MenuLoggerPortSetup, f.LoggerPortGB},
                          {f.LBPower},
                          {f.LBRunStop},
                          {f.LBRunNumber}};
  using Flags = std::array<int16_t, 8>;
  // The two flag vectors are complements of each other, so each flag is checked both set and
  // clear.
  for (const Flags& v : {Flags{0, 1, 1, 0, 0, 1, 0, 1}, Flags{1, 0, 0, 1, 1, 0, 1, 0}}) {
    // The store panel is reset before every call, so the hidden case can prove that its caption
    // and colour are left untouched.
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
  // After the last pass the store panel is shown, and the host status box must start below its
  // bottom edge.
  EXPECT_GT(f.HostStatusGB->Top(), f.PStore->Top() + f.PStore->Height());
}

// The third argument decides whether both label and combo are shown, and the fourth is the item to
// select.
TEST_F(DisplayModes, ComboWithLabelAndCheckBox) {
  auto& f = main();
  f.ShowComboWithLabel(f.TimeSourceLB, f.TimeSourceCB, 1, 2);
  EXPECT_TRUE(f.TimeSourceLB->Visible());
  EXPECT_TRUE(f.TimeSourceCB->Visible());
  EXPECT_EQ(f.TimeSourceCB->ItemIndex(), 2);
  // Item 99 lies outside the list; the check below expects no selection (-1) rather than a clamped
  // index.
  f.ShowComboWithLabel(f.TimeSourceLB, f.TimeSourceCB, 0, 99);
  EXPECT_FALSE(f.TimeSourceLB->Visible());
  EXPECT_FALSE(f.TimeSourceCB->Visible());
  EXPECT_EQ(f.TimeSourceCB->ItemIndex(), -1) << "an item outside the list chooses none";
  // Any non-zero 16-bit value is a set flag.
  f.ShowComboWithLabel(f.TimeSourceLB, f.TimeSourceCB, -1, 0);
  EXPECT_TRUE(f.TimeSourceCB->Visible());
}

// Every control a mode sets.
std::vector<toolkit::Control*> ModeControls(forms::TForm1& f) {
  std::vector<toolkit::Control*> all;
  for (toolkit::TabSheet* p : f.Tabs->Pages()) all.push_back(p);
  for (const char* name : {"ModeLB",
                           "ModeCB",
                           "FileLB",
                           "FileCB",
                           "OutputLB",
                           "OutputCB",
                           "TimeSourceLB",
                           "TimeSourceCB",
                           "CBAutoStart",
                           "ReplayArchiveBT",
                           "ReplayContinuousBT",
                           "ReplaySpeedLB1",
                           "ReplaySpeedLB2",
                           "ReplaySpeedUD",
                           "ReplaySpeedEdit",
                           "PStore",
                           "FlashPanel",
                           "RemoteHostPanel",
                           "LoggerStatusGB",
                           "PLoggerPort",
                           "COMStatus",
                           "MenuLoggerPortSetup",
                           "LoggerPortGB",
                           "LBRunNumber",
                           "LBRunStop",
                           "LBPower",
                           "Menuqm2PassThru",
                           "MenuFactorySettings",
                           "ResetToMonitor",
                           "MenuChangeLoggerID",
                           "N2",
                           "AnalogCal",
                           "HardwareConfig",
                           "N11",
                           "LoadDefaultFlashSetup",
                           "ToggleDebug",
                           "N1",
                           "MenuAnnotateFile",
                           "MenuLoggerTimeUpdate",
                           "MenuAutoTimeUpdate",
                           "MenuUpdateTimeNow",
                           "MenuMooredTimeUpdate",
                           "N5",
                           "MenuTestOneSerialPort"}) {
    // Find returns null for an unknown name; the throw turns a renamed control into a test error
    // instead of a null dereference later.
    all.push_back(f.Find(name));
    if (!all.back()) throw std::runtime_error(std::string("no control ") + name);
  }
  return all;
}

bool Shown(const toolkit::Control* c) {
  // A tab page counts as shown by its tab's visibility rather than by Visible.
  if (auto* page = dynamic_cast<const toolkit::TabSheet*>(c)) return page->TabVisible();
  return c->Visible();
}

// What a mode sets, as "name" -> shown, "name.item" -> item, "name.checked" -> checked.
using State = std::map<std::string, int>;

// Each control gets a visibility key, combos also get an ".item" key and check boxes a ".checked"
// key; the bools are stored as 0 or 1.
State Snapshot(forms::TForm1& f) {
  State s;
  for (toolkit::Control* c : ModeControls(f)) {
    s[c->Name()] = Shown(c);
    if (auto* combo = dynamic_cast<toolkit::ComboBox*>(c))
      s[c->Name() + ".item"] = combo->ItemIndex();
    if (auto* box = dynamic_cast<toolkit::CheckBox*>(c)) s[c->Name() + ".checked"] = box->Checked();
  }
  return s;
}

// Everything shown and chosen, or everything hidden with nothing chosen.
void Preset(forms::TForm1& f, bool shown) {
  // Every mode control is shown or hidden, and check boxes are checked or unchecked, to match the
  // shown argument.
  for (toolkit::Control* c : ModeControls(f)) {
    if (auto* page = dynamic_cast<toolkit::TabSheet*>(c))
      page->SetTabVisible(shown);
    else
      c->SetVisible(shown);
    if (auto* box = dynamic_cast<toolkit::CheckBox*>(c)) box->SetChecked(shown);
  }
  // N4 is not a mode control; it is set here so that the per-mode test can check that no mode
  // touches it.
  f.N4->SetVisible(shown);
  // The shown preset chooses items 12, 1, 5 and 2, all different from what the modes choose, so a
  // kept item is visible as such.
  f.ModeCB->SetItemIndex(shown ? 12 : -1);
  f.FileCB->SetItemIndex(shown ? 1 : -1);
  f.OutputCB->SetItemIndex(shown ? 5 : -1);
  f.TimeSourceCB->SetItemIndex(shown ? 2 : -1);
}

// Joins the groups into one set; names shared by groups, such as the port group inside the left
// column, appear once.
std::set<std::string> Names(std::initializer_list<std::vector<std::string>> groups) {
  std::set<std::string> names;
  for (const auto& g : groups) names.insert(g.begin(), g.end());
  return names;
}

// Controls that modes show together.
const std::vector<std::string> kCombos = {"ModeLB", "ModeCB",   "FileLB",
                                          "FileCB", "OutputLB", "OutputCB"};
const std::vector<std::string> kPortGroup = {"PLoggerPort", "COMStatus", "MenuLoggerPortSetup",
                                             "LoggerPortGB"};
const std::vector<std::string> kLeftColumn = {"PStore",    "LoggerStatusGB",      "PLoggerPort",
                                              "COMStatus", "MenuLoggerPortSetup", "LoggerPortGB"};
const std::vector<std::string> kFactory = {"MenuFactorySettings", "ResetToMonitor"};
const std::vector<std::string> kLoggerMenus = {
    "MenuFactorySettings",  "ResetToMonitor",     "AnalogCal",        "HardwareConfig", "N1",
    "MenuLoggerTimeUpdate", "MenuAutoTimeUpdate", "MenuUpdateTimeNow"};
const std::vector<std::string> kPortTest = {"N5", "MenuTestOneSerialPort"};
const std::vector<std::string> kRealTimeMenus = {"MenuChangeLoggerID", "N2", "N11",
                                                 "MenuAnnotateFile"};

constexpr int kKept = -2;  // ModeCB keeps its item, or takes 2 when it has none

struct ModeCase {
  int16_t mode;
  const char* menuItem;  // nullptr: requested as start-up and the host setup file do
  const char* hostText;
  bool applies;  // false: the controls a mode sets all stay as they were
  bool closesPcPorts, closesLoggerPort;
  std::set<std::string> shown;  // of ModeControls, those the mode shows
  // Expected ModeCB, FileCB and OutputCB items after the mode; modeItem may be kKept.
  int modeItem, fileItem, outputItem;
  bool autoStart;
  Color withMooredLogger;  // both labels, the logger's mode shown as 1; clWindow: unchanged
};

// The modes, the pages, panels and menu items each one shows and the combo items it
// chooses.
TEST_F(DisplayModes, EachModeSetsItsPagesCombosPanelsAndMenus) {
  // One pty stands in for the logger on COM1 and the other for a PC port on COM4, so the test can
  // see which modes close which port.
  testsupport::Pty loggerPty, pcPty;
  testsupport::ComMapping com1(1, loggerPty.SlavePath()), com4(4, pcPty.SlavePath());
  auto& f = main();
  // Modes 6 and 7 do not apply, so their controls are left as they were; even so mode 7, reached
  // by the pass-thru menu, sets both labels to clBtnFace, while mode 6 leaves the colours alone.
  const ModeCase cases[] = {
      {-1, nullptr, "No Mode Selected", true, true, false,
       Names({{"CBAutoStart", "LoggerStatusGB"}, kPortGroup, kFactory}), 0, 0, 0, false,
       Color::clBtnFace},
      {1, "MenuAnalog", "Analog Output", true, true, false,
       Names({{"CBAutoStart", "TSPortSetup", "TSLoggerControl", "TSRealTime", "TSRecord"},
              kLeftColumn,
              kLoggerMenus}),
       3, 0, 3, true, Color::clRed},
      {2, "MenuMoored", "Moored Logging", true, true, false,
       Names({{"CBAutoStart", "TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSUpload",
               "LBRunNumber"},
              kLeftColumn,
              kLoggerMenus,
              kPortTest}),
       1, 1, 0, false, Color::clBtnFace},
      {3, "MenuProfile", "Profile Logging", true, true, false,
       Names({{"CBAutoStart", "TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSUpload",
               "LBRunNumber", "LBRunStop"},
              kLeftColumn,
              kLoggerMenus,
              kPortTest}),
       0, 1, 0, false, Color::clRed},
      {4, "MenuRealTimeOutput", "Real Time Data", true, false, false,
       Names({{"CBAutoStart", "TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSRealTime",
               "TSRecord", "TSPCLogger"},
              kLeftColumn,
              kLoggerMenus,
              kPortTest,
              kRealTimeMenus}),
       2, 0, 1, false, Color::clRed},
      {5, "MenuAdvanced", "Advanced User", true, false, false,
       Names({{"CBAutoStart", "TSPortSetup", "TSLoggerControl", "TSDataStatus", "TSUpload",
               "TSRealTime", "TSRecord", "TSPCLogger", "LBRunNumber", "LBRunStop", "LBPower",
               "LoadDefaultFlashSetup", "ToggleDebug"},
              kLeftColumn,
              kLoggerMenus,
              kPortTest,
              kRealTimeMenus,
              kCombos}),
       kKept, 0, 1, false, Color::clBtnFace},
      {8, "PCLogger", "PC Logger", true, false, true,
       Names(
           {{"CBAutoStart", "TSRealTime", "TSRecord", "TSPCLogger", "MenuAnnotateFile"}, kCombos}),
       2, 0, 1, false, Color::clBtnFace},
      {6, nullptr, "Invalid Mode", false, false, false, {}, 0, 0, 0, false, Color::clWindow},
      {7,
       "Menuqm2PassThru",
       "No Mode Selected",
       false,
       false,
       false,
       {},
       0,
       0,
       0,
       false,
       Color::clBtnFace},
  };
  // Every mode runs twice, from the all-shown preset and from the all-hidden one, so each show and
  // each hide is seen to take effect.
  for (const ModeCase& c : cases) {
    for (bool before : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << "mode " << c.mode << (before ? " from all shown" : " from all hidden"));
      // Item 1 of the logger port combo opens logger slot 0 on COM1; slot 3 is opened on COM4 with
      // DeckPortCB[3] at item 4, which lets the checks below see when a mode resets a combo to 0.
      f.LoggerPortCB->UserChoose(1);
      f.DeckPortCB[3]->SetItemIndex(4);
      kvlink::OpenPortWithSetup(3, 4, 6);
      ASSERT_TRUE(kvlink::IsPortOpen(0) && kvlink::IsPortOpen(3));
      Preset(f, before);
      // With a setup received (the logger mode label shown), a moored logger.
      f.LoggerMode->SetVisible(before);
      // Logger mode 1 agrees only with host 2, so in the shown pass hosts 1, 3 and 4 turn the
      // labels red.
      monitor::DisplayModes.ShownLoggerMode = 1;
      // clWindow makes a colour that the mode left alone show up as clWindow in the expectations.
      Paint(Color::clWindow);

      // The expectation starts as the preset itself, which is right for a mode that does not
      // apply; for one that does, every key without a dot becomes membership in the case's shown
      // set.
      State want = Snapshot(f);
      if (c.applies) {
        for (auto& [key, value] : want)
          if (key.find('.') == std::string::npos) value = c.shown.count(key);
        const int kept = f.ModeCB->ItemIndex();
        // With kKept, the shown pass keeps the preset item 12, and the hidden pass, having no
        // item, expects 2.
        want["ModeCB.item"] = c.modeItem != kKept ? c.modeItem : kept >= 0 ? kept : 2;
        want["FileCB.item"] = c.fileItem;
        want["OutputCB.item"] = c.outputItem;
        // Every applied mode resets the time source combo to its first item.
        want["TimeSourceCB.item"] = 0;
        want["CBAutoStart.checked"] = c.autoStart;
      }

      // Cases with a menu item go through a user click; the others set the requested mode and call
      // SetupDisplayMode directly, which is how start-up reaches it.
      if (c.menuItem) {
        f.Find<toolkit::MenuItem>(c.menuItem)->UserClick();
      } else {
        monitor::DisplayModes.RequestedDisplayMode = c.mode;
        f.SetupDisplayMode(nullptr);
      }

      const State got = Snapshot(f);
      EXPECT_EQ(f.N4->Visible(), before) << "the factory submenu's first separator is no mode's";
      for (const auto& [key, value] : want) EXPECT_EQ(got.at(key), value) << key;
      EXPECT_EQ(f.HostMode->Caption(), c.hostText);
      // The mode becomes current even for 6 and 7, which do not apply, and the request is cleared
      // to 0 afterwards.
      EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, c.mode);
      EXPECT_EQ(monitor::DisplayModes.RequestedDisplayMode, 0);
      // Every case, applied or not, marks the setup as not current.
      EXPECT_EQ(f.PStore->Caption(), "Setup is Not Current");
      EXPECT_EQ(f.PStore->GetColor(), Color::clYellow);
      // A closed port's combo is reset to item 0; an open one keeps its item.
      EXPECT_EQ(kvlink::IsPortOpen(0), !c.closesLoggerPort);
      EXPECT_EQ(f.LoggerPortCB->ItemIndex(), c.closesLoggerPort ? 0 : 1);
      EXPECT_EQ(kvlink::IsPortOpen(3), !c.closesPcPorts);
      EXPECT_EQ(f.DeckPortCB[3]->ItemIndex(), c.closesPcPorts ? 0 : 4);
      // In the hidden pass the logger label is hidden, so both labels must be clBtnFace whatever
      // the mode.
      const Color labels = before ? c.withMooredLogger : Color::clBtnFace;
      EXPECT_EQ(f.HostMode->GetColor(), labels);
      EXPECT_EQ(f.LoggerMode->GetColor(), labels);
      // The moored and polled extras follow the mode combo, whoever chose its item.
      const int item = f.ModeCB->ItemIndex();
      EXPECT_EQ(config::SetupPages.OncePerHourEnabled, item == 1 || item == 12);
      EXPECT_EQ(f.Button1->Visible(), item == 12);
    }
  }
  // No mode, and no pass through these cases, may raise a message box.
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// Start-up applies mode -1; like that mode's entry in the per-mode table, it leaves the logger
// port group shown.
TEST_F(DisplayModes, StartUpAppliesNoMode) {
  auto& f = main();
  EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, -1);
  EXPECT_EQ(monitor::DisplayModes.RequestedDisplayMode, 0);
  EXPECT_EQ(f.HostMode->Caption(), "No Mode Selected");
  for (toolkit::TabSheet* p : f.Tabs->Pages()) EXPECT_FALSE(p->TabVisible()) << p->Name();
  EXPECT_FALSE(f.Menuqm2PassThru->Visible());
  EXPECT_TRUE(f.LoggerPortGB->Visible());
}

TEST(DisplayModesMenu, FollowsTheCommandsMenuWithItsItemsInOrder) {
  // A bare form without the harness, so no start-up mode has been applied.
  forms::TForm1 f;
  std::vector<std::string> bar, items;
  for (const toolkit::Control* c : f.MainMenu1->Children()) bar.push_back(c->Name());
  for (const toolkit::Control* c : f.Modes1->Children()) items.push_back(c->Caption());
  // Needed before bar[bar.size() - 2] is read.
  ASSERT_GE(bar.size(), 2u);
  EXPECT_EQ(bar.back(), "Modes1");
  EXPECT_EQ(bar[bar.size() - 2], "CommandsMenu");
  EXPECT_EQ(f.Modes1->Caption(), "&Modes");
  EXPECT_EQ(items, (std::vector<std::string>{"qm2 Pass Thru", "Moored Logging", "Profile Logging",
                                             "Real Time Output", "-", "Analog Output",
                                             "Advanced User", "PC-Logger"}));
  // Before start-up applies a mode.
  EXPECT_TRUE(f.Menuqm2PassThru->Visible());
}

// A panel a mode hides comes back only through its own change.
TEST_F(DisplayModes, FlashPanelReturnsOnlyWhenTheCountChanges) {
  auto& f = main();
  // A count of 3 shows the panel; the moored mode then hides it, and calling ShowFlashPanel again
  // with the same count does not bring it back, whereas changing the count to 4 does.
  monitor::SetBadFlashCount(3);
  f.ShowFlashPanel();
  ASSERT_TRUE(f.FlashPanel->Visible());
  f.MenuMoored->UserClick();
  EXPECT_FALSE(f.FlashPanel->Visible());
  f.ShowFlashPanel();
  EXPECT_FALSE(f.FlashPanel->Visible());
  monitor::SetBadFlashCount(4);
  f.ShowFlashPanel();
  EXPECT_TRUE(f.FlashPanel->Visible());
}

}  // namespace
