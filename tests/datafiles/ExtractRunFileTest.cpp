/*
 * Exercises ExtractRunFile, which splits a run file into per-kind output files named after the run
 * number in its file name, and RunNumberFromPath, which reads that number. The cases cover which
 * outputs each option writes, names that carry no number, bad or damaged headers, records cut
 * short, unknown record types, archive records and their splitting, the debug log's trace, outputs
 * that cannot be created, and where the outputs land. Each fixture test writes its run file into
 * the runs subfolder and reads back only the regular files of the temporary output folder, with
 * every message box kept by the scripted dialogs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "datafiles/ExtractFixture.h"
#include "datafiles/ExtractRunFile.h"
#include "datafiles/Upload.h"
#include "support/EndsWithin.h"
#include "support/NotRegularFiles.h"

namespace {

using testsupport::ArchiveFields;
using testsupport::Bytes;
using testsupport::EncodeArchiveRecordLE;
using testsupport::RunFileBuilder;
using testsupport::RunSummaryFields;

using ExtractRunFileTest = testsupport::ExtractFixture;

// Keeps only the names, so a test can compare the set of outputs without their bytes.
std::set<std::string> Names(const std::map<std::string, std::string>& files) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : files) names.insert(name);
  return names;
}

// One record of every kind that has a file of its own.
RunFileBuilder EveryKind() {
  RunFileBuilder run;
  run.Meter(1, {'A', 'B'})
      .Meter(5, {'E'})
      .AnalogMeter({0x10, 0x11})
      .Battery({'b', 'a', 't'})
      .TimeStamp({'t', 's'})
      .Summary(RunSummaryFields{})
      .Mux(2, 100, {'m'});
  return run;
}

TEST_F(ExtractRunFileTest, TheOptionDecidesWhichFilesAreWritten) {
  struct Case {
    int option;
    std::set<std::string> names;
  };
  // Option 5 writes the same four files as option 0; only option 1 adds the per-port, analog and
  // timestamp files, whose bytes are the records' bodies joined in order.
  const Case cases[] = {
      {0, {"Battery.007", "archive.007", "Summary.007", "log.dat"}},
      {5, {"Battery.007", "archive.007", "Summary.007", "log.dat"}},
      {1,
       {"Port1.007", "Port5.007", "analog.007", "timestp.007", "Battery.007", "archive.007",
        "Summary.007", "log.dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Removing the output folder also removes the runs subfolder inside it, so that is made again
    // before Extract writes the run file there.
    std::filesystem::remove_all(OutFolder() + "/");
    std::filesystem::create_directories(RunFolder());
    Extract(EveryKind(), c.option);
    const auto files = Files();
    EXPECT_EQ(Names(files), c.names);
    EXPECT_EQ(files.at("Battery.007"), "bat");
    if (c.option == 1) {
      EXPECT_EQ(files.at("Port1.007"), "AB");
      EXPECT_EQ(files.at("Port5.007"), "E");
      EXPECT_EQ(files.at("analog.007"), "\x10\x11");
      EXPECT_EQ(files.at("timestp.007"), "ts");
    }
    EXPECT_TRUE(dialogs_.boxes.empty());
  }
}

TEST_F(ExtractRunFileTest, OutputNamesCarryTheRunNumberOfTheFileName) {
  struct Case {
    const char* fileName;
    const char* battery;
  };
  // The number is the digits after the last dot, zero-padded to three places as a three-wide field
  // would be, with the minus sign taking one of them. "7a" gives 007 as the trailing letter is
  // dropped, "1234" keeps all four digits, "-5" gives -05, and a leading space is passed over.
  const Case cases[] = {
      {"run.007", "Battery.007"}, {"run.1234", "Battery.1234"}, {"run.7a", "Battery.007"},
      {"RUN.3", "Battery.003"},   {".042", "Battery.042"},      {"run.-5", "Battery.-05"},
      {"run. 9", "Battery.009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    Extract(RunFileBuilder().Battery({'x'}), 0, c.fileName);
    EXPECT_TRUE(Exists(c.battery));
  }
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST(RunNumberFromPath, ReadsTheNumberAfterTheLastDotOfTheFileName) {
  struct Case {
    const char* path;
    std::optional<int16_t> number;
  };
  // Values are kept to 16 bits: 65537 - 65536 = 1, and 40000 - 65536 = -25536. A sign with no
  // digits, no digits at all, or an empty name gives no number.
  const Case cases[] = {
      {"/data/runs/run.007", 7},
      {"run.7a", 7},
      {"run.+12", 12},
      {"run.65537", 1},  // kept to 16 bits
      {"run.40000", -25536},
      {"/data/run.d/run", std::nullopt},  // a dotted folder does not count
      {"/data/run.5/x12", 12},            // no dot in the name: read from its second character
      {"C:\\runs\\run.xxx", std::nullopt},
      {"run.", std::nullopt},
      {"r", std::nullopt},
      {"", std::nullopt},
      {"run.-", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(datafiles::RunNumberFromPath(c.path), c.number);
  }
}

// The name is checked before any output is opened, so not even log.dat is made.
TEST_F(ExtractRunFileTest, ANameWithoutARunNumberIsRefusedAndNothingIsCreated) {
  Extract(EveryKind(), 1, "run.xxx");
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].caption, "Unusable File Name '" + RunFolder() + "/run.xxx");
  EXPECT_EQ(dialogs_.boxes[0].text, "Extraction Requires name.xxx, where xxx=000-999");
  EXPECT_TRUE(Files().empty());
}

// No run file exists, yet CurrentRunNumber is 9: the number is taken from the name before the open
// fails, and the failure is silent.
TEST_F(ExtractRunFileTest, ARunFileThatCannotBeOpenedCreatesNothingAndSaysNothing) {
  datafiles::ExtractRunFile(RunFolder() + "/run.009", 1, OutFolder());
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_EQ(datafiles::Upload.CurrentRunNumber, 9);
}

TEST_F(ExtractRunFileTest, ABadFirstHeaderStopsTheRunWithOnlyAnEmptyLog) {
  struct Case {
    const char* what;
    int size;
    int type;
  };
  // Sizes 0, 2081 and -1 and types 0 and 27 each make the first header unusable. The battery
  // record after it is then never reached, and log.dat, opened before reading, stays empty.
  const Case cases[] = {
      {"size 0", 0, 9}, {"size above 2080", 2081, 9}, {"negative size", -1, 9},
      {"type 0", 3, 0}, {"type 27", 3, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.boxes.clear();
    RunFileBuilder run;
    run.Header(c.size, c.type).Raw({'a', 'b', 'c'}).Battery({'x'});
    Extract(run, 1);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].caption, "Run File Error");
    EXPECT_EQ(dialogs_.boxes[0].text, "Unable to Process the Run");
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"log.dat", ""}}));
  }
}

// The reader steps over what is no record one byte at a time until a valid header turns
// up, as before; what it stepped over is counted and said once, after the run, in the
// warning and in the debug log. Three bytes or fewer after the last record are too few
// for a header and stay silent. The first valid header may be a false one inside the
// damaged record, so the warning says no more than it knows: how many bytes it skipped,
// where, and that the records near them may be missing or wrong.
TEST_F(ExtractRunFileTest, BytesSteppedOverAreCountedAndSaidOnceAfterTheRun) {
  // Three battery records at bytes 0, 6 and 11: "ab", "c", "de".
  const Bytes good =
      RunFileBuilder().Battery({'a', 'b'}).Battery({'c'}).Battery({'d', 'e'}).bytes();
  // Both helpers work on their own copy: flipped XORs one byte with a mask, and inserted splices
  // extra bytes in before the given index.
  auto flipped = [](Bytes b, size_t at, uint8_t mask) {
    b[at] ^= mask;
    return b;
  };
  auto inserted = [](Bytes b, size_t at, const Bytes& extra) {
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
    return b;
  };
  // Battery records at bytes 0 ("0"), 5, 18 ("d") and 23 ("e"); the body of the one at 5
  // holds at its byte 12 what reads as a battery header of 7 bytes, reaching over "xy"
  // and the whole record at 18.
  const Bytes falseHeader = {0x07, 0x00, 0x09, 0x00};
  // A header is four bytes, a 16-bit size then a 16-bit type, each low byte first, so falseHeader
  // reads as size 7, type 9. The damaged record's body spans bytes 9 to 17, and the false header
  // sits at 12.
  const Bytes holding = RunFileBuilder()
                            .Battery({'0'})
                            .Battery(inserted({'a', 'b', 'c', 'x', 'y'}, 3, falseHeader))
                            .Battery({'d'})
                            .Battery({'e'})
                            .bytes();
  // The five bytes, header and 'd', of the record at 18, which the false header's body takes whole
  // as battery data.
  const Bytes recordAt18(holding.begin() + 18, holding.begin() + 23);
  struct Case {
    const char* what;
    Bytes file;
    std::string battery;  // what the extraction takes, as it always has
    long long skipped;    // 0: nothing said
    long long first;
    std::string said;  // the warning's words on them
  };
  // Flipping byte 8 turns the second record's type 9 into 137, and flipping byte 7 gives it a size
  // of 0x8001; either way bytes 6 to 10 are skipped and reading resumes at 11. With the first size
  // made 3, its body takes "ab" and the 0x01 at byte 6, and bytes 7 to 10, read as a size of
  // 0x0900, are skipped.
  const Case cases[] = {
      {"the second record's type flipped", flipped(good, 8, 0x80), "abde", 5, 6,
       "5 bytes, from byte 6 to byte 10, were"},
      {"the second record's size flipped", flipped(good, 7, 0x80), "abde", 5, 6,
       "5 bytes, from byte 6 to byte 10, were"},
      // The first record takes a byte of the second's header, read as it stands.
      {"the first record's size one more", flipped(good, 0, 0x01),
       std::string{'a', 'b', 0x01, 'd', 'e'}, 4, 7, "4 bytes, from byte 7 to byte 10, were"},
      {"one stray byte", inserted(good, 6, {0x55}), "abcde", 1, 6, "1 byte, at byte 6, was"},
      {"a bad header's worth", inserted(good, 6, {0x00, 0x00, 0x09, 0x00, 0x7F}), "abcde", 5, 6,
       "5 bytes, from byte 6 to byte 10, were"},
      {"two stray bytes apart", inserted(inserted(good, 11, {0x66}), 6, {0x55}), "abcde", 2, 6,
       "2 bytes, in 2 places between byte 6 and byte 12, were"},
      {"six bytes after the last record", inserted(good, 17, Bytes(6, 0xFF)), "abcde", 6, 17,
       "6 bytes, from byte 17 to byte 22, were"},
      {"three bytes after the last record", inserted(good, 17, {0x01, 0x00, 0x09}), "abcde", 0, 0,
       ""},
      {"one byte after the last record", inserted(good, 17, {0x04}), "abcde", 0, 0, ""},
      // The reader finds the false header at byte 12: its record is the rest of the
      // damaged one's body and the whole next record; "abc" and "d" are not taken.
      {"a damaged record holding a false header", flipped(holding, 7, 0x80),
       "0xy" + Str(recordAt18) + "e", 7, 5, "7 bytes, from byte 5 to byte 11, were"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs with debug logging on and off: the box is the same either way, and only the
    // log line depends on it.
    for (int32_t debug : {1, 0}) {
      SCOPED_TRACE(debug ? "debug logging on" : "debug logging off");
      monitor::StatsWindow.DebugLogOn = debug;
      dialogs_.boxes.clear();
      // The crafted bytes are given as raw data, so they form the run file as they stand.
      Extract(RunFileBuilder().Raw(c.file), 0);
      EXPECT_EQ(File("Battery.007"), c.battery);
      // Trailing bytes too few for a header are never examined, so even with debug logging on the
      // log stays empty. The six 0xFF bytes, whose size reads as -1, are instead all counted, the
      // last three included.
      if (c.skipped == 0) {
        EXPECT_TRUE(dialogs_.boxes.empty());
        EXPECT_EQ(File("log.dat"), "");
        continue;
      }
      ASSERT_EQ(dialogs_.boxes.size(), 1u);
      EXPECT_EQ(dialogs_.boxes[0].caption, "Run File Error");
      EXPECT_EQ(dialogs_.boxes[0].text,
                "The run file " + RunFolder() + "/run.007 is damaged: " + c.said +
                    " skipped in search of the next record; records near the damage may be "
                    "missing or wrong.");
      // The line names the byte where stepping first began, even when the skipped bytes lie in
      // more than one place.
      const std::string logLine = "Skipped " + std::to_string(c.skipped) +
                                  " Bytes, the First at Byte " + std::to_string(c.first) + "\n";
      EXPECT_EQ(File("log.dat"), debug ? logLine : "");
    }
  }
}

// The cut record's bytes are left out, while the battery and archive records before it are still
// written; the box names the file and a byte offset.
TEST_F(ExtractRunFileTest, ARecordCutShortByTheEndOfTheFileIsNotTakenAndSaysSo) {
  RunFileBuilder run;
  run.Battery({'1'}).Mux(1, 100, {'m'}).CutShort(9, {'2', '3', '4'}, 2);
  Extract(run, 0);
  EXPECT_EQ(File("Battery.007"), "1");
  EXPECT_EQ(File("archive.007").size(), 33u) << "what came before is written out";
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].caption, "Run File Error");
  EXPECT_EQ(dialogs_.boxes[0].text, "The run file " + RunFolder() +
                                        "/run.007 ends inside a record at byte 14: only the "
                                        "records before it were extracted.");
}

// Type 26 passes the header check but has no output. Each such record gets its own box, with the
// type shown in decimal and hex, and the battery record between them is still written.
TEST_F(ExtractRunFileTest, AType26RecordIsRefusedWithAWarningAndTheRestIsExtracted) {
  RunFileBuilder run;
  run.Record(26, {1, 2}).Battery({'x'}).Record(26, {3});
  Extract(run, 1);
  ASSERT_EQ(dialogs_.boxes.size(), 2u);
  for (const auto& box : dialogs_.boxes) {
    EXPECT_EQ(box.caption, "Unknown Type:  26 1a");
    EXPECT_EQ(box.text, "Record Not Saved");
  }
  EXPECT_EQ(Names(Files()), (std::set<std::string>{"Battery.007", "log.dat"}));
}

// Channel 0 "AB", channel 4 "E", channel 8 (analog) "ZZ".
ArchiveFields HxRecord(int32_t time) {
  ArchiveFields f;
  f.senderUnit = 3;
  f.sequence = 9;
  f.timeStamp = time;
  f.channels[0] = {'A', 'B'};
  f.channels[4] = {'E'};
  f.channels[8] = {'Z', 'Z'};
  return f;
}

TEST_F(ExtractRunFileTest, AnArchiveRecordGoesToTheArchiveLittleEndianAndIsSplitUnderOption1) {
  struct Case {
    const char* what;
    ArchiveFields record;
    bool split;
  };
  // HxRecord's channels hold 2 + 1 + 2 = 5 bytes, and wrongSum claims 4. The counts in negative
  // (2, 4 and -1) do sum to its 5, but one is below zero. In pastTheBody, 2 + 1 + 40 = 43 matches
  // its length yet reaches past the five bytes there.
  ArchiveFields wrongSum = HxRecord(1450);
  wrongSum.n = 4;
  ArchiveFields negative = HxRecord(1450);
  negative.counts = std::array<int16_t, 9>{2, 0, 0, 0, 4, 0, 0, 0, -1};
  negative.n = 5;
  ArchiveFields pastTheBody = HxRecord(1450);  // counts and length agree on more than is there
  pastTheBody.counts = std::array<int16_t, 9>{2, 0, 0, 0, 1, 0, 0, 0, 40};
  pastTheBody.n = 43;
  const Case cases[] = {
      {"counts add up", HxRecord(1450), true},
      {"counts do not add up", wrongSum, false},
      {"a negative count", negative, false},
      {"counts reach past the body", pastTheBody, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(OutFolder() + "/");
    std::filesystem::create_directories(RunFolder());
    Extract(RunFileBuilder().HxMux(c.record), 1);
    const auto files = Files();
    // In every case the archive gets the record encoded little-endian; only counts that pass all
    // three checks let option 1 split it into port and analog files.
    EXPECT_EQ(files.at("archive.007"), Str(EncodeArchiveRecordLE(c.record)));
    if (c.split) {
      EXPECT_EQ(Names(files), (std::set<std::string>{"archive.007", "Port1.007", "Port5.007",
                                                     "analog.007", "log.dat"}));
      EXPECT_EQ(files.at("Port1.007"), "AB");
      EXPECT_EQ(files.at("Port5.007"), "E");
      EXPECT_EQ(files.at("analog.007"), "ZZ");
    } else {
      EXPECT_EQ(Names(files), (std::set<std::string>{"archive.007", "log.dat"}));
    }
  }
}

// Even with valid counts, option 0 leaves the record whole in the archive.
TEST_F(ExtractRunFileTest, UnderOption0AnArchiveRecordIsOnlyArchived) {
  Extract(RunFileBuilder().HxMux(HxRecord(5)), 0);
  EXPECT_EQ(Names(Files()), (std::set<std::string>{"archive.007", "log.dat"}));
}

TEST_F(ExtractRunFileTest, TheDebugLogTracesArchiveRecordsWhileDebugLoggingIsOn) {
  RunFileBuilder run;
  run.HxMux(HxRecord(1450)).HxMux(HxRecord(1500)).HxMux(HxRecord(0));
  Extract(run, 0);
  // The shown time is ten times the record's ms, followed by its gap from the previous one: 14500
  // from 0, then 15000 - 14500 = 500. A record with ms 0 has no Time line. Each Offset is the
  // log's own length before that line, and the 999 line closes the trace.
  const std::string first = "Type 998 Size 0 ms 1450 Offset 0\n\tTime = 14500 14500\r\n";
  const std::string second =
      "Type 998 Size 0 ms 1500 Offset " + std::to_string(first.size()) + "\n\tTime = 15000 500\r\n";
  const std::string third =
      "Type 998 Size 0 ms 0 Offset " + std::to_string(first.size() + second.size()) + "\n";
  const std::string end = "Type 999 Size 0 ms 0 Offset " +
                          std::to_string(first.size() + second.size() + third.size()) + "\n";
  EXPECT_EQ(File("log.dat"), first + second + third + end);
}

// The count goes into the trace once, before its end-of-run line.
TEST_F(ExtractRunFileTest, TheDebugLogSaysWhatWasSkippedBeforeItsLastLine) {
  RunFileBuilder run;
  run.HxMux(HxRecord(1450)).Raw({0x55, 0x55}).HxMux(HxRecord(1500));
  Extract(run, 0);
  const std::string log = File("log.dat");
  // The skipped bytes begin right after the first record, that is, after its four-byte header plus
  // its encoded body.
  const size_t firstRecord = 4 + EncodeArchiveRecordLE(HxRecord(1450)).size();
  const std::string skip =
      "Skipped 2 Bytes, the First at Byte " + std::to_string(firstRecord) + "\n";
  const size_t at = log.find(skip);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find("Type 998 Size 0 ms 1500"), std::string::npos) << log;
  // The end line comes straight after the skip line, and its offset counts the skip line's bytes.
  EXPECT_EQ(log.substr(at + skip.size()),
            "Type 999 Size 0 ms 0 Offset " + std::to_string(at + skip.size()) + "\n");
  EXPECT_EQ(dialogs_.CountCaption("Run File Error"), 1);
}

TEST_F(ExtractRunFileTest, WithDebugLoggingOffTheLogIsCreatedEmpty) {
  monitor::StatsWindow.DebugLogOn = 0;
  Extract(RunFileBuilder().HxMux(HxRecord(1450)), 0);
  EXPECT_EQ(File("log.dat"), "");
}

TEST_F(ExtractRunFileTest, ARunWithoutArchiveRecordsLeavesTheLogEmptyAndClosed) {
  Extract(RunFileBuilder().Battery({'x'}), 0);
  EXPECT_EQ(File("log.dat"), "");
  // The log file is closed once the run is done, even when nothing was traced.
  EXPECT_EQ(datafiles::Extraction.ExtractLogOpen, 0);
}

TEST_F(ExtractRunFileTest, EachExtractionWritesItsFilesAnew) {
  Extract(RunFileBuilder().Battery({'o', 'l', 'd'}).Mux(1, 10, {'m'}), 1);
  const std::string archive = File("archive.007");
  // Battery.007 holds only the new "n", not "old" followed by it, and the identical mux record
  // leaves the archive unchanged, so outputs are rewritten, not appended to.
  Extract(RunFileBuilder().Battery({'n'}).Mux(1, 10, {'m'}), 1);
  EXPECT_EQ(File("Battery.007"), "n");
  EXPECT_EQ(File("archive.007"), archive);
}

TEST_F(ExtractRunFileTest, AnOutputThatCannotBeCreatedWarnsOnceAndTheRestIsWritten) {
  // The folder blocks Battery.007 for both battery records, yet only one box is raised and the
  // timestamp output is still written.
  std::filesystem::create_directory(OutFolder() + "/Battery.007");  // in the file's way
  RunFileBuilder run;
  run.Battery({'1'}).TimeStamp({'t'}).Battery({'2'});
  Extract(run, 1);
  EXPECT_EQ(dialogs_.CountCaption("File Extraction Error"), 1);
  EXPECT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, "Unable to create Battery.007: " + OutFolder() +
                                        "/Battery.007: not a regular file (a folder)");
  EXPECT_EQ(File("timestp.007"), "t");
}

// Whatever is at an output's name and is no regular file (a FIFO, whose open would wait
// for a reader for ever, a folder, a device, a symlink loop) is refused without waiting
// and said so, with the file and the reason, and left as it was; the other outputs are
// written.
TEST_F(ExtractRunFileTest, AnOutputNameThatIsNoRegularFileIsRefusedWithoutWaiting) {
  struct Output {
    const char* name;
    const char* warning;
  };
  const Output outputs[] = {
      {"Battery.007", "Unable to create Battery.007"},
      {"archive.007", "Unable to create archive.007"},
      {"timestp.007", "Unable to create timestp.007"},
      {"log.dat", "Unable to create log.dat"},
      {"Summary.007", "Unable to create Summary File"},
  };
  for (const testsupport::NotRegularFile& notRegular : testsupport::kNotRegularFiles) {
    for (const Output& output : outputs) {
      SCOPED_TRACE(std::string(output.name) + " is " + notRegular.kind);
      std::filesystem::remove_all(OutFolder() + "/");
      std::filesystem::create_directories(RunFolder());
      const std::string path = OutFolder() + "/" + output.name;
      notRegular.make(path);
      dialogs_.boxes.clear();
      // EndsWithin bounds this extraction, so an open that blocks on a FIFO fails the test instead
      // of hanging it.
      ASSERT_TRUE(testsupport::EndsWithin(10, [&] { Extract(EveryKind(), 1); }))
          << "the extraction waited";
      Extract(EveryKind(), 1);
      ASSERT_EQ(dialogs_.boxes.size(), 1u);
      EXPECT_EQ(dialogs_.boxes[0].caption, "File Extraction Error");
      EXPECT_EQ(dialogs_.boxes[0].text, std::string(output.warning) + ": " + path +
                                            ": not a regular file (" + notRegular.kind + ")");
      std::error_code ec;
      EXPECT_FALSE(std::filesystem::is_regular_file(path, ec));
      const auto files = Files();
      // The refused name is no regular file, so Files leaves it out and its count is 0; every
      // other listed output is present.
      for (const char* other : {"Port1.007", "Battery.007", "archive.007", "Summary.007"})
        EXPECT_EQ(files.count(other), std::string(other) == output.name ? 0u : 1u) << other;
    }
  }
}

TEST_F(ExtractRunFileTest, TheOutputLandsInTheGivenFolderWhateverTheCurrentFolder) {
  const auto before = std::filesystem::current_path();
  // The current folder is the runs folder here, so an output written relative to it would land
  // beside the run file.
  std::filesystem::current_path(RunFolder());
  Extract(RunFileBuilder().Battery({'x'}), 0);
  std::filesystem::current_path(before);
  EXPECT_TRUE(Exists("Battery.007"));
  EXPECT_FALSE(std::filesystem::exists(RunFolder() + "/Battery.007"));
}

TEST_F(ExtractRunFileTest, AnEmptyFolderMeansTheCurrentFolder) {
  const auto before = std::filesystem::current_path();
  ASSERT_TRUE(RunFileBuilder().Battery({'x'}).WriteTo(RunFolder() + "/run.011"));
  std::filesystem::current_path(OutFolder());
  // With an empty folder, the relative run path and the outputs both resolve from the current
  // folder, and .011 gives Battery.011.
  datafiles::ExtractRunFile("runs/run.011", 0, "");
  std::filesystem::current_path(before);
  EXPECT_EQ(File("Battery.011"), "x");
}

}  // namespace
