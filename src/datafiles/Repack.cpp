/*
 * Turns a run file's mux and meter records back into archive records. The mux path gathers each
 * channel's bytes into the time windows of the shared Repack state. The meter path keeps each
 * channel's latest piece until an ARCHIVE HEADER or the end of the run. Both paths hand their
 * gathered bytes to WriteGathered, which cuts them into records of at most kMaxArchiveData data
 * bytes. WriteRecord then writes each record's little-endian header, its channel bytes and the
 * trailer. ResetRepack must run before a new extraction, so that no sequence, window or pending
 * header carries over.
 */
#include "datafiles/Repack.h"

#include <algorithm>
#include <numeric>

#include "datafiles/RunFileRecord.h"

namespace datafiles {

RepackState Repack;

namespace {

// A mux body that begins with these four bytes is dropped before its time word is read.
constexpr uint8_t kDropMark[] = {0x0D, 0x0A, 0x20, 0x2A};

int64_t Gathered(const RepackChannels& channels) {
  return std::accumulate(channels.count.begin(), channels.count.end(), int64_t{0});
}

struct RecordTag {
  uint8_t timeUnit;
  uint8_t sequence;
  int32_t timeStamp;
};

using ChannelSpans = std::array<std::span<const uint8_t>, monitor::kArchiveChannels>;

// One archive record of the given channel bytes. With `flushEachPiece` the stream is
// flushed after the first four bytes, the length, the time stamp, each count, each
// channel's bytes and the trailer.
void WriteRecord(const ChannelSpans& part, const RecordTag& tag, bool flushEachPiece,
                 platform::OutputFile& out) {
  using namespace monitor::archive_offset;
  // The sender unit comes from the shared state, the rest from the tag. The per-channel counts and
  // their total are filled from the parts.
  monitor::ArchiveHeader h;
  h.format = 1;
  h.timeUnit = tag.timeUnit;
  h.senderUnit = Repack.ExtractSenderUnit;
  h.sequence = tag.sequence;
  h.timeStamp = tag.timeStamp;
  size_t n = 0;
  for (size_t c = 0; c < monitor::kArchiveChannels; ++c) {
    h.counts[c] = static_cast<int16_t>(part[c].size());
    n += part[c].size();
  }
  // Fits in 16 bits, because WriteGathered never puts more than kMaxArchiveData bytes into one
  // record.
  h.n = static_cast<uint16_t>(n);
  std::array<uint8_t, monitor::kArchiveHeaderLength> header{};
  monitor::WriteArchiveHeader(header, h, monitor::ByteOrder::Little);

  auto piece = [&](std::span<const uint8_t> bytes) {
    out.Write(bytes);
    if (flushEachPiece) out.Flush();
  };
  const std::span<const uint8_t> all(header);
  piece(all.subspan(0, kDataLength));
  piece(all.subspan(kDataLength, kTimeStamp - kDataLength));
  piece(all.subspan(kTimeStamp, kChannelCounts - kTimeStamp));
  for (size_t c = 0; c < monitor::kArchiveChannels; ++c)
    piece(all.subspan(kChannelCounts + 2 * c, 2));
  for (const std::span<const uint8_t>& bytes : part) piece(bytes);
  piece(std::span(reinterpret_cast<const uint8_t*>(monitor::kArchiveTrailer),
                  monitor::kArchiveTrailerLength));
}

// What `channels` hold, as records that replay and the link take: none holds more than
// kMaxArchiveData bytes. A larger gathering goes out as several records in a row, all
// with the same time stamp and sequence numbers that follow one another, filled channel
// by channel so that each channel's bytes stay in order. Returns how many were written.
int WriteGathered(const RepackChannels& channels, const RecordTag& tag, bool flushEachPiece,
                  platform::OutputFile& out) {
  std::array<size_t, monitor::kArchiveChannels> done{};
  size_t channel = 0;
  int records = 0;
  while (channel < monitor::kArchiveChannels) {
    ChannelSpans part{};
    size_t room = monitor::kMaxArchiveData;
    // Takes from each channel in turn until the record is full. A channel with bytes left stops
    // the loop without advancing, so the next record resumes inside it. Example: channel 0 holds
    // 5000 bytes and channel 1 holds 100. Record one takes 4096 bytes of channel 0. Record two
    // takes the other 904, then all 100 of channel 1.
    for (; channel < monitor::kArchiveChannels && room > 0; ++channel) {
      const auto count = static_cast<size_t>(channels.count[channel]);
      const size_t take = std::min(count - done[channel], room);
      part[channel] = std::span(channels.data[channel].data() + done[channel], take);
      done[channel] += take;
      room -= take;
      if (done[channel] < count) break;
    }
    // Nothing was taken, for instance when every count is zero: no empty record is written.
    if (room == monitor::kMaxArchiveData) break;  // nothing left
    RecordTag t = tag;
    // Each extra record gets the next number, wrapping past 255 in the uint8_t.
    t.sequence = static_cast<uint8_t>(tag.sequence + records);
    WriteRecord(part, t, flushEachPiece, out);
    ++records;
  }
  return records;
}

// The window is stamped with ExtractTimeBase, and the sequence advances by the number of records
// written. The time base is left for the caller to move.
void WriteMuxWindow(platform::OutputFile& archive) {
  RepackState& r = Repack;
  r.MuxRecordSequence = static_cast<uint8_t>(
      r.MuxRecordSequence +
      WriteGathered(r.MuxChannels, {0, r.MuxRecordSequence, r.ExtractTimeBase}, false, archive));
  r.MuxChannels.count.fill(0);
}

}  // namespace

void PackMuxRecord(int type, int size, std::span<const uint8_t> body,
                   platform::OutputFile& archive) {
  RepackState& r = Repack;
  if (type == kEndOfRunFile) {
    // Flushes whatever the last window holds, then starts numbering again from 0 for the next run
    // file.
    if (Gathered(r.MuxChannels) > 0) WriteMuxWindow(archive);
    r.MuxChannels.count.fill(0);
    r.MuxRecordSequence = 0;
    return;
  }
  if (size < static_cast<int>(runfile_offset::kMuxData)) return;
  if (std::equal(std::begin(kDropMark), std::end(kDropMark), body.begin())) return;
  const uint32_t t = DecodeMuxTime(body);
  // The first timed record of an extraction opens the first window.
  if (r.ExtractTimeBase == -1) r.ExtractTimeBase = static_cast<int32_t>(t);
  // Unsigned subtraction, so a time word that wrapped past 2^32 still gives the right distance.
  // Example: base 100 and t 160 give 60, which is at least 50, so the window is written and the
  // base moves to 160.
  const auto sinceBase = static_cast<int32_t>(t - static_cast<uint32_t>(r.ExtractTimeBase));
  if (sinceBase >= kMuxWindowTicks && Gathered(r.MuxChannels) > 0) {
    WriteMuxWindow(archive);
    r.ExtractTimeBase = static_cast<int32_t>(t);
  }
  const int channel = MuxChannelOf(type);
  // Records with a time word but no channel, such as ARCHIVETime, only move the window.
  if (channel < 0) return;
  const size_t length = static_cast<size_t>(size) - runfile_offset::kMuxData;
  auto& count = r.MuxChannels.count[static_cast<size_t>(channel)];
  // Example: 9990 bytes held plus 20 new makes 10010, over 10000. The window is written first and
  // the record starts a fresh one. A body of at most 2080 bytes always fits after that.
  if (static_cast<size_t>(count) + length > kRepackChannelBytes) {
    WriteMuxWindow(archive);
    r.ExtractTimeBase = static_cast<int32_t>(t);
  }
  std::copy_n(body.begin() + runfile_offset::kMuxData, length,
              r.MuxChannels.data[static_cast<size_t>(channel)].begin() + count);
  count += static_cast<int32_t>(length);
}

void PackMeterRecords(int type, int size, std::span<const uint8_t> body,
                      platform::OutputFile& stream) {
  RepackState& r = Repack;
  const int channel = MeterChannelOf(type);
  if (channel >= 0) {
    const auto c = static_cast<size_t>(channel);
    // Replaces the channel's bytes rather than adding to them, so only the latest piece after a
    // header is written.
    std::copy_n(body.begin(), size, r.MeterChannels.data[c].begin());
    r.MeterChannels.count[c] = size;
    return;
  }
  if (type != kArchiveHeader && type != kEndOfRunFile) return;
  // Pieces gathered under the previous header go out with that header's time unit, sequence and
  // time.
  if (Gathered(r.MeterChannels) > 0) {
    const int records =
        WriteGathered(r.MeterChannels,
                      {r.MeterTimeFlag, r.MeterRecordSequence, r.PendingHeaderTime}, true, stream);
    r.MeterRecordSequence = static_cast<uint8_t>(r.MeterRecordSequence + records);
    // The numbers a split took are not given out again by the headers that follow.
    r.MeterSequenceShift = static_cast<uint8_t>(r.MeterSequenceShift + records - 1);
  }
  r.MeterChannels.count.fill(0);
  if (type == kEndOfRunFile) {
    r.PendingHeaderTime = 0;
    r.MeterRecordSequence = 0;
    r.MeterSequenceShift = 0;
    return;
  }
  // If the header cannot be decoded, the previous header's sender unit, sequence and time stay in
  // force.
  const auto header = DecodeArchiveHeaderBody(body, size);
  if (!header) return;
  r.ExtractSenderUnit = header->senderUnit;
  r.MeterRecordSequence = static_cast<uint8_t>(header->sequence + r.MeterSequenceShift);
  r.MeterTimeFlag = header->timeUnit;
  r.PendingHeaderTime = header->time;
}

// Returns every field to its initial value, including sender unit 2 and an unset time base of -1.
void ResetRepack() {
  Repack = {};
}

}  // namespace datafiles
