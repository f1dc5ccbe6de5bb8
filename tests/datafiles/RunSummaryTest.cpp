/*
 * Tests the run summary record from bytes to text. The fixture's EncodeRunSummary builds a
 * 254-byte record from RunSummaryFields, DecodeRunSummaryRecord reads it, and FormatRunSummary
 * writes text with '\n' line ends. WriteRunSummary, or an extraction through ExtractFixture, saves
 * that text as Summary.NNN with CR LF line ends. Moored() is the one case whose whole text is
 * pinned; the table tests start from default fields and check only substrings. Other tests cover
 * the byte swap, short records, repeated summaries and the warning when the file cannot be
 * created, each read back from the fixture's recorded boxes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datafiles/ExtractFixture.h"
#include "datafiles/RunSummary.h"
#include "datafiles/RunSummaryRecord.h"

namespace {

using testsupport::Bytes;
using testsupport::EncodeRunSummary;
using testsupport::RunFileBuilder;
using testsupport::RunSummaryFields;

using RunSummaryTest = testsupport::ExtractFixture;

// The only case whose whole text is pinned. Port 3 is type 0 and gets no lines; port 4 is type 14,
// shown as Invalid Meter with parity 5 as *. Channel entry 0 (9) is never read. The durations run
// delay, pre-flush, warm-up, flush, sample and interval, giving None, 2 Hours, 2 Minutes, 90
// Seconds, 61 Seconds and 1 Hours.
RunSummaryFields Moored() {
  RunSummaryFields f;
  f.portTypes = {0, 3, 7, 0, 14, 0, 0, 0, 0};
  f.baudRates = {9600, 19200, 4800, 0, 115200, 0, 0, 0, 0};
  f.dataBits = {8, 8, 7, 8, 8, 8, 8, 8, 8};
  f.parity = {0, 2, 1, 0, 5, 0, 0, 0, 0};
  f.tenthsVolt = {0, 105, 0, 0, 0, 0, 0, 0, 0};
  f.analogStates = {9, 1, 0, 2, 0, 0, 0, 1};
  f.pumps = {0, 1, 0, 3};
  f.durations = {0, 7200, 120, 90, 61, 3600};
  f.recordedSizes = {1024, 1025, 500, 0, 2048 * 1024, 0, 0, 0, 0};
  f.unreadFill = 0xA5;
  return f;
}

// \n as it stands in the file: CR LF.
std::string CrLf(const std::string& text) {
  // Lets the expected text be written with '\n' and still be compared byte for byte with the saved
  // file.
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Goes from fields to text without a file, so its lines end in '\n' alone; the decode is
// dereferenced unchecked, so only whole records are passed.
std::string Summarise(const RunSummaryFields& f) {
  return datafiles::FormatRunSummary(*datafiles::DecodeRunSummaryRecord(EncodeRunSummary(f)));
}

// Run number 7 names the file Summary.007. Port sizes of 1024 bytes or more show as whole K
// rounded down (1025 is 1 K), and smaller ones as Bytes. No box is raised, because the free memory
// is above the 51 K warning limit.
TEST_F(RunSummaryTest, AMooredRunGivesEveryLineInOrder) {
  Extract(RunFileBuilder().Summary(Moored()), 0);
  const std::string expected =
      "Run # 7:  Moored on 04/05/07 at 14:03:12\n\n"
      "HX3 S/N-012\n\n"
      "Firmware Version  7.09   4/05/07\n\n"
      "Standard Power:  14720 kHz \n\n"
      "File Format:  Tidewell Archive Files\n"
      "Output Format:  Status                     \n\n"
      "Logger:\nUnit ID: 1\nPacket Rate: 4 Hz\n\n"
      "Active Pump Ports: \t2\t4\n\n"
      "Analog Ports: \n1  On\n3  Pump On\n7  On\n\n"
      "Serial Ports: Type Baud     Size  Parity Stop\n"
      "Host Port: \t\t9600  \t8\tN\t1\n"
      "Port 1:\t      ASCII 19200 \t8\tE\t1\n"
      "Port 2:\t       PUMP 4800  \t7\tO\t1\n"
      "Port 4:\tInvalid Meter 115200\t8\t*\t1\n"
      "\nDelay Before Start:  None\n"
      "Pre-Flush: 2 Hours\n"
      "Warm Up: 2 Minutes\n"
      "Flush: 90 Seconds\n"
      "Sample: 61 Seconds\n"
      "Interval: 1 Hours\n"
      "\n"
      "Starting Voltage: 12.5 V\n"
      "Final Voltage: 11.8 V\n"
      "Low Voltage Cutoff : 10.5\n\n"
      "Recorded File Sizes\n"
      "Analog:     1024\n"
      "Port 1:        1 K\n"
      "Port 2:      500 Bytes\n"
      "Port 4:     2048 K\n"
      "\nTotal Disk Space: 16384 K\n"
      "Free Disk Space: 1024 K at End of Sample\n";
  EXPECT_EQ(File("Summary.007"), CrLf(expected));
  EXPECT_TRUE(dialogs_.boxes.empty());
}

// Each case starts from default RunSummaryFields, not Moored(), applies one change and checks only
// its substrings. Free memory of 51 * 1024 raises no warning, one byte less does, and so does
// -2048, shown as -2 K. A start of -1 prints question marks here, where the run list prints
// 12/31/69. The ?\? escapes keep them from being read as trigraphs.
TEST(RunSummaryText, FieldsOutsideTheUsualCasesAndTheirLines) {
  struct Case {
    const char* what;
    void (*change)(RunSummaryFields&);
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"period 250",
       [](RunSummaryFields& f) { f.packetPeriodMs = 250; },
       {"Packet Rate: 4 Hz\n"},
       {}},
      {"period 50",
       [](RunSummaryFields& f) { f.packetPeriodMs = 50; },
       {"Packet Rate: 50 ms\n"},
       {}},
      {"period 7", [](RunSummaryFields& f) { f.packetPeriodMs = 7; }, {"Packet Rate: 7 Hz\n"}, {}},
      {"period 1000",
       [](RunSummaryFields& f) { f.packetPeriodMs = 1000; },
       {"Packet Rate: 1 Hz\n"},
       {}},
      {"no file and status output: no logger block",
       [](RunSummaryFields& f) { f.fileFormat = 0, f.outputFormat = 0; },
       {"File Format:  No Data Recorded\n"},
       {"Logger:"}},
      {"no file, real-time output: the logger block",
       [](RunSummaryFields& f) { f.fileFormat = 0, f.outputFormat = 2; },
       {"Output Format:  Real Time                  \n\nLogger:\nUnit ID: 1\n"},
       {}},
      {"free memory 51 K: no warning",
       [](RunSummaryFields& f) { f.freeMemory = 51 * 1024; },
       {},
       {"***Warning***"}},
      {"free memory 51 K less a byte",
       [](RunSummaryFields& f) { f.freeMemory = 51 * 1024 - 1; },
       {"kHz \n\n***Warning*** This Run may have terminated early.  Out of Memory!!!\n\nFile "
        "Format:"},
       {}},
      {"output format 3",
       [](RunSummaryFields& f) { f.outputFormat = 3; },
       {"Output Format:  Invalid Output Setting 3  \n\n"},
       {}},
      {"output format 11",
       [](RunSummaryFields& f) { f.outputFormat = 11; },
       {"Output Format:  Logger 8                   \n\n"},
       {}},
      {"output format 1",
       [](RunSummaryFields& f) { f.outputFormat = 1; },
       {"Output Format:  Real Time + Status         \n\n"},
       {}},
      {"power 3860",
       [](RunSummaryFields& f) { f.powerSetting = 3860; },
       {"\n60 % Power:  3860 kHz \n\n"},
       {}},
      {"power 7860",
       [](RunSummaryFields& f) { f.powerSetting = 7860; },
       {"\n75 % Power:  7860 kHz \n\n"},
       {}},
      {"power 16000",
       [](RunSummaryFields& f) { f.powerSetting = 16000; },
       {"\nTurbo Power:  16000 kHz \n\n"},
       {}},
      {"power 100",
       [](RunSummaryFields& f) { f.powerSetting = 100; },
       {"\nUnknown Power: 100 kHz \n\n"},
       {}},
      {"mode 0: no Interval line",
       [](RunSummaryFields& f) { f.mode = 0, f.durations[5] = 60; },
       {"Run # 7:  Profile on 04/05/07 at 14:03:12\n\n", "Sample:  None\n\nStarting"},
       {"Interval"}},
      {"mode 12",
       [](RunSummaryFields& f) { f.mode = 12, f.durations[5] = 60; },
       {"Run # 7:  Polled Moored on ", "Interval: 1 Minutes\n\n"},
       {}},
      {"mode 5",
       [](RunSummaryFields& f) { f.mode = 5; },
       {"Run # 7: Unknown Mode 5  on 04/05/07 at 14:03:12\n\n"},
       {"Interval"}},
      {"meter 1", [](RunSummaryFields& f) { f.meterType = 1; }, {"\n\nqm2Plus S/N-012\n\n"}, {}},
      {"meter 3", [](RunSummaryFields& f) { f.meterType = 3; }, {"\n\nVestro S/N=012\n\n"}, {}},
      {"meter 9",
       [](RunSummaryFields& f) { f.meterType = 9; },
       {"\n\nUnknown Meter Type 9 S/N-012\n\nFirmware Version  7.09   4/05/07\n\n"},
       {}},
      {"a start before 1970",
       [](RunSummaryFields& f) { f.startTime = -1; },
       {"Moored on ?\?/?\?/?? at ?\?:?\?:??\n"},
       {}},
      {"file format 4",
       [](RunSummaryFields& f) { f.fileFormat = 4; },
       {"File Format:  Invalid File Format: 4\n"},
       {}},
      {"no pumps",
       [](RunSummaryFields& f) {
         // An entry of -1 is not an active pump, and no entry is positive, so the line reads None.
         f.pumps = {0, -1, 0, 0};
       },
       {"Active Pump Ports:   None\n\n"},
       {}},
      {"a port of type 13",
       [](RunSummaryFields& f) { f.portTypes[8] = 13, f.baudRates[8] = 1200; },
       {"Port 8:\t  KV-Logger 1200  \t0\tN\t1\n", "Port 8:        0 Bytes\n"},
       {}},
      {"ports of type 0 and below get no lines",
       [](RunSummaryFields& f) { f.portTypes = {5, 0, -2, 0, 0, 0, 0, 0, 0}; },
       {},
       {"Port 1", "Port 2"}},
      {"a negative free memory",
       [](RunSummaryFields& f) { f.freeMemory = -2048; },
       {"***Warning***", "Free Disk Space: -2 K at End of Sample\n"},
       {}},
  };
  // SCOPED_TRACE labels each failure with its case, since one test runs the whole table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSummaryFields f;
    c.change(f);
    const std::string text = Summarise(f);
    for (const std::string& s : c.present)
      EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s;
  }
}

// The unit is the largest of hours, minutes and seconds that divides the value exactly, and 0
// reads None. 4294965600 is 3600 × 1193046, so it shows in hours; 4294967295 leaves 15 over a
// multiple of 60, so it stays in seconds.
TEST(RunSummaryText, DurationLinesTakeTheLargestUnitThatDivides) {
  struct Case {
    uint32_t seconds;
    const char* line;
  };
  const Case cases[] = {
      {0, "Flush:  None\n"},
      {7200, "Flush: 2 Hours\n"},
      {120, "Flush: 2 Minutes\n"},
      {90, "Flush: 90 Seconds\n"},
      {61, "Flush: 61 Seconds\n"},
      {3600, "Flush: 1 Hours\n"},
      {4294967295u, "Flush: 4294967295 Seconds\n"},
      {4294965600u, "Flush: 1193046 Hours\n"},
  };
  for (const Case& c : cases) {
    std::string text;
    datafiles::WriteDurationLine(text, c.seconds, "Flush");
    EXPECT_EQ(text, c.line);
  }
}

// Bytes 32 to 35, 126 to 129 and 198 to 199 must come out unchanged. Each listed field must come
// out byte-reversed; the list takes a field from each stretch of the record, the ends of arrays,
// and unread fields that are still reversed.
TEST(RunSummaryRecord, TheSwapTurnsEveryFieldButTheUnreadBytes) {
  RunSummaryFields f = Moored();
  const Bytes original = EncodeRunSummary(f);
  ASSERT_EQ(original.size(), datafiles::kRunSummaryLength);
  Bytes swapped = original;
  // The fixed extent of 254 relies on the size checked just above.
  datafiles::SwapSummaryRecord(std::span<uint8_t, 254>(swapped.data(), 254));
  for (size_t at : {32, 33, 34, 35, 126, 127, 128, 129, 198, 199})
    EXPECT_EQ(swapped[at], original[at]) << at;
  struct Field {
    size_t offset;
    size_t width;
  };
  // A field of each run of the record, the ends of arrays and unread ones that are turned.
  const Field fields[] = {{0, 2},   {10, 2},  {28, 2},  {30, 2},  {36, 4},  {68, 4},  {88, 2},
                          {106, 2}, {124, 2}, {130, 2}, {142, 2}, {150, 2}, {152, 4}, {172, 4},
                          {176, 4}, {180, 4}, {184, 4}, {188, 2}, {196, 2}, {200, 4}, {232, 4},
                          {236, 4}, {240, 4}, {244, 2}, {252, 2}};
  for (const Field& field : fields)
    for (size_t i = 0; i < field.width; ++i)
      EXPECT_EQ(swapped[field.offset + i], original[field.offset + field.width - 1 - i])
          << field.offset;
  // Reversing twice restores every byte, so a second swap must give back the encoded record
  // exactly.
  datafiles::SwapSummaryRecord(std::span<uint8_t, 254>(swapped.data(), 254));
  EXPECT_EQ(swapped, original);
}

// Moored's channel entry 0 is 9 yet decodes as 0, so that entry is not read. The sixth duration
// lands in intervalSeconds, and 0xFFFFFFF0 and -3 show widths and signs kept. Dropping the last
// byte leaves 253 bytes, which the decoder refuses.
TEST(RunSummaryRecord, DecodesEveryFieldAndRefusesAShortRecord) {
  RunSummaryFields f = Moored();
  f.durations = {1, 2, 3, 4, 5, 0xFFFFFFF0u};
  f.startingMillivolts = -3;
  const auto s = datafiles::DecodeRunSummaryRecord(EncodeRunSummary(f));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->portTypes[4], 14);
  EXPECT_EQ(s->baudRates[4], 115200);
  EXPECT_EQ(s->parity[4], 5);
  EXPECT_EQ(s->analogStates[3], 2);
  EXPECT_EQ(s->analogStates[0], 0);  // not read
  EXPECT_EQ(s->intervalSeconds, 0xFFFFFFF0u);
  EXPECT_EQ(s->startingMillivolts, -3);
  EXPECT_EQ(s->recordedSizes[4], 2048 * 1024);
  EXPECT_EQ(s->firmware[4], 7);
  Bytes shortRecord = EncodeRunSummary(f);
  shortRecord.pop_back();
  EXPECT_FALSE(datafiles::DecodeRunSummaryRecord(shortRecord));
}

// The body is cut to 200 bytes and to 1 byte, and the warning says Byte for 1 and Bytes otherwise.
// No Summary.007 is written, yet the battery record after it is still extracted, so a short
// summary stops only itself.
TEST_F(RunSummaryTest, AShortSummaryIsSkippedWithAWarningGivingItsSize) {
  for (const auto& [size, said] : {std::pair{200, "200 Bytes"}, std::pair{1, "1 Byte"}}) {
    SCOPED_TRACE(size);
    dialogs_.boxes.clear();
    Bytes body = EncodeRunSummary(Moored());
    body.resize(static_cast<size_t>(size));
    Extract(RunFileBuilder().Record(11, body).Battery({'x'}), 0);
    EXPECT_FALSE(Exists("Summary.007"));
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].caption, "File Extraction Error");
    EXPECT_EQ(dialogs_.boxes[0].text,
              std::string("Summary Record Too Short (") + said + "): Not Saved");
    EXPECT_TRUE(Exists("Battery.007"));
  }
}

// Both summaries go to the same Summary.007 and only the second's serial number 345 remains, so a
// later summary replaces the earlier file rather than adding to it.
TEST_F(RunSummaryTest, TheLastOfSeveralSummariesStands) {
  RunSummaryFields second = Moored();
  second.serialNumber = 345;
  Extract(RunFileBuilder().Summary(Moored()).Summary(second), 0);
  EXPECT_NE(File("Summary.007").find("HX3 S/N-345\r\n"), std::string::npos);
  EXPECT_EQ(File("Summary.007").find("S/N-012"), std::string::npos);
}

// The warning names the file and says why it could not be created.
TEST_F(RunSummaryTest, ASummaryThatCannotBeCreatedWarnsAndTheLaterOneTriesAgain) {
  // A folder already at the file's path makes creation fail, and the box gives the full path and
  // the reason.
  std::filesystem::create_directory(OutFolder() + "/Summary.007");
  Bytes body = EncodeRunSummary(Moored());
  datafiles::WriteRunSummary(body, OutFolder(), 7);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].caption, "File Extraction Error");
  EXPECT_EQ(dialogs_.boxes[0].text, "Unable to create Summary File: " + OutFolder() +
                                        "/Summary.007: not a regular file (a folder)");
  // With the folder gone the same call succeeds, so a failure leaves nothing behind that blocks
  // the next summary.
  std::filesystem::remove(OutFolder() + "/Summary.007");
  datafiles::WriteRunSummary(body, OutFolder(), 7);
  EXPECT_TRUE(Exists("Summary.007"));

  dialogs_.boxes.clear();
  body = EncodeRunSummary(Moored());
  // A missing output folder fails at open, and the box carries the system's error text.
  datafiles::WriteRunSummary(body, OutFolder() + "/gone", 7);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, "Unable to create Summary File: " + OutFolder() +
                                        "/gone/Summary.007: cannot open: No such file or "
                                        "directory");
}

}  // namespace
