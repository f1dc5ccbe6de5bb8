/*
 * Gives the setup pages their combo item texts and converts between serial format codes and line
 * settings, using constant tables and no shared state. Each item list is ordered so that an item's
 * index is the code the setup record carries. `kFormatLines` is indexed by format code:
 * `SetupCodeToSerialFormat` reads it by index, and `BaudToSetupCode` searches it by baud.
 * `Numbered` formats one integer into the numbered item texts.
 */
#include "config/SetupCodes.h"

#include <cstdio>
#include <iterator>

namespace config {

namespace {

std::string Numbered(const char* format, int n) {
  char text[32];
  // `snprintf` cuts the text at 31 characters and always ends it with a zero; every format passed
  // here fits well within that.
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// By serial format code: off, the eleven line formats, and on (a powered pump port).
constexpr LineSettings kFormatLines[] = {
    {0, 8, 0},     {600, 8, 0},    {1200, 8, 0}, {2400, 8, 0},  {4800, 8, 0},
    {4800, 7, 2},  {9600, 8, 0},   {9600, 7, 2}, {19200, 8, 0}, {38400, 8, 0},
    {57600, 8, 0}, {115200, 8, 0}, {0, 7, 0},
};

}  // namespace

LineSettings SetupCodeToSerialFormat(int code) {
  // Out-of-range codes, including -1 from an unselected combo, fall back to 9600 8N1 rather than
  // off.
  if (code < 0 || code >= static_cast<int>(std::size(kFormatLines))) return {9600, 8, 0};
  return kFormatLines[code];
}

kvlink::SerialFormatCode BaudToSetupCode(int32_t baud, int16_t dataBits) {
  // A baud that stands twice (off and on, 8N1 and 7E1) is told apart by whether it has
  // 8 data bits; a baud that stands once is taken with any data bits.
  int byBaud = kvlink::kFormat9600;
  // Example: baud 4800 with 7 data bits passes code 4 (8 bits, remembered in byBaud) and returns
  // code 5. Baud 600 with 7 bits has no exact match, so it returns byBaud, code 1.
  for (int code = 0; code < static_cast<int>(std::size(kFormatLines)); ++code) {
    const LineSettings& line = kFormatLines[code];
    if (line.baud != baud) continue;
    if ((line.dataBits == 8) == (dataBits == 8)) return static_cast<kvlink::SerialFormatCode>(code);
    byBaud = code;
  }
  return static_cast<kvlink::SerialFormatCode>(byBaud);
}

std::vector<std::string> PortTypeItems() {
  return {"OFF",  "QM2",         "QM5",       "ASCII", "BINARY",  "ORB-G2",       "GPS",
          "Pump", "Remote Host", "SBE-37 SM", "PYX-S", "KV TEST", "Wake / Binary"};
}

// Code 13 has a label but no combo item, since that port type is only ever received.
std::string PortTypeLabel(int code) {
  static const char* const kLabels[] = {"Off",    "qm2",     "qm5",         "ASCII",       "Binary",
                                        "ORB-G2", "GPS",     "Pump",        "Remote Host", "SBE16",
                                        "PYX-S",  "KV-Test", "Wake-Binary", "KV-Logger"};
  if (code < 0 || code >= static_cast<int>(std::size(kLabels))) return "OFF";
  return kLabels[code];
}

std::vector<std::string> LoggerModeItems() {
  std::vector<std::string> items = {"Profile Mode", "Moored Mode", "Real Time Mode", "Analog Mode"};
  for (int port = 1; port <= 8; ++port) items.push_back(Numbered("Run Logger Port %d", port));
  items.push_back("Polled Moored Mode");
  return items;
}

std::vector<std::string> LoggerOutputItems() {
  std::vector<std::string> items = {"Status", "Real Time Data + Status", "Real Time Data",
                                    "Analog Data"};
  for (int port = 1; port <= 7; ++port) items.push_back(Numbered("Output Logger Port %d", port));
  items.push_back("Output Logger Por 8");  // the form's own spelling
  return items;
}

std::vector<std::string> LoggedFileItems() {
  return {"No Data Storage", "KV Archive Files"};
}

std::vector<std::string> AnalogStateItems(int channel) {
  return {Numbered("Analog %d OFF", channel), Numbered("Analog %d ON", channel), "Pump ON"};
}

std::vector<std::string> PumpStateItems(int pump) {
  std::vector<std::string> items = {Numbered("Pump %d OFF", pump), Numbered("Pump %d ON", pump)};
  // Codes 2..11 add ten items for pump 4, from "Purge 500 ms" up to "Purge 5000 ms".
  if (pump == 4)
    for (int code = kPumpPurge500ms; code <= 11; ++code)
      items.push_back(Numbered("Purge %d ms", PurgeMilliseconds(code)));
  return items;
}

int PurgeMilliseconds(int code) {
  return code >= kPumpPurge500ms && code <= 11 ? (code - 1) * 500 : 0;
}

std::vector<std::string> DurationUnitItems() {
  return {"Seconds", "Minutes", "Hours"};
}

int32_t DurationSeconds(int unit, int16_t count) {
  switch (unit) {
    case kSeconds:
      return count;
    case kMinutes:
      // The count is widened before multiplying, so the largest count, 32767 hours, gives
      // 117,961,200 seconds without wrapping.
      return int32_t{count} * 60;
    case kHours:
      return int32_t{count} * 3600;
    default:
      return 0;
  }
}

std::vector<std::string> TimeSourceItems() {
  return {"Internal - No Time Updates", "Host PC Time", "GPS Time", "GPS Time or Host PC  "};
}

}  // namespace config
