// The rows each status shows, their names and values, the remote-host panel and the
// PC-Logger rows, through the status display as a timer tick runs it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "config/SetupPages.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/PcRecords.h"
#include "link/ByteOrder.h"
#include "link/HostClock.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "monitor/PortRows.h"
#include "monitor/StatusRecord.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

namespace st = monitor::status;
using testsupport::AppHarness;
using toolkit::Label;

class PortRows : public ::testing::Test {
 protected:
  // After a short run, the status buffer is reset to all masks zero; each test then builds its own
  // status with Masks and Show.
  PortRows() : h("UTC") {
    h.Run(5);
    Masks(0, 0, 0);
  }
  void Masks(uint16_t serial, uint16_t analog, uint16_t pump) {
    // Clears the whole buffer, then writes a fixed logger id, meter type 2, a firmware word with
    // values only in its top bits, and a logger clock equal to the host's local seconds, followed
    // by the three masks.
    auto& s = kvlink::Receive.LoggerStatus;
    s.fill(0);
    s[0] = s[1] = 3;
    U16(st::kLoggerId, 1);
    U16(st::kMeterType, 2);
    kvlink::PutU32LE(&s[st::kFirmwareWord], (7u << 28) | (9u << 20));
    kvlink::PutU32LE(&s[st::kLoggerClock],
                     static_cast<uint32_t>(kvlink::HostClock.HostLocalSeconds));
    U16(st::kSerialMask, serial);
    U16(st::kAnalogMask, analog);
    U16(st::kPumpMask, pump);
  }
  // Writes little-endian at a byte offset; v is truncated to 16 bits, so -24 is stored as 0xFFE8.
  void U16(int at, int v) {
    kvlink::PutU16LE(&kvlink::Receive.LoggerStatus[at], static_cast<uint16_t>(v));
  }
  void I32(int at, int32_t v) {
    kvlink::PutU32LE(&kvlink::Receive.LoggerStatus[at], static_cast<uint32_t>(v));
  }
  // Runs the status display directly, as a timer tick would, after flagging that a status has
  // arrived.
  void Show() {
    kvlink::Receive.StatusReceived = 1;
    f().ShowLoggerStatus();
  }
  forms::TForm1& f() { return h.main(); }
  // Every label of port row k (1..8) on the Data Status page and its Port Setup label.
  bool PortRowShown(int k) {
    const bool setup = config::SetupPages.SerialSetupRows[k - 1].label->Visible();
    int shown = 0;
    for (Label* l : {f().MLabel[k], f().MBPSLabel[k], f().MFSLabel[k], f().MTypeLabel[k],
                     f().MStatusLabel[k], f().MFileSizeLabel[k]})
      shown += l->Visible();
    EXPECT_TRUE(shown == 0 || shown == 6) << "port row " << k << " is half shown";
    EXPECT_EQ(setup, shown == 6) << "port row " << k << " differs between the pages";
    return shown == 6;
  }
  // Analog rows get the same check: label and value together, and the Data Status page matching
  // the setup page.
  bool AnalogRowShown(int k) {
    const bool setup = config::SetupPages.AnalogSetupRows[k - 1].label->Visible();
    EXPECT_EQ(f().LBA[k]->Visible(), f().AnalogValue[k]->Visible());
    EXPECT_EQ(setup, f().LBA[k]->Visible()) << "analog row " << k;
    return f().LBA[k]->Visible();
  }

  AppHarness h;
};

TEST_F(PortRows, FirstStatusShowsExactlyTheReportedRows) {
  // Serial bits 0 and 1 give port rows 1 and 2, analog bit 0 gives analog row 1, and no pump bit
  // gives no pump rows.
  Masks(0x0003, 0x0001, 0);
  Show();
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(PortRowShown(k), k <= 2) << k;
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(AnalogRowShown(k), k == 1) << k;
  for (auto& pump : config::SetupPages.PumpSetupRows) EXPECT_FALSE(pump.label->Visible());
  EXPECT_TRUE(f().AnalogFS->Visible());
  EXPECT_TRUE(f().AnalogFileSizeLabel->Visible());
  EXPECT_TRUE(f().LBSerial->Visible());
  EXPECT_TRUE(f().LBAnalogSetup->Visible());
  EXPECT_TRUE(f().LBAnalog->Visible());
  EXPECT_FALSE(f().LBPump->Visible());
  EXPECT_EQ(f().HostType->Caption(), "Host:");
}

