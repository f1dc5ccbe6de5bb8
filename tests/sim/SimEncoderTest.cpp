// The simulator's own packet writer and command parser, against bytes laid out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/CommandParser.h"
#include "sim/HostEnd.h"
#include "sim/SimEncoder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using sim::ReceivedCommand;

// Sets only a few fields, one of them negative, so the expected record is mostly zeros and every
// non-zero byte can be checked by hand.
TEST(SimEncoder, StatusRecordMatchesHandLaidBytes) {
  sim::StatusFields f;
  f.state = 6;
  f.runNumber = -1;
  f.loggerClock = 0x01020304;
  // 7, 9, 6, 1, 23 packs to 0x70960117, which appears little-endian at offset 124.
  f.firmwareWord = sim::FirmwareWord(7, 9, 6, 1, 23);
  // Entry 10 of the four-byte sizes sits at 72 + 40 = 112; -2 is FE FF FF FF.
  f.fileSizes[10] = -2;

  Bytes want(132, 0);
  want[0] = 0x03, want[1] = 0x03;
  want[4] = 0x06;                                                          // state
  want[6] = 0xFF, want[7] = 0xFF;                                          // run number -1
  want[8] = 0x04, want[9] = 0x03, want[10] = 0x02, want[11] = 0x01;        // clock
  want[112] = 0xFE, want[113] = 0xFF, want[114] = 0xFF, want[115] = 0xFF;  // file size [10]
  want[124] = 0x17, want[125] = 0x01, want[126] = 0x96, want[127] = 0x70;  // 7.09, 6/1/23
  // 3+3 + 6 + 255+255 + 4+3+2+1 + 254+255+255+255 + 0x17+0x01+0x96+0x70 = 1837 = 0x072D
  want[130] = 0x2D, want[131] = 0x07;

  EXPECT_EQ(sim::EncodeStatus(f), want);
}

// Every field gets a distinct non-zero value, so a field written at the wrong offset or width
// lands on or misses its neighbour and fails its table entry.
TEST(SimEncoder, EveryStatusFieldLandsAtItsOffset) {
  sim::StatusFields f;
  f.word2 = 0x0B0A;
  f.state = 0x0C0D;
  f.runNumber = 0x0E0F;
  f.loggerClock = 0x13121110;
  f.timeLeft = 0x17161514;
  f.word16 = 0x1918;
  f.meterType = 0x1B1A;
  f.loggerId = 0x1D1C;
  f.serialMask = 0x1F1E;
  f.analogMask = 0x2120;
  f.pumpMask = 0x2322;
  for (int i = 0; i < 9; ++i) f.portRates[i] = static_cast<int16_t>(0x3000 + i);
  f.powerBits = 0x2524;
  f.voltageNow = 12345;
  f.voltageRunStart = -12;
  f.voltageRunEnd = 0x2928;
  f.runStopSwitch = 0x2B2A;
  for (int i = 0; i < 8; ++i) f.analogInputs[i] = static_cast<int16_t>(0x4000 + i);
  for (int i = 0; i < 11; ++i) f.fileSizes[i] = 0x50000000 + i;
  f.freeMemory = 0x61616161;
  f.totalMemory = -7;
  f.firmwareWord = 0x80706050u;
  f.word128 = 0x7170;
  const Bytes p = sim::EncodeStatus(f);
  ASSERT_EQ(p.size(), 132u);

  struct Field {
    size_t offset;
    int width;
    int64_t value;
  };
  // The firmware word 0x80706050 has its top bit set and is expected as 0x80706050 - 2^32 =
  // -0x7F8F9FB0, the same signed reading as -12 and -7.
  std::vector<Field> fields = {
      {2, 2, 0x0B0A},       {4, 2, 0x0C0D},  {6, 2, 0x0E0F},        {8, 4, 0x13121110},
      {12, 4, 0x17161514},  {16, 2, 0x1918}, {18, 2, 0x1B1A},       {20, 2, 0x1D1C},
      {22, 2, 0x1F1E},      {24, 2, 0x2120}, {26, 2, 0x2322},       {46, 2, 0x2524},
      {48, 2, 12345},       {50, 2, -12},    {52, 2, 0x2928},       {54, 2, 0x2B2A},
      {116, 4, 0x61616161}, {120, 4, -7},    {124, 4, -0x7F8F9FB0}, {128, 2, 0x7170},
  };
  // Arrays are added by stride: 2 bytes for port rates from 28 and analog inputs from 56, 4 bytes
  // for file sizes from 72.
  for (int i = 0; i < 9; ++i) fields.push_back({28 + 2 * size_t(i), 2, 0x3000 + i});
  for (int i = 0; i < 8; ++i) fields.push_back({56 + 2 * size_t(i), 2, 0x4000 + i});
  for (int i = 0; i < 11; ++i) fields.push_back({72 + 4 * size_t(i), 4, 0x50000000 + i});
  for (const Field& fd : fields) {
    const int64_t got = fd.width == 2 ? simtest::Le16(p, fd.offset) : simtest::Le32(p, fd.offset);
    EXPECT_EQ(got, fd.value) << "offset " << fd.offset;
  }
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 3);
  EXPECT_EQ(p[130] | (p[131] << 8), simtest::SumOf(p.data(), 130));
}

