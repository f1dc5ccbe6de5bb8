#include "config/HostSetupRecord.h"

#include <algorithm>
#include <limits>

#include "platform/Format.h"
#include "platform/TextFile.h"

namespace config {
namespace {

constexpr int kValueCounts[kHostSetupRecordCount + 1] = {0,  3, 1, 3, 0, 12, 11, 13, 4, 4, 8, 9,
                                                         15, 4, 2, 8, 8, 8,  8,  8,  9, 8, 1};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One field read as a number: j is 1 when a number was read, 0 when the field does not
// begin with one, -1 when it holds nothing but white space (or is missing).
struct Conversion {
  int j = -1;
  int32_t saturated = 0;  // the integer, brought into the 32-bit range
  int16_t low16 = 0;      // its low 16 bits, however many digits it has
};

Conversion Convert(std::optional<std::string_view> field) {
  Conversion c;
  if (!field) return c;
  std::size_t k = 0;
  while (k < field->size() && IsSpace((*field)[k])) ++k;
  if (k == field->size()) return c;
  c.j = 0;
  bool negative = false;
  if ((*field)[k] == '+' || (*field)[k] == '-') negative = (*field)[k++] == '-';
  if (k == field->size() || !IsDigit((*field)[k])) return c;
  c.j = 1;
  // Both kept exact: the magnitude stops growing past the 32-bit range, the low bits
  // wrap as the integer's own would.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  uint16_t low = 0;
  for (; k < field->size() && IsDigit((*field)[k]); ++k) {
    const int digit = (*field)[k] - '0';
    if (magnitude < kCap) magnitude = std::min(kCap, magnitude * 10 + digit);
    low = static_cast<uint16_t>(low * 10u + static_cast<unsigned>(digit));
  }
  if (negative) {
    c.saturated = static_cast<int32_t>(-magnitude);
    low = static_cast<uint16_t>(0u - low);
  } else {
    c.saturated = static_cast<int32_t>(std::min(magnitude, kCap - 1));
  }
  c.low16 = static_cast<int16_t>(low);
  return c;
}

// The line's fields: split at runs of blanks, the line end left on the last one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && line[k] == ' ') ++k;
    if (k == line.size()) break;
    const std::size_t start = k;
    while (k < line.size() && line[k] != ' ') ++k;
    fields.push_back(line.substr(start, k - start));
  }
  return fields;
}

std::optional<std::string_view> FieldAt(const std::vector<std::string_view>& fields,
                                        std::size_t k) {
  if (k >= fields.size()) return std::nullopt;
  return fields[k];
}

}  // namespace

int HostSetupValueCount(int record) {
  if (record < 1 || record > kHostSetupRecordCount) return 0;
  return kValueCounts[record];
}

int RecordOneValueCount(std::string_view versionLine) {
  const std::string_view prefix = kHostSetupVersionPrefix;
  if (versionLine.substr(0, prefix.size()) != prefix) return 2;
  const std::string_view version = versionLine.substr(prefix.size(), 4);
  return version == "7.07" || version == "7.08" || version == "7.09" ? 3 : 2;
}

std::string FormatHostSetupFile(double version, const HostSetupContents& records) {
  std::string text;
  platform::AppendCrLfLine(&text, platform::Format("%s%4.2f", kHostSetupVersionPrefix, version));
  for (int k = 1; k <= kHostSetupRecordCount; ++k) {
    const std::vector<int32_t>& values = records[static_cast<std::size_t>(k)];
    std::string line = std::to_string(k) + " " + std::to_string(values.size());
    for (int32_t v : values) line += " " + std::to_string(v);
    // Record 4 carries an empty text after its count, 13 a blank, 22 the plot file.
    if (k == 4 || k == 13) line += " ";
    if (k == 22) line += std::string(" ") + kHostSetupPlotFile;
    platform::AppendCrLfLine(&text, line);
  }
  return text;
}

HostSetupLines::HostSetupLines(std::string text) : text_(std::move(text)) {}

bool HostSetupLines::Next(std::string* line) {
  line->clear();
  if (pos_ >= text_.size()) return false;
  while (pos_ < text_.size() && line->size() < kHostSetupLineBuffer - 1) {
    const char c = text_[pos_];
    if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
      ++pos_;  // CR LF reads as LF
      continue;
    }
    line->push_back(c);
    ++pos_;
    if (c == '\n') break;
  }
  return true;
}

std::optional<HostSetupWarning> ParseHostSetupRecord(const std::optional<std::string>& read,
                                                     int number, int count,
                                                     HostSetupValues& values) {
  // The reader's line is a C string: what follows a NUL is not seen.
  std::string_view line = read ? std::string_view(*read) : std::string_view();
  line = line.substr(0, line.find('\0'));
  std::string_view shown = line;
  if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
  const std::string text(shown);

  const std::vector<std::string_view> fields = Fields(line);
  const Conversion found = Convert(FieldAt(fields, 0));
  if (found.j != 1)
    return HostSetupWarning{"Invalid Record in *.KVH File - The KVH File was NOT Loaded E1", text};
  if (found.saturated != number)
    return HostSetupWarning{
        "Bad Line Number in *.KVH File - The KVH File was Not Loaded E2",
        platform::Format("Looking for Line %d, Found Line %d", number, found.saturated)};
  const Conversion counted = Convert(FieldAt(fields, 1));
  const int32_t lcount = counted.j == 1 ? counted.saturated : 0;
  if (counted.j != 1 || lcount < 0 || lcount > kHostSetupMaxValues || lcount != count)
    return HostSetupWarning{platform::Format("Invalid Record in *.KVH, j %d count %d lcount %d",
                                             counted.j, count, lcount),
                            text};
  for (int k = 0; k < count; ++k) {
    const Conversion v = Convert(FieldAt(fields, static_cast<std::size_t>(k) + 2));
    if (v.j != 1)
      return HostSetupWarning{"Invalid Record in *.KVH File - The KVH File was NOT Loaded E4",
                              text};
    values[static_cast<std::size_t>(k)] = v.low16;
  }
  return std::nullopt;
}

}  // namespace config
