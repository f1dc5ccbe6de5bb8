// The simulated logger's factory side: its answers to get-hardware and
// get-calibration, what it takes from the host (a good record only), the test-port
// command recorded, and load-factory-defaults.
#include <gtest/gtest.h>

#include <vector>

#include "sim/SimEncoder.h"
#include "sim/SimFactory.h"
#include "sim/SimLogger.h"
#include "sim/SimLoggerFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using simtest::FindPackets;
using simtest::Options;

class SimFactoryTest : public simtest::SimLoggerTest {
 protected:
  // Sends the command with zero arguments, then runs 300 ms and expects exactly one packet of that
  // type and length. Returns empty bytes when none came, so the failure shows in the EXPECT rather
  // than as an out-of-range read.
  Bytes Ask(uint8_t code, uint8_t type, size_t length) {
    HostSends(sim::EncodeCommand(code, 0, 0));
    const auto found = FindPackets(Run(300), type, length);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? Bytes{} : found[0].bytes;
  }
};

TEST_F(SimFactoryTest, GetAnswersWithItsOwnRecords) {
  Start(Options(9600, 0));
  const sim::HardwareFields hw = sim::DecodeHardware(
      Ask(sim::kCmdGetHardware, sim::kTypeHardware, sim::kHardwarePacketLength));
  EXPECT_EQ(hw.serialNumber, 1);
  EXPECT_EQ(hw.meterType, sim_->Model().status.meterType);
  // Default hardware must carry non-zero reserved bytes, so the next test's {1, 2, 3, 4} can be
  // told apart from them.
  EXPECT_NE(hw.reserved, (std::array<uint8_t, 4>{}));
  const Bytes cal = Ask(sim::kCmdGetCalibration, sim::kTypeCalibration, 44);
  EXPECT_EQ(cal, sim::EncodeCalibration(sim::CalibrationFields()));
}

TEST_F(SimFactoryTest, GoodRecordsFromTheHostBecomeItsOwnAndDamagedOnesDoNot) {
  Start(Options(9600, 0));
  sim::HardwareFields hw;
  hw.serialNumber = 77;
  hw.reserved = {1, 2, 3, 4};
  sim::CalibrationFields cal;
  cal.offsets.fill(-5);
  Bytes damaged = sim::EncodeHardware(sim::HardwareFields());
  // Flipping one bit breaks the checksum, so the parser must not pass this record on.
  damaged[2] ^= 0x40;
  Bytes testPort(sim::kTestPortPacketLength, 0);
  // Port 3 in big-endian bytes 2 and 3. Every other field is zero, so the stream reports baud 0.
  testPort[3] = 3;
  sim::FramePacket(testPort, sim::kTypeTestPort);
  for (const Bytes& b : {damaged, sim::EncodeHardware(hw), sim::EncodeCalibration(cal), testPort})
    HostSends(b);
  Run(300);
  EXPECT_EQ(sim_->Model().hardware.serialNumber, 77);
  EXPECT_EQ(sim_->Model().hardware.reserved, hw.reserved);
  EXPECT_EQ(sim_->Model().calibration.offsets, cal.offsets);
  const auto tests = sim::ReceivedRecords(*sim_, sim::kTypeTestPort);
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_EQ(tests[0], testPort);
  // Only one hardware record is stored, which shows the damaged one never counted as received.
  EXPECT_EQ(sim::ReceivedRecords(*sim_, sim::kTypeHardware).size(), 1u);

  // A non-default ID, to show that load-factory-defaults restores it to 1.
  sim_->Update([](sim::LoggerModel& m) { m.status.loggerId = 4; });
  HostSends(sim::EncodeCommand(sim::kCmdLoadFactoryDefaults, 0, 0));
  Run(300);
  EXPECT_EQ(sim_->Model().hardware.serialNumber, 1);
  EXPECT_EQ(sim_->Model().calibration.offsets, sim::CalibrationFields().offsets);
  EXPECT_EQ(sim_->Model().status.loggerId, 1);
}

}  // namespace
