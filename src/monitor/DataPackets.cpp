/*
 * Takes each incoming archive record through a fixed path. Its length and header are checked, the
 * header is swapped in place, and duplicates and gaps are tracked per unit in the shared
 * DataPackets state. The record is then captured for the raw display, passed to the channel output
 * and written to the record sink. The output and the sink are function slots set by
 * SetChannelOutput and SetRecordSink; until they are set, records are neither passed out nor
 * recorded. TForm1's handlers reset and show the per-unit counters.
 */
#include "monitor/DataPackets.h"

#include <cstring>
#include <span>
#include <utility>

#include "datafiles/RecordingTypes.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/Warning.h"
#include "monitor/ArchiveRecord.h"
#include "monitor/RawDisplay.h"
#include "platform/Format.h"

namespace monitor {

DataPacketState DataPackets;

namespace {

// The chosen channel of the chosen unit, for the parsed raw display.
void CaptureForDisplay(const ArchiveHeader& h, const uint8_t* data) {
  RawDisplayState& d = RawDisplay;
  // Only a raw display that is switched on and reads parsed data takes bytes.
  if (d.RawDisplayOn == 0 || d.RawDisplaySource != kSourceParsed) return;
  if (h.senderUnit != d.RawDisplayUnit) return;
  const auto span = ChannelBytes(h, d.RawDisplayChannel);
  // A channel missing from the header, or one longer than the feed's capacity, leaves the previous
  // feed as it was.
  if (!span || span->length > static_cast<size_t>(DisplayFeed::kCapacity)) return;
  std::memcpy(d.ParsedFeed.bytes.data(), data + span->offset, span->length);
  d.ParsedFeed.count = static_cast<int32_t>(span->length);
}

// Who keeps a taken record: the archive, once app/ has connected it.
RecordSink gRecordSink;
// Who passes a logger unit's channels out: the PC-Logger port table, once connected.
ChannelOutput gChannelOutput;

// Types other than one-hour, one-day and continuous are not recorded. A missing sink counts as a
// failed write, and recordedBytes grows only after the sink has kept the record.
DataPacketResult Record(int32_t recordingType, int64_t& recordedBytes, const uint8_t* record,
                        int32_t length) {
  const bool timed =
      recordingType == datafiles::kRecordingOneHour || recordingType == datafiles::kRecordingOneDay;
  if (!timed && recordingType != datafiles::kRecordingContinuous) return kRecordNotRecorded;
  const bool written =
      gRecordSink && gRecordSink(recordingType, {record, static_cast<size_t>(length)});
  if (!written) return timed ? kRecordTimedFailed : kRecordContinuousFailed;
  recordedBytes += length;
  return timed ? kRecordWrittenTimed : kRecordWrittenContinuous;
}

}  // namespace

DataPacketResult HandleDataPacket(int32_t length, int32_t recordingType, int64_t& recordedBytes,
                                  uint8_t* record) {
  // Only a whole record whose n agrees with its length is taken.
  if (length < static_cast<int32_t>(kArchiveOverhead) ||
      length > static_cast<int32_t>(kArchiveOverhead + kMaxArchiveData))
    return kRecordRefused;
  const std::span<uint8_t> bytes(record, static_cast<size_t>(length));
  // The header is read big-endian before any swap, so n is checked as it came on the wire.
  const auto big = ReadArchiveHeader(bytes, ByteOrder::Big);
  if (!big || big->n != length - static_cast<int32_t>(kArchiveOverhead)) return kRecordRefused;

  // The swap happens only after both checks pass, so a refused record is left untouched.
  SwapArchiveHeader(bytes);
  const ArchiveHeader& h = *big;
  const int u = h.senderUnit;
  const uint8_t s = h.sequence;
  DataPacketState& st = DataPackets;
  const bool sequenced = u < kSequencedUnits;
  const auto unit = static_cast<size_t>(u);

  // Only units below kSequencedUnits are checked for repeats, and only after one of their records
  // was taken. A first record carrying sequence 0xFF is therefore not a duplicate.
  if (sequenced && st.UnitHeard[unit] && s == st.LastUnitSequence[unit]) return kRecordDuplicate;
  // An empty record only refreshes the sequence. It is not counted, shown or recorded.
  if (h.n == 0) {
    if (sequenced) {
      st.LastUnitSequence[unit] = s;
      st.UnitHeard[unit] = true;
    }
    return kRecordKeepAlive;
  }
  // A non-empty record from unit 5 or above is refused here with a warning, before its sequence is
  // stored.
  if (u >= kCountedUnits) {
    kvlink::ShowWarning("Mux ID Error",
                        platform::Format("%c%cSender Unit %d %d", '\r', '\n', u, u));
    return kRecordUnitOutOfRange;
  }
  st.UnitPackets[unit] += 1;

  // A gap is counted; its record is new data and goes on like any other.
  const uint8_t last = st.LastUnitSequence[unit];
  // The expected sequence wraps in uint8, so 0 follows 255. The initial 0xFF makes a unit's first
  // record with sequence 0 no gap.
  if (s != static_cast<uint8_t>(last + 1)) {
    kvlink::Link.LinkStatistics.ModErrors += 1;
    st.UnitGaps[unit] += 1;
    // Counts the records missed between last and s. With last 10 and s 14 the gap is 3. Across the
    // wrap, last 250 and s 2 give 2 + 255 - 250 = 7, covering 251 to 255, 0 and 1.
    st.UnitLastGap[unit] = s > last ? uint32_t{s} - last - 1 : uint32_t{s} + 255 - last;
  }
  st.LastUnitSequence[unit] = s;
  st.UnitHeard[unit] = true;

  const uint8_t* data = record + archive_offset::kData;
  CaptureForDisplay(h, data);
  // The time unit (0) is shown and recorded but never passed to PC ports.
  if (u > 0 && gChannelOutput) gChannelOutput(h, data);
  return Record(recordingType, recordedBytes, record, length);
}

void SetRecordSink(RecordSink sink) {
  gRecordSink = std::move(sink);
}

void SetChannelOutput(ChannelOutput output) {
  gChannelOutput = std::move(output);
}

void ResetUnitCounters() {
  DataPackets.UnitPackets = {};
  DataPackets.UnitGaps = {};
  DataPackets.UnitLastGap = {};
}

void ResetDataPackets() {
  DataPackets = {};
}

}  // namespace monitor

namespace forms {

void TForm1::BTResetCountersClick(Control*) {
  monitor::ResetUnitCounters();
}

// The per-unit counters of the Real Time Data page, once a second.
void TForm1::ShowUnitCounters() {
  const auto& st = monitor::DataPackets;
  auto lu = [](uint32_t v) { return static_cast<unsigned long>(v); };
  LBTimeUnit->SetCaption(platform::Format("Time Unit: %lu", lu(st.UnitPackets[0])));
  // Only units 1 to 4 get a line here: unit 0 is the Time Unit caption, and units 5 and up are
  // never counted.
  for (size_t k = 1; k <= 4; ++k)
    LBUnit[k]->SetCaption(platform::Format("Unit %d: %lu \t%1lu \t%1lu", static_cast<int>(k),
                                           lu(st.UnitPackets[k]), lu(st.UnitGaps[k]),
                                           lu(st.UnitLastGap[k])));
}

}  // namespace forms