// The start values of the layout's memory are an analog mask of 0x0080 and all else 0: a
// first status with just those values must still lay the rows out.
TEST_F(PortRows, FirstStatusEqualToTheStartValuesStillLaysOut) {
  ASSERT_TRUE(f().MLabel[1]->Visible());  // the design rows, before any status
  Masks(0, 0x0080, 0);
  Show();
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(PortRowShown(k)) << k;
  for (int k = 1; k <= 7; ++k) EXPECT_FALSE(AnalogRowShown(k)) << k;
  EXPECT_FALSE(f().AnalogFS->Visible());  // no input among the mask's bits
  EXPECT_FALSE(f().LBSerial->Visible());
  EXPECT_TRUE(f().LBAnalog->Visible());  // the whole mask counts for the header
  EXPECT_EQ(f().HostType->Caption(), "Host:");
}

// The full pass would hide row 3, since serial bit 2 is clear, so forcing row 3 visible shows
// whether the pass ran.
TEST_F(PortRows, OnlyAChangedValueRunsTheFullPassAgain) {
  Masks(0x0001, 0, 0);
  Show();
  ASSERT_FALSE(f().MLabel[3]->Visible());
  // A row shown by someone else shows whether a status re-lays the rows.
  f().MLabel[3]->SetVisible(true);
  Show();
  EXPECT_TRUE(f().MLabel[3]->Visible()) << "the same values ran the pass";
  struct Case {
    const char* what;
    int offset;
    int value;  // a bit that names no row: only the comparison sees it
  };
  // The values accumulate from case to case; 0x0101 keeps row 1 while adding bit 8.
  const Case cases[] = {
      {"power bits", st::kPowerBits, 0x0004},
      {"serial mask", st::kSerialMask, 0x0101},
      {"analog mask", st::kAnalogMask, 0x0100},
      {"pump mask", st::kPumpMask, 0x0010},
  };
  for (const Case& c : cases) {
    U16(c.offset, c.value);
    f().MLabel[3]->SetVisible(true);
    Show();
    EXPECT_FALSE(f().MLabel[3]->Visible()) << c.what;
    f().MLabel[3]->SetVisible(true);
    Show();
    EXPECT_TRUE(f().MLabel[3]->Visible()) << c.what << " repeated";
  }
  // The meter type is not compared: it renames, it does not re-lay.
  U16(st::kMeterType, 1);
  Show();
  EXPECT_TRUE(f().MLabel[3]->Visible());
}

TEST_F(PortRows, OncePerHourEnableRunsThePassOnce) {
  // Serial bit 1 and pump bit 0 are set, so after polled mode is enabled only SOPH[2] and POPH[1]
  // appear, and the analog once-per-hour header stays hidden because the analog mask is 0.
  Masks(0x0002, 0, 0x0001);
  Show();
  f().SetPolledMode(1);
  Show();
  EXPECT_TRUE(f().SOPH[2]->Visible());
  EXPECT_TRUE(f().POPH[1]->Visible());
  EXPECT_FALSE(f().SOPH[1]->Visible());
  EXPECT_TRUE(f().SOPHLB1->Visible());
  EXPECT_FALSE(f().AOPHLB1->Visible());
  f().MLabel[3]->SetVisible(true);
  Show();
  EXPECT_TRUE(f().MLabel[3]->Visible()) << "a second status with the same enable ran the pass";
  // Disabling polled mode is a change too, so the pass runs and hides both the forced row 3 and
  // SOPH[2].
  f().SetPolledMode(0);
  Show();
  EXPECT_FALSE(f().MLabel[3]->Visible());
  EXPECT_FALSE(f().SOPH[2]->Visible());
}

