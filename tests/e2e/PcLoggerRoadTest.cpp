// The PC as logger unit 1, end to end through the windows: instruments on real ptys
// read by the PC-Logger page into records that a continuous archive holds byte for
// byte with their PC time stamps, a logger unit's channel passed out to a PC port (and
// to one slower than what it is passed), inputs and outputs that cannot carry what
// comes and their warnings, annotations from their window, and "Restore Last Setup"
// against the live table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/PcLogger.h"
#include "datafiles/PcOutputDrops.h"
#include "datafiles/PcPortTable.h"
#include "forms/Annotation.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "support/ArchiveFile.h"
#include "support/LoggerSession.h"
#include "support/Pty.h"
#include "support/PtyInstrument.h"

namespace {

using testsupport::ArchivedRecordView;
using testsupport::Bytes;
using testsupport::PtyInstrument;
using toolkit::UDButton;

// The PC time text of a moment (the harness runs in UTC): MM/DD/YY TAB HH:MM:SS.mmm.
std::string PcTime(int64_t utcMs) {
  const time_t s = static_cast<time_t>(utcMs / 1000);
  struct tm t;
  gmtime_r(&s, &t);
  char text[80];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d\t%02d:%02d:%02d.%03d", t.tm_mon + 1, t.tm_mday,
                t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec,
                static_cast<int>(utcMs % 1000) / 10 * 10);
  return text;
}

