// The host's decode of the status record against the simulated logger's own encoder.
#include <gtest/gtest.h>

#include <limits>

#include "monitor/StatusRecord.h"
#include "sim/SimEncoder.h"

namespace {

// Field names differ between decoder and encoder, such as serialPortMask against serialMask.
// SCOPED_TRACE labels each failure with the case.
void ExpectSameFields(const monitor::StatusRecord& r, const sim::StatusFields& f,
                      const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(r.word2, f.word2);
  EXPECT_EQ(r.loggerState, f.state);
  EXPECT_EQ(r.runNumber, f.runNumber);
  EXPECT_EQ(r.loggerClock, f.loggerClock);
  EXPECT_EQ(r.timeLeft, f.timeLeft);
  EXPECT_EQ(r.word16, f.word16);
  EXPECT_EQ(r.meterType, f.meterType);
  EXPECT_EQ(r.loggerId, f.loggerId);
  EXPECT_EQ(r.serialPortMask, f.serialMask);
  EXPECT_EQ(r.analogMask, f.analogMask);
  EXPECT_EQ(r.pumpMask, f.pumpMask);
  for (size_t k = 0; k < 9; ++k) EXPECT_EQ(r.portRate[k], f.portRates[k]) << "port rate " << k;
  EXPECT_EQ(r.powerBits, f.powerBits);
  EXPECT_EQ(r.voltageNow, f.voltageNow);
  EXPECT_EQ(r.voltageRunStart, f.voltageRunStart);
  EXPECT_EQ(r.voltageRunEnd, f.voltageRunEnd);
  EXPECT_EQ(r.runStopSwitchState, f.runStopSwitch);
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(r.analogInputs[k], f.analogInputs[k]) << "analog " << k;
  for (size_t k = 0; k < 11; ++k) EXPECT_EQ(r.fileSizes[k], f.fileSizes[k]) << "file size " << k;
  EXPECT_EQ(r.freeMemory, f.freeMemory);
  EXPECT_EQ(r.totalMemory, f.totalMemory);
  EXPECT_EQ(r.firmwareVersionWord, f.firmwareWord);
  EXPECT_EQ(r.word128, f.word128);
}

// Every field a distinct value, so that two swapped offsets cannot decode alike.
sim::StatusFields Distinct() {
  sim::StatusFields f;
  f.word2 = 0x0102;
  f.state = 6;
  f.runNumber = 7;
  f.loggerClock = 1175781789;
  f.timeLeft = 3599;
  f.word16 = 0x1617;
  f.meterType = 2;
  f.loggerId = 254;
  f.serialMask = 0x02FF;
  f.analogMask = 0x007F;
  f.pumpMask = 0x000F;
  // Port rates 100 to 108, analog inputs 200 to 207 and file sizes 1000 to 11000 keep every
  // element distinct from its neighbours.
  for (size_t k = 0; k < 9; ++k) f.portRates[k] = static_cast<int16_t>(100 + k);
  f.powerBits = 0x00A5;
  f.voltageNow = 12345;
  f.voltageRunStart = 12350;
  f.voltageRunEnd = 9876;
  f.runStopSwitch = 2;
  for (size_t k = 0; k < 8; ++k) f.analogInputs[k] = static_cast<int16_t>(200 + k);
  for (size_t k = 0; k < 11; ++k) f.fileSizes[k] = static_cast<int32_t>(1000 * (k + 1));
  f.freeMemory = 2047;
  f.totalMemory = 64 << 20;
  // The firmware word comes from the encoder's own builder, so its packing is the logger's.
  f.firmwareWord = sim::FirmwareWord(7, 9, 12, 31, 7);
  f.word128 = 0x8081;
  return f;
}

// With set false the fields keep StatusFields' defaults, which serve as the all-zero case.
// Otherwise 0xFFFF in the unsigned words and -1 in the signed fields give every bit set.
sim::StatusFields AllBits(bool set) {
  sim::StatusFields f;
  if (!set) return f;
  f.word2 = f.serialMask = f.analogMask = f.pumpMask = f.word16 = f.word128 = 0xFFFF;
  f.state = f.runNumber = f.meterType = f.loggerId = f.powerBits = -1;
  f.voltageNow = f.voltageRunStart = f.voltageRunEnd = f.runStopSwitch = -1;
  f.portRates.fill(-1);
  f.analogInputs.fill(-1);
  f.fileSizes.fill(-1);
  f.loggerClock = f.freeMemory = f.totalMemory = -1;
  f.timeLeft = f.firmwareWord = 0xFFFFFFFFu;
  return f;
}

// Signed fields at their largest or smallest value check sign handling. The time left runs from 0
// to 0xFFFFFFFF, and the firmware word from 1 to the top bit alone.
sim::StatusFields Extremes(bool high) {
  using I16 = std::numeric_limits<int16_t>;
  using I32 = std::numeric_limits<int32_t>;
  sim::StatusFields f;
  const int16_t s16 = high ? I16::max() : I16::min();
  const int32_t s32 = high ? I32::max() : I32::min();
  f.state = f.runNumber = f.meterType = f.loggerId = f.powerBits = s16;
  f.voltageNow = f.voltageRunStart = f.voltageRunEnd = f.runStopSwitch = s16;
  f.portRates.fill(s16);
  f.analogInputs.fill(s16);
  f.fileSizes.fill(s32);
  f.loggerClock = f.freeMemory = f.totalMemory = s32;
  f.timeLeft = high ? 0xFFFFFFFFu : 0;
  f.firmwareWord = high ? 0x80000000u : 1;
  return f;
}

TEST(StatusRecord, DecodesWhatTheLoggerEncodes) {
  const struct Case {
    const char* what;
    sim::StatusFields fields;
  } cases[] = {
      {"all zero", AllBits(false)},
      {"distinct values", Distinct()},
      {"all bits set", AllBits(true)},
      {"largest signed values", Extremes(true)},
      {"smallest signed values", Extremes(false)},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = sim::EncodeStatus(c.fields);
    // An empty optional means the decoder refused the bytes, which should not happen for an
    // encoded record.
    const auto record = monitor::DecodeStatusRecord(bytes);
    ASSERT_TRUE(record.has_value()) << c.what;
    ExpectSameFields(*record, c.fields, c.what);
  }
}

TEST(StatusRecord, AnyOtherLengthIsNoRecord) {
  const std::vector<uint8_t> whole = sim::EncodeStatus(Distinct());
  for (size_t length : {size_t{0}, size_t{12}, size_t{131}, size_t{133}}) {
    // Each length starts from a fresh copy of the whole record, so one resize never carries into
    // the next.
    std::vector<uint8_t> bytes = whole;
    bytes.resize(length);
    // An empty record and copies cut short or padded at the end all give no record.
    EXPECT_FALSE(monitor::DecodeStatusRecord(bytes).has_value()) << length;
  }
}

}  // namespace
