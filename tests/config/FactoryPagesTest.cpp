// The Hardware Configuration and Analog Calibration pages in the real main window:
// start-up values, records from the logger, edits, the menu items, and what Send puts
// on the wire (read from the pty master the logger port is opened on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CalibrationRecord.h"
#include "config/FactoryFixture.h"
#include "config/FactorySettings.h"
#include "config/HardwareRecord.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusDisplay.h"
#include "sim/SimEncoder.h"
#include "sim/SimFactory.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using Bytes = std::vector<uint8_t>;
using factorytest::kPassword;

// Copies the receive state's calibration buffer into a vector so it can be compared with encoder
// output. Building a calibration record writes into this buffer, and so does start-up, as the
// first test shows.
Bytes CalibrationBuffer() {
  const auto& b = kvlink::Receive.CalibrationPacketBuffer;
  return Bytes(b.begin(), b.end());
}
// Same copy for the hardware buffer. Send Hardware puts exactly these 58 bytes on the wire, as the
// guarded-action test checks.
Bytes HardwareBuffer() {
  const auto& b = kvlink::Receive.HardwarePacketBuffer;
  return Bytes(b.begin(), b.end());
}

// Members are built in declaration order: the pty, then the COM1 mapping to its slave path, then
// the running application, then the hash variable. They are torn down in reverse, so the variable
// is restored before the application goes. The hash is looked up only when a password is checked,
// which is why setting it after the harness still counts.
class FactoryPages : public ::testing::Test {
 protected:
  // The constructor body runs after every member exists, so choosing COM1 opens the pty slave
  // through the mapping. Port slot 0 must then be open, or every Wire and Nothing read below is
  // meaningless.
  FactoryPages() {
    main().LoggerPortCB->UserChoose(1);  // COM1 at 9600
    EXPECT_TRUE(kvlink::IsPortOpen(0));
  }
  forms::TForm1& main() { return h.main(); }
  // Wire reads exactly count bytes from the pty master, waiting up to the given limit. Nothing
  // asks for a single byte with a short limit, so an empty result means nothing was sent.
  Bytes Wire(size_t count) { return pty.ReadFor(count, 5000); }
  Bytes Nothing() { return pty.ReadFor(1, 100); }
  // A person types the password into a password edit.
  static void TypePassword(toolkit::Edit& edit, const std::string& text) {
    // The key-down comes first because the first keystroke clears the "Enter Password" prompt and
    // turns masking on. Without it, the typed text would be appended to the prompt.
    edit.UserKeyDown('A');
    edit.UserType(text);
  }
  // A hardware record is shown only by the once-per-second step, so this runs the harness for 1000
  // after receipt. A calibration record needs no such run.
  void ReceiveHardware(const sim::HardwareFields& f) {
    factorytest::Receive(sim::EncodeHardware(f));
    h.Run(1000);  // shown by the next once-per-second step
  }

  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
  testsupport::AppHarness h;
  // Each test starts with a freshly salted hash of kPassword in the variable. Tests that need no
  // hash shadow it with their own ScopedEnv, which puts this value back when it is destroyed.
  factorytest::ScopedEnv hash{factorytest::kHashVariable, factorytest::MakeHash(kPassword)};
};

TEST_F(FactoryPages, StartUpShowsTheDesignValuesAndBuildsTheCalibrationFromThem) {
  forms::TForm1& f = main();
  EXPECT_TRUE(f.HardwarePanel->Visible());
  EXPECT_TRUE(f.AnalogPanel->Visible());
  EXPECT_EQ(f.HardwarePanel->Caption(), "Hardware Setup is Not Current");
  EXPECT_EQ(f.AnalogPanel->Caption(), "Analog Calibration is Not Current");
  // Every relay combo starts on item 0, out of ten items whose last is "Self Powered".
  for (toolkit::ComboBox* c : f.RelayCombos()) {
    EXPECT_EQ(c->ItemIndex(), 0) << c->Name();
    EXPECT_EQ(c->Count(), 10);
    EXPECT_EQ(c->Items().back(), "Self Powered");
  }
  for (toolkit::ComboBox* c : {f.DeviceTypeCB, f.RunStopCB, f.StatusLEDCB})
    EXPECT_EQ(c->ItemIndex(), 0) << c->Name();
  EXPECT_EQ(f.SNEdit->Text(), "0");
  EXPECT_EQ(f.UDSerialNumber->Max(), 1000);
  EXPECT_EQ(f.HWPassword->Text(), "Enter Password");
  EXPECT_FALSE(f.HWPassword->PasswordEcho());
  // Start-up builds the calibration buffer from these design values, so it must equal the
  // simulator's encoding of them.
  sim::CalibrationFields design;
  design.offsets = {200, 150, 150, 150, 150, 150, 150, 150};
  design.scales = {790, 5325, 5325, 5325, 5325, 5325, 5325, 5325};
  EXPECT_EQ(CalibrationBuffer(), sim::EncodeCalibration(design));
  const Bytes built = CalibrationBuffer();
  // The first twelve bytes are pinned literally, so this part does not rest only on the
  // simulator's encoder agreeing with the host's.
  EXPECT_EQ(Bytes(built.begin(), built.begin() + 12),
            (Bytes{0x06, 0x06, 0x0F, 0x00, 0x01, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x96, 0x00}));
  // Building at start-up marks neither page current, which is why both panels are visible.
  EXPECT_EQ(config::FactorySettings.HardwareCurrent, 0);
  EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 0);
}

