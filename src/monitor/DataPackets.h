// The data records of the live stream: each one put into host order, checked against
// its sender unit's last sequence number, counted, shown, passed out to PC ports and
// recorded. Every record goes through HandleDataPacket, whether it came from the
// logger port, from a replayed archive or from the PC itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "monitor/ArchiveRecord.h"

namespace monitor {

// DataPacketResult.
enum DataPacketResult : int32_t {
  kRecordRefused = 0,  // the length is not that of a whole record: nothing changed
  kRecordDuplicate = 1,
  kRecordKeepAlive = 2,
  kRecordUnitOutOfRange = 3,
  kRecordSequenceGap = 4,  // never returned: a gap's record is handled on
  kRecordWrittenContinuous = 5,
  kRecordContinuousFailed = 6,
  kRecordWrittenTimed = 7,
  kRecordTimedFailed = 8,
  kRecordNotRecorded = 9,
};

// Units 0..8 have a sequence; units 0..4 are counted (0 is the time unit).
inline constexpr int kSequencedUnits = 9;
inline constexpr int kCountedUnits = 5;

struct DataPacketState {
  // The sequence number of each unit's last record that was taken.
  std::array<uint8_t, kSequencedUnits> LastUnitSequence = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                           0xFF, 0xFF, 0xFF, 0xFF};
  // A unit's first record has no last one to repeat: it is never a duplicate.
  std::array<bool, kSequencedUnits> UnitHeard{};
  // Unsigned 32-bit: they wrap, as the link's ModErrors does.
  std::array<uint32_t, kCountedUnits> UnitPackets{};
  std::array<uint32_t, kCountedUnits> UnitGaps{};
  std::array<uint32_t, kCountedUnits> UnitLastGap{};
};
extern DataPacketState DataPackets;

// `record` holds one archive record of `length` bytes (n + 32) with its header
// big-endian; the header is turned to host order in place. Under a recording
// `recordingType` it goes to the record sink, and `recordedBytes` grows by `length` for
// each record the sink keeps.
DataPacketResult HandleDataPacket(int32_t length, int32_t recordingType, int64_t& recordedBytes,
                                  uint8_t* record);

// Where a record goes once it has been taken, when a recording is in force: true when
// it was kept whole. app/ connects the archive at start-up, as it connects the link's
// packet consumers; with none connected, nothing is recorded.
using RecordSink = std::function<bool(int32_t recordingType, std::span<const uint8_t> record)>;
void SetRecordSink(RecordSink sink);

// Where a taken record of a logger unit (not the time unit) goes before it is recorded:
// the PC ports that pass that unit's channel out. app/ connects the PC-Logger port table.
using ChannelOutput = std::function<void(const ArchiveHeader& header, const uint8_t* data)>;
void SetChannelOutput(ChannelOutput output);

// The per-unit counters to 0; the sequences and ModErrors stay, so no gap follows.
void ResetUnitCounters();
// Everything back to its start, sequences included: for a new start of the program.
void ResetDataPackets();

}  // namespace monitor
