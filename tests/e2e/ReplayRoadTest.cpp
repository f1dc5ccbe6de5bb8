// An archive recorded from the simulated logger's stream and replayed through the
// Recording page: the data packets handed on are the ones the logger sent, byte for
// byte, at every speed, once to the end or round and round until Stop; the counters and
// a PC output port see them as they saw the live records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datafiles/PcPortTable.h"
#include "datafiles/Recording.h"
#include "datafiles/Replay.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "monitor/DataPackets.h"
#include "support/ArchiveFile.h"
#include "support/LoggerSession.h"
#include "support/PtyInstrument.h"

namespace {

using datafiles::Recording;
using testsupport::Bytes;
using toolkit::UDButton;

constexpr int kUnits[] = {2, 3};

class ReplayRoad : public ::testing::Test {
 protected:
  forms::TForm1& f() { return s.main(); }
  testsupport::AppHarness& h() { return s.h; }

  // Records four seconds of units 2 and 3, and a PC port that passes out
  // unit 3's channel 2.
  void SetUp() override {
    ASSERT_TRUE(s.ConnectAdvanced());
    output = std::make_unique<testsupport::PtyInstrument>(h(), 9);
    f().PortTypeCB[1]->UserChoose(datafiles::kPortLoggerOutput);
    f().DeckPortCB[1]->UserChoose(9);
    f().DeckSetupCB[1]->UserChoose(kvlink::kFormat115200);
    f().UDDeckType[1]->UserClick(UDButton::Up);  // logger ID 3
    f().UDOutPort[1]->UserClick(UDButton::Up);   // its channel 2
    f().BTLoadDeck->UserClick();

    path = h().folder + "/stream.arc";
    h().dialogs.QueueFile(path);
    f().BTRecordArchive->UserClick();
    s.sim.ClearDataLog();
    sim::DataStream stream;
    stream.units = {2, 3};
    stream.intervalMs = 200;
    stream.dataBytes = 24;
    stream.layout = {10, 14, 0, 0, 0, 0, 0, 0, 0};
    s.sim.StartData(stream);
    h().Run(4000);
    s.sim.StopData();
    h().Run(1500);
    f().BTStopRecord->UserClick();

    ASSERT_EQ(testsupport::ReadFileBytes(path), testsupport::SentAsArchived(s.sim));
    for (const sim::SentRecord& r : s.sim.DataLog()) {
      sent.push_back(testsupport::WirePacket(r.record));
      if (r.unit == 3) channel2 += std::string(r.record.begin() + 28 + 10, r.record.end() - 4);
    }
    ASSERT_GT(sent.size(), 30u);
    ASSERT_EQ(output->ReceivedText(channel2.size()), channel2);

    // What the replay hands to the receive step, on its way to HandleDataPacket.
    kvlink::SetReplaySource([this](uint8_t* buffer, int room) {
      const int length = datafiles::ReadReplayPacket(buffer, room);
      if (length > 0) given.emplace_back(buffer, buffer + length);
      return length;
    });
  }
  void TearDown() override {
    for (int k = 1; k <= 8; ++k) kvlink::CloseCommPort(k);
  }

  void SetSpeed(int speed) {
    while (f().ReplaySpeedUD->Position() < speed) f().ReplaySpeedUD->UserClick(UDButton::Up);
    while (f().ReplaySpeedUD->Position() > speed) f().ReplaySpeedUD->UserClick(UDButton::Down);
    ASSERT_EQ(f().ReplaySpeedEdit->Text(), std::to_string(speed));
  }
  void Start(toolkit::Button* button) {
    given.clear();
    f().BTResetCounters->UserClick();
    h().dialogs.QueueFile(path);
    button->UserClick();
  }
  // The replay's pace, in ticks of Timer10ms.
  int64_t PerRecordMs(int speed) {
    return f().Timer10ms->Interval() * int64_t{datafiles::ReplayTicksPerRecord(speed)};
  }
  bool Off() const { return Recording.CurrentRecordingType == datafiles::kRecordingOff; }
  size_t SentOf(int unit) const {
    size_t n = 0;
    for (const sim::SentRecord& r : s.sim.DataLog()) n += r.unit == unit;
    return n;
  }
  // Unit u's counter line once a second has shown it: `records` counted, and the one
  // gap of each pass's first record after the unit's last one.
  void ExpectCounted(int unit, size_t records, int gaps) {
    h().Run(1000);
    const std::string prefix = "Unit " + std::to_string(unit) + ": " + std::to_string(records) +
                               " \t" + std::to_string(gaps) + " \t";
    EXPECT_EQ(f().LBUnit[unit]->Caption().rfind(prefix, 0), 0u) << f().LBUnit[unit]->Caption();
  }

