/*
 * Builds the simulated logger's type-8 data packets and schedules them at a fixed interval.
 * EncodeDataPacket lays one DataRecord into a zeroed buffer after the two leading bytes and leaves
 * the framing to FramePacket. SimData holds the configured stream and faults, a per-unit count of
 * records made and next sequence number (created on a unit's first record), and a log of what was
 * sent. Configure and Start must come before TakeDue. TakeDue makes the latest due round through
 * Make and sends some packets twice. Stop leaves the units in place, so numbering goes on after a
 * later Start.
 */
#include "sim/SimData.h"

#include <algorithm>
#include <cstdio>

#include "sim/SimEncoder.h"

namespace sim {

namespace {

// Writes the high byte first; the caller must keep at + 1 inside p.
void PutBe16(std::vector<uint8_t>& p, size_t at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v >> 8);
  p[at + 1] = static_cast<uint8_t>(v);
}

constexpr size_t kRecordStart = 2;  // after 08 08

}  // namespace

std::vector<uint8_t> EncodeDataPacket(const DataRecord& r) {
  // Layout: two lead bytes, a 28-byte header from offset 2 (format, time unit, unit, sequence, n,
  // stamp, nine counts), the data from offset 30, four '#', then two bytes left zero for
  // FramePacket.
  std::vector<uint8_t> p(kDataPacketOverhead + r.data.size(), 0);
  p[kRecordStart + 0] = r.format;
  p[kRecordStart + 1] = r.timeUnit;
  p[kRecordStart + 2] = r.unit;
  p[kRecordStart + 3] = r.sequence;
  PutBe16(p, kRecordStart + 4, r.n);
  // The signed stamp goes through uint32_t, so a negative stamp keeps its two's-complement bits;
  // the high half goes at 8 and the low half at 10.
  const auto stamp = static_cast<uint32_t>(r.timeStamp);
  PutBe16(p, kRecordStart + 6, static_cast<uint16_t>(stamp >> 16));
  PutBe16(p, kRecordStart + 8, static_cast<uint16_t>(stamp));
  for (size_t c = 0; c < r.counts.size(); ++c)
    PutBe16(p, kRecordStart + 10 + 2 * c, static_cast<uint16_t>(r.counts[c]));
  std::copy(r.data.begin(), r.data.end(), p.begin() + kRecordStart + 28);
  // The four '#' sit just before the last two bytes, which FramePacket fills.
  std::fill_n(p.end() - 6, 4, '#');
  FramePacket(p, kTypeData);
  return p;
}

void SimData::Configure(const DataStream& stream, const DataFaults& faults) {
  stream_ = stream;
  // An out-of-range size is pulled into 0..kMaxDataBytes, so -5 becomes 0.
  stream_.dataBytes = std::clamp(stream_.dataBytes, 0, static_cast<int>(kMaxDataBytes));
  faults_ = faults;
}

void SimData::Start(int64_t nowMs) {
  // A stream with no positive interval never runs, which also keeps TakeDue from dividing by
  // intervalMs.
  running_ = stream_.intervalMs > 0;
  // Setting nextMs_ to the start time makes the first round due at once.
  nextMs_ = nowMs;
}

void SimData::Stop() {
  running_ = false;
}

SimData::Unit& SimData::UnitFor(uint8_t id) {
  for (Unit& u : units_)
    if (u.id == id) return u;
  // A new unit starts with made 0 and sequence 0, or 255 under firstIs255; units_ keeps first-use
  // order.
  units_.push_back(Unit{id, 0, static_cast<uint8_t>(faults_.firstIs255 ? 255 : 0)});
  return units_.back();
}

