// The factory settings through the windows against the simulated logger on a real
// pty: both pages shown by their menu items, filled by Get, edited, sent behind the
// password, the factory defaults loaded, and both kept as files and brought back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/FactoryFixture.h"
#include "config/FactorySettings.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "sim/SimFactory.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"
#include "support/LoggerSession.h"

namespace {

using Bytes = std::vector<uint8_t>;
using factorytest::kPassword;

class FactoryRoad : public ::testing::Test, protected testsupport::LoggerSession {
 protected:
  // Each page's menu item is clicked only while its tab is hidden, so a tab already on show is
  // left as it is; both tabs must be visible before any test touches their controls.
  void Connect() {
    ASSERT_TRUE(ConnectAdvanced());
    if (!main().TSHardware->TabVisible()) main().HardwareConfig->UserClick();
    if (!main().TSAnalog->TabVisible()) main().AnalogCal->UserClick();
    ASSERT_TRUE(main().TSHardware->TabVisible());
    ASSERT_TRUE(main().TSAnalog->TabVisible());
  }
  // Get on each page is followed by a wait of up to 3000 for the reply to mark that page current;
  // the hardware page is waited on before the analog Get is clicked, so the two replies never
  // overlap.
  void GetBoth() {
    main().BTGetHardware->UserClick();
    ASSERT_TRUE(h.RunUntil([] { return config::FactorySettings.HardwareCurrent == 1; }, 3000));
    main().BTGetAnalog->UserClick();
    ASSERT_TRUE(h.RunUntil([] { return config::FactorySettings.CalibrationCurrent == 1; }, 3000));
  }
  static void Type(toolkit::Edit& e, const std::string& text) {
    e.UserKeyDown('A');
    e.UserType(text);
  }
  // Lets the simulator read what the host wrote.
  void Settle() { h.Run(300); }
  // Counts only the records of this type that the simulator has taken in so far, so call Settle
  // first.
  size_t Records(uint8_t type) { return sim::ReceivedRecords(sim, type).size(); }

