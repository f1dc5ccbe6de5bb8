// The two re-packers that turn a run file's mux and meter records back into archive
// records, written to the extraction's archive file with little-endian headers (as the
// PC's own archive files have them).
//
// Mux records carry a time word and one channel's bytes; the mux re-packer gathers them
// into windows of 50 ticks, each written out, stamped with its start, by the first
// record 50 or more ticks later. Meter records carry one piece of one channel; the meter
// re-packer keeps the last piece of each channel after an ARCHIVE HEADER and writes them
// when the next header or the end of the run file comes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "monitor/ArchiveRecord.h"
#include "platform/OutputFile.h"

namespace datafiles {

// The type that tells a re-packer the run file has ended.
inline constexpr int kEndOfRunFile = 999;
inline constexpr int kMuxWindowTicks = 50;
inline constexpr size_t kRepackChannelBytes = 10000;

struct RepackChannels {
  std::array<std::array<uint8_t, kRepackChannelBytes>, monitor::kArchiveChannels> data{};
  std::array<int32_t, monitor::kArchiveChannels> count{};
};

struct RepackState {
  // Shared with the extraction, which sets them at its start and on Sender Unit ID.
  uint8_t ExtractSenderUnit = 2;
  int32_t ExtractTimeBase = -1;  // the mux windows' start; -1 = unset
  // Mux re-packer.
  RepackChannels MuxChannels;  // MuxChannelData and MuxChannelCount
  uint8_t MuxRecordSequence = 0;
  // Meter re-packer.
  RepackChannels MeterChannels;  // MeterChannelData and MeterChannelCount
  uint8_t MeterRecordSequence = 0;
  uint8_t MeterTimeFlag = 0;
  int32_t PendingHeaderTime = 0;  // the time of the last ARCHIVE HEADER
  // Added to each header's sequence: the extra numbers that split records took.
  uint8_t MeterSequenceShift = 0;
};
extern RepackState Repack;

// `body` is the record buffer: its first `size` bytes are the record's body; bytes past
// them are what earlier records left there.
//
// Types 5-8, 13, 14 and 19-22, and kEndOfRunFile once at the end of a run file whose
// archive is open. A record of fewer than four bytes has no whole time word and is
// skipped. Before a channel passes 10000 bytes the window is written out early and the
// record starts the next one.
//
// Both re-packers write no record of more than 4096 data bytes, the most that replay
// and the link take: a larger window or meter record goes out as several records in a
// row with the same time stamp and consecutive sequence numbers. The meter re-packer
// then numbers the records after a split on from there, so that none repeats a number.
void PackMuxRecord(int type, int size, std::span<const uint8_t> body,
                   platform::OutputFile& archive);
// Every record while the archive is open, and kEndOfRunFile at the end; acts on the
// meter records and ARCHIVE HEADER only. A record carries the sequence, time unit and
// time of the header that opened it. Flushes after each piece it writes.
void PackMeterRecords(int type, int size, std::span<const uint8_t> body,
                      platform::OutputFile& stream);

void ResetRepack();

}  // namespace datafiles
