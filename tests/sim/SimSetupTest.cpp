// The simulated logger's setup: what it answers to the get-setup command, what it
// takes from the host, and the host's stop texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/HostEnd.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"
#include "sim/SimLoggerFixture.h"
#include "sim/SimSetup.h"
#include "support/TypicalSetup.h"

namespace {

using Bytes = std::vector<uint8_t>;
using simtest::FindPackets;
using simtest::FoundPacket;
using simtest::Options;

// Builds on the SimLoggerTest helpers Start, Run and HostSends.
class SimSetupTest : public simtest::SimLoggerTest {
 protected:
  // The setup records among what the host received.
  Bytes OneSetupIn(const Bytes& stream) {
    // Setup records are 192 bytes of type kTypeSetup. Returning empty when none is found makes the
    // caller's comparison fail instead of indexing past the end.
    const std::vector<FoundPacket> found = FindPackets(stream, sim::kTypeSetup, 192);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? Bytes{} : found[0].bytes;
  }
  Bytes AskForSetup() {
    // Sends the get-setup command and reads 300 ms of the logger's output.
    HostSends(sim::EncodeCommand(sim::kCmdGetSetup, 0, 0));
    return OneSetupIn(Run(300));
  }
};

// No fixture is needed: this checks the default model's setup against the allowed codes.
TEST(SimSetup, TheDefaultSetupSelectsAnItemInEveryCodeSet) {
  const sim::SetupFields s = sim::LoggerModel().setup;
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  EXPECT_TRUE(in(s.mode, 0, 12));
  // Port 0 must have port type 0.
  EXPECT_EQ(s.portType[0], 0);
  // A line setting is one of the formats: off, a speed with 8N1, a 7E1 speed, or on.
  const std::vector<int> speeds8N1 = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  for (size_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(in(s.portType[k], 0, 12));
    const bool off = s.baud[k] == 0 && s.dataBits[k] == 8 && s.parity[k] == 0;
    // The "on" format (baud 0, 7 bits, no parity) is allowed only on ports other than 0.
    const bool on = s.baud[k] == 0 && s.dataBits[k] == 7 && s.parity[k] == 0 && k > 0;
    const bool line8N1 =
        s.dataBits[k] == 8 && s.parity[k] == 0 &&
        std::find(speeds8N1.begin(), speeds8N1.end(), s.baud[k]) != speeds8N1.end();
    const bool line7E1 =
        (s.baud[k] == 4800 || s.baud[k] == 9600) && s.dataBits[k] == 7 && s.parity[k] == 2;
    EXPECT_TRUE(off || on || line8N1 || line7E1);
  }
  EXPECT_EQ(s.analogState[0], 0);
  // Analog state 0 must be 0; the others may be 0 to 2.
  for (size_t k = 1; k < 8; ++k) EXPECT_TRUE(in(s.analogState[k], 0, 2)) << k;
  for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(in(s.pumpState[k], 0, 1)) << k;
  EXPECT_TRUE(in(s.pumpState[3], 0, 11));
  EXPECT_TRUE(in(s.outputFormat, 0, 11));
  EXPECT_TRUE(in(s.fileFormat, 0, 1));
  EXPECT_TRUE(in(s.timeSource, 0, 3));
  EXPECT_TRUE(in(s.analogRateHz, 1, 20));
  // A nonzero once-per-hour mask is allowed only in modes 1 and 12.
  EXPECT_TRUE(s.mode == 1 || s.mode == 12 || s.oncePerHourMask == 0);
}

TEST_F(SimSetupTest, GetSetupAnswersWithTheSetupNamingItsOwnLink) {
  // Both the options and the host end run at 19200, so port 0 of the setup must report 19200 8N1.
  Start(Options(19200, 1000), 19200);
  Run(200);
  const Bytes record = AskForSetup();
  ASSERT_EQ(record.size(), 192u);
  // The record must match the model's setup encoded byte for byte.
  EXPECT_EQ(record, sim::EncodeSetup(sim_->Model().setup));
  const sim::SetupFields s = sim::DecodeSetup(record);
  EXPECT_EQ(s.baud[0], 19200);
  EXPECT_EQ(s.dataBits[0], 8);
  EXPECT_EQ(s.parity[0], 0);
}

TEST_F(SimSetupTest, ASetupFromTheHostBecomesItsSetupByteForByte) {
  Start();
  Run(200);
  // The setup is stored as the model, logged as a record and not as a command, and then sent back
  // unchanged when asked for.
  const Bytes sent = sim::EncodeSetup(testsupport::TypicalSetup());
  HostSends(sent);
  EXPECT_EQ(sim_->Model().setup, testsupport::TypicalSetup());
  EXPECT_EQ(sim_->Records(), std::vector<Bytes>{sent});
  EXPECT_EQ(sim::ReceivedSetups(*sim_), std::vector<sim::SetupFields>{testsupport::TypicalSetup()});
  EXPECT_TRUE(sim_->Commands().empty());
  EXPECT_EQ(AskForSetup(), sent);
}

TEST_F(SimSetupTest, WithTheSwitchASetupMovesTheLinkToItsHostPortSpeed) {
  // followSetup lets a received setup move the link to its host-port speed.
  sim::SimOptions o = Options(9600, 0);
  o.followSetup = true;
  Start(o);
  Run(200);
  sim::SetupFields f = testsupport::TypicalSetup();  // host port 19200
  HostSends(sim::EncodeSetup(f));
  EXPECT_EQ(sim_->Baud(), 19200);
  // A host-port speed that is no line speed leaves the link where it is.
  f.baud[0] = 0;
  // The link is now at 19200, so the host end is reopened at that speed before sending again.
  host_.reset();  // the host follows, as the program does with a received setup
  host_ = std::make_unique<simtest::HostEnd>(sim_->SlavePath(), 19200);
  HostSends(sim::EncodeSetup(f));
  // The model still takes baud 0, even though the link keeps its speed.
  EXPECT_EQ(sim_->Model().setup.baud[0], 0);
  EXPECT_EQ(sim_->Baud(), 19200);
}

TEST_F(SimSetupTest, ResetToDefaultsBringsBackTheFirstSetup) {
  Start(Options(19200, 1000), 19200);
  Run(200);
  // Start at 19200 puts 19200 in the first setup's host port.
  const sim::SetupFields first = sim_->Model().setup;
  HostSends(sim::EncodeSetup(testsupport::TypicalSetup()));
  ASSERT_EQ(sim_->Model().setup, testsupport::TypicalSetup());
  HostSends(sim::EncodeCommand(sim::kCmdResetToDefaults, 0, 0));
  EXPECT_EQ(sim_->Model().setup, first);
  // Reset copies the current link speed into port 0, which is 19200 here.
  EXPECT_EQ(sim_->Model().setup.baud[0], 19200);
}

TEST_F(SimSetupTest, ASetupWithABadChecksumIsDropped) {
  Start();
  Run(200);
  const sim::SetupFields before = sim_->Model().setup;
  sim::SetupFields changed = testsupport::TypicalSetup();
  changed.mode = 2;  // no 01 01 at the head of what follows the marker
  Bytes damaged = sim::EncodeSetup(changed);
  // Byte 190 of 192 is flipped, which is enough to spoil the checksum.
  damaged[190] ^= 0x01;
  HostSends(damaged);
  EXPECT_EQ(sim_->Model().setup, before);
  EXPECT_TRUE(sim_->Records().empty());
  // Neither the model nor the record log changes.
  EXPECT_TRUE(sim::ReceivedSetups(*sim_).empty());
  // What follows is still understood.
  EXPECT_EQ(AskForSetup(), sim::EncodeSetup(before));
}

TEST_F(SimSetupTest, EitherStopTextEndsSampling) {
  // Each case gives a trace label, the bytes the host sends, and the text StopTexts must then
  // hold.
  const struct Case {
    const char* what;
    Bytes sent;
    std::string text;
  } cases[] = {
      {"7E1 link", Bytes(sim::kStopText7E1.begin(), sim::kStopText7E1.end()),
       std::string(sim::kStopText7E1)},
      {"break after nothing else", Bytes(sim::kStopTextBreak.begin(), sim::kStopTextBreak.end()),
       std::string(sim::kStopTextBreak)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts afresh, so StopTexts holds exactly this case's one text.
    Start();
    Run(200);
    // Sampling is forced first, so the drop to standby shows the stop took effect.
    sim_->SetState(sim::kStateSampling);
    HostSends(c.sent);
    EXPECT_EQ(sim_->Model().status.state, sim::kStateStandby);
    EXPECT_EQ(sim_->StopTexts(), std::vector<std::string>{c.text});
    // A stop text is not logged as a command.
    EXPECT_TRUE(sim_->Commands().empty());
  }
}

}  // namespace