// A person types over a full edit key by key, as in a mask edit: every one of the sixteen
// takes it, and the record built carries what the edit shows.
TEST_F(FactoryPages, EveryCalibrationEditIsTypedOverKeyByKey) {
  forms::TForm1& m = main();
  // A received default calibration fills every edit to its full five characters and marks the page
  // current.
  factorytest::Receive(sim::EncodeCalibration(sim::CalibrationFields()));
  const std::string full = m.MEScale[0]->Text();  // "  801": five characters, a blank first
  ASSERT_EQ(full.size(), 5u);
  ASSERT_EQ(full[0], ' ');
  // UserTypeChar returns false for a refused key. Every keystroke here must be taken, so a refused
  // one fails with the edit's name and the key.
  auto type = [](toolkit::MaskEdit& e, const std::string& keys) {
    for (char k : keys) EXPECT_TRUE(e.UserTypeChar(k)) << e.Name() << " refused " << k;
  };
  // Into the full battery scale at its start: the 1 goes over the first blank.
  m.MEScale[0]->UserSelect(0);
  type(*m.MEScale[0], "1");
  EXPECT_EQ(m.MEScale[0]->Text(), "1" + full.substr(1));
  // The received record had marked the page current. This single keystroke clears the mark and
  // shows the panel again.
  EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 0);
  EXPECT_TRUE(m.AnalogPanel->Visible());
  for (int c = 0; c < 8; ++c) {
    for (toolkit::MaskEdit* e : {m.MEOffset[c], m.MEScale[c]}) {
      SCOPED_TRACE(e->Name());
      // The whole text is selected so the typed digits replace it rather than insert into it.
      e->UserSelect(0, static_cast<int>(e->Text().size()));
      // For channel 0 this gives offset "1000" and scale "1005"; for channel 7, "8000" and "8005".
      // Four digits in a five-character edit leave a trailing blank.
      const std::string digits = std::to_string(1000 * (c + 1) + (e == m.MEScale[c] ? 5 : 0));
      type(*e, digits);
      EXPECT_EQ(e->Text(), digits + " ");
    }
  }
  // The argument is the event sender, unused here. Decoding the buffer shows what was read from
  // each of the sixteen edits.
  m.BuildAnalogCalPacket(nullptr);
  const auto record = config::DecodeCalibrationRecord(kvlink::Receive.CalibrationPacketBuffer);
  ASSERT_TRUE(record.has_value());
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(record->offsets[c], 1000 * (c + 1)) << "offset " << c;
    EXPECT_EQ(record->scales[c], 1000 * (c + 1) + 5) << "scale " << c;
  }
}

TEST_F(FactoryPages, CalibrationEditsAreReadWithinTheirLimits) {
  struct Case {
    const char* text;
    int16_t asOffset, asScale;
  };
  // ReadCalEdit takes 0 for an offset and 1 for a scale. An empty, blank or negative entry reads 0
  // as an offset but 1 as a scale. Anything above 32700, even twenty digits that would overflow,
  // reads 32700. Digits stop at the first inner blank, so "12 34" reads 12, and leading zeros are
  // dropped.
  const Case cases[] = {
      {" 150", 150, 150},
      {"    0", 0, 1},
      {"     ", 0, 1},
      {"", 0, 1},
      {"40000", 32700, 32700},
      {"99999", 32700, 32700},
      {"32700", 32700, 32700},
      {"32701", 32700, 32700},
      {"   -5", 0, 1},
      {"12 34", 12, 12},
      {"00007", 7, 7},
      {"99999999999999999999", 32700, 32700},
      {"-99999999999999999", 0, 1},
  };
  // Any calibration edit would do: the first argument of ReadCalEdit, not the edit, picks the
  // limits.
  toolkit::MaskEdit& e = *main().MEOffset[3];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e.SetText(c.text);
    EXPECT_EQ(config::ReadCalEdit(0, e), c.asOffset);
    EXPECT_EQ(config::ReadCalEdit(1, e), c.asScale);
  }
}