TEST_F(PortRows, MeterTypeNamesTheRows) {
  struct Case {
    int16_t meterType;
    const char* first;
    const char* second;
    const char* eighth;
  };
  // Type 2 after type 1 keeps the last naming.
  const Case cases[] = {{0, "qm2:", "Port 1:", "Port 7:"},
                        {1, "Port 1:", "Port 2:", "Port 8:"},
                        {2, "Port 1:", "Port 2:", "Port 8:"},
                        {0, "qm2:", "Port 1:", "Port 7:"},
                        {-32768, "qm2:", "Port 1:", "Port 7:"}};
  for (const Case& c : cases) {
    U16(st::kMeterType, c.meterType);
    Show();
    EXPECT_EQ(f().MLabel[1]->Caption(), c.first) << c.meterType;
    EXPECT_EQ(f().MLabel[2]->Caption(), c.second) << c.meterType;
    EXPECT_EQ(f().MLabel[8]->Caption(), c.eighth) << c.meterType;
    EXPECT_EQ(config::SetupPages.SerialSetupRows[0].label->Caption(), c.first) << c.meterType;
    EXPECT_EQ(config::SetupPages.SerialSetupRows[7].label->Caption(), c.eighth) << c.meterType;
  }
}

TEST_F(PortRows, RemoteHostBitShowsThePanelAndTheHeaderOnly) {
  auto& panel = *f().RemoteHostPanel;
  // Bit 9 shows the panel and the serial header but names no port row.
  Masks(0x0200, 0, 0);
  Show();
  EXPECT_TRUE(panel.Visible());
  EXPECT_TRUE(f().LBSerial->Visible());
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(PortRowShown(k)) << k;
  const int withPanel = f().LoggerStatusGB->Top();
  Masks(0, 0, 0);
  Show();
  EXPECT_FALSE(panel.Visible());
  EXPECT_FALSE(f().LBSerial->Visible());
  // Hiding the panel moves the logger status box up.
  EXPECT_LT(f().LoggerStatusGB->Top(), withPanel) << "the left column was not re-stacked";
  // A panel hidden by someone else stays hidden until the bit changes.
  Masks(0x0200, 0, 0);
  Show();
  panel.SetVisible(false);
  Show();
  EXPECT_FALSE(panel.Visible());
}

TEST_F(PortRows, RatesSizesAndAnalogValues) {
  struct Case {
    int16_t rate;
    int32_t size;
    const char* caption;
    const char* value;
    const char* sizeText;
  };
  // Negative rates are per record and show their magnitude, even for -32768, which has no 16-bit
  // positive; sizes below 1024, and all negative sizes, are shown raw, and larger ones in whole K
  // (5000 gives "4 K").
  const Case cases[] = {
      {-24, 1023, "Bytes/Record:", "24", "1023"}, {0, 1024, "Bytes/Second:", "0", "1 K"},
      {960, 5000, "Bytes/Second:", "960", "4 K"}, {-32768, -5, "Bytes/Record:", "32768", "-5"},
      {32767, 0, "Bytes/Second:", "32767", "0"},
  };
  // Port k's rate is at kPortRates + 2k and its size at kFileSizes + 4k, and the five cases cycle
  // over the eight rows.
  for (int k = 1; k <= 8; ++k) {
    const Case& c = cases[(k - 1) % std::size(cases)];
    U16(st::kPortRates + 2 * k, c.rate);
    I32(st::kFileSizes + 4 * k, c.size);
  }
  struct Analog {
    int16_t millivolts;
    const char* text;
  };
  // Millivolts are shown as volts with three decimals, signed.
  const Analog inputs[] = {{2500, "2.500"},     {-5, "-0.005"}, {0, "0.000"},     {32767, "32.767"},
                           {-32768, "-32.768"}, {1, "0.001"},   {12000, "12.000"}};
  for (int n = 1; n <= 7; ++n) U16(st::kAnalogInputs + 2 * n, inputs[n - 1].millivolts);
  struct AnalogSize {
    int32_t size;
    const char* text;
  };
  // The analog file size lives at size index 9 and uses a lowercase " k", truncating as well (3071
  // gives "2 k").
  const AnalogSize analogSizes[] = {{1023, "1023"}, {2048, "2 k"}, {-2048, "-2048"}, {3071, "2 k"}};
  for (const AnalogSize& a : analogSizes) {
    I32(st::kFileSizes + 4 * 9, a.size);
    Show();
    EXPECT_EQ(f().AnalogFileSizeLabel->Caption(), a.text) << a.size;
  }
  // The ports are checked after the last Show of the analog-size loop, which also laid out their
  // values.
  for (int k = 1; k <= 8; ++k) {
    const Case& c = cases[(k - 1) % std::size(cases)];
    EXPECT_EQ(f().MBPSLabel[k]->Caption(), c.caption) << c.rate;
    EXPECT_EQ(f().MStatusLabel[k]->Caption(), c.value) << c.rate;
    EXPECT_EQ(f().MFileSizeLabel[k]->Caption(), c.sizeText) << c.size;
  }
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(f().AnalogValue[n]->Caption(), inputs[n - 1].text) << inputs[n - 1].millivolts;
}

