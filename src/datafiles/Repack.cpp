#include "datafiles/Repack.h"

#include <algorithm>
#include <numeric>

#include "datafiles/RunFileRecord.h"

namespace datafiles {

RepackState Repack;

namespace {

constexpr uint8_t kDropMark[] = {0x0D, 0x0A, 0x20, 0x2A};
constexpr char kTrailer[] = "####";

int64_t Gathered(const RepackChannels& channels) {
  return std::accumulate(channels.count.begin(), channels.count.end(), int64_t{0});
}

struct RecordTag {
  uint8_t timeUnit;
  uint8_t sequence;
  int32_t timeStamp;
};

// One archive record of what `channels` hold. With `flushEachPiece` the stream is flushed
// after the first four bytes, the length, the time stamp, each count, each channel's
// bytes and the trailer.
void WriteGathered(const RepackChannels& channels, const RecordTag& tag, bool flushEachPiece,
                   ExtractFile& out) {
  using namespace monitor::archive_offset;
  monitor::ArchiveHeader h;
  h.format = 1;
  h.timeUnit = tag.timeUnit;
  h.senderUnit = Repack.ExtractSenderUnit;
  h.sequence = tag.sequence;
  h.n = static_cast<uint16_t>(Gathered(channels));
  h.timeStamp = tag.timeStamp;
  for (size_t c = 0; c < monitor::kArchiveChannels; ++c)
    h.counts[c] = static_cast<int16_t>(channels.count[c]);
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
  for (size_t c = 0; c < monitor::kArchiveChannels; ++c)
    piece(std::span(channels.data[c].data(), static_cast<size_t>(channels.count[c])));
  piece(std::span(reinterpret_cast<const uint8_t*>(kTrailer), 4));
}

void WriteMuxWindow(ExtractFile& archive) {
  RepackState& r = Repack;
  WriteGathered(r.MuxChannels, {0, r.MuxRecordSequence, r.ExtractTimeBase}, false, archive);
  ++r.MuxRecordSequence;
  r.MuxChannels.count.fill(0);
}

}  // namespace

void PackMuxRecord(int type, int size, std::span<const uint8_t> body, ExtractFile& archive) {
  RepackState& r = Repack;
  if (type == kEndOfRunFile) {
    if (Gathered(r.MuxChannels) > 0) WriteMuxWindow(archive);
    r.MuxChannels.count.fill(0);
    r.MuxRecordSequence = 0;
    return;
  }
  if (size < static_cast<int>(runfile_offset::kMuxData)) return;
  if (std::equal(std::begin(kDropMark), std::end(kDropMark), body.begin())) return;
  const uint32_t t = DecodeMuxTime(body);
  if (r.ExtractTimeBase == -1) r.ExtractTimeBase = static_cast<int32_t>(t);
  const auto sinceBase = static_cast<int32_t>(t - static_cast<uint32_t>(r.ExtractTimeBase));
  if (sinceBase >= kMuxWindowTicks && Gathered(r.MuxChannels) > 0) {
    WriteMuxWindow(archive);
    r.ExtractTimeBase = static_cast<int32_t>(t);
  }
  const int channel = MuxChannelOf(type);
  if (channel < 0) return;
  const size_t length = static_cast<size_t>(size) - runfile_offset::kMuxData;
  auto& count = r.MuxChannels.count[static_cast<size_t>(channel)];
  if (static_cast<size_t>(count) + length > kRepackChannelBytes ||
      static_cast<size_t>(Gathered(r.MuxChannels)) + length > kMaxRepackedData) {
    WriteMuxWindow(archive);
    r.ExtractTimeBase = static_cast<int32_t>(t);
  }
  std::copy_n(body.begin() + runfile_offset::kMuxData, length,
              r.MuxChannels.data[static_cast<size_t>(channel)].begin() + count);
  count += static_cast<int32_t>(length);
}

void PackMeterRecords(int type, int size, std::span<const uint8_t> body, ExtractFile& stream) {
  RepackState& r = Repack;
  const int channel = MeterChannelOf(type);
  if (channel >= 0) {
    const auto c = static_cast<size_t>(channel);
    std::copy_n(body.begin(), size, r.MeterChannels.data[c].begin());
    r.MeterChannels.count[c] = size;
    return;
  }
  if (type != kArchiveHeader && type != kEndOfRunFile) return;
  if (Gathered(r.MeterChannels) > 0) {
    WriteGathered(r.MeterChannels, {r.MeterTimeFlag, r.MeterRecordSequence, r.PendingHeaderTime},
                  true, stream);
    ++r.MeterRecordSequence;
  }
  r.MeterChannels.count.fill(0);
  if (type == kEndOfRunFile) {
    r.PendingHeaderTime = 0;
    r.MeterRecordSequence = 0;
    return;
  }
  const auto header = DecodeArchiveHeaderBody(body, size);
  if (!header) return;
  r.ExtractSenderUnit = header->senderUnit;
  r.MeterRecordSequence = header->sequence;
  r.MeterTimeFlag = header->timeUnit;
  r.PendingHeaderTime = header->time;
}

void ResetRepack() {
  Repack = {};
}

}  // namespace datafiles