// What a record is built from is what the page then shows: an entry that reads as
// another number is rewritten as the number sent, the page's marking left as it was.
TEST_F(FactoryPages, ACalibrationSentOrSavedShowsTheValuesItHolds) {
  struct Case {
    const char* typed;
    const char* offsetShown;
    const char* scaleShown;
  } cases[] = {
      {"  790", "  790", "  790"},  // as typed: left alone
      {"1 790", "    1", "    1"},  // a blank between digits ends the number
      {"    0", "    0", "    1"},  // a scale is at least 1
      {"     ", "    0", "    1"}, {"99999", "32700", "32700"}, {"00007", "    7", "    7"},
  };
  forms::TForm1& m = main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.MEOffset[2]->UserSelect(0, static_cast<int>(m.MEOffset[2]->Text().size()));
    m.MEOffset[2]->UserType(c.typed);
    m.MEScale[2]->UserType(c.typed);
    // The marking is snapshotted because building must leave it as it was.
    const int current = config::FactorySettings.CalibrationCurrent;
    m.BuildAnalogCalPacket(nullptr);
    // After a build the edits show the value sent, right-aligned in five characters. For example,
    // "1 790" reads 1 and is rewritten as "    1", and a blank scale becomes "    1".
    EXPECT_EQ(m.MEOffset[2]->Text(), c.offsetShown);
    EXPECT_EQ(m.MEScale[2]->Text(), c.scaleShown);
    const auto record = config::DecodeCalibrationRecord(kvlink::Receive.CalibrationPacketBuffer);
    ASSERT_TRUE(record.has_value());
    // The record's value must equal the shown text with its leading blanks stripped.
    EXPECT_EQ(std::to_string(record->offsets[2]),
              std::string(c.offsetShown).substr(std::string(c.offsetShown).find_first_not_of(' ')));
    EXPECT_EQ(std::to_string(record->scales[2]),
              std::string(c.scaleShown).substr(std::string(c.scaleShown).find_first_not_of(' ')));
    EXPECT_EQ(config::FactorySettings.CalibrationCurrent, current);
  }
}

TEST_F(FactoryPages, AReceivedCalibrationIsShownAtOnceAndMarksThePageCurrent) {
  sim::CalibrationFields f;
  // word2, word4 and reserved are given non-default values so the rebuild below can show the host
  // replacing them with its own constants.
  f.word2 = 99;
  f.word4 = -4;
  f.offsets = {0, 10000, 32700, -3, 1, 2, 3, 4};
  f.scales = {1, 32700, 12345, 0, 5, 6, 7, 8};
  f.reserved = 77;
  factorytest::Receive(sim::EncodeCalibration(f));  // no timer step in between
  forms::TForm1& m = main();
  // A received scale of 1 is shown right-aligned in five characters.
  EXPECT_EQ(m.MEScale[0]->Text(), "    1");
  EXPECT_EQ(m.MEOffset[1]->Text(), "10000");
  EXPECT_EQ(m.MEOffset[2]->Text(), "32700");
  // A negative offset is shown as received, though a build reads it as 0.
  EXPECT_EQ(m.MEOffset[3]->Text(), "   -3");
  EXPECT_EQ(m.MEScale[2]->Text(), "12345");
  // Receiving a calibration hides the panel and marks the page current at once, with no timer
  // step.
  EXPECT_FALSE(m.AnalogPanel->Visible());
  EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 1);
  // Rebuilt: the host's constants, the offsets kept whole, the clamps applied.
  m.BuildAnalogCalPacket(nullptr);
  // Only the values outside the limits change: offset -3 becomes 0 and scale 0 becomes 1. Values
  // such as 10000 and 32700 pass through unchanged.
  sim::CalibrationFields rebuilt = f;
  rebuilt.word2 = 15;
  rebuilt.word4 = 1;
  rebuilt.reserved = 0;
  rebuilt.offsets[3] = 0;
  rebuilt.scales[3] = 1;
  EXPECT_EQ(CalibrationBuffer(), sim::EncodeCalibration(rebuilt));
  EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 1);  // building marks nothing
}

