// The hardware and calibration codecs against the simulated logger's own encoder,
// which writes the same records independently.
#include <gtest/gtest.h>

#include <vector>

#include "config/CalibrationRecord.h"
#include "config/HardwareRecord.h"
#include "sim/SimFactory.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(HardwareRecord, DecodesWhatTheLoggerWritesAndWritesItBackByteForByte) {
  sim::HardwareFields plain;
  sim::HardwareFields extreme;
  extreme.serialNumber = -3;
  extreme.meterType = 32767;
  extreme.statusLed = -32768;
  extreme.runStopSwitch = 99;
  extreme.reserved = {0xFF, 0x00, 0x7F, 0x80};
  // The relays get distinct negative values, 0, -1000, -2000 and so on less one, so a misplaced
  // entry would show.
  for (size_t i = 0; i < extreme.relays.size(); ++i)
    extreme.relays[i] = static_cast<int16_t>(-1 - static_cast<int>(i) * 1000);
  for (const sim::HardwareFields& f : {plain, extreme}) {
    const Bytes wire = sim::EncodeHardware(f);
    const auto r = config::DecodeHardwareRecord(wire);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->serialNumber, f.serialNumber);
    EXPECT_EQ(r->meterType, f.meterType);
    EXPECT_EQ(r->statusLed, f.statusLed);
    EXPECT_EQ(r->runStopSwitch, f.runStopSwitch);
    EXPECT_EQ(r->reserved, f.reserved);
    EXPECT_EQ(r->relays, f.relays);
    Bytes again(config::hardware::kLength);
    // Re-encoding the decoded fields must reproduce the simulator's bytes exactly.
    config::EncodeHardwareRecord(*r, std::span<uint8_t, 58>(again.data(), 58));
    EXPECT_EQ(again, wire);
  }
}

TEST(CalibrationRecord, DecodesWhatTheLoggerWritesAndWritesItBackByteForByte) {
  sim::CalibrationFields plain;
  sim::CalibrationFields odd;
  odd.word2 = -7;
  // A value this large fits only because constant32 holds 32 bits.
  odd.word4 = -123456789;
  odd.offsets = {-1, 0, 1, 32767, -32768, 10000, 32700, 5};
  // 40000 - 65536 is 40000 as it reads in a signed 16-bit scale, -25536.
  odd.scales = {0, -5, 40000 - 65536, 1, 2, 3, 4, 5};
  odd.reserved = 0x1234;
  for (const sim::CalibrationFields& f : {plain, odd}) {
    const Bytes wire = sim::EncodeCalibration(f);
    const auto r = config::DecodeCalibrationRecord(wire);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->constant16, f.word2);
    EXPECT_EQ(r->constant32, f.word4);
    EXPECT_EQ(r->offsets, f.offsets);
    EXPECT_EQ(r->scales, f.scales);
    EXPECT_EQ(r->reserved, f.reserved);
    Bytes again(config::calibration::kLength);
    config::EncodeCalibrationRecord(*r, std::span<uint8_t, 44>(again.data(), 44));
    EXPECT_EQ(again, wire);
  }
}

TEST(FactoryRecords, OnlyTheirOwnLengthDecodes) {
  for (size_t n : {0u, 43u, 44u, 45u, 57u, 58u, 59u, 60u}) {
    SCOPED_TRACE(n);
    // The bytes are all 0x11, so any buffer of exactly 58 or 44 bytes decodes, whatever its
    // content.
    const Bytes bytes(n, 0x11);
    EXPECT_EQ(config::DecodeHardwareRecord(bytes).has_value(), n == 58);
    EXPECT_EQ(config::DecodeCalibrationRecord(bytes).has_value(), n == 44);
  }
}

}  // namespace
