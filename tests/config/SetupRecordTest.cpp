// The host's setup record codec against the simulated logger's own encoder.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "config/SetupRecord.h"
#include "sim/SimEncoder.h"

namespace {

// Checks the host's setup-record codec against the simulator's encoder and decoder, in both
// directions, over one shared table of field sets. Each case is encoded by sim::EncodeSetup,
// decoded by config::DecodeSetupRecord and compared field by field here. The reverse test
// re-encodes the decoded record and requires the logger's exact bytes back. The field sets are
// chosen to expose swapped offsets, lost sign or width, and reversed byte order. Separate tests
// pin the marker and checksum that encoding writes, and show that only one length decodes.
void ExpectSameFields(const config::SetupRecord& r, const sim::SetupFields& f, const char* what) {
  SCOPED_TRACE(what);
  // The marker has no counterpart in sim::SetupFields, so every case, the all-zero one included,
  // must decode it as 0x0101.
  EXPECT_EQ(r.marker, 0x0101);
  EXPECT_EQ(r.mode, f.mode);
  EXPECT_EQ(r.spare4, f.spare4);
  EXPECT_EQ(r.oncePerHourMask, f.oncePerHourMask);
  EXPECT_EQ(r.delaySeconds, f.delaySeconds);
  EXPECT_EQ(r.preFlushSeconds, f.preFlushSeconds);
  EXPECT_EQ(r.warmupSeconds, f.warmupSeconds);
  EXPECT_EQ(r.flushSeconds, f.flushSeconds);
  EXPECT_EQ(r.sampleSeconds, f.sampleSeconds);
  EXPECT_EQ(r.intervalSeconds, f.intervalSeconds);
  // The per-port arrays hold nine entries, the analog states eight and the pump states four, and
  // both sides must agree on these sizes.
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(r.baud[k], f.baud[k]) << "baud " << k;
    EXPECT_EQ(r.portType[k], f.portType[k]) << "port type " << k;
    EXPECT_EQ(r.dataBits[k], f.dataBits[k]) << "data bits " << k;
    EXPECT_EQ(r.parity[k], f.parity[k]) << "parity " << k;
    EXPECT_EQ(r.cutOff[k], f.cutOff[k]) << "cut-off " << k;
  }
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(r.analogState[k], f.analogState[k]) << "analog " << k;
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(r.pumpState[k], f.pumpState[k]) << "pump " << k;
  EXPECT_EQ(r.spare168, f.spare168);
  EXPECT_EQ(r.analogRateHz, f.analogRateHz);
  EXPECT_EQ(r.outputFormat, f.outputFormat);
  EXPECT_EQ(r.fileFormat, f.fileFormat);
  EXPECT_EQ(r.spare176, f.spare176);
  EXPECT_EQ(r.autoStart, f.autoStart);
  EXPECT_EQ(r.spare182, f.spare182);
  EXPECT_EQ(r.timeSource, f.timeSource);
  EXPECT_EQ(r.spare188, f.spare188);
}

// Every field a distinct value, so that two swapped offsets cannot decode alike.
sim::SetupFields Distinct() {
  sim::SetupFields f;
  f.mode = 12;
  f.spare4 = {0x04, 0x05, 0x06, 0x07};
  f.oncePerHourMask = 0x000F81FEu;
  f.delaySeconds = 12;
  f.preFlushSeconds = 16;
  f.warmupSeconds = 20;
  f.flushSeconds = 24;
  f.sampleSeconds = 28;
  // 36000000 needs more than 16 bits, so a field read with too narrow a width would come back
  // different.
  f.intervalSeconds = 36000000;
  for (size_t k = 0; k < 9; ++k) {
    // Ports differ in baud, type and cut-off, and neighbours alternate 8 bits with parity 0 and 7
    // bits with parity 2. An index shift by one therefore changes what decodes.
    f.baud[k] = static_cast<int32_t>(1200 * (k + 1));
    f.portType[k] = static_cast<int16_t>(k);
    f.dataBits[k] = static_cast<int16_t>(k % 2 ? 7 : 8);
    f.parity[k] = static_cast<int16_t>(k % 2 ? 2 : 0);
    f.cutOff[k] = static_cast<int16_t>(100 + k);
  }
  for (size_t k = 0; k < 8; ++k) f.analogState[k] = static_cast<int16_t>(k % 3);
  f.pumpState = {1, 0, 1, 11};
  f.spare168 = {0xA8, 0xA9};
  f.analogRateHz = 20;
  f.outputFormat = 11;
  f.fileFormat = 1;
  f.spare176 = {0xB0, 0xB1, 0xB2, 0xB3};
  f.autoStart = 1;
  f.spare182 = {0xB6, 0xB7, 0xB8, 0xB9};
  f.timeSource = 3;
  f.spare188 = {0xBC, 0xBD};
  return f;
}