std::string Text(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// A binary instrument: every byte value, CR, LF and XON/XOFF among them.
Bytes EveryByte(int times) {
  Bytes b;
  for (int k = 0; k < times; ++k)
    for (int v = 0; v < 256; ++v) b.push_back(static_cast<uint8_t>(v));
  return b;
}

// Drains a PC port after every step of the harness, before the instruments' own steps,
// as the event loop's watch drains a port between ticks. Made before the instruments
// and gone after them.
class DrainedByItsWatch {
 public:
  DrainedByItsWatch(testsupport::AppHarness& h, platform::SerialPort& port)
      : h_(h), before_(h.between) {
    h.between = [&port, before = before_] {
      if (before) before();
      port.Drain();
    };
  }
  ~DrainedByItsWatch() { h_.between = before_; }
  DrainedByItsWatch(const DrainedByItsWatch&) = delete;
  DrainedByItsWatch& operator=(const DrainedByItsWatch&) = delete;

 private:
  testsupport::AppHarness& h_;
  std::function<void()> before_;
};

// How long each 5 ms tick held the loop, on the steady clock. A hang guard, not a speed
// goal: here a tick takes at most a few milliseconds, sanitized, and a loaded machine
// stretches one by far less than the bound, while a PC output write that waits for room
// at 1200 baud holds its tick for the wire time of its bytes (3.7 s for 400). A tick past
// the bound fails the test and ends the harness's run at once, so that the test ends
// there rather than at ctest's timeout. A tick that never returns (a write that blocks
// until the far end reads) ends the test program from SIGALRM, with a line that says so.
class TickHoldGuard {
 public:
  static constexpr std::chrono::milliseconds kBound{1000};
  static constexpr unsigned kHangSeconds = 5;

  explicit TickHoldGuard(toolkit::Timer* timer)
      : timer_(timer), handler_(timer->OnTimer), oldAlarm_(std::signal(SIGALRM, Hung)) {
    timer->OnTimer = [this](toolkit::Control* sender) {
      const auto start = std::chrono::steady_clock::now();
      ::alarm(kHangSeconds);
      handler_(sender);
      ::alarm(0);
      const auto held = std::chrono::steady_clock::now() - start;
      if (held < kBound) return;
      ADD_FAILURE() << "a 5 ms tick held the loop for "
                    << std::chrono::duration_cast<std::chrono::milliseconds>(held).count() << " ms";
      toolkit::Terminate();
    };
  }
  ~TickHoldGuard() {
    timer_->OnTimer = handler_;
    std::signal(SIGALRM, oldAlarm_);
  }
  TickHoldGuard(const TickHoldGuard&) = delete;
  TickHoldGuard& operator=(const TickHoldGuard&) = delete;

 private:
  static void Hung(int) {
    static const char text[] = "a 5 ms tick has held the loop for 5 s and goes on: ended\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(1);
  }

  toolkit::Timer* timer_;
  toolkit::Handler handler_;
  void (*oldAlarm_)(int);
};

class PcLoggerRoad : public ::testing::Test {
 protected:
  forms::TForm1& f() { return s.main(); }
  testsupport::AppHarness& h() { return s.h; }
  void Row(int k, int function, int com, int format) {
    f().PortTypeCB[k]->UserChoose(function);
    f().DeckPortCB[k]->UserChoose(com);
    f().DeckSetupCB[k]->UserChoose(format);
  }
  // An output row's source logger ID and channel, by the arrows.
  void Source(int k, int unit, int channel) {
    while (f().UDDeckType[k]->Position() < unit) f().UDDeckType[k]->UserClick(UDButton::Up);
    while (f().UDDeckType[k]->Position() > unit) f().UDDeckType[k]->UserClick(UDButton::Down);
    while (f().UDOutPort[k]->Position() < channel) f().UDOutPort[k]->UserClick(UDButton::Up);
    while (f().UDOutPort[k]->Position() > channel) f().UDOutPort[k]->UserClick(UDButton::Down);
  }
  std::string StartArchive() {
    const std::string path = h().folder + "/deck.arc";
    h().dialogs.QueueFile(path);
    f().BTRecordArchive->UserClick();
    EXPECT_EQ(h().dialogs.fileRequests.back().title, "Record Continuous Archive");
    return path;
  }
  std::vector<ArchivedRecordView> StopAndRead(const std::string& path, int unit) {
    f().BTStopRecord->UserClick();
    Bytes rest;
    std::vector<ArchivedRecordView> all =
        testsupport::ReadArchive(testsupport::ReadFileBytes(path), &rest);
    EXPECT_TRUE(rest.empty()) << rest.size() << " bytes after the last whole record";
    std::vector<ArchivedRecordView> of;
    for (ArchivedRecordView& r : all)
      if (r.header.senderUnit == unit) of.push_back(std::move(r));
    return of;
  }
  // The logger streams records of `unit` from now on, every `intervalMs`, `dataBytes`
  // each, laid out over the channels as `layout` says (all zero: all on channel 1).
  void StartStream(uint8_t unit, int intervalMs, int dataBytes,
                   std::array<int16_t, 9> layout = {}) {
    s.sim.ClearDataLog();
    sim::DataStream stream;
    stream.units = {unit};
    stream.intervalMs = intervalMs;
    stream.dataBytes = dataBytes;
    stream.layout = layout;
    s.sim.StartData(stream);
  }
  // A unit's records in the archive, back to back as the archive holds them, and the
  // bytes of their channel `c` (0..8), record after record.
  struct UnitRecords {
    Bytes records;
    std::string channel;
  };
  UnitRecords StopAndReadUnit(const std::string& path, int unit, size_t c) {
    UnitRecords u;
    for (const ArchivedRecordView& r : StopAndRead(path, unit)) {
      u.records.insert(u.records.end(), r.bytes.begin(), r.bytes.end());
      u.channel += Text(r.channels[c]);
    }
    return u;
  }
  // Unit 1's records as the PC builds them: format 1, 10 ms time unit, sequence numbers
  // and interval starts without a gap, n the sum of the counts.
  static void ExpectPcBuilt(const std::vector<ArchivedRecordView>& records, int intervalMs) {
    for (size_t k = 0; k < records.size(); ++k) {
      SCOPED_TRACE(k);
      const monitor::ArchiveHeader& r = records[k].header;
      EXPECT_EQ(r.format, 1);
      EXPECT_EQ(r.timeUnit, 1);
      int sum = 0;
      for (int16_t c : r.counts) sum += c;
      EXPECT_EQ(r.n, sum);
      if (k == 0) continue;
      EXPECT_EQ(r.sequence, static_cast<uint8_t>(records[k - 1].header.sequence + 1));
      EXPECT_EQ(r.timeStamp - records[k - 1].header.timeStamp, intervalMs / 10);
    }
  }
  // The PC time stamp a record carries: the end of its interval.
  static std::string StampOf(const ArchivedRecordView& r, int intervalMs) {
    return PcTime(testsupport::kDefaultStartMs + int64_t{r.header.timeStamp} * 10 + intervalMs);
  }

  testsupport::LoggerSession s;
};

// Two instruments at their own speeds and rates, the PC time on channel 9 at 2 Hz, and
// unit 2's channel 3 passed out to a third port, all while the logger streams.
TEST_F(PcLoggerRoad, TwoInstrumentsAreArchivedByteForByteWithPcTimeAndAUnitsChannelGoesOut) {
  ASSERT_TRUE(s.ConnectAdvanced());
  PtyInstrument ctd(h(), 3), fluorometer(h(), 4), deckUnit(h(), 5);
  Row(1, datafiles::kPortMeterInput, 3, kvlink::kFormat115200);
  Row(2, datafiles::kPortMeterInput, 4, kvlink::kFormat9600);
  Row(3, datafiles::kPortLoggerOutput, 5, kvlink::kFormat19200);
  Source(3, 2, 3);
  EXPECT_EQ(f().LBDeckType[3]->Caption(), "Output Logger ID=2");
  EXPECT_EQ(f().PCOutPort[3]->Caption(), "Port=3");
  f().UDDeckRate->UserClick(UDButton::Up);
  ASSERT_EQ(datafiles::PcLogger.PcLoggerInterval, 500);
  f().CBRecordPCTime->UserClick();
  ASSERT_TRUE(f().CBRecordPCTime->Checked());
  f().BTLoadDeck->UserClick();
  EXPECT_FALSE(f().PCLoggerPanel->Visible());
  EXPECT_EQ(ctd.pty().SlaveBaud(), 115200);
  EXPECT_EQ(fluorometer.pty().SlaveBaud(), 9600);
  EXPECT_EQ(deckUnit.pty().SlaveBaud(), 19200);

  const std::string path = StartArchive();
  StartStream(2, 250, 30, {0, 0, 30, 0, 0, 0, 0, 0, 0});  // the whole line on channel 3
  std::string lines;
  for (int k = 0; k < 80; ++k) lines += "$CTD," + std::to_string(1000 + k * 7) + ",12.5,34.1\r\n";
  ctd.Send(lines, 400);
  fluorometer.Send(EveryByte(3), 150);
  // Once a second each row shows what went through it in the last second.
  h().Run(3000);
  const auto count = [&](int k, const std::string& head) {
    const std::string c = f().PCPort[k]->Caption();
    EXPECT_EQ(c.rfind(head, 0), 0u) << c;
    return c.rfind(head, 0) == 0 ? std::stoi(c.substr(head.size())) : -1;
  };
  EXPECT_NEAR(count(1, "Port 1:  In  "), 400, 100);
  EXPECT_FALSE(f().PCInBacklog[1]->Visible()) << "the records carry all of it";
  EXPECT_NEAR(count(2, "Port 2:  In  "), 150, 50);
  EXPECT_NEAR(count(3, "Port 3:  Out "), 4 * 30, 40);
  ASSERT_TRUE(h().RunUntil([&] { return ctd.Idle() && fluorometer.Idle(); }, 10000));
  h().Run(1000);
  s.sim.StopData();
  h().Run(1000);
  const std::vector<ArchivedRecordView> pc = StopAndRead(path, 1);

  ASSERT_GT(pc.size(), 10u);
  ExpectPcBuilt(pc, 500);
  std::string ctdBytes, fluoroBytes;
  for (const ArchivedRecordView& r : pc) {
    SCOPED_TRACE(r.header.sequence);
    ctdBytes += Text(r.channels[0]);
    fluoroBytes += Text(r.channels[1]);
    for (int c = 2; c < 8; ++c) EXPECT_TRUE(r.channels[static_cast<size_t>(c)].empty()) << c;
    EXPECT_EQ(Text(r.channels[8]), StampOf(r, 500) + "\r\n");
  }
  EXPECT_EQ(ctdBytes, Text(ctd.Sent()));
  EXPECT_EQ(fluoroBytes, Text(fluorometer.Sent()));
  EXPECT_EQ(ctd.Sent().size(), lines.size());

  // The logger's own records are in the same archive as sent, and unit 2's channel 3
  // reached the output port, nothing else with it.
  const auto [unit2, channel3] = StopAndReadUnit(path, 2, 2);
  ASSERT_GT(s.sim.DataLog().size(), 20u);
  EXPECT_EQ(unit2, testsupport::SentAsArchived(s.sim, 2));
  EXPECT_EQ(deckUnit.ReceivedText(channel3.size()), channel3);
  EXPECT_EQ(channel3.rfind("$SIM,000,2", 0), 0u);
  // Its line carries all it is passed: nothing dropped, so no note and no warning.
  EXPECT_EQ(kvlink::PortDroppedBytes(3), 0u);
  EXPECT_FALSE(f().PCOutDropped[3]->Visible());
  EXPECT_EQ(h().dialogs.CountCaption(datafiles::kPcOutputDropCaption), 0);
  EXPECT_TRUE(ctd.Received().empty());
  EXPECT_TRUE(fluorometer.Received().empty());
  for (int k = 1; k <= 3; ++k) kvlink::CloseCommPort(k);
}

// Marks from the Annotation window take the place of the PC time in the next record
// that the PC builds, and so reach the archive; two within one interval keep the later.
TEST_F(PcLoggerRoad, AnnotationsFromTheirWindowReachTheArchiveInTheNextRecordsChannelNine) {
  f().MenuAdvanced->UserClick();
  ASSERT_TRUE(f().MenuAnnotateFile->Visible());
  PtyInstrument ctd(h(), 6);
  Row(1, datafiles::kPortMeterInput, 6, kvlink::kFormat38400);
  f().CBRecordPCTime->UserClick();
  f().BTLoadDeck->UserClick();
  const std::string path = StartArchive();
  ctd.Send(std::string(3000, 'c'), 300);

  f().MenuAnnotateFile->UserClick();
  auto& a = *forms::AnnotationForm;
  ASSERT_TRUE(a.Visible());
  struct Mark {
    int64_t atMs;  // after the start
    std::function<void()> act;
    std::string text;  // as the archive holds it; "" for one that is lost
  };
  const std::vector<Mark> marks = {
      {2300, [&] { a.BTStart->UserClick(); }, "Start Sample 1"},
      {4710,
       [&] {
         a.EDITAnnotation->UserType(
             "CTD at 200 m, 12\xc2\xb0"
             "C");  // typed as UTF-8
         a.BTSend->UserClick();
       },
       "CTD at 200 m, 12\xb0"
       "C"},  // stored in Latin-1, one byte a character
      // Start and End within one interval: the start is lost, with a warning.
      {6120, [&] { a.BTStart->UserClick(); }, ""},
      {6480, [&] { a.BTEnd->UserClick(); }, "End Sample 2"},
  };
  std::vector<std::string> queued;  // as stamped
  for (const Mark& m : marks) {
    h().Run(testsupport::kDefaultStartMs + m.atMs - h().clock.UtcMilliseconds());
    const std::string stamp = PcTime(h().clock.UtcMilliseconds());
    m.act();
    if (!m.text.empty()) queued.push_back(stamp + " " + m.text);
  }
  h().Run(2500);
  const std::vector<ArchivedRecordView> pc = StopAndRead(path, 1);

  ASSERT_EQ(h().dialogs.CountCaption("Error - Unable to insert this record into the Archive File"),
            1);
  EXPECT_EQ(h().dialogs.boxes.back().text,
            PcTime(testsupport::kDefaultStartMs + 6120) + " Start Sample 2");
  ExpectPcBuilt(pc, 1000);
  // Each mark in the first record built after it, the PC time in every other one.
  size_t next = 0;
  for (const ArchivedRecordView& r : pc) {
    const int64_t builtAt = testsupport::kDefaultStartMs + int64_t{r.header.timeStamp} * 10 + 1000;
    const Mark* due = nullptr;
    for (const Mark& m : marks)
      if (!m.text.empty() && builtAt - 1000 < testsupport::kDefaultStartMs + m.atMs &&
          testsupport::kDefaultStartMs + m.atMs <= builtAt)
        due = &m;
    const std::string line = Text(r.channels[8]);
    if (due) {
      ASSERT_LT(next, queued.size());
      EXPECT_EQ(line, queued[next++] + "\r\n");
    } else {
      EXPECT_EQ(line, StampOf(r, 1000) + "\r\n");
    }
    EXPECT_FALSE(r.channels[0].empty()) << "the instrument's bytes share the record";
  }
  EXPECT_EQ(next, queued.size());
  kvlink::CloseCommPort(1);
}

// An instrument faster than the records carry (400 KB/s at 1 Hz, 4096 bytes a record), on a
// pty drained as the event loop's watch drains it: its row shows the lag while the queue
// grows; once the port's buffer is full, one warning names the port and what to do, and
// the row counts the bytes lost. Every byte sent is archived, waiting or counted lost.
TEST_F(PcLoggerRoad, AnInputFloodedPastItsBufferShowsItsLagThenOneWarningAndItsLostBytes) {
  f().MenuAdvanced->UserClick();
  auto& port = kvlink::PortSlots[1].port;
  DrainedByItsWatch watch(h(), port);
  PtyInstrument flood(h(), 3);
  Row(1, datafiles::kPortMeterInput, 3, kvlink::kFormat115200);
  f().BTLoadDeck->UserClick();
  const std::string path = StartArchive();
  Bytes bytes(5u << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  flood.Send(bytes, 400000);
  toolkit::Label& backlog = *f().PCInBacklog[1];

  h().Run(3000);
  EXPECT_TRUE(backlog.Visible());
  EXPECT_EQ(backlog.Caption().rfind("Lag ", 0), 0u) << backlog.Caption();
  EXPECT_EQ(backlog.Caption().find("Lost"), std::string::npos) << backlog.Caption();
  EXPECT_EQ(h().dialogs.CountCaption("PC-Logger Input Overflow"), 0);
  const double lag = std::stod(backlog.Caption().substr(4));
  h().Run(2000);
  EXPECT_GT(std::stod(backlog.Caption().substr(4)), lag) << "the lag grows with the queue";

  ASSERT_TRUE(h().RunUntil([&] { return h().dialogs.CountCaption("PC-Logger Input Overflow") > 0; },
                           10000));
  const std::string& text = h().dialogs.boxes.back().text;
  EXPECT_EQ(text.rfind("\r\nPC-Logger Port 1 (COM3) receives more than the PC-Logger records "
                       "can carry: ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("Set a higher record rate on the PC-Logger page"), std::string::npos);
  ASSERT_TRUE(h().RunUntil([&] { return flood.Idle(); }, 10000));
  h().Run(1000);
  EXPECT_EQ(h().dialogs.CountCaption("PC-Logger Input Overflow"), 1) << "one warning per port";

  const uint64_t lost = kvlink::PortOverrunBytes(1);
  ASSERT_GT(lost, 0u);
  const std::string shown = backlog.Caption();
  EXPECT_NE(shown.find("Lost " + std::to_string(lost) + " bytes"), std::string::npos) << shown;
  EXPECT_EQ(backlog.FontColor(), toolkit::Color::clRed);

  const std::vector<ArchivedRecordView> pc = StopAndRead(path, 1);
  Bytes archived;
  for (const ArchivedRecordView& r : pc)
    archived.insert(archived.end(), r.channels[0].begin(), r.channels[0].end());
  // The oldest bytes stay and go into the records in order; the newest were dropped.
  ASSERT_GT(archived.size(), 4096u * 10);
  EXPECT_TRUE(std::equal(archived.begin(), archived.end(), bytes.begin()));
  port.Drain();
  EXPECT_EQ(archived.size() + kvlink::PortQueuedBytes(1) + kvlink::PortOverrunBytes(1),
            bytes.size());
  kvlink::CloseCommPort(1);
}

// The input's warning comes once per opening of its port: "Load New Setup" closes and
// opens it again, and the same flood again draws a second warning, its lost bytes
// counted from the new opening.
TEST_F(PcLoggerRoad, AnInputOpenedAgainAndFloodedAgainIsWarnedOfAgain) {
  f().MenuAdvanced->UserClick();
  DrainedByItsWatch watch(h(), kvlink::PortSlots[1].port);
  PtyInstrument flood(h(), 3);
  Row(1, datafiles::kPortMeterInput, 3, kvlink::kFormat115200);
  f().BTLoadDeck->UserClick();
  const Bytes bytes(5u << 20, 'f');
  const auto warnings = [&] { return h().dialogs.CountCaption("PC-Logger Input Overflow"); };
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    flood.Send(bytes, 400000);
    ASSERT_TRUE(h().RunUntil([&] { return warnings() == opening; }, 20000));
    EXPECT_NE(h().dialogs.boxes.back().text.find("PC-Logger Port 1 (COM3)"), std::string::npos);
    ASSERT_TRUE(h().RunUntil([&] { return flood.Idle(); }, 10000));
    h().Run(2000);
    EXPECT_EQ(warnings(), opening) << "one warning per opening";
    const uint64_t lost = kvlink::PortOverrunBytes(1);
    ASSERT_GT(lost, 0u);
    EXPECT_NE(f().PCInBacklog[1]->Caption().find("Lost " + std::to_string(lost) + " bytes"),
              std::string::npos)
        << f().PCInBacklog[1]->Caption();
    f().BTLoadDeck->UserClick();  // closes the port and opens it again
    ASSERT_TRUE(kvlink::IsPortOpen(1));
    EXPECT_EQ(kvlink::PortOverrunBytes(1), 0u);
  }
  kvlink::CloseCommPort(1);
}

// A logger unit's channel passed out to a PC port at 1200 baud that nobody reads, about
// 17 records a second of 400 bytes: each write gives the port what its queue takes and
// never waits (no tick holds the loop), the rest is dropped and counted under the row's
// "Out" count, and one warning per opening of the port names it; every record reaches
// the archive.
TEST_F(PcLoggerRoad, AnOutputFedMoreThanItsLineCarriesDropsTheRestAndSaysSoOncePerOpening) {
  s.sim.SetBaud(115200);
  f().MenuAdvanced->UserClick();
  f().LoggerPortCB->UserChoose(1);
  f().LoggerSetupCB->UserChoose(kvlink::kFormat115200);
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  testsupport::Pty deck;  // its far end never reads
  deck.HoldSlave();
  testsupport::ComMapping com5(5, deck.SlavePath());
  Row(1, datafiles::kPortLoggerOutput, 5, kvlink::kFormat1200);
  Source(1, 1, 1);
  f().BTLoadDeck->UserClick();
  ASSERT_EQ(deck.SlaveBaud(), 1200);
  const std::string path = StartArchive();
  TickHoldGuard guard(f().Timer10ms);
  StartStream(1, 60, 400);
  const auto warnings = [&] { return h().dialogs.CountCaption("PC-Logger Output Overflow"); };
  toolkit::Label& note = *f().PCOutDropped[1];

  h().Run(1000);
  EXPECT_FALSE(note.Visible()) << "the port's queue takes the first records whole";
  EXPECT_EQ(warnings(), 0) << "nothing dropped yet, nothing to warn of";
  ASSERT_TRUE(h().RunUntil([&] { return warnings() == 1; }, 10000));
  const std::string text = h().dialogs.boxes.back().text;
  EXPECT_EQ(text.rfind("\r\nPC-Logger Port 1 (COM5 @ 1200 Baud) is passed more than its line "
                       "can carry: ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" bytes have been dropped; choose a faster line for it, or a channel "
                      "with less data."),
            std::string::npos)
      << text;
  h().Run(3000);
  EXPECT_EQ(warnings(), 1) << "one warning per opening";
  const std::string out = f().PCPort[1]->Caption();
  ASSERT_EQ(out.rfind("Port 1:  Out ", 0), 0u) << out;
  EXPECT_NEAR(std::stoi(out.substr(13)), 17 * 400, 800) << "every record is passed on";
  EXPECT_TRUE(note.Visible());
  EXPECT_EQ(note.Caption(), datafiles::PcOutputDropText(1));
  EXPECT_EQ(note.Caption().rfind("Dropped ", 0), 0u) << note.Caption();
  EXPECT_EQ(note.FontColor(), toolkit::Color::clRed);

  // Opened again, the port drops from the first record on, and is warned of again.
  const uint64_t droppedBefore = kvlink::PortDroppedBytes(1);
  ASSERT_GT(droppedBefore, 0u);
  f().BTLoadDeck->UserClick();
  EXPECT_EQ(kvlink::PortDroppedBytes(1), 0u);
  ASSERT_TRUE(h().RunUntil([&] { return warnings() == 2; }, 3000));
  h().Run(2000);
  EXPECT_EQ(warnings(), 2);
  s.sim.StopData();
  h().Run(1000);
  const uint64_t dropped = droppedBefore + kvlink::PortDroppedBytes(1);
  EXPECT_EQ(note.Caption(), datafiles::PcOutputDropText(1));
  kvlink::CloseCommPort(1);

  // Every record is in the archive as sent; every byte passed out was written or dropped,
  // and the far end holds the first bytes passed, up to where its queue was full.
  const auto [unit1, passed] = StopAndReadUnit(path, 1, 0);
  ASSERT_GT(s.sim.DataLog().size(), 100u);
  EXPECT_EQ(unit1, testsupport::SentAsArchived(s.sim, 1));
  const std::string written = Text(deck.ReadFor(passed.size(), 500));
  ASSERT_GT(written.size(), 0u);
  EXPECT_EQ(passed.size(), written.size() + dropped);
  EXPECT_EQ(passed.substr(0, written.size()), written);
}

// Restore brings back the rows as last loaded, but the live table keeps the rows as
// they were edited: the ports stay open as loaded and act by the edited functions
// until the next load.
TEST_F(PcLoggerRoad, RestoreLastSetupLeavesTheLivePortTableAsEdited) {
  f().MenuAdvanced->UserClick();
  PtyInstrument first(h(), 7), second(h(), 8);
  Row(1, datafiles::kPortMeterInput, 7, kvlink::kFormat57600);
  Row(2, datafiles::kPortLoggerOutput, 8, kvlink::kFormat57600);
  Source(2, 1, 1);  // repeats what row 1 reads
  f().CBRecordPCTime->UserClick();
  f().BTLoadDeck->UserClick();
  first.Send("$GPS,one\r\n");
  h().Run(2000);
  EXPECT_EQ(second.ReceivedText(10), "$GPS,one\r\n");
  EXPECT_TRUE(first.Received().empty());

  // Row 1 edited into an output of the PC's channel 9, row 2 into nothing.
  f().PortTypeCB[1]->UserChoose(datafiles::kPortLoggerOutput);
  Source(1, 1, 9);
  f().PortTypeCB[2]->UserChoose(datafiles::kPortInactive);
  f().BTRestoreDeck->UserClick();
  EXPECT_TRUE(f().PCLoggerPanel->Visible());
  EXPECT_EQ(f().PortTypeCB[1]->ItemIndex(), datafiles::kPortMeterInput);
  EXPECT_EQ(f().DeckPortCB[1]->ItemIndex(), 7);
  EXPECT_EQ(f().PortTypeCB[2]->ItemIndex(), datafiles::kPortLoggerOutput);
  EXPECT_EQ(f().DeckPortCB[2]->ItemIndex(), 8);
  EXPECT_EQ(f().UDDeckType[2]->Position(), 1);
  for (int k : {1, 2}) EXPECT_TRUE(kvlink::IsPortOpen(k)) << k;

  first.Send("$GPS,two\r\n");
  const int64_t from = h().clock.UtcMilliseconds();
  h().Run(2000);
  // Row 1 is an output now: no longer read, it gets the PC's time stamps; row 2 gets
  // nothing though its port is open.
  EXPECT_EQ(second.ReceivedText(), "$GPS,one\r\n");
  const std::string stamps =
      PcTime(from - from % 1000 + 1000) + "\r\n" + PcTime(from - from % 1000 + 2000) + "\r\n";
  EXPECT_EQ(first.ReceivedText(stamps.size()), stamps);
  EXPECT_EQ(f().PCPort[1]->Caption().rfind("Port 1:  Out", 0), 0u) << f().PCPort[1]->Caption();

  // The next load makes the rows as shown live again.
  f().BTLoadDeck->UserClick();
  const size_t stampBytes = first.Received().size();
  first.Send("$GPS,three\r\n");
  h().Run(2000);
  const std::string passed = second.ReceivedText(22);
  EXPECT_EQ(passed.rfind("$GPS,one\r\n", 0), 0u) << passed;
  EXPECT_EQ(passed.substr(passed.size() - 12), "$GPS,three\r\n") << passed;
  EXPECT_EQ(first.Received().size(), stampBytes);
  for (int k = 1; k <= 2; ++k) kvlink::CloseCommPort(k);
}

}  // namespace
