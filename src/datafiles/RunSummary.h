// The run summary as text: "Summary.%03d", every line ending in CR LF, beside the other
// output of an extraction.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "datafiles/RunSummaryRecord.h"

namespace datafiles {

// Appends one duration line to `text` ("\n" at its end): None, or the largest of hours,
// minutes and seconds that divides it.
void WriteDurationLine(std::string& text, uint32_t seconds, const char* label);

// The whole summary text, "\n" at each line end.
std::string FormatRunSummary(const RunSummary& summary);

// One type-11 record: writes "Summary.%03d" of `runNumber` into `folder` anew and leaves
// the record turned to host order. A record under 254 bytes is not written: a warning
// says so.
void WriteRunSummary(std::span<uint8_t> record, const std::string& folder, int32_t runNumber);

}  // namespace datafiles