// Every byte is 0xFF, so no field may lose bits at its edges, and every signed field must come
// back as -1.
sim::SetupFields AllBits() {
  sim::SetupFields f;
  f.mode = f.analogRateHz = f.outputFormat = f.fileFormat = f.autoStart = f.timeSource = -1;
  f.spare4.fill(0xFF);
  f.spare168.fill(0xFF);
  f.spare176.fill(0xFF);
  f.spare182.fill(0xFF);
  f.spare188.fill(0xFF);
  f.oncePerHourMask = 0xFFFFFFFFu;
  f.delaySeconds = f.preFlushSeconds = f.warmupSeconds = -1;
  f.flushSeconds = f.sampleSeconds = f.intervalSeconds = -1;
  f.baud.fill(-1);
  f.portType.fill(-1);
  f.dataBits.fill(-1);
  f.parity.fill(-1);
  f.cutOff.fill(-1);
  f.analogState.fill(-1);
  f.pumpState.fill(-1);
  return f;
}

// Uses the sign extremes of each width, so a dropped sign or a 16-bit field read at the wrong
// width gives a different value. The mask keeps only its top or its bottom bit. The spare bytes
// mix high and low values, so a reversed byte order shows.
sim::SetupFields Extremes(bool high) {
  using I16 = std::numeric_limits<int16_t>;
  using I32 = std::numeric_limits<int32_t>;
  const int16_t s16 = high ? I16::max() : I16::min();
  const int32_t s32 = high ? I32::max() : I32::min();
  sim::SetupFields f;
  f.mode = f.analogRateHz = f.outputFormat = f.fileFormat = f.autoStart = f.timeSource = s16;
  f.oncePerHourMask = high ? 0x80000000u : 1;
  f.delaySeconds = f.preFlushSeconds = f.warmupSeconds = s32;
  f.flushSeconds = f.sampleSeconds = f.intervalSeconds = s32;
  f.baud.fill(s32);
  f.portType.fill(s16);
  f.dataBits.fill(s16);
  f.parity.fill(s16);
  f.cutOff.fill(s16);
  f.analogState.fill(s16);
  f.pumpState.fill(s16);
  f.spare4 = {0x80, 0x00, 0x7F, 0x01};
  f.spare188 = {0x00, 0x80};
  return f;
}

// The table is built once and used by both round-trip tests.
const struct Case {
  const char* what;
  sim::SetupFields fields;
} kCases[] = {
    {"all zero", sim::SetupFields{}},
    {"distinct values", Distinct()},
    {"all bits set", AllBits()},
    {"largest signed values", Extremes(true)},
    {"smallest signed values", Extremes(false)},
};

TEST(SetupRecord, DecodesWhatTheLoggerEncodes) {
  for (const Case& c : kCases) {
    const std::vector<uint8_t> bytes = sim::EncodeSetup(c.fields);
    const auto record = config::DecodeSetupRecord(bytes);
    ASSERT_TRUE(record.has_value()) << c.what;
    ExpectSameFields(*record, c.fields, c.what);
    // The checksum is not in SetupFields either. It is compared with the two bytes the sim encoder
    // put at its checksum offset.
    EXPECT_EQ(record->checksum, sim::GetU16(bytes, sim::setup_offset::kChecksum)) << c.what;
  }
}

TEST(SetupRecord, EncodesWhatTheLoggerDecodes) {
  for (const Case& c : kCases) {
    const std::vector<uint8_t> logger = sim::EncodeSetup(c.fields);
    // The host's encoding of the decoded record must equal the logger's bytes, and the sim decoder
    // must recover the original fields from it. Each side must read what the other writes.
    const config::SetupBytes host = config::EncodeSetupRecord(*config::DecodeSetupRecord(logger));
    EXPECT_EQ(std::vector<uint8_t>(host.begin(), host.end()), logger) << c.what;
    EXPECT_EQ(sim::DecodeSetup(host), c.fields) << c.what;
  }
}

TEST(SetupRecord, EncodeWritesTheMarkerAndTheSumOfWhatItWrote) {
  // A record as a zeroed setup store decodes: no marker, no checksum.
  config::SetupRecord record = *config::DecodeSetupRecord(config::SetupBytes{});
  record.checksum = 0x1234;  // a stale sum is not sent
  record.mode = 2;
  record.baud[0] = 9600;
  // Encoding drops the stale 0x1234 and writes the marker and a fresh sum over what it wrote.
  const config::SetupBytes bytes = config::EncodeSetupRecord(record);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[1], 0x01);
  EXPECT_TRUE(sim::ChecksumOk(bytes));
  // 1 + 1 + 2 + 0x80 + 0x25 = 0xA9
  EXPECT_EQ(bytes[190], 0xA9);
  // 9600 is 0x2580 and is stored as 0x80 then 0x25. The sum 0xA9 is stored low byte first, so byte
  // 191 holds 0.
  EXPECT_EQ(bytes[191], 0x00);
}

TEST(SetupRecord, AnyOtherLengthIsNoRecord) {
  const std::vector<uint8_t> whole = sim::EncodeSetup(Distinct());
  // Only the full 192-byte record decodes. One byte short or long is refused just as an empty
  // buffer is.
  for (size_t length : {size_t{0}, size_t{12}, size_t{132}, size_t{191}, size_t{193}}) {
    std::vector<uint8_t> bytes = whole;
    bytes.resize(length);
    EXPECT_FALSE(config::DecodeSetupRecord(bytes).has_value()) << length;
  }
}

}  // namespace
