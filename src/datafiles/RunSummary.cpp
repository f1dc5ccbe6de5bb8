/*
 * Turns one type-11 run summary record into a text file named like "Summary.007" for run 7.
 * WriteRunSummary decodes the record, opens the file, turns the record's bytes around in place,
 * then has FormatRunSummary build the text. FormatRunSummary joins the helpers in a fixed order;
 * each helper returns its own lines ending in '\n', and WriteDurationLine appends to the shared
 * string in place. The finished text is written one line at a time, with each '\n' stripped before
 * WriteLine.
 */
#include "datafiles/RunSummary.h"

#include <ctime>

#include "datafiles/ExtractRunFile.h"
#include "link/Warning.h"
#include "platform/Format.h"
#include "platform/OutputFile.h"

namespace datafiles {

namespace {

using platform::Format;

// Caption of every warning that WriteRunSummary shows.
constexpr char kFileError[] = "File Extraction Error";

// The logger's clock counts local time already: broken down with no zone shift.
std::string StartText(int32_t startTime) {
  const std::time_t t = startTime;
  std::tm parts{};
  // A negative time, or one gmtime_r cannot break down, prints placeholders; the \? escapes keep
  // the question-mark pairs from being read as trigraphs.
  if (startTime < 0 || gmtime_r(&t, &parts) == nullptr) return "?\?/?\?/?? at ?\?:?\?:??";
  char text[64];
  // The fixed fields come to 20 characters, well inside the 64-byte buffer.
  std::strftime(text, sizeof text, "%m/%d/%y at %H:%M:%S", &parts);
  return text;
}

std::string ModeLine(const RunSummary& s) {
  const std::string start = StartText(s.startTime);
  // Only modes 0, 1 and 12 are named; any other value is printed as a number, so mode 5 gives
  // "Unknown Mode 5".
  switch (s.mode) {
    case 0:
      return Format("Run # %1d:  Profile on %s\n\n", s.runNumber, start.c_str());
    case 1:
      return Format("Run # %1d:  Moored on %s\n\n", s.runNumber, start.c_str());
    case 12:
      return Format("Run # %1d:  Polled Moored on %s\n\n", s.runNumber, start.c_str());
    default:
      return Format("Run # %1d: Unknown Mode %d  on %s\n\n", s.runNumber, s.mode, start.c_str());
  }
}

std::string MeterLine(const RunSummary& s) {
  const auto& f = s.firmware;
  const char* name = nullptr;
  // name stays null for a meter type outside 1..3, which selects the Unknown Meter Type line
  // below.
  switch (s.meterType) {
    case 1:
      name = "qm2Plus S/N-";
      break;
    case 2:
      name = "HX3 S/N-";
      break;
    case 3:
      name = "Vestro S/N=";
      break;
  }
  // The minor number is padded to two digits: major 3 and minor 5 print as " 3.05".
  const std::string firmware =
      Format("Firmware Version %2d.%02d  %2d/%02d/%02d\n\n", f[0], f[1], f[2], f[3], f[4]);
  // The serial number is padded to three digits, so 42 prints as "S/N-042".
  if (name) return Format("%s%03d\n\n", name, s.serialNumber) + firmware;
  return Format("Unknown Meter Type %d S/N-%03d\n\n", s.meterType, s.serialNumber) + firmware;
}

std::string PowerLine(int16_t power) {
  const char* label = "Unknown Power: ";
  // Only the four listed settings get a name; every value is printed after its label as it stands,
  // in kHz.
  switch (power) {
    case 3860:
      label = "60 % Power:  ";
      break;
    case 7860:
      label = "75 % Power:  ";
      break;
    case 14720:
      label = "Standard Power:  ";
      break;
    case 16000:
      label = "Turbo Power:  ";
      break;
  }
  return Format("%s%d kHz \n\n", label, power);
}

std::string FileFormatLine(int16_t format) {
  // Only 0 and 1 are valid; any other value is reported with its number.
  if (format == 0) return "File Format:  No Data Recorded\n";
  if (format == 1) return "File Format:  Tidewell Archive Files\n";
  return Format("File Format:  Invalid File Format: %d\n", format);
}

std::string OutputFormatLine(int16_t format) {
  std::string name;
  if (format == 0) {
    name = "Status                     ";
  } else if (format == 1) {
    name = "Real Time + Status         ";
  } else if (format == 2) {
    name = "Real Time                  ";
  } else if (format >= 4 && format <= 11) {
    name = Format("Logger %d                   ", format - 3);
  } else {
    name = Format("Invalid Output Setting %d  ", format);
  }
  return "Output Format:  " + name + "\n\n";
}

// Turns a packet period in ms into packets per second for the eight listed periods (250 gives 4);
// any other period comes back unchanged, still in ms.
int PacketRate(int16_t periodMs) {
  switch (periodMs) {
    case 100:
      return 10;
    case 125:
      return 8;
    case 166:
      return 6;
    case 200:
      return 5;
    case 250:
      return 4;
    case 333:
      return 3;
    case 500:
      return 2;
    case 1000:
      return 1;
    default:
      return periodMs;
  }
}

std::string LoggerBlock(const RunSummary& s) {
  // The logger block appears only with archive files (file format 1) or a real-time output (output
  // format 1 or 2).
  if (s.fileFormat != 1 && s.outputFormat != 1 && s.outputFormat != 2) return "";
  const int rate = PacketRate(s.packetPeriodMs);
  // Values up to 10 are taken as a rate in Hz and larger ones as a period in ms: 250 ms prints "4
  // Hz", while 400 ms prints "400 ms".
  return Format("Logger:\nUnit ID: %1d\nPacket Rate: %1d %s\n\n", s.loggerUnitId, rate,
                rate <= 10 ? "Hz" : "ms");
}

std::string PumpLine(const RunSummary& s) {
  std::string line = "Active Pump Ports: ";
  bool any = false;
  // Pumps are numbered from 1, and each active one is tab-separated; when no entry is above 0, the
  // line ends with "None".
  for (size_t i = 0; i < s.pumps.size(); ++i) {
    if (s.pumps[i] <= 0) continue;
    any = true;
    line += Format("\t%zu", i + 1);
  }
  if (!any) line += "  None";
  return line + "\n\n";
}

std::string AnalogLine(const RunSummary& s) {
  std::string line = "Analog Ports: ";
  // Channels 1..7 come from entries 1..7, and entry 0 is never looked at. State 1 prints "On",
  // state 2 prints "Pump On", and any other state leaves the channel out.
  for (int c = 1; c <= 7; ++c) {
    const int16_t state = s.analogStates[static_cast<size_t>(c)];
    if (state == 1) line += Format("\n%1d  On", c);
    if (state == 2) line += Format("\n%1d  Pump On", c);
  }
  return line + "\n\n";
}

char ParityLetter(int16_t parity) {
  switch (parity) {
    case 0:
      return 'N';
    case 1:
      return 'O';
    case 2:
      return 'E';
    default:
      return '*';
  }
}

const char* PortTypeName(int16_t type) {
  static const char* const kNames[] = {"",
                                       "        qm2",
                                       "        qm5",
                                       "      ASCII",
                                       "     Binary",
                                       "     ORB-G2",
                                       "Ashteck GPS",
                                       "       PUMP",
                                       "Remote Host",
                                       "SBE16",
                                       "      PYX-S",
                                       "KV-Test",
                                       "Wake/Binary",
                                       "  KV-Logger"};
  // Types 1..13 index the table directly; anything above 13 reads "Invalid Meter".
  if (type > 13) return "Invalid Meter";
  return kNames[type];
}

std::string SerialPortLines(const RunSummary& s) {
  std::string text = "Serial Ports: Type Baud     Size  Parity Stop\n";
  // The host port row has no type column, and its stop-bits column is the literal 1.
  text += Format("Host Port: %c%c%-6ld%c%1d%c%c%c1\n", '\t', '\t', long{s.baudRates[0]}, '\t',
                 s.dataBits[0], '\t', ParityLetter(s.parity[0]), '\t');
  for (size_t p = 1; p < kSummaryPorts; ++p) {
    // Logger ports whose type is 0 or less are left out; the host port at entry 0 is always
    // printed above.
    if (s.portTypes[p] <= 0) continue;
    text += Format("Port %1d:%c%-s %-6ld%c%1d%c%c%c1\n", static_cast<int>(p), '\t',
                   PortTypeName(s.portTypes[p]), long{s.baudRates[p]}, '\t', s.dataBits[p], '\t',
                   ParityLetter(s.parity[p]), '\t');
  }
  return text;
}

std::string VoltageLines(const RunSummary& s) {
  // Millivolts become volts with one decimal, so 12345 mV prints "12.3 V". The cutoff is entry 1
  // of the tenths-of-a-volt array, so 105 prints 10.5.
  return Format("Starting Voltage: %4.1f V\n", s.startingMillivolts * 0.001) +
         Format("Final Voltage: %4.1f V\n", s.finalMillivolts * 0.001) +
         Format("Low Voltage Cutoff : %4.1lf\n\n", s.tenthsVolt[1] * 0.1);
}

std::string SizeLines(const RunSummary& s) {
  std::string text = "Recorded File Sizes\n";
  const long analog = s.recordedSizes[0];
  // Sizes above 1024 bytes show as whole K, rounded down (2047 gives "1 K"); 1024 or less prints
  // the byte count, with no unit on the analog line and "Bytes" on the port lines.
  text +=
      analog > 1024 ? Format("Analog: %8ld K\n", analog / 1024) : Format("Analog: %8ld\n", analog);
  for (size_t p = 1; p < kSummaryPorts; ++p) {
    // Port files are listed only for ports whose type is above 0, the same ports SerialPortLines
    // shows.
    if (s.portTypes[p] <= 0) continue;
    const long size = s.recordedSizes[p];
    const int port = static_cast<int>(p);
    text += size > 1024 ? Format("Port %1d: %8ld K\n", port, size / 1024)
                        : Format("Port %1d: %8ld Bytes\n", port, size);
  }
  return text;
}

}  // namespace

// Hours are tried before minutes, so 7200 prints "2 Hours", 120 prints "2 Minutes", 90 prints "90
// Seconds" and 0 prints "None".
void WriteDurationLine(std::string& text, uint32_t seconds, const char* label) {
  const unsigned long value = seconds;
  if (seconds == 0) {
    text += Format("%s:  None\n", label);
  } else if (seconds % 3600 == 0) {
    text += Format("%s: %1lu Hours\n", label, value / 3600);
  } else if (seconds % 60 == 0) {
    text += Format("%s: %1lu Minutes\n", label, value / 60);
  } else {
    text += Format("%s: %1lu Seconds\n", label, value);
  }
}

std::string FormatRunSummary(const RunSummary& s) {
  std::string text = ModeLine(s) + MeterLine(s) + PowerLine(s.powerSetting);
  // Free memory is judged in whole K: 51199 bytes gives 49, so the warning shows, while 52224
  // gives 51 and it does not.
  if (s.freeMemory / 1024 <= 50)
    text += "***Warning*** This Run may have terminated early.  Out of Memory!!!\n\n";
  text += FileFormatLine(s.fileFormat) + OutputFormatLine(s.outputFormat) + LoggerBlock(s) +
          PumpLine(s) + AnalogLine(s) + SerialPortLines(s);
  // The leading "\n" in this label puts a blank line between the serial ports and the durations.
  WriteDurationLine(text, s.delaySeconds, "\nDelay Before Start");
  WriteDurationLine(text, s.preFlushSeconds, "Pre-Flush");
  WriteDurationLine(text, s.warmUpSeconds, "Warm Up");
  WriteDurationLine(text, s.flushSeconds, "Flush");
  WriteDurationLine(text, s.sampleSeconds, "Sample");
  // Only the moored modes, 1 and 12, have an interval line.
  if (s.mode == 1 || s.mode == 12) WriteDurationLine(text, s.intervalSeconds, "Interval");
  text += "\n";
  text += VoltageLines(s) + SizeLines(s);
  text += Format("\nTotal Disk Space: %1ld K\n", long{s.totalMemory} / 1024);
  text += Format("Free Disk Space: %1ld K at End of Sample\n", long{s.freeMemory} / 1024);
  return text;
}

void WriteRunSummary(std::span<uint8_t> record, const std::string& folder, int32_t runNumber) {
  // Decoding must come before SwapSummaryRecord below, because it reads the still big-endian
  // bytes. A record shorter than kRunSummaryLength stops here with nothing written.
  const auto summary = DecodeRunSummaryRecord(record);
  if (!summary) {
    kvlink::ShowWarning(kFileError,
                        Format("Summary Record Too Short (%s): Not Saved",
                               platform::CountOf(record.size(), "Byte", "Bytes").c_str()));
    return;
  }
  platform::OutputFile file;
  std::string error;
  // Truncate replaces any summary that an earlier extraction of the same run left behind.
  if (!file.Open(OutputPath(folder, Format("Summary.%03d", runNumber)),
                 platform::WriteMode::Truncate, &error)) {
    // The error names the file and says why ("PATH: REASON").
    kvlink::ShowWarning(kFileError, "Unable to create Summary File: " + error);
    return;
  }
  // The swap happens only after decoding and once the file is open; the caller gets the record
  // back in the swapped order.
  SwapSummaryRecord(record.first<kRunSummaryLength>());
  const std::string text = FormatRunSummary(*summary);
  // The text always ends in '\n', since its last piece is the free disk space line. So find never
  // returns npos here, and from lands exactly on text.size() after the last line.
  for (size_t from = 0; from < text.size();) {
    const size_t end = text.find('\n', from);
    file.WriteLine(std::string_view(text).substr(from, end - from));
    from = end + 1;
  }
  // A failed Close is the only write failure reported here.
  if (!file.Close()) kvlink::ShowWarning(kFileError, "Unable to write Summary File");
}

}  // namespace datafiles
