// The setup record's code sets: the line settings of each serial format and back, and
// the combo items and labels, character for character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/SetupCodes.h"

namespace {

using config::LineSettings;
using Items = std::vector<std::string>;

// Checks the plain mappings between setup-record codes and what the serial line or the operator
// sees. Each test walks a table of cases and tags any failure with its input. Serial format codes
// are checked in both directions, and a round trip over codes 0 to 12 ties the two directions
// together. Port-type items and labels, every combo list, durations, purge times and once-per-hour
// bit positions are compared with literal values, so any change in text or order fails here.
TEST(SetupCodes, EachSerialFormatHasItsLineSettings) {
  // Codes 0 to 12 each map to their own settings, while 13, -1 and 1000 fall back to the settings
  // of code 6: 9600 baud with 8 bits. Only the 7-bit formats 5 and 7 carry 2 in the third field.
  const struct Case {
    int code;
    LineSettings line;
  } cases[] = {
      {0, {0, 8, 0}},     {1, {600, 8, 0}},   {2, {1200, 8, 0}},   {3, {2400, 8, 0}},
      {4, {4800, 8, 0}},  {5, {4800, 7, 2}},  {6, {9600, 8, 0}},   {7, {9600, 7, 2}},
      {8, {19200, 8, 0}}, {9, {38400, 8, 0}}, {10, {57600, 8, 0}}, {11, {115200, 8, 0}},
      {12, {0, 7, 0}},    {13, {9600, 8, 0}}, {-1, {9600, 8, 0}},  {1000, {9600, 8, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(config::SetupCodeToSerialFormat(c.code), c.line) << c.code;
}

// Data bits only choose between formats that share a baud. 4800 and 9600 give 5 and 7 for anything
// but 8, and baud 0 gives 12 for anything but 8. 1200 and 19200 ignore the data bits. An unlisted
// baud such as 300, -9600 or 230400 gives 6.
TEST(SetupCodes, AReceivedBaudAndDataBitsGiveTheirFormat) {
  const struct Case {
    int32_t baud;
    int16_t dataBits;
    int code;
  } cases[] = {
      {0, 8, 0},     {0, 7, 12},     {0, 5, 12},      {600, 8, 1},  {1200, 7, 2},  {2400, 8, 3},
      {4800, 8, 4},  {4800, 7, 5},   {4800, 6, 5},    {9600, 8, 6}, {9600, 7, 7},  {19200, 7, 8},
      {38400, 8, 9}, {57600, 8, 10}, {115200, 8, 11}, {300, 8, 6},  {-9600, 8, 6}, {230400, 8, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config::BaudToSetupCode(c.baud, c.dataBits), c.code) << c.baud << "," << c.dataBits;
  // Every format comes back as itself.
  for (int code = 0; code <= 12; ++code) {
    // Code 12 comes back as baud 0 with 7 bits, which the table above maps back to 12.
    const LineSettings line = config::SetupCodeToSerialFormat(code);
    EXPECT_EQ(config::BaudToSetupCode(line.baud, line.dataBits), code) << code;
  }
}

TEST(SetupCodes, PortTypesHaveTheirItemsAndLabels) {
  // There are thirteen combo items but fourteen labels, so code 13 has a label and no item. Labels
  // may also be spelled differently from their items, as SBE16 is against SBE-37 SM.
  EXPECT_EQ(config::PortTypeItems(),
            (Items{"OFF", "QM2", "QM5", "ASCII", "BINARY", "ORB-G2", "GPS", "Pump", "Remote Host",
                   "SBE-37 SM", "PYX-S", "KV TEST", "Wake / Binary"}));
  const Items labels = {"Off",    "qm2",     "qm5",         "ASCII",       "Binary",
                        "ORB-G2", "GPS",     "Pump",        "Remote Host", "SBE16",
                        "PYX-S",  "KV-Test", "Wake-Binary", "KV-Logger"};
  for (int code = 0; code < static_cast<int>(labels.size()); ++code)
    EXPECT_EQ(config::PortTypeLabel(code), labels[static_cast<size_t>(code)]) << code;
  // Out-of-range codes get the upper-case OFF of the item list, not the Off label of code 0.
  for (int code : {-1, 14, 32767}) EXPECT_EQ(config::PortTypeLabel(code), "OFF") << code;
}

// Each list is compared whole and character for character. The spelling of the last output item
// and the two trailing spaces of the last time source are therefore part of what is checked. Every
// analog list ends in Pump ON, and only pump 4 adds the ten purge items.
TEST(SetupCodes, EveryComboHasItsItems) {
  const struct Case {
    const char* what;
    Items got;
    Items want;
  } cases[] = {
      {"mode",
       config::LoggerModeItems(),
       {"Profile Mode", "Moored Mode", "Real Time Mode", "Analog Mode", "Run Logger Port 1",
        "Run Logger Port 2", "Run Logger Port 3", "Run Logger Port 4", "Run Logger Port 5",
        "Run Logger Port 6", "Run Logger Port 7", "Run Logger Port 8", "Polled Moored Mode"}},
      {"output",
       config::LoggerOutputItems(),
       {"Status", "Real Time Data + Status", "Real Time Data", "Analog Data",
        "Output Logger Port 1", "Output Logger Port 2", "Output Logger Port 3",
        "Output Logger Port 4", "Output Logger Port 5", "Output Logger Port 6",
        "Output Logger Port 7", "Output Logger Por 8"}},
      {"file", config::LoggedFileItems(), {"No Data Storage", "KV Archive Files"}},
      {"analog 1", config::AnalogStateItems(1), {"Analog 1 OFF", "Analog 1 ON", "Pump ON"}},
      {"analog 7", config::AnalogStateItems(7), {"Analog 7 OFF", "Analog 7 ON", "Pump ON"}},
      {"pump 1", config::PumpStateItems(1), {"Pump 1 OFF", "Pump 1 ON"}},
      {"pump 3", config::PumpStateItems(3), {"Pump 3 OFF", "Pump 3 ON"}},
      {"pump 4",
       config::PumpStateItems(4),
       {"Pump 4 OFF", "Pump 4 ON", "Purge 500 ms", "Purge 1000 ms", "Purge 1500 ms",
        "Purge 2000 ms", "Purge 2500 ms", "Purge 3000 ms", "Purge 3500 ms", "Purge 4000 ms",
        "Purge 4500 ms", "Purge 5000 ms"}},
      {"unit", config::DurationUnitItems(), {"Seconds", "Minutes", "Hours"}},
      {"time source",
       config::TimeSourceItems(),
       {"Internal - No Time Updates", "Host PC Time", "GPS Time", "GPS Time or Host PC  "}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(SetupCodes, DurationsAndPurgeTimes) {
  const struct Case {
    int unit;
    int16_t count;
    // Unit 0 is seconds, 1 is minutes and 2 is hours. So 5 minutes is 300, and 32767 hours is
    // 117961200, which still fits an int32. A negative count keeps its sign, and any unit outside
    // 0 to 2 gives 0.
    int32_t seconds;
  } cases[] = {
      {0, 45, 45},   {1, 5, 300}, {2, 10000, 36000000}, {2, 32767, 117961200},
      {1, -2, -120}, {-1, 30, 0}, {3, 30, 0},           {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config::DurationSeconds(c.unit, c.count), c.seconds) << c.unit << " " << c.count;
  // Codes 2 to 11 step by 500 ms, in the same order as the purge items after OFF and ON in the
  // pump 4 list. Codes 0, 1, 12 and -1 give 0.
  const int purges[][2] = {{0, 0}, {1, 0}, {2, 500}, {3, 1000}, {11, 5000}, {12, 0}, {-1, 0}};
  for (const auto& p : purges) EXPECT_EQ(config::PurgeMilliseconds(p[0]), p[1]) << p[0];
}

TEST(SetupCodes, OncePerHourBits) {
  // Serial port 2, analog channel 1 and pump 4: bits 1, 8 and 19.
  EXPECT_EQ(config::SerialPortHourBit(2) | config::AnalogHourBit(1) | config::PumpHourBit(4),
            (1u << 1) | (1u << 8) | (1u << 19));
  // Serial port n sets bit n-1, analog channel n sets bit n+7 and pump n sets bit n+15. The 8, 7
  // and 4 bits OR to 0xFF, 0x7F00 and 0xF0000, which together make 0x000F7FFF.
  uint32_t all = 0;
  for (int n = 1; n <= 8; ++n) all |= config::SerialPortHourBit(n);
  for (int n = 1; n <= 7; ++n) all |= config::AnalogHourBit(n);
  for (int n = 1; n <= 4; ++n) all |= config::PumpHourBit(n);
  EXPECT_EQ(all, 0x000F7FFFu);  // bit 15 and 20..31 stay clear
}

}  // namespace