// Covers zero, a negative count and one above 255, so both bytes and the sign are exercised.
TEST(SimEncoder, ReplyCarriesSignedBadFlashCount) {
  struct Case {
    int16_t count;
    Bytes want;
  };
  const std::vector<Case> cases = {
      {0, {0x02, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0x04, 0x00}},
      {-3, {0x02, 0x02, 0xFD, 0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0x02}},  // 4+253+255 = 0x200
      {300, {0x02, 0x02, 0x2C, 0x01, 0, 0, 0, 0, 0, 0, 0x31, 0x00}},
  };
  for (const Case& c : cases) EXPECT_EQ(sim::EncodeReply(c.count), c.want) << c.count;
}

// 263670 is 4 x 65536 + 1526, so the kept 16 bits are 1526 = 0x05F6. The command sums to 2 + 2 +
// 0xAC + 0xAC = 0x15C.
TEST(SimEncoder, ChecksumKeepsSixteenBits) {
  const Bytes ff(1034, 0xFF);  // sums to 263670
  EXPECT_EQ(sim::Checksum16(ff), 0x05F6);
  EXPECT_EQ(sim::EncodeCommand(0xAC, 0, 0),
            (Bytes{0x02, 0x02, 0xAC, 0xAC, 0, 0, 0, 0, 0, 0, 0x5C, 0x01}));
}

// 6 << 28, 0x64 << 20, 0xC << 16, 0x1F << 8 and 0x63 add up to 0x664C1F63.
TEST(SimEncoder, FirmwareWordRoundTrips) {
  const uint32_t w = sim::FirmwareWord(6, 100, 12, 31, 99);
  EXPECT_EQ(w, 0x664C1F63u);  // 6 | 100 | 12 | 31 | 99
  EXPECT_EQ(sim::FirmwareMajor(w), 6u);
  EXPECT_EQ(sim::FirmwareMinor(w), 100u);
}

// Builds streams with noise or a cut-off packet in front of a good one.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kGetSetup = {0x02, 0x02, 0xAC, 0xAC, 0, 0, 0, 0, 0, 0, 0x5C, 0x01};
// Arg16 3 at offset 8; sum 4 + 2 x 0xA6 + 3 = 0x153.
const Bytes kSetLoggerId3 = {0x02, 0x02, 0xA6, 0xA6, 0, 0, 0, 0, 0x03, 0x00, 0x53, 0x01};
// Arg32 1 and Arg16 7; sum 4 + 2 x 0xA9 + 1 + 7 = 0x15E.
const Bytes kAckBlock7 = {0x02, 0x02, 0xA9, 0xA9, 0x01, 0, 0, 0, 0x07, 0x00, 0x5E, 0x01};
// Arg32 -1, Arg16 -2: 4 + 2*0xAE + 4*255 + 254 + 255 = 1881 = 0x0759
const Bytes kSetClockNegative = {0x02, 0x02, 0xAE, 0xAE, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFE, 0xFF, 0x59, 0x07};