TEST_F(FactoryPages, AReceivedHardwareConfigurationIsShownByTheNextSecond) {
  sim::HardwareFields f;
  f.serialNumber = -3;
  f.meterType = 3;
  f.relays[0] = 4;
  f.relays[9] = 5;
  f.relays[1] = 10;   // outside the items
  f.relays[20] = -1;  // the same
  f.statusLed = 2;
  f.runStopSwitch = 7;
  factorytest::Receive(sim::EncodeHardware(f));
  // The receive step only raises HardwareReceived and records the meter type; the page itself is
  // untouched until the next second.
  EXPECT_EQ(kvlink::Receive.HardwareReceived, 1);
  EXPECT_EQ(monitor::StatusDisplay.LoggerMeterType, 3);
  EXPECT_TRUE(main().HardwarePanel->Visible());
  h.Run(1000);
  forms::TForm1& m = main();
  // The once-per-second step consumes the flag, shows the record, hides the panel and marks the
  // page current.
  EXPECT_EQ(kvlink::Receive.HardwareReceived, 0);
  EXPECT_FALSE(m.HardwarePanel->Visible());
  EXPECT_EQ(config::FactorySettings.HardwareCurrent, 1);
  // The received serial number -3 is shown as "0".
  EXPECT_EQ(m.SNEdit->Text(), "0");
  EXPECT_EQ(m.DeviceTypeCB->ItemIndex(), 3);
  EXPECT_EQ(m.StatusLEDCB->ItemIndex(), 2);
  // A value beyond a combo's items, such as run/stop 7, leaves that combo with no selection (-1).
  // Out-of-range relay entries do the same.
  EXPECT_EQ(m.RunStopCB->ItemIndex(), -1);
  EXPECT_EQ(m.RelaySP[1]->ItemIndex(), -1);
  EXPECT_EQ(m.RelayPP[4]->ItemIndex(), -1);
  EXPECT_EQ(m.RelaySP[2]->ItemIndex(), 2);
  EXPECT_EQ(m.RelayAP[1]->ItemIndex(), 9);
  // The relay table keeps the raw received entries, while the record built below writes entries 0
  // and 9 as 0.
  EXPECT_EQ(config::FactorySettings.RelayTable[0], 4);
  EXPECT_EQ(config::FactorySettings.RelayTable[9], 5);
  // Built back: entries 0 and 9 as 0, the reserved bytes as received.
  m.BuildHardwarePacket(nullptr);
  const auto back = config::DecodeHardwareRecord(HardwareBuffer());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->relays[0], 0);
  EXPECT_EQ(back->relays[9], 0);
  EXPECT_EQ(back->reserved, f.reserved);
  // The serial number is rebuilt from the edit, which shows "0", not from the received -3.
  EXPECT_EQ(back->serialNumber, 0);
}