std::vector<uint8_t> SimData::Make(Unit& u, int32_t stamp, bool* keepAlive) {
  // The keep-alive test uses k: with keepAliveEvery 2, a unit's 2nd and 4th records carry no data
  // and have n 0.
  const uint32_t k = ++u.made;  // 1 for the unit's first record
  *keepAlive = stream_.keepAliveEvery > 0 && k % static_cast<uint32_t>(stream_.keepAliveEvery) == 0;
  DataRecord r;
  r.unit = u.id;
  r.sequence = u.next;
  r.timeStamp = stamp;
  if (!*keepAlive && stream_.channels) {
    // The callback gets k - 1, so a unit's first record is made 0.
    const std::array<std::string, 9> channels = stream_.channels(u.id, k - 1, stamp);
    for (size_t c = 0; c < channels.size(); ++c) {
      r.counts[c] = static_cast<int16_t>(channels[c].size());
      r.data.insert(r.data.end(), channels[c].begin(), channels[c].end());
    }
    if (r.data.size() > kMaxDataBytes) r.data.resize(kMaxDataBytes);
  } else if (!*keepAlive) {
    // A line of text from an instrument, numbered by the sequence.
    r.data.assign(static_cast<size_t>(stream_.dataBytes), ' ');
    char head[24];
    // The filler is dataBytes spaces with "$SIM,seq,unit" copied over its start, cut to fit:
    // sequence 7 of unit 1 gives "$SIM,007,1". snprintf returns the full length, hence the min.
    const int len =
        std::snprintf(head, sizeof head, "$SIM,%03u,%u", unsigned{r.sequence}, unsigned{u.id});
    std::copy_n(head, std::min(static_cast<size_t>(len), r.data.size()), r.data.begin());
    // CR LF overwrite the last two bytes, and in a short record they can overwrite the head.
    if (r.data.size() >= 2) {
      r.data[r.data.size() - 2] = '\r';
      r.data.back() = '\n';
    }
    r.counts = stream_.layout;
    if (std::all_of(r.counts.begin(), r.counts.end(), [](int16_t c) { return c == 0; }))
      r.counts[0] = static_cast<int16_t>(r.data.size());
  }
  r.n = static_cast<uint16_t>(r.data.size());
  // With 20 data bytes this makes the header claim 4117.
  if (faults_.oversize) r.n = static_cast<uint16_t>(kMaxDataBytes + 1 + r.data.size());
  if (faults_.countsTooBig && !*keepAlive) r.counts[0] = static_cast<int16_t>(r.data.size() + 100);
  // The uint8_t cast wraps 255 to 0. With skipEvery 3 and skipBy 2, a unit sends 0, 1, 2 and then
  // 5.
  u.next = static_cast<uint8_t>(u.next + 1);
  if (faults_.skipEvery > 0 && k % static_cast<uint32_t>(faults_.skipEvery) == 0)
    u.next = static_cast<uint8_t>(u.next + faults_.skipBy);
  return EncodeDataPacket(r);
}

std::vector<std::vector<uint8_t>> SimData::TakeDue(int64_t nowMs, uint8_t loggerId,
                                                   const std::function<int32_t(int64_t)>& stampAt,
                                                   int64_t* dueMs) {
  std::vector<std::vector<uint8_t>> out;
  if (!running_ || nowMs < nextMs_) return out;
  // Rounds down to the latest slot at or before now, dropping the missed ones. With nextMs_ 10,
  // interval 10 and now 95: 10 + 85 / 10 * 10 = 90, and the next round is due at 100.
  const int64_t due = nextMs_ + (nowMs - nextMs_) / stream_.intervalMs * stream_.intervalMs;
  nextMs_ = due + stream_.intervalMs;
  if (dueMs) *dueMs = due;
  // One stamp is shared by every unit of the round.
  const int32_t stamp = stampAt(due);
  std::vector<uint8_t> ids = stream_.units;
  if (ids.empty()) ids.push_back(loggerId);
  for (uint8_t id : ids) {
    Unit& u = UnitFor(id);
    bool keepAlive = false;
    std::vector<uint8_t> packet = Make(u, stamp, &keepAlive);
    const bool twice =
        faults_.repeatEvery > 0 && u.made % static_cast<uint32_t>(faults_.repeatEvery) == 0;
    for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
      log_.push_back(
          SentRecord{id, packet[kRecordStart + 3], copy == 1,
                     std::vector<uint8_t>(packet.begin() + kRecordStart, packet.end() - 2)});
      out.push_back(packet);
    }
  }
  return out;
}

}  // namespace sim
