/*
 * Checks how an extraction re-packs a run file into archive records: each case builds a run with
 * RunFileBuilder, extracts it through the ExtractFixture's Extract, and compares archive.007 byte
 * for byte with records made by Packed and joined by Cat. Mux records are gathered into windows of
 * 50 ticks from the window's base, and the first record at or past the base plus 50 writes the
 * window out. Meter records are gathered between archive headers and take their sequence, time and
 * unit from the header that opened them. No record holds more than 4096 data bytes.
 */
#include <gtest/gtest.h>

#include "datafiles/ExtractFixture.h"
#include "datafiles/Repack.h"

namespace {

using testsupport::ArchiveFields;
using testsupport::Bytes;
using testsupport::EncodeArchiveRecordLE;
using testsupport::RunFileBuilder;

using RepackTest = testsupport::ExtractFixture;

// A re-packed record as the archive file holds it: format 1, little-endian header.
Bytes Packed(uint8_t sequence, int32_t time, std::array<Bytes, 9> channels, uint8_t unit = 2,
             uint8_t timeUnit = 0) {
  // Index 0 to 7 of channels holds ports 1 to 8 and index 8 the analog channel, as the
  // channel-order case shows. The defaults of unit 2 and time unit 0 match what the mux cases
  // produce.
  ArchiveFields f;
  f.timeUnit = timeUnit;
  f.senderUnit = unit;
  f.sequence = sequence;
  f.timeStamp = time;
  f.channels = std::move(channels);
  return EncodeArchiveRecordLE(f);
}

// Records lie back to back in the archive file, so an expected file is its records joined in
// order.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(RepackTest, AMuxRecordIsWrittenFieldByFieldInTheArchiveLayout) {
  // Worked out by hand: port 2's "xy" at time 0x01020304, sender unit 2, sequence 0.
  Extract(RunFileBuilder().Mux(2, 0x01020304, {'x', 'y'}), 0);
  // The length is given explicitly because the text holds NUL bytes. 4 header bytes, 2 for n, 4
  // for the time, 18 for the nine counts, "xy" and "####" make 34. Port 2's count is the second
  // little-endian pair.
  const std::string expected(
      "\x01\x00\x02\x00"  // format, time unit, sender unit, sequence
      "\x02\x00"          // n
      "\x04\x03\x02\x01"  // time stamp
      "\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"  // counts
      "xy####",
      34);
  EXPECT_EQ(File("archive.007"), expected);
}

