// The PC-Logger page: its rows, the rate and the three buttons, and the PC's records
// end to end through real ptys as its ports.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/PcLogger.h"
#include "datafiles/PcOutputDrops.h"
#include "datafiles/PcPortTable.h"
#include "forms/Annotation.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "support/AppHarness.h"
#include "support/ArchiveFile.h"
#include "support/Pty.h"
#include "support/PtyInstrument.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::AppHarness;
using toolkit::Color;
using toolkit::UDButton;

// Row sets row k's function, then its port and format only when those are 0 or more, so -1 leaves
// those boxes as they were.
class PcLoggerPage : public ::testing::Test {
 protected:
  forms::TForm1& f() { return h.main(); }
  void Row(int k, int function, int com, int format) {
    f().PortTypeCB[k]->UserChoose(function);
    if (com >= 0) f().DeckPortCB[k]->UserChoose(com);
    if (format >= 0) f().DeckSetupCB[k]->UserChoose(format);
  }
  AppHarness h;
};

TEST_F(PcLoggerPage, TheRateSnapsToTheOfferedRates) {
  // Before any click the captions keep their start-up form, unlike the ones written after a click.
  EXPECT_EQ(f().LBDeckRate->Caption(), "Sample Rate:  1 .0 Hz");
  EXPECT_EQ(f().LBDeckInterval->Caption(), "Sample Interval:");
  struct Case {
    const char* name;
    int16_t last;  // LastRatePosition before the click
    int32_t position;
    int32_t rate;
    int32_t interval;
  };
  // Each case snaps in the direction of the change from LastRatePosition. 7 reached up from 6
  // becomes 8 and down from 8 becomes 6, a 16 set while at 20 goes down past 16 to 12, and
  // anything past 20 or below 1 is held there. The interval is 1000 ms divided by the rate,
  // rounded down: 1000 / 6 = 166, 1000 / 16 = 62.
  const Case cases[] = {
      {"6 Hz, up", 6, 7, 8, 125},
      {"8 Hz, down", 8, 7, 6, 166},
      {"16 Hz, up", 16, 17, 20, 50},
      {"20 Hz, down", 20, 19, 16, 62},
      {"a file's 7 at start-up", -1, 7, 8, 125},
      {"a file's 16 while at 20 Hz", 20, 16, 12, 83},
      {"1 is never snapped", 2, 1, 1, 1000},
      {"a file's 0", -1, 0, 1, 1000},
      {"a file's 21", 20, 21, 20, 50},
      {"a file's 16-bit extreme", -1, 32767, 20, 50},
      {"a negative position", 5, -300, 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    datafiles::PcLogger.LastRatePosition = c.last;
    f().UDDeckRate->SetPosition(c.position);
    f().UDDeckRateClick(nullptr);
    EXPECT_EQ(f().UDDeckRate->Position(), c.rate);
    EXPECT_EQ(datafiles::PcLogger.PcLoggerInterval, c.interval);
    EXPECT_EQ(datafiles::PcLogger.LastRatePosition, c.rate);
    char rate[32], interval[32];
    std::snprintf(rate, sizeof rate, "Deck Rate: %2d Hz", c.rate);
    std::snprintf(interval, sizeof interval, "Deck Interval: %4d ms", c.interval);
    EXPECT_EQ(f().LBDeckRate->Caption(), rate);
    EXPECT_EQ(f().LBDeckInterval->Caption(), interval);
  }
  // A person's arrow: from 1 Hz up to 2 Hz.
  datafiles::PcLogger.LastRatePosition = 1;
  f().UDDeckRate->SetPosition(1);
  f().UDDeckRate->UserClick(UDButton::Up);
  EXPECT_EQ(datafiles::PcLogger.PcLoggerInterval, 500);
}

TEST_F(PcLoggerPage, RowsShowWhatTheirFunctionNeeds) {
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(f().DeckSetupCB[k]->ItemIndex(), 6) << k;
  EXPECT_TRUE(f().PCLoggerPanel->Visible());

  // A meter input shows its port box; format item 0 leaves the format box red, while the chosen
  // port box stays window-coloured.
  Row(1, datafiles::kPortMeterInput, 3, 0);
  EXPECT_TRUE(f().DeckPortCB[1]->Visible());
  EXPECT_EQ(f().DeckPortCB[1]->GetColor(), Color::clWindow);
  EXPECT_EQ(f().DeckSetupCB[1]->GetColor(), Color::clRed);
  EXPECT_FALSE(f().LBDeckType[1]->Visible());

  // An output row shows its logger ID and port in labels, with the port stepped by its arrow
  // rather than chosen from a box.
  Row(2, datafiles::kPortLoggerOutput, -1, -1);
  EXPECT_TRUE(f().PCOutHdr->Visible());
  EXPECT_TRUE(f().UDOutPort[2]->Visible());
  EXPECT_EQ(f().LBDeckType[2]->Caption(), "Output Logger ID=2");
  EXPECT_EQ(f().PCOutPort[2]->Caption(), "Port=1");
  f().UDOutPort[2]->UserClick(UDButton::Up);
  EXPECT_EQ(f().PCOutPort[2]->Caption(), "Port=2");

  // 'In Active' forgets the row's port and format.
  Row(1, datafiles::kPortInactive, -1, -1);
  EXPECT_FALSE(f().DeckPortCB[1]->Visible());
  Row(1, datafiles::kPortMeterInput, -1, -1);
  EXPECT_EQ(f().DeckPortCB[1]->ItemIndex(), 0);
  EXPECT_EQ(f().DeckSetupCB[1]->ItemIndex(), 0);
  EXPECT_EQ(f().DeckSetupCB[1]->GetColor(), Color::clRed);

  // Clear Setup: every row inactive, the header gone; the table waits for a load.
  f().BTClearDeck->UserClick();
  EXPECT_FALSE(f().PCOutHdr->Visible());
  EXPECT_TRUE(f().PCInHdr->Visible());
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(f().PortTypeCB[k]->ItemIndex(), 0) << k;
}

// An output's dropped bytes under its row's count, in the room the row's name leaves:
// exact up to five figures, then four and a unit, rounded down.
TEST(PcOutputDropNote, FitsUnderTheRowsCount) {
  // Up to 99999 the count is exact. Above that it is divided by 1024 once or more and rounded
  // down, moving to the next unit once four figures cannot hold it: 100000 / 1024 = 97.6 gives
  // 97K, and 10240000 / 1024 = 10000 so it becomes 9M. Only G has no cap, so the 13-character
  // check stops just below 10000G.
  const struct {
    uint64_t dropped;
    const char* note;
  } cases[] = {
      {1, "Dropped 1"},
      {99999, "Dropped 99999"},
      {100000, "Dropped 97K"},
      {10239999, "Dropped 9999K"},
      {10240000, "Dropped 9M"},
      {10485759999ull, "Dropped 9999M"},
      {10485760000ull, "Dropped 9G"},
      {UINT64_MAX, "Dropped 17179869183G"},
  };
  for (const auto& c : cases) {
    const std::string note = datafiles::PcOutputDropNote(c.dropped);
    EXPECT_EQ(note, c.note) << c.dropped;
    if (c.dropped < (uint64_t{10000} << 30)) {
      EXPECT_LE(note.size(), 13u) << note;
    }
  }
}

// Load opens port 3 and hides the panel, and editing row 3 shows it again. Restore puts the
// controls back to the loaded meter row on COM item 4, yet the table keeps the edited output
// function with source unit 3, and the port stays open.
TEST_F(PcLoggerPage, RestoreShowsTheLastLoadAndKeepsTheEditedValuesLive) {
  testsupport::Pty port;
  testsupport::ComMapping com(4, port.SlavePath());
  Row(3, datafiles::kPortMeterInput, 4, kvlink::kFormat9600);
  f().BTLoadDeck->UserClick();
  EXPECT_FALSE(f().PCLoggerPanel->Visible());
  EXPECT_TRUE(kvlink::IsPortOpen(3));

  Row(3, datafiles::kPortLoggerOutput, -1, -1);
  f().UDDeckType[3]->UserClick(UDButton::Up);
  EXPECT_TRUE(f().PCLoggerPanel->Visible());
  f().BTRestoreDeck->UserClick();
  EXPECT_EQ(f().PortTypeCB[3]->ItemIndex(), datafiles::kPortMeterInput);
  EXPECT_EQ(f().DeckPortCB[3]->ItemIndex(), 4);
  EXPECT_EQ(f().UDDeckType[3]->Position(), 2);
  EXPECT_TRUE(f().PCLoggerPanel->Visible());
  const datafiles::PcPortEntry& e = datafiles::PcPorts.PcPortTable[3];
  EXPECT_EQ(e.portFunction, datafiles::kPortLoggerOutput);
  EXPECT_EQ(e.sourceUnit, 3);
  EXPECT_TRUE(kvlink::IsPortOpen(3));
  // Closed here so the open port does not carry into later tests.
  kvlink::CloseCommPort(3);
}

TEST_F(PcLoggerPage, AFunctionOutsideTheListKeepsTheRowAsItWasAndLoadsAsNeither) {
  Row(4, datafiles::kPortMeterInput, 2, 0);
  // With no function selected, applying the setup leaves the row's controls untouched, stores -1
  // in the table and opens no port.
  f().PortTypeCB[4]->SetItemIndex(-1);  // as a host setup file's 7 leaves it
  f().ApplyPcPortSetup();
  EXPECT_TRUE(f().DeckPortCB[4]->Visible());
  EXPECT_EQ(f().DeckPortCB[4]->GetColor(), Color::clWindow);
  EXPECT_EQ(f().DeckSetupCB[4]->GetColor(), Color::clRed);
  EXPECT_FALSE(f().PCLoggerPanel->Visible());
  EXPECT_EQ(datafiles::PcPorts.PcPortTable[4].portFunction, -1);
  EXPECT_FALSE(kvlink::IsPortOpen(4));  // format 'OFF'
}

// An instrument on PC port 1 and an output on PC port 2 that repeats the PC's own
// channel 1: the records are counted as unit 1, recorded, and carry an annotation.
TEST_F(PcLoggerPage, AnInstrumentsBytesBecomeRecordedRecordsOfUnitOne) {
  // Instrument and output are ptys on COM 7 and 8; stepping the output's logger ID down to 1 makes
  // it repeat the PC's own channel 1.
  testsupport::PtyInstrument instrument(h, 7), output(h, 8);
  Row(1, datafiles::kPortMeterInput, 7, kvlink::kFormat115200);
  Row(2, datafiles::kPortLoggerOutput, 8, kvlink::kFormat115200);
  f().UDDeckType[2]->UserClick(UDButton::Down);  // logger ID 1: the PC itself
  f().BTLoadDeck->UserClick();

  const std::string path = h.folder + "/pc.arc";
  h.dialogs.QueueFile(path);
  f().BTRecordArchive->UserClick();
  std::string sent;
  for (int i = 0; i < 5; ++i) {
    const std::string line = "$TEMP," + std::to_string(20 + i) + "\r\n";
    instrument.Send(line);
    sent += line;
    h.Run(1000);
  }
  auto& annotate = static_cast<forms::TAnnotationForm&>(h.form("TAnnotationForm"));
  annotate.EDITAnnotation->SetText("bottle 4");
  annotate.BTSend->UserClick();
  h.Run(1500);
  f().BTStopRecord->UserClick();

  Bytes rest;
  // An empty rest means the archive holds whole records only, with no trailing bytes.
  const auto records = testsupport::ReadArchive(testsupport::ReadFileBytes(path), &rest);
  EXPECT_TRUE(rest.empty());
  std::string channel1, channel9;
  for (const testsupport::ArchivedRecordView& r : records) {
    ASSERT_EQ(r.header.senderUnit, 1);  // unit 1, header little-endian as archived
    channel1.append(r.channels[0].begin(), r.channels[0].end());
    channel9.append(r.channels[8].begin(), r.channels[8].end());
  }
  // Channel 1 joined over all records equals the bytes sent, in order, while the annotation lands
  // in channel 9, index 8.
  EXPECT_EQ(channel1, sent);
  EXPECT_NE(channel9.find(" bottle 4\r\n"), std::string::npos) << channel9;
  // The unit label must start with the record count, as "Unit 1: N ".
  EXPECT_EQ(f().LBUnit[1]->Caption().rfind("Unit 1: " + std::to_string(records.size()) + " ", 0),
            0u)
      << f().LBUnit[1]->Caption();
  // The output port, repeating channel 1, receives the same text.
  EXPECT_EQ(output.ReceivedText(sent.size()), sent);
  for (int k = 1; k <= 2; ++k) kvlink::CloseCommPort(k);
}

}  // namespace
