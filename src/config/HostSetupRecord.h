// The host setup file (".kvh"): the host program's own settings as CR LF text. A
// version line, then records 1..22, one line each: the record number, the count of
// values that follow, and the values, decimal integers separated by one blank.
//
//   KV Host Version=7.09
//   1 3 <logger COM item> <logger format item> <host-port format item>
//   2 1 <display mode>
//   3 3 <window state> <height> <width>
//   4 0                                   (a blank after the 0, no values)
//   5 12 .. 12 <visible flags and items of the record's controls>
//   13 4 a b c d                          (a blank before the line end)
//   22 1 0 Last.plt                       (the value and the text are not used)
//
// Reading follows the text-mode reader the files were made for: a line is at most 499
// characters with its line end (a longer one comes in pieces, the rest counting as
// the next line), CR LF and LF both end a line, fields are split at runs of blanks
// and the line end stays on the last field. A number reads leading white space, a
// sign and digits, and ignores what follows the digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

inline constexpr int kHostSetupRecordCount = 22;
inline constexpr int kHostSetupMaxValues = 20;
// A line is read into a buffer of this size: at most one less with its line end.
inline constexpr std::size_t kHostSetupLineBuffer = 500;
inline constexpr char kHostSetupVersionPrefix[] = "KV Host Version=";
// The text record 22 carries; nothing reads it.
inline constexpr char kHostSetupPlotFile[] = "Last.plt";
// No more of a file is read: it holds the version line and 22 records of at most
// 499 characters each, even when every one came in pieces.
inline constexpr std::size_t kHostSetupReadLimit = 64 * 1024;

// The values of record `record` (1..22) as written; record 1 with the host-port format.
int HostSetupValueCount(int record);
// Record 1's expected count after this version line: 3 when it names version 7.07,
// 7.08 or 7.09 (a prefix test), else 2 (no host-port format).
int RecordOneValueCount(std::string_view versionLine);

// Record k's values at index k (1..22); index 0 is unused.
using HostSetupContents = std::array<std::vector<int32_t>, kHostSetupRecordCount + 1>;
// The whole file, each line ending in CR LF. Record 4 and 22 carry their fixed texts.
std::string FormatHostSetupFile(double version, const HostSetupContents& records);

// The lines of a file's text, as the reader sees them.
class HostSetupLines {
 public:
  explicit HostSetupLines(std::string text);
  // The next line with its LF, when it had one (a CR before the LF is dropped); false
  // at the end of the text.
  bool Next(std::string* line);
  void Rewind() { pos_ = 0; }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

using HostSetupValues = std::array<int16_t, kHostSetupMaxValues>;

struct HostSetupWarning {
  std::string caption, text;
};

// Checks `line` as record `number` with `count` values and stores them (the low 16
// bits of each integer) in `values`. Nothing when it is valid, else the one warning
// to show. No line (the file ended) is invalid too.
std::optional<HostSetupWarning> ParseHostSetupRecord(const std::optional<std::string>& line,
                                                     int number, int count,
                                                     HostSetupValues& values);

}  // namespace config