TEST_F(RepackTest, MuxWindows) {
  struct Case {
    const char* what;
    RunFileBuilder run;
    Bytes archive;
  };
  // There are 257 records, each 100 ticks after the last, so each one closes the previous window
  // and gets its own record. The 257th is sequence 256, which wraps to 0 as a uint8_t.
  RunFileBuilder wrap;
  Bytes wrapped;
  for (int i = 0; i <= 256; ++i) wrap.Mux(1, static_cast<uint32_t>(100 * i), {'w'});
  for (int i = 0; i <= 256; ++i)
    wrapped = Cat({wrapped, Packed(static_cast<uint8_t>(i), 100 * i, {Bytes{'w'}})});

  // In the first case, times 100, 120 and 149 fall in the window [100, 150) and 150 opens the next
  // one. In the case where time goes back, 20 lies below the base and still joins the open window.
  const Case cases[] = {
      {"a window of 50 ticks, written by the first record past it",
       RunFileBuilder().Mux(1, 100, {'a'}).Mux(1, 120, {'b'}).Mux(1, 149, {'c'}).Mux(1, 150, {'d'}),
       Cat({Packed(0, 100, {Bytes{'a', 'b', 'c'}}), Packed(1, 150, {Bytes{'d'}})})},
      {"channels in channel order, each in the order gathered",
       RunFileBuilder()
           .Mux(8, 10, {'8'})
           .AnalogMux(11, {'A'})
           .Mux(1, 12, {'1'})
           .Mux(5, 13, {'5'})
           .Mux(1, 14, {'2'}),
       Packed(0, 10, {Bytes{'1', '2'}, {}, {}, {}, Bytes{'5'}, {}, {}, Bytes{'8'}, Bytes{'A'}})},
      {"a body starting CR LF blank star is dropped without trace",
       RunFileBuilder()
           .Mux(1, 100, {'a'})
           .Record(5, {'\r', '\n', ' ', '*', 'z'})
           .Mux(1, 120, {'b'}),
       Packed(0, 100, {Bytes{'a', 'b'}})},
      {"ARCHIVETime moves the window on without bytes",
       RunFileBuilder().Mux(1, 100, {'a'}).ArchiveTime(200).Mux(1, 210, {'b'}),
       Cat({Packed(0, 100, {Bytes{'a'}}), Packed(1, 200, {Bytes{'b'}})})},
      {"a time gone back below the base writes nothing until 50 past the base",
       RunFileBuilder().Mux(1, 100, {'a'}).Mux(1, 20, {'b'}).Mux(1, 149, {'c'}).Mux(1, 150, {'d'}),
       Cat({Packed(0, 100, {Bytes{'a', 'b', 'c'}}), Packed(1, 150, {Bytes{'d'}})})},
      {"a record under four bytes is skipped",
       RunFileBuilder().Mux(1, 100, {'a'}).Record(5, {0xFF, 0xFF, 0xFF}).Mux(1, 110, {'b'}),
       Packed(0, 100, {Bytes{'a', 'b'}})},
      {"the sender unit of a Sender Unit ID record",
       RunFileBuilder().SenderUnit(3).Mux(1, 100, {'a'}), Packed(0, 100, {Bytes{'a'}}, 3)},
      {"sequence bytes wrap from 255 to 0", wrap, wrapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs a fresh extraction, and the sequence numbers start again at 0.
    Extract(c.run, 0);
    EXPECT_EQ(File("archive.007"), Str(c.archive));
  }
}

TEST_F(RepackTest, ASecondExtractionOfTheSameFileGivesTheSameArchive) {
  RunFileBuilder run;
  run.Mux(1, 100, {'a'}).Mux(1, 200, {'b'}).Mux(1, 300, {'c'});
  Extract(run, 0);
  const std::string first = File("archive.007");
  EXPECT_EQ(first, Str(Cat({Packed(0, 100, {Bytes{'a'}}), Packed(1, 200, {Bytes{'b'}}),
                            Packed(2, 300, {Bytes{'c'}})})));
  // The second extraction rebuilds the file rather than appending to it, so the bytes match
  // exactly.
  Extract(run, 0);
  EXPECT_EQ(File("archive.007"), first);
}

TEST_F(RepackTest, AWindowIsWrittenOutEarlyBeforeAChannelPasses10000Bytes) {
  const Bytes big(2000, 'q');
  RunFileBuilder run;
  // Five pieces reach 10000 bytes, so the sixth would pass the limit. The window is written first
  // as 4096, 4096 and 1808 bytes, all stamped 100, and the sixth piece opens a new window at 105.
  for (int i = 0; i < 6; ++i) run.Mux(1, static_cast<uint32_t>(100 + i), big);
  Extract(run, 0);
  // The 10000 bytes go out as records of at most 4096, stamped with the window's start.
  EXPECT_EQ(File("archive.007"),
            Str(Cat({Packed(0, 100, {Bytes(4096, 'q')}), Packed(1, 100, {Bytes(4096, 'q')}),
                     Packed(2, 100, {Bytes(1808, 'q')}), Packed(3, 105, {Bytes(2000, 'q')})})));
}

TEST_F(RepackTest, NoRecordHoldsMoreThan4096Bytes) {
  struct Case {
    const char* what;
    RunFileBuilder run;
    Bytes archive;
  };
  const Bytes a(2000, 'a'), b(2000, 'b'), c(2000, 'c');
  // In the first case, channel 1 holds 4000 bytes and channel 2 holds 4000. The first record is
  // filled channel by channel to 4096, which is 4000 'a' plus 96 'b', and the second takes the
  // other 3904. In the meter case, 6000 bytes split into 4096 and 1904, and the split record takes
  // sequence 11. The following header's record is therefore numbered 12 rather than 11.
  const Case cases[] = {
      {"a mux window over two channels is split channel by channel",
       RunFileBuilder().Mux(1, 100, a).Mux(2, 101, b).Mux(1, 102, a).Mux(2, 103, b).Mux(1, 200, c),
       Cat({Packed(0, 100, {Bytes(4000, 'a'), Bytes(96, 'b')}),
            Packed(1, 100, {Bytes{}, Bytes(3904, 'b')}), Packed(2, 200, {c})})},
      {"a mux window of exactly 4096 bytes stays one record",
       RunFileBuilder().Mux(1, 100, Bytes(2048, 'a')).Mux(8, 110, Bytes(2048, 'h')),
       Packed(0, 100, {Bytes(2048, 'a'), {}, {}, {}, {}, {}, {}, Bytes(2048, 'h')})},
      {"a meter record is split, and the next header's record numbered on",
       RunFileBuilder()
           .ArchiveHeader(4, 10, 500)
           .Meter(1, a)
           .Meter(2, b)
           .AnalogMeter(c)
           .ArchiveHeader(4, 11, 600)
           .Meter(1, {'n'}),
       Cat({Packed(10, 500,
                   {a, b, Bytes{}, Bytes{}, Bytes{}, Bytes{}, Bytes{}, Bytes{}, Bytes(96, 'c')}, 4),
            Packed(11, 500, {Bytes{}, {}, {}, {}, {}, {}, {}, {}, Bytes(1904, 'c')}, 4),
            Packed(12, 600, {Bytes{'n'}}, 4)})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Extract(k.run, 0);
    EXPECT_EQ(File("archive.007"), Str(k.archive));
  }
  // The next extraction numbers its meter records from their headers again.
  Extract(RunFileBuilder().ArchiveHeader(4, 20, 700).Meter(1, {'m'}), 0);
  // The sequence after the split is not carried into a new extraction: the header's 20 is used
  // again.
  EXPECT_EQ(File("archive.007"), Str(Packed(20, 700, {Bytes{'m'}}, 4)));
}

TEST_F(RepackTest, MeterRecords) {
  struct Case {
    const char* what;
    RunFileBuilder run;
    Bytes archive;
  };
  // A later piece for the same channel replaces the earlier one. A 7-byte header sets time unit 1
  // for its record only.
  const Case cases[] = {
      {"of two pieces of one channel between headers only the second counts",
       RunFileBuilder()
           .ArchiveHeader(4, 10, 500)
           .Meter(1, {'o', 'l', 'd'})
           .Meter(1, {'n'})
           .ArchiveHeader(4, 11, 600),
       Packed(10, 500, {Bytes{'n'}}, 4)},
      {"pieces of every channel, the analog last",
       RunFileBuilder()
           .ArchiveHeader(1, 0, 70)
           .AnalogMeter({'A'})
           .Meter(8, {'8'})
           .Meter(4, {'4'})
           .Meter(5, {'5'}),
       Packed(0, 70, {Bytes{}, {}, {}, Bytes{'4'}, Bytes{'5'}, {}, {}, Bytes{'8'}, Bytes{'A'}}, 1)},
      {"a 7-byte header marks its record's time unit",
       RunFileBuilder()
           .ArchiveHeader(1, 0, 70, true)
           .Meter(1, {'a'})
           .ArchiveHeader(1, 1, 80)
           .Meter(1, {'b'}),
       Cat({Packed(0, 70, {Bytes{'a'}}, 1, 1), Packed(1, 80, {Bytes{'b'}}, 1, 0)})},
      {"a header with nothing gathered writes nothing but takes its fields",
       RunFileBuilder().ArchiveHeader(1, 0, 70).ArchiveHeader(6, 42, 90, true).Meter(2, {'c'}),
       Packed(42, 90, {Bytes{}, Bytes{'c'}}, 6, 1)},
      {"each record carries the time of the header that opened it",
       RunFileBuilder()
           .ArchiveHeader(2, 0, 1000)
           .Meter(1, {'a'})
           .ArchiveHeader(2, 1, 2000)
           .Meter(1, {'b'})
           .ArchiveHeader(2, 2, 3000)
           .Meter(1, {'c'}),
       Cat({Packed(0, 1000, {Bytes{'a'}}), Packed(1, 2000, {Bytes{'b'}}),
            Packed(2, 3000, {Bytes{'c'}})})},
      {"a Sender Unit ID between header and record names the writer",
       RunFileBuilder().ArchiveHeader(1, 0, 70).Meter(1, {'a'}).SenderUnit(9).ArchiveHeader(1, 1,
                                                                                            80),
       Packed(0, 70, {Bytes{'a'}}, 9)},
      {"pieces before the archive is open are not gathered",
       RunFileBuilder().Meter(1, {'x'}).ArchiveHeader(1, 0, 70).Meter(1, {'a'}),
       Packed(0, 70, {Bytes{'a'}}, 1)},
  };
  // Both options must give the same archive for every meter case.
  for (int option : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", option " << option);
      Extract(c.run, option);
      EXPECT_EQ(File("archive.007"), Str(c.archive));
    }
  }
}

