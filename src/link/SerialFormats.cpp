/*
 * Maps serial format codes to line settings and display text through one table indexed by code
 * 0..11, so the code, the table row and the combo item index agree.
 */
#include "link/SerialFormats.h"

#include <cstdio>

namespace kvlink {
namespace {

struct FormatRow {
  int baud;
  int dataBits;
  const char* status;
};

// Indexed by code 0..11.
constexpr FormatRow kFormats[] = {
    {0, 0, "is OFF"},           {600, 8, "@ 600 Baud"},     {1200, 8, "@ 1200 Baud"},
    {2400, 8, "@ 2400 Baud"},   {4800, 8, "@ 4800 Baud"},   {4800, 7, "@ 4800,7,E,1"},
    {9600, 8, "@ 9600 Baud"},   {9600, 7, "@ 9600,7,E,1"},  {19200, 8, "@ 19200 Baud"},
    {38400, 8, "@ 38400 Baud"}, {57600, 8, "@ 57600 Baud"}, {115200, 8, "@ 115200 Baud"},
};
constexpr int kFormatCount = sizeof kFormats / sizeof kFormats[0];

}  // namespace

platform::LineFormat LineFormatForCode(int code) {
  platform::LineFormat f;
  // Codes 0 and 12, and any out-of-range value, fall back to row 6, 9600 8N1. Seven data bits
  // always come with even parity.
  if (code < 1 || code >= kFormatCount) code = kFormat9600;
  f.baud = kFormats[code].baud;
  f.dataBits = kFormats[code].dataBits;
  f.parity = f.dataBits == 7 ? platform::Parity::Even : platform::Parity::None;
  f.stopBits = 1;
  return f;
}

const char* FormatStatusText(int code) {
  // Code 0 has its own text here. Code 12 (ON) lies outside the table and reads "@ Unknown Baud".
  if (code < 0 || code >= kFormatCount) return "@ Unknown Baud";
  return kFormats[code].status;
}

std::string FormatPortStatus(int comNumber, int code) {
  char head[32];
  if (comNumber == 0)
    std::snprintf(head, sizeof head, "No Port ");
  else
    std::snprintf(head, sizeof head, "COM%1d ", comNumber);
  // For example, COM 3 with code 7 gives "COM3 @ 9600,7,E,1". %1d sets only a minimum width, so
  // COM12 prints in full.
  return std::string(head) + FormatStatusText(code);
}

std::vector<std::string> FormatComboItems(bool logger, bool withOn) {
  std::vector<std::string> items = {
      "OFF",   "600",        "1200",  "2400",
      "4800",  "4800,7,E,1", "9600",  logger ? "9600, 7,E,1" : "9600,7,E,1",
      "19200", "38400",      "57600", "115200"};
  if (withOn) items.push_back("ON");
  return items;
}

}  // namespace kvlink