  testsupport::LoggerSession s;
  std::unique_ptr<testsupport::PtyInstrument> output;
  std::string path;
  std::vector<Bytes> sent;  // the data packets as the logger sent them
  std::string channel2;     // unit 3's channel 2, as passed out live
  std::vector<Bytes> given;
};

TEST_F(ReplayRoad, OnceGivesThePacketsAsSentAtEachSpeedThenStops) {
  for (int speed : {1, 6, 10}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    SetSpeed(speed);
    const size_t outputBefore = output->Received().size();
    const int64_t from = h().clock.UtcMilliseconds();
    Start(f().ReplayArchiveBT);
    ASSERT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplay);
    ASSERT_TRUE(h().RunUntil([&] { return Off(); }, 60000));
    const int64_t took = h().clock.UtcMilliseconds() - from;

    EXPECT_EQ(given, sent);
    // One record every 19 / speed ticks of Timer10ms; the first waits at most for
    // what the replay before left on the counter.
    const int64_t per = PerRecordMs(speed);
    EXPECT_GE(took, per * static_cast<int64_t>(sent.size()));
    EXPECT_LE(took, per * static_cast<int64_t>(sent.size() + 1) + PerRecordMs(1));
    for (int u : kUnits) ExpectCounted(u, SentOf(u), 1);
    EXPECT_EQ(output->ReceivedText(outputBefore + channel2.size()).substr(outputBefore), channel2);
    EXPECT_TRUE(f().ReplayArchiveBT->Enabled());
    EXPECT_EQ(f().LBRecordStatus->Caption(), "Recording:  OFF");
    EXPECT_EQ(testsupport::ReadFileBytes(path), testsupport::SentAsArchived(s.sim));
  }
}

TEST_F(ReplayRoad, ContinuousGoesRoundUntilStopAtEachSpeed) {
  for (int speed : {1, 6, 10}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    SetSpeed(speed);
    const size_t outputBefore = output->Received().size();
    Start(f().ReplayContinuousBT);
    ASSERT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplayLoop);
    const int64_t per = PerRecordMs(speed);
    // Two and a half passes.
    h().Run(per * static_cast<int64_t>(sent.size()) * 5 / 2);
    EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplayLoop);
    f().BTStopRecord->UserClick();
    EXPECT_TRUE(Off());
    EXPECT_TRUE(f().ReplayContinuousBT->Enabled());

    const size_t afterStop = given.size();
    const size_t passes = given.size() / sent.size();
    ASSERT_EQ(passes, 2u);
    for (size_t k = 0; k < given.size(); ++k)
      ASSERT_EQ(given[k], sent[k % sent.size()]) << "packet " << k;
    size_t partialOf3 = 0;
    for (size_t k = 0; k < given.size() % sent.size(); ++k)
      partialOf3 += s.sim.DataLog()[k].unit == 3;
    // Each pass's first record of a unit breaks the sequence: counted, and still
    // passed out.
    ExpectCounted(3, SentOf(3) * passes + partialOf3,
                  static_cast<int>(passes) + (partialOf3 > 0 ? 1 : 0));
    std::string expected;
    for (size_t p = 0; p < passes; ++p) expected += channel2;
    EXPECT_EQ(
        output->ReceivedText(outputBefore + expected.size()).substr(outputBefore, expected.size()),
        expected);
    // Stopped is stopped: nothing more came while the counters were shown.
    EXPECT_EQ(given.size(), afterStop);
  }
}

}  // namespace
