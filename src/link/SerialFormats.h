// The serial format code: 0 OFF, 1..11 the line formats, 12 ON (pumps). It is also
// the item index of every serial format combo box.
#pragma once

#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace kvlink {

enum SerialFormatCode : int {
  kFormatOff = 0,
  kFormat600 = 1,
  kFormat1200 = 2,
  kFormat2400 = 3,
  kFormat4800 = 4,
  kFormat4800_7E1 = 5,
  kFormat9600 = 6,
  kFormat9600_7E1 = 7,
  kFormat19200 = 8,
  kFormat38400 = 9,
  kFormat57600 = 10,
  kFormat115200 = 11,
  kFormatOn = 12,
};

// Line settings applied on open: 9600 8N1 for any code outside 1..11.
platform::LineFormat LineFormatForCode(int code);
// "@ 9600 Baud", "is OFF", "@ Unknown Baud" for codes outside 0..11.
const char* FormatStatusText(int code);
// "No Port " or "COM3 ", then the status text of the code.
std::string FormatPortStatus(int comNumber, int code);

// The items of the format combos. `logger` spells code 7 "9600, 7,E,1" as the
// logger port and PC port combos do; `withOn` adds item 12 "ON" (pump ports).
std::vector<std::string> FormatComboItems(bool logger, bool withOn = false);

}  // namespace kvlink
