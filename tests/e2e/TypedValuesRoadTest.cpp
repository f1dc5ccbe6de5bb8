// Numbers a person types into the edits tied to up-downs, key by key, and what reaches
// the simulated logger or a saved file: always the value the window shows once the
// person has moved on (the click that sends included).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/FactoryFixture.h"
#include "config/FactorySettings.h"
#include "sim/SimFactory.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"
#include "support/LoggerSession.h"

namespace {

using testsupport::AppHarness;
using toolkit::Edit;

// Selects the text and types `keys` one at a time, each a key press and then the text
// it leaves, as a person does.
void TypeKeys(Edit& edit, const std::string& keys) {
  for (size_t n = 1; n <= keys.size(); ++n) {
    const int key = std::toupper(static_cast<unsigned char>(keys[n - 1]));
    if (edit.UserKeyDown(key) != 0) edit.UserType(keys.substr(0, n));
  }
}

// Deletes the selected text.
void Erase(Edit& edit) {
  if (edit.UserKeyDown(toolkit::Key::Delete) != 0) edit.UserType("");
}

struct Typed {
  const char* keys;  // "" deletes the text
  const char* shown;
};

class TypedValuesRoad : public ::testing::Test, protected testsupport::LoggerSession {
 protected:
  void Connect() { ASSERT_TRUE(ConnectAdvanced()); }
  bool SetupCurrent() const { return forms::Form1->PStore->Caption() == "Setup is Current"; }
};

TEST_F(TypedValuesRoad, EachDurationSentIsTheCountItsEditShows) {
  Connect();
  main().BTGetSetup1->UserClick();
  ASSERT_TRUE(h.RunUntil([&] { return SetupCurrent(); }, 3000));
  forms::TForm1& m = main();
  struct Row {
    Edit* edit;
    toolkit::ComboBox* unit;
    int32_t sim::SetupFields::*seconds;
    Typed typed;
  };
  // Each row from what Get Setup showed: delay 0, pre-flush 10, warm-up 30, flush 20
  // (seconds), sample 1 (minute), interval 1 (hour).
  const Row rows[] = {
      {m.DelayEdit, m.DelayCombo, &sim::SetupFields::delaySeconds, {"150", "15"}},  // max 100
      {m.PreFlushEdit, m.PreFlushCombo, &sim::SetupFields::preFlushSeconds, {"abc", "10"}},
      {m.WarmupEdit, m.WarmupCombo, &sim::SetupFields::warmupSeconds, {"12345", "1234"}},
      {m.FlushEdit, m.FlushCombo, &sim::SetupFields::flushSeconds, {"300", "300"}},
      {m.SampleEdit, m.SampleCombo, &sim::SetupFields::sampleSeconds, {"0", "1"}},  // min 1
      {m.IntervalEdit, m.IntervalCombo, &sim::SetupFields::intervalSeconds, {"", "1"}},
  };
  m.DelayCombo->UserChoose(1);  // minutes: 15 of them are 900 s
  for (const Row& row : rows) {
    if (*row.typed.keys)
      TypeKeys(*row.edit, row.typed.keys);
    else
      Erase(*row.edit);
  }
  sim.ClearRecords();
  m.BTSendSetup1->UserClick();
  ASSERT_TRUE(h.RunUntil([&] { return sim.Records().size() == 1; }, 2000));
  EXPECT_TRUE(h.dialogs.boxes.empty());
  const sim::SetupFields taken = sim.Model().setup;
  for (const Row& row : rows) {
    EXPECT_EQ(row.edit->Text(), row.typed.shown) << row.edit->Name();
    const int factor = row.unit->ItemIndex() == 2 ? 3600 : row.unit->ItemIndex() == 1 ? 60 : 1;
    EXPECT_EQ(taken.*row.seconds, std::stoi(row.typed.shown) * factor) << row.edit->Name();
  }
  EXPECT_EQ(taken.delaySeconds, 900);
}

TEST_F(TypedValuesRoad, TheSerialNumberSentIsTheOneItsEditShows) {
  factorytest::ScopedEnv hash{factorytest::kHashVariable,
                              factorytest::MakeHash(factorytest::kPassword)};
  Connect();
  if (!main().TSHardware->TabVisible()) main().HardwareConfig->UserClick();
  main().BTGetHardware->UserClick();
  ASSERT_TRUE(h.RunUntil([] { return config::FactorySettings.HardwareCurrent == 1; }, 3000));
  forms::TForm1& m = main();
  TypeKeys(*m.HWPassword, factorytest::kPassword);
  struct Case {
    Typed typed;
    int16_t sent;  // 0: the send is refused
  };
  // The up-down's range is 0..1000; the logger's serial number is 1 to begin with.
  const Case cases[] = {{{"1234", "123"}, 123}, {{"abc", "123"}, 123}, {{"77", "77"}, 77},
                        {{"-5", "77"}, 77},     {{"", "77"}, 77},      {{"0", "0"}, 0}};
  for (const Case& c : cases) {
    if (*c.typed.keys)
      TypeKeys(*m.SNEdit, c.typed.keys);
    else
      Erase(*m.SNEdit);
    const size_t boxes = h.dialogs.boxes.size();
    const size_t records = sim::ReceivedRecords(sim, sim::kTypeHardware).size();
    m.BTSendHardwareSetup->UserClick();
    h.Run(300);
    EXPECT_EQ(m.SNEdit->Text(), c.typed.shown) << c.typed.keys;
    if (c.sent == 0) {
      EXPECT_EQ(sim::ReceivedRecords(sim, sim::kTypeHardware).size(), records) << c.typed.keys;
      EXPECT_EQ(h.dialogs.boxes.size(), boxes + 1) << c.typed.keys;
    } else {
      EXPECT_EQ(sim::ReceivedRecords(sim, sim::kTypeHardware).size(), records + 1) << c.typed.keys;
      EXPECT_EQ(sim.Model().hardware.serialNumber, c.sent) << c.typed.keys;
    }
  }
}

// Record 20's last value in a saved host setup file.
int SavedReplaySpeed(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("20 9 ", 0) == 0) {
      std::istringstream values(line);
      int v = 0;
      for (int k = 0; k < 11; ++k) values >> v;
      return v;
    }
  return -1;
}

TEST(TypedValues, TheReplaySpeedSavedAndUsedIsTheOneItsEditShows) {
  AppHarness h;
  forms::TForm1& m = h.main();
  const Typed cases[] = {{"15", "1"}, {"abc", "1"}, {"0", "1"}, {"9", "9"}, {"", "9"}};
  int n = 0;
  for (const Typed& c : cases) {
    if (*c.keys)
      TypeKeys(*m.ReplaySpeedEdit, c.keys);
    else
      Erase(*m.ReplaySpeedEdit);
    const std::string path = h.folder + "/speed" + std::to_string(++n) + ".kvh";
    h.dialogs.QueueFile(path);
    m.StoreHostSetupFile->UserClick();  // a menu click: the edit keeps the focus
    EXPECT_EQ(m.ReplaySpeedEdit->Text(), c.shown) << c.keys;
    EXPECT_EQ(SavedReplaySpeed(path), std::stoi(c.shown)) << c.keys;
    EXPECT_EQ(m.ReplaySpeedUD->Position(), std::stoi(c.shown)) << c.keys;
  }
}

}  // namespace