// The expected lists require a command only from a whole 12-byte packet with matching code bytes
// and a good checksum, everything else skipped, and the next good packet still found.
TEST(CommandParser, FindsCommandsInTheHostsStream) {
  struct Case {
    std::string name;
    Bytes stream;
    std::vector<ReceivedCommand> want;
  };
  const ReceivedCommand getSetup{0xAC, 0, 0};
  const std::string stopText = "STOP\r\n";
  // In "code bytes that differ" the checksum 0x15D is right for AC AD, so only the mismatched code
  // bytes reject it; in "after a bad checksum" the sum is off by one.
  const std::vector<Case> cases = {
      {"get setup", kGetSetup, {getSetup}},
      {"set logger id", kSetLoggerId3, {{0xA6, 0, 3}}},
      {"ack block", kAckBlock7, {{0xA9, 1, 7}}},
      {"negative arguments", kSetClockNegative, {{0xAE, -1, -2}}},
      {"back to back", Concat({kGetSetup, kAckBlock7}), {getSetup, {0xA9, 1, 7}}},
      {"after noise that looks like a head",
       Concat({{0x07, 0x02, 0x02, 0x02, 0xAC}, kGetSetup}),
       {getSetup}},
      {"after a cut-off packet",
       Concat({Bytes(kGetSetup.begin(), kGetSetup.end() - 1), kGetSetup}),
       {getSetup}},
      {"after a bad checksum",
       Concat({{0x02, 0x02, 0xAC, 0xAC, 0, 0, 0, 0, 0, 0, 0x5D, 0x01}, kGetSetup}),
       {getSetup}},
      {"after a plain text",
       Concat({Bytes(stopText.begin(), stopText.end()), kGetSetup}),
       {getSetup}},
      {"code bytes that differ", {0x02, 0x02, 0xAC, 0xAD, 0, 0, 0, 0, 0, 0, 0x5D, 0x01}, {}},
      {"a record that is no command", Concat({{0x01, 0x01}, Bytes(40, 0x00)}), {}},
  };
  // Each case runs as one Feed and as one byte per Feed, so a packet split at any point must give
  // the same commands.
  for (const Case& c : cases) {
    sim::CommandParser whole;
    EXPECT_EQ(whole.Feed(c.stream), c.want) << c.name;
    // The same stream a byte at a time gives the same commands.
    sim::CommandParser bytewise;
    std::vector<ReceivedCommand> got;
    for (uint8_t b : c.stream) {
      auto more = bytewise.Feed(Bytes{b});
      got.insert(got.end(), more.begin(), more.end());
    }
    EXPECT_EQ(got, c.want) << c.name << " (byte by byte)";
  }
}

TEST(CommandParser, KeepsAPartialPacketForTheNextRead) {
  sim::CommandParser parser;
  // Eleven of the twelve bytes: everything but the checksum's high byte, which the next Feed
  // supplies.
  EXPECT_TRUE(parser.Feed(Bytes(kGetSetup.begin(), kGetSetup.begin() + 11)).empty());
  EXPECT_EQ(parser.Pending(), 11u);
  EXPECT_EQ(parser.Feed(Bytes{0x01}), (std::vector<ReceivedCommand>{{0xAC, 0, 0}}));
  EXPECT_EQ(parser.Pending(), 0u);
}

}  // namespace