// The PC-Logger ports on ptys: their rows follow which slots are open, each second.
TEST_F(PortRows, PcPortRowsFollowTheOpenSlots) {
  std::vector<std::unique_ptr<testsupport::Pty>> ptys;
  std::vector<std::unique_ptr<testsupport::ComMapping>> coms;
  for (int com = 2; com <= 4; ++com) {
    ptys.push_back(std::make_unique<testsupport::Pty>());
    // Each pty is mapped to its own COM port, 2 to 4, which the cases' slots are opened on.
    ptys.back()->HoldSlave();
    coms.push_back(std::make_unique<testsupport::ComMapping>(com, ptys.back()->SlavePath()));
  }
  auto rows = [&] {
    std::vector<bool> shown;
    for (int k = 1; k <= 8; ++k) shown.push_back(f().DSPCPort[k]->Visible());
    return shown;
  };
  struct Case {
    std::vector<int> open;  // slots, each on its own COM
    bool header;
  };
  const Case cases[] = {{{1, 3}, true}, {{8}, true}, {{}, false}};
  for (const Case& c : cases) {
    // Every case starts from all eight slots closed.
    for (int slot = 1; slot <= 8; ++slot) kvlink::CloseCommPort(slot);
    int com = 2;
    for (int slot : c.open) {
      kvlink::OpenPortWithSetup(slot, com++, 6);
      ASSERT_TRUE(kvlink::IsPortOpen(slot)) << slot;
    }
    // A run of one second lets the per-second update read which slots are open.
    h.Run(1000);
    std::vector<bool> expected(8, false);
    for (int slot : c.open) expected[slot - 1] = true;
    EXPECT_EQ(rows(), expected);
    // The PC ports header is shown exactly when at least one slot is open.
    EXPECT_EQ(f().DSPCPorts->Visible(), c.header);
  }
  // Leaves no PC slot open when the test ends.
  for (int slot = 1; slot <= 8; ++slot) kvlink::CloseCommPort(slot);
}

TEST_F(PortRows, PcPortCountsEachSecondThenTheOutputCountsRestart) {
  // Slot 1 is an output with 12 bytes, slot 2 an input that read 7 bytes this second, and slot 3
  // has function -1 and shows only its name.
  auto& table = datafiles::PcPorts.PcPortTable;
  table[1].portFunction = datafiles::kPortLoggerOutput;
  table[1].outputBytes = 12;
  table[2].portFunction = datafiles::kPortMeterInput;
  datafiles::PcRecords.PcPortInputAccum[2] = 7;  // read during the second
  table[3].portFunction = -1;
  table[12].outputBytes = 40;  // beyond the page's rows, counted all the same
  h.Run(1000);
  const char* expected[] = {"Port 1:  Out   12", "Port 2:  In     7", "Port 3:", "Port 4:",
                            "Port 5:",           "Port 6:",           "Port 7:", "Port 8:"};
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(f().DSPCPort[k]->Caption(), expected[k - 1]);
    EXPECT_EQ(f().PCPort[k]->Caption(), expected[k - 1]);
  }
  // After the second, every entry's output count is back to 0, including entry 12, which has no
  // row on the page.
  for (const auto& e : table) EXPECT_EQ(e.outputBytes, 0);
  // The input accumulated during the second becomes the last-second count.
  EXPECT_EQ(table[2].inputBytesLastSecond, 7);
}

}  // namespace