  // Every test starts with the hash variable set to the hash of kPassword; a test that needs no
  // hash overrides it with its own ScopedEnv.
  factorytest::ScopedEnv hash{factorytest::kHashVariable, factorytest::MakeHash(kPassword)};
};

TEST_F(FactoryRoad, GetFillsBothPagesAndMarksThemCurrent) {
  Connect();
  GetBoth();
  const sim::HardwareFields hw;
  forms::TForm1& m = main();
  EXPECT_EQ(m.SNEdit->Text(), "1");
  EXPECT_EQ(m.DeviceTypeCB->Text(), "HX3");
  EXPECT_EQ(m.StatusLEDCB->ItemIndex(), hw.statusLed);
  EXPECT_EQ(m.RunStopCB->ItemIndex(), hw.runStopSwitch);
  EXPECT_EQ(m.RelaySP[3]->Text(), "Relay 3");
  EXPECT_EQ(m.RelayAP[7]->Text(), "Self Powered");
  EXPECT_EQ(m.RelayPP[4]->Text(), "Relay 8");
  const sim::CalibrationFields cal;
  // Numbers on the analog page are shown with leading blanks, so the expected text carries the
  // same padding.
  EXPECT_EQ(m.MEOffset[0]->Text(), "  " + std::to_string(cal.offsets[0]));
  EXPECT_EQ(m.MEScale[7]->Text(), " " + std::to_string(cal.scales[7]));
  // A hidden panel means the page still matches what Get returned; any edit on a page shows its
  // panel again.
  EXPECT_FALSE(m.HardwarePanel->Visible());
  EXPECT_FALSE(m.AnalogPanel->Visible());
  m.RelaySP[1]->UserChoose(0);
  m.MEScale[4]->UserType("1234");
  EXPECT_TRUE(m.HardwarePanel->Visible());
  EXPECT_TRUE(m.AnalogPanel->Visible());
}

TEST_F(FactoryRoad, EachSendReachesTheLoggerByteForByteOnlyWithThePassword) {
  Connect();
  GetBoth();
  forms::TForm1& m = main();
  // One Up click takes the serial number from 1 to 2, which the logger model is checked for below.
  m.UDSerialNumber->UserClick(toolkit::UDButton::Up);
  m.RelayAP[2]->UserChoose(5);
  m.MEOffset[5]->UserType("321");
  m.MEScale[6]->UserType("0");

  // Wrong, shorter and other-case entries send nothing; first one text, then the other.
  for (const char* wrong : {"Tr1ton#43", "Tr1ton", "tR1TON#42"}) {
    for (toolkit::Edit* e : {m.HWPassword, m.ALGPassword}) e->SetText(wrong);
    m.BTSendHardwareSetup->UserClick();
    m.BTSendAnalogCalibration->UserClick();
    m.BTHX3Defaults->UserClick();
  }
  Settle();
  // No record of either type and no load-defaults command may reach the simulator while the entry
  // is wrong.
  EXPECT_EQ(Records(sim::kTypeHardware) + Records(sim::kTypeCalibration), 0u);
  for (const sim::ReceivedCommand& c : sim.Commands())
    EXPECT_NE(c.code, sim::kCmdLoadFactoryDefaults);
  // Three wrong entries times three buttons gives nine refusals, each with its own "Password
  // Error" box.
  ASSERT_EQ(h.dialogs.CountCaption("Password Error"), 9);
  EXPECT_EQ(h.dialogs.boxes[0].text.substr(0, 8), "You Must");
  EXPECT_EQ(h.dialogs.boxes[8].text, "An Invalid Password Was Entered -- Please Check Caps Lock");

  // The hardware entry has characters added after the password and its send still goes through,
  // while the analog entry is the password alone.
  Type(*m.HWPassword, std::string(kPassword) + "xyz");
  Type(*m.ALGPassword, kPassword);
  m.BTSendHardwareSetup->UserClick();
  m.BTSendAnalogCalibration->UserClick();
  Settle();
  const auto hwRecords = sim::ReceivedRecords(sim, sim::kTypeHardware);
  const auto calRecords = sim::ReceivedRecords(sim, sim::kTypeCalibration);
  ASSERT_EQ(hwRecords.size(), 1u);
  ASSERT_EQ(calRecords.size(), 1u);
  // The bytes the logger got must equal, byte for byte, the packet buffers the host built for the
  // two sends.
  EXPECT_EQ(hwRecords[0], Bytes(kvlink::Receive.HardwarePacketBuffer.begin(),
                                kvlink::Receive.HardwarePacketBuffer.end()));
  EXPECT_EQ(calRecords[0], Bytes(kvlink::Receive.CalibrationPacketBuffer.begin(),
                                 kvlink::Receive.CalibrationPacketBuffer.end()));
  const sim::HardwareFields took = sim.Model().hardware;
  EXPECT_EQ(took.serialNumber, 2);
  EXPECT_EQ(took.relays[11], 5);
  EXPECT_EQ(took.reserved, sim::HardwareFields().reserved);  // rode along
  EXPECT_EQ(sim.Model().calibration.offsets[5], 321);
  // The 0 typed into this scale arrives at the logger as 1.
  EXPECT_EQ(sim.Model().calibration.scales[6], 1);
  // Sending made neither page current.
  EXPECT_TRUE(m.HardwarePanel->Visible());
  EXPECT_TRUE(m.AnalogPanel->Visible());

  // The factory defaults: the logger's first settings come back.
  sim.Update([](sim::LoggerModel& model) { model.status.loggerId = 3; });
  m.BTHX3Defaults->UserClick();
  Settle();
  EXPECT_EQ(sim.Commands().back().code, sim::kCmdLoadFactoryDefaults);
  EXPECT_EQ(sim.Model().hardware.serialNumber, 1);
  EXPECT_EQ(sim.Model().calibration.offsets[5], sim::CalibrationFields().offsets[5]);
  EXPECT_EQ(sim.Model().status.loggerId, 1);
}

TEST_F(FactoryRoad, WithNoHashProvisionedEveryGuardedActionIsRefused) {
  // With no hash variable and no config folder that exists, no stored hash can be found, so even
  // the right password is refused.
  factorytest::ScopedEnv none(factorytest::kHashVariable, std::nullopt);
  factorytest::ScopedEnv nowhere("XDG_CONFIG_HOME", h.folder + "/none");
  Connect();
  GetBoth();
  forms::TForm1& m = main();
  Type(*m.HWPassword, kPassword);
  Type(*m.ALGPassword, kPassword);
  for (toolkit::Button* b : {m.BTSendHardwareSetup, m.BTSendAnalogCalibration, m.BTHX3Defaults})
    b->UserClick();
  Settle();
  EXPECT_EQ(Records(sim::kTypeHardware) + Records(sim::kTypeCalibration), 0u);
  for (const sim::ReceivedCommand& c : sim.Commands())
    EXPECT_NE(c.code, sim::kCmdLoadFactoryDefaults);
  // Three guarded clicks give three refusals.
  EXPECT_EQ(h.dialogs.CountCaption("Password Error"), 3);
}

TEST_F(FactoryRoad, BothPagesAreKeptAsFilesAndBroughtBack) {
  Connect();
  GetBoth();
  forms::TForm1& m = main();
  // Each page's file dialog takes the next queued path in turn, so the analog path is queued
  // before the hardware one.
  const std::string alg = h.folder + "/logger.alg", hdw = h.folder + "/logger.hdw";
  // Current: no question.
  h.dialogs.QueueFile(alg);
  h.dialogs.QueueFile(hdw);
  m.BTSaveAnalogFile->UserClick();
  m.BTSaveHardwareFile->UserClick();
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(std::filesystem::file_size(alg), 44u);
  EXPECT_EQ(std::filesystem::file_size(hdw), 58u);
  // Edited: asked first; the answer OK saves.
  m.MEOffset[1]->UserType("7");
  h.dialogs.QueueFile(h.folder + "/edited.alg");
  m.BTSaveAnalogFile->UserClick();
  EXPECT_EQ(h.dialogs.CountCaption("**** Warning ****"), 1);
  EXPECT_TRUE(std::filesystem::exists(h.folder + "/edited.alg"));

  // The logger changes; the files bring back what was saved, marked not current.
  main().UDSerialNumber->SetPosition(77);
  h.dialogs.QueueFile(alg);
  h.dialogs.QueueFile(hdw);
  m.BTLoadAnalogFile->UserClick();
  m.BTLoadHardwareFile->UserClick();
  // The offset edited to 7 after the save comes back as the logger's original value from the
  // earlier file.
  EXPECT_EQ(m.MEOffset[1]->Text(), "  " + std::to_string(sim::CalibrationFields().offsets[1]));
  EXPECT_EQ(m.SNEdit->Text(), "1");
  EXPECT_TRUE(m.HardwarePanel->Visible());
  EXPECT_TRUE(m.AnalogPanel->Visible());
  Settle();
  EXPECT_EQ(Records(sim::kTypeHardware) + Records(sim::kTypeCalibration), 0u);  // nothing sent
}

}  // namespace