namespace {

using sim::HostItem;

Bytes TextBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

HostItem Command(ReceivedCommand c) {
  HostItem item;
  item.command = c;
  return item;
}

HostItem Item(HostItem::Kind kind, Bytes bytes) {
  HostItem item;
  item.kind = kind;
  item.bytes = std::move(bytes);
  return item;
}

// Non-zero spare bytes let the tests see spares pass through unchanged.
sim::SetupFields SomeSetup() {
  sim::SetupFields f;
  f.mode = 2;
  f.baud[0] = 9600;
  f.dataBits.fill(8);
  f.spare176 = {1, 2, 3, 4};
  return f;
}

TEST(CommandParser, FindsRecordsAndStopTextsInTheHostsStream) {
  using Kind = HostItem::Kind;
  const Bytes setup = sim::EncodeSetup(SomeSetup());
  Bytes damaged = setup;
  // Flips one bit of byte 100, inside dataBits, so the length stays right but the checksum fails.
  damaged[100] ^= 0x40;
  const HostItem getSetup = Command({0xAC, 0, 0});
  const HostItem record = Item(Kind::kRecord, setup);
  const HostItem stop7E1 = Item(Kind::kStopText, TextBytes(sim::kStopText7E1));
  const HostItem stopBreak = Item(Kind::kStopText, TextBytes(sim::kStopTextBreak));
  struct Case {
    std::string name;
    Bytes stream;
    std::vector<HostItem> want;
  };
  // The cases expect a record with a bad checksum to be dropped while the command after it is
  // still found, a cut-short stop text ignored, and stop text matched only in its own case.
  const std::vector<Case> cases = {
      {"a setup record", setup, {record}},
      {"a record then a command", Concat({setup, kGetSetup}), {record, getSetup}},
      {"a record after noise", Concat({{0x01, 0x00, 0x01}, setup}), {record}},
      {"a record with a bad checksum", Concat({damaged, kGetSetup}), {getSetup}},
      {"the 7E1 stop text", TextBytes(sim::kStopText7E1), {stop7E1}},
      {"stop, then the break text",
       Concat({sim::EncodeCommand(0xA1, 0, 0), TextBytes(sim::kStopTextBreak)}),
       {Command({0xA1, 0, 0}), stopBreak}},
      {"a stop text after more blanks",
       TextBytes("   " + std::string(sim::kStopText7E1)),
       {stop7E1}},
      {"a stop text cut short", Concat({TextBytes("    STOP7E1STO"), kGetSetup}), {getSetup}},
      {"a stop text in other case", TextBytes("    stop7e1stop7e1"), {}},
  };
  for (const Case& c : cases) {
    sim::CommandParser whole;
    EXPECT_EQ(whole.Parse(c.stream), c.want) << c.name;
    sim::CommandParser bytewise;
    std::vector<HostItem> got;
    for (uint8_t b : c.stream) {
      auto more = bytewise.Parse(Bytes{b});
      got.insert(got.end(), more.begin(), more.end());
    }
    EXPECT_EQ(got, c.want) << c.name << " (byte by byte)";
  }
}

// Sets values at the ends of the port arrays and in the spare bytes, checks them at their offsets,
// then decodes the packet back to the same fields.
TEST(SimEncoder, SetupFieldsLandAtTheirOffsetsAndComeBack) {
  sim::SetupFields f = SomeSetup();
  f.oncePerHourMask = 0x00080102u;
  f.intervalSeconds = -2;
  f.baud[8] = 115200;
  f.pumpState[3] = 11;
  f.spare4 = {0xA0, 0xA1, 0xA2, 0xA3};
  f.spare188 = {0xBC, 0xBD};
  f.timeSource = 3;
  const Bytes p = sim::EncodeSetup(f);
  ASSERT_EQ(p.size(), 192u);
  EXPECT_EQ(p[0], 0x01);
  EXPECT_EQ(p[1], 0x01);
  EXPECT_EQ(simtest::Le16(p, 2), 2);
  EXPECT_EQ(Bytes(p.begin() + 4, p.begin() + 8), (Bytes{0xA0, 0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(simtest::Le32(p, 8), 0x00080102);
  EXPECT_EQ(simtest::Le32(p, 32), -2);
  EXPECT_EQ(simtest::Le32(p, 36), 9600);
  // baud[8] is at 36 + 4 x 8 = 68.
  EXPECT_EQ(simtest::Le32(p, 36 + 4 * 8), 115200);
  EXPECT_EQ(simtest::Le16(p, 90), 8);
  EXPECT_EQ(simtest::Le16(p, 160 + 6), 11);
  EXPECT_EQ(Bytes(p.begin() + 176, p.begin() + 180), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(simtest::Le16(p, 186), 3);
  EXPECT_EQ(Bytes(p.begin() + 188, p.begin() + 190), (Bytes{0xBC, 0xBD}));
  // The cast to int16_t keeps the low 16 bits of the byte sum, as Checksum16 does.
  EXPECT_EQ(simtest::Le16(p, 190), static_cast<int16_t>(simtest::SumOf(p.data(), 190)));
  // DecodeSetup ignores marker and checksum, and the defaulted == compares every field, spares
  // included.
  EXPECT_EQ(sim::DecodeSetup(p), f);
}

}  // namespace