TEST_F(RepackTest, MuxAndMeterRecordsShareTheArchiveWithoutSharingATimeBase) {
  RunFileBuilder run;
  run.ArchiveHeader(2, 5, 7000).Meter(1, {'m'}).Mux(2, 100, {'x'}).Mux(2, 160, {'y'});
  // The mux records are numbered 0 and 1 while the meter record keeps its header's 5, so the two
  // re-packers count separately. Time 160 is at or past 100 plus 50, so it writes the first
  // window.
  Extract(run, 1);
  // The mux window opened at 100 is written by the record at 160; at the end the mux
  // re-packer writes its last window, then the meter re-packer its record.
  EXPECT_EQ(File("archive.007"),
            Str(Cat({Packed(0, 100, {Bytes{}, Bytes{'x'}}), Packed(1, 160, {Bytes{}, Bytes{'y'}}),
                     Packed(5, 7000, {Bytes{'m'}})})));
}

TEST_F(RepackTest, TheTimeUnitOfTheLastHeaderOutlivesTheExtraction) {
  // A header with nothing gathered writes no record. The checks read what datafiles::Repack holds
  // after Extract has returned.
  Extract(RunFileBuilder().ArchiveHeader(1, 0, 70, true), 0);
  EXPECT_EQ(datafiles::Repack.MeterTimeFlag, 1);
  EXPECT_EQ(datafiles::Repack.MeterRecordSequence, 0);
  EXPECT_EQ(datafiles::Repack.PendingHeaderTime, 0);
}

}  // namespace