TEST_F(FactoryPages, APersonsEditMarksItsPageNotCurrent) {
  forms::TForm1& m = main();
  struct Case {
    const char* what;
    void (*edit)(forms::TForm1&);
    bool hardware;
  };
  const Case cases[] = {
      {"relay", [](forms::TForm1& f) { f.RelayAP[3]->UserChoose(4); }, true},
      {"device", [](forms::TForm1& f) { f.DeviceTypeCB->UserChoose(1); }, true},
      {"switch", [](forms::TForm1& f) { f.RunStopCB->UserChoose(1); }, true},
      {"led", [](forms::TForm1& f) { f.StatusLEDCB->UserChoose(1); }, true},
      {"serial typed", [](forms::TForm1& f) { f.SNEdit->UserType("12"); }, true},
      {"serial arrow", [](forms::TForm1& f) { f.UDSerialNumber->UserClick(toolkit::UDButton::Up); },
       true},
      {"offset", [](forms::TForm1& f) { f.MEOffset[7]->UserType("  12"); }, false},
      {"scale", [](forms::TForm1& f) { f.MEScale[0]->UserType("99999"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with both pages marked current by receiving both records, so the edit is
    // the only change.
    ReceiveHardware(sim::HardwareFields());
    factorytest::Receive(sim::EncodeCalibration(sim::CalibrationFields()));
    ASSERT_EQ(config::FactorySettings.HardwareCurrent, 1);
    ASSERT_EQ(config::FactorySettings.CalibrationCurrent, 1);
    c.edit(m);
    // Only the edited page loses its mark and shows its panel; the other page keeps its mark.
    EXPECT_EQ(config::FactorySettings.HardwareCurrent, c.hardware ? 0 : 1);
    EXPECT_EQ(m.HardwarePanel->Visible(), c.hardware);
    EXPECT_EQ(config::FactorySettings.CalibrationCurrent, c.hardware ? 1 : 0);
    EXPECT_EQ(m.AnalogPanel->Visible(), !c.hardware);
  }
}

TEST_F(FactoryPages, TheMenuItemsAndDoneShowAndHideTheirPages) {
  forms::TForm1& m = main();
  struct Case {
    toolkit::MenuItem* item;
    toolkit::Button* done;
    toolkit::TabSheet* page;
    const char* show;
    const char* hide;
  };
  const Case cases[] = {
      {m.HardwareConfig, m.BTDoneWithHardware, m.TSHardware, "Show Hardware Setup",
       "Hide Hardware Setup"},
      {m.AnalogCal, m.BTDoneWithAnalog, m.TSAnalog, "Show Analog Calibration",
       "Hide Analog Calibration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    // The page starts hidden, so the first click must show it, activate it and switch the caption
    // to "Hide".
    c.page->SetTabVisible(false);
    c.item->UserClick();
    EXPECT_TRUE(c.page->TabVisible());
    EXPECT_EQ(m.Tabs->ActivePage(), c.page);
    EXPECT_EQ(c.item->Caption(), c.hide);
    // The page after it that is visible becomes active; wrapping to the first.
    for (toolkit::TabSheet* p : m.Tabs->Pages())
      if (p != c.page) p->SetTabVisible(p == m.TSPortSetup || p == m.TSUpload);
    // With only port setup and upload left visible besides this page, Done must hide it and
    // activate port setup.
    c.done->UserClick();
    EXPECT_FALSE(c.page->TabVisible());
    EXPECT_EQ(m.Tabs->ActivePage(), m.TSPortSetup);
    EXPECT_EQ(c.item->Caption(), c.show);
    // A click on the item while the page is hidden shows and activates it. A second click hides it
    // again.
    c.item->UserClick();
    EXPECT_EQ(m.Tabs->ActivePage(), c.page);
    c.item->UserClick();
    EXPECT_FALSE(c.page->TabVisible());
  }
}

TEST_F(FactoryPages, APasswordEditStartsFromEmptyAndMaskedAtTheFirstKeystroke) {
  toolkit::Edit& e = *main().HWPassword;
  // The first key-down clears the prompt and turns masking on before any character arrives.
  e.UserKeyDown('X');
  EXPECT_EQ(e.Text(), "");
  EXPECT_TRUE(e.PasswordEcho());
  e.UserType("X");
  // A later key-down clears nothing, so the text typed so far stays.
  e.UserKeyDown('Y');
  EXPECT_EQ(e.Text(), "X");
  // A character with no key code typed first into the untouched box.
  toolkit::Edit& a = *main().ALGPassword;
  // Only the character typed after the prompt remains, and masking is on.
  a.UserType("Enter Password#");
  EXPECT_EQ(a.Text(), "#");
  EXPECT_TRUE(a.PasswordEcho());
}

TEST_F(FactoryPages, SendHardwareIsRefusedBeforeThePasswordWithoutAMeterTypeOrSerialNumber) {
  forms::TForm1& m = main();
  // The right password is in place, so each refusal below comes from the field checks. No password
  // rejection is counted.
  TypePassword(*m.HWPassword, kPassword);
  struct Case {
    const char* what;
    int device;
    int serial;
    bool relayChosen;
    const char* text;
  };
  const Case cases[] = {
      {"serial 0", 2, 0, true, "A meter type and Non-zero SN MUST be selected"},
      {"no meter type", -1, 5, true, "A meter type and Non-zero SN MUST be selected"},
      {"negative serial", 1, -4, true, "A meter type and Non-zero SN MUST be selected"},
      {"a relay unchosen", 1, 5, false,
       "Every relay, the Run/Stop Switch and the Status LED MUST be selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.dialogs.boxes.clear();
    m.DeviceTypeCB->SetItemIndex(c.device);
    m.UDSerialNumber->SetPosition(c.serial);
    // Clearing one relay combo is enough to draw the second message once the meter type and serial
    // number pass.
    m.RelayPP[2]->SetItemIndex(c.relayChosen ? 0 : -1);
    m.BTSendHardwareSetup->UserClick();
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, "Hardware Configuration Error");
    EXPECT_EQ(h.dialogs.boxes[0].text, c.text);
    // A refused send puts nothing on the wire.
    EXPECT_TRUE(Nothing().empty());
  }
  EXPECT_EQ(config::FactorySettings.PasswordRejections, 0u);
}

TEST_F(FactoryPages, EachGuardedActionGoesOutOnlyWithThePassword) {
  forms::TForm1& m = main();
  m.DeviceTypeCB->SetItemIndex(0);  // "None Selected" is a meter type
  m.UDSerialNumber->SetPosition(5);
  // This edit marks the hardware page not current, and the scale entries below mark the
  // calibration page not current.
  m.RelaySP[4]->UserChoose(9);
  m.MEScale[1]->UserType("0");
  // A scale of 0 and one of 40000 are sent as 1 and 32700, as checked below.
  m.MEScale[2]->UserType("40000");
  struct Case {
    const char* what;
    toolkit::Edit* password;
    toolkit::Button* button;
  };
  const Case cases[] = {
      {"hardware", m.HWPassword, m.BTSendHardwareSetup},
      {"calibration", m.ALGPassword, m.BTSendAnalogCalibration},
      {"defaults", m.HWPassword, m.BTHX3Defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The three wrong entries are one character short, wrong in case, and the prompt itself. With
    // echo off and the text set directly, the prompt-clearing keystroke is bypassed. Three buttons
    // give the nine rejections counted below.
    for (const char* wrong : {"Tr1ton#4", "tr1ton#42", "Enter Password"}) {
      c.password->SetPasswordEcho(false);
      c.password->SetText(wrong);
      c.button->UserClick();
      EXPECT_TRUE(Nothing().empty());
    }
    // Characters past the ninth are ignored, so this entry passes.
    c.password->SetText(std::string(kPassword) + "and more");
    c.button->UserClick();
    if (c.button == m.BTSendHardwareSetup) {
      const Bytes sent = Wire(58);
      EXPECT_EQ(sent, HardwareBuffer());
      const sim::HardwareFields f = sim::DecodeHardware(sent);
      EXPECT_EQ(f.meterType, 0);
      EXPECT_EQ(f.serialNumber, 5);
      EXPECT_EQ(f.relays[4], 9);
    } else if (c.button == m.BTSendAnalogCalibration) {
      const sim::CalibrationFields f = sim::DecodeCalibration(Wire(44));
      EXPECT_EQ(f.scales[1], 1);
      EXPECT_EQ(f.scales[2], 32700);
      EXPECT_EQ(f.offsets[0], 200);
    } else {
      // Defaults sends a 12-byte command rather than a factory record.
      EXPECT_EQ(Wire(12), sim::EncodeCommand(0xA4, 0, 0));
    }
    // Exactly one message goes out per accepted click.
    EXPECT_TRUE(Nothing().empty());
  }
  EXPECT_EQ(config::FactorySettings.PasswordRejections, 9u);
  EXPECT_EQ(h.dialogs.CountCaption("Password Error"), 9);
  // Sending changes neither page's marking.
  EXPECT_TRUE(m.HardwarePanel->Visible());
  EXPECT_TRUE(m.AnalogPanel->Visible());
}

TEST_F(FactoryPages, WithNoHashProvisionedNothingIsSent) {
  // The variable is unset and XDG_CONFIG_HOME points at a folder that does not exist, so no hash
  // can be found from either source.
  factorytest::ScopedEnv none(factorytest::kHashVariable, std::nullopt);
  factorytest::ScopedEnv nowhere("XDG_CONFIG_HOME", h.folder + "/none");
  forms::TForm1& m = main();
  m.UDSerialNumber->SetPosition(5);
  for (toolkit::Edit* e : {m.HWPassword, m.ALGPassword}) TypePassword(*e, kPassword);
  for (toolkit::Button* b : {m.BTSendHardwareSetup, m.BTSendAnalogCalibration, m.BTHX3Defaults})
    b->UserClick();
  EXPECT_TRUE(Nothing().empty());
  // All three clicks are refused. The first dialog carries the first-rejection text, which begins
  // "You Must".
  ASSERT_EQ(h.dialogs.CountCaption("Password Error"), 3);
  EXPECT_EQ(h.dialogs.boxes[0].text.substr(0, 8), "You Must");
}

}  // namespace
