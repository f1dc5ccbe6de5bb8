/*
 * Encodes run files and archive records byte by byte for tests. A run file is a stream of records,
 * each a little-endian 16-bit size and a 16-bit type followed by its body. RunFileBuilder appends
 * these to one buffer, and its typed helpers choose the type number and build the body. Archive
 * records come from EncodeArchive in either byte order. The run summary body is a big-endian run
 * of fields with gap bytes between some of them.
 */
#include "support/RunFileBuilder.h"

#include <fstream>

namespace testsupport {

namespace {

// The Le helpers put the low byte first and the Be helpers the high byte first, so 0x1234 becomes
// 34 12 or 12 34; bits above the width are dropped.
void Le16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Le32(Bytes& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}
void Be16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
}
void Be32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

// Lays out four single bytes, a 16-bit n, a 32-bit time stamp, nine 16-bit counts, the channel
// data and "####": a 28-byte header before the data.
Bytes EncodeArchive(const ArchiveFields& f, bool big) {
  auto put16 = [big](Bytes& out, uint32_t v) { big ? Be16(out, v) : Le16(out, v); };
  size_t total = 0;
  for (const Bytes& c : f.channels) total += c.size();
  Bytes out{f.format, f.timeUnit, f.senderUnit, f.sequence};
  // Without an explicit n, this is the channels' combined size; giving one lets a test write a
  // header that disagrees with the data.
  put16(out, f.n.value_or(static_cast<uint16_t>(total)));
  big ? Be32(out, static_cast<uint32_t>(f.timeStamp))
      : Le32(out, static_cast<uint32_t>(f.timeStamp));
  for (size_t c = 0; c < 9; ++c) {
    // Given counts replace the channel sizes and are cut to 16 bits; the channel bytes themselves
    // are still written in full.
    const uint32_t count = f.counts ? static_cast<uint16_t>((*f.counts)[c])
                                    : static_cast<uint32_t>(f.channels[c].size());
    put16(out, count);
  }
  for (const Bytes& c : f.channels) out.insert(out.end(), c.begin(), c.end());
  for (int i = 0; i < 4; ++i) out.push_back('#');
  return out;
}

}  // namespace

Bytes EncodeRunSummary(const RunSummaryFields& f) {
  Bytes out;
  const uint8_t fill = f.unreadFill;
  // Writes gap bytes, all set to unreadFill.
  auto unread = [&out, fill](size_t count) { out.insert(out.end(), count, fill); };
  for (int16_t v : {f.runNumber, f.mode, f.meterType, f.serialNumber, f.fileFormat, f.outputFormat})
    Be16(out, static_cast<uint16_t>(v));
  for (int16_t v : f.portTypes) Be16(out, static_cast<uint16_t>(v));
  Be16(out, static_cast<uint16_t>(f.powerSetting));
  unread(4);
  for (int32_t v : f.baudRates) Be32(out, static_cast<uint32_t>(v));
  for (int16_t v : f.dataBits) Be16(out, static_cast<uint16_t>(v));
  for (int16_t v : f.parity) Be16(out, static_cast<uint16_t>(v));
  for (int16_t v : f.tenthsVolt) Be16(out, static_cast<uint16_t>(v));
  unread(2);
  for (int16_t v : f.analogStates) Be16(out, static_cast<uint16_t>(v));
  for (int16_t v : f.pumps) Be16(out, static_cast<uint16_t>(v));
  for (uint32_t v : f.durations) Be32(out, v);
  Be32(out, static_cast<uint32_t>(f.startTime));
  unread(8);
  for (int16_t v : {f.loggerUnitId, f.packetPeriodMs, f.startingMillivolts, f.finalMillivolts})
    Be16(out, static_cast<uint16_t>(v));
  unread(4);
  for (int32_t v : f.recordedSizes) Be32(out, static_cast<uint32_t>(v));
  Be32(out, static_cast<uint32_t>(f.freeMemory));
  Be32(out, static_cast<uint32_t>(f.totalMemory));
  for (int16_t v : f.firmware) Be16(out, static_cast<uint16_t>(v));
  return out;  // 254 bytes
}

Bytes EncodeArchiveRecordBE(const ArchiveFields& f) {
  return EncodeArchive(f, true);
}
Bytes EncodeArchiveRecordLE(const ArchiveFields& f) {
  return EncodeArchive(f, false);
}

// Builds exactly `size` bytes of battery records, each a 4-byte header plus body, with a full
// record being 1026 bytes. Full records are taken only while what stays after one is 0 or at least
// 5. For example, 2060 gives two full records, then 8 left, so one 8-byte record with a 4-byte
// body. A total of 1029 gives a single record with a 1025-byte body. Fewer than 5 bytes left are
// written with no header.
Bytes BatteryRunOfSize(size_t size, uint8_t seed) {
  RunFileBuilder run;
  size_t k = 0;
  auto body = [&](size_t length) {
    Bytes b(length);
    // The pattern keeps counting across records, so no two neighbouring bodies start alike for the
    // same seed.
    for (uint8_t& x : b) x = static_cast<uint8_t>(k++ * 31 + seed);
    return b;
  };
  size_t left = size;
  for (; left >= 1026 + 5 || left == 1026; left -= 1026) run.Battery(body(1022));
  if (left >= 5) {
    run.Battery(body(left - 4));
  } else {
    run.Raw(body(left));
  }
  return run.bytes();
}

// Ports up to 4 map to types 5 to 8 for mux and 1 to 4 for meter; port 5 gives mux 19 and meter
// 15.
int MuxType(int port) {
  return port <= 4 ? 4 + port : 14 + port;
}
int MeterType(int port) {
  return port <= 4 ? port : 10 + port;
}

RunFileBuilder& RunFileBuilder::Record(int type, const Bytes& body) {
  Header(static_cast<int>(body.size()), type);
  return Raw(body);
}

// The size comes before the type, and both are cut to 16 bits.
RunFileBuilder& RunFileBuilder::Header(int size, int type) {
  Le16(bytes_, static_cast<uint16_t>(size));
  Le16(bytes_, static_cast<uint16_t>(type));
  return *this;
}

RunFileBuilder& RunFileBuilder::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

RunFileBuilder& RunFileBuilder::Meter(int port, const Bytes& body) {
  return Record(MeterType(port), body);
}

// The body is the time as a little-endian 32-bit value, then the data.
RunFileBuilder& RunFileBuilder::Mux(int port, uint32_t time, const Bytes& data) {
  Bytes body;
  Le32(body, time);
  body.insert(body.end(), data.begin(), data.end());
  return Record(MuxType(port), body);
}

RunFileBuilder& RunFileBuilder::AnalogMeter(const Bytes& body) {
  return Record(12, body);
}

RunFileBuilder& RunFileBuilder::AnalogMux(uint32_t time, const Bytes& data) {
  Bytes body;
  Le32(body, time);
  body.insert(body.end(), data.begin(), data.end());
  return Record(13, body);
}

RunFileBuilder& RunFileBuilder::ArchiveTime(uint32_t time) {
  Bytes body;
  Le32(body, time);
  return Record(14, body);
}

RunFileBuilder& RunFileBuilder::Battery(const Bytes& body) {
  return Record(9, body);
}
RunFileBuilder& RunFileBuilder::TimeStamp(const Bytes& body) {
  return Record(10, body);
}
RunFileBuilder& RunFileBuilder::Summary(const RunSummaryFields& fields) {
  return Record(11, EncodeRunSummary(fields));
}
RunFileBuilder& RunFileBuilder::HxMux(const ArchiveFields& fields) {
  return Record(23, EncodeArchiveRecordBE(fields));
}
RunFileBuilder& RunFileBuilder::SenderUnit(uint8_t unit) {
  return Record(24, Bytes{0, unit});
}

RunFileBuilder& RunFileBuilder::ArchiveHeader(uint8_t unit, uint8_t sequence, uint32_t time,
                                              bool seven) {
  // The body is six bytes: unit, sequence and the little-endian time; `seven` adds a zero byte to
  // make seven.
  Bytes body{unit, sequence};
  Le32(body, time);
  if (seven) body.push_back(0);
  return Record(25, body);
}

// The header claims the whole body but only the first `keep` bytes follow; `keep` must not exceed
// the body's size.
RunFileBuilder& RunFileBuilder::CutShort(int type, const Bytes& body, size_t keep) {
  Header(static_cast<int>(body.size()), type);
  return Raw(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(keep)));
}

bool RunFileBuilder::WriteTo(const std::string& path) const {
  // Truncates any existing file; the result reflects the stream after the write, so a failed open
  // or write gives false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()),
            static_cast<std::streamsize>(bytes_.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
