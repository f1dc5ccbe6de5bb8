// Writes the seed corpus of one fuzz target into a folder: one valid packet of every
// type, in the target's input format; for the sleep time, typed texts.
//   kvhost-fuzz-seeds FUZZ_TARGET FOLDER, FUZZ_TARGET one of the fuzz_* programs.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/SimEncoder.h"
#include "sim/SimFactory.h"
#include "support/Packets.h"
#include "support/RunFileBuilder.h"
#include "support/TypicalSetup.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Seed {
  const char* name;
  int type;
  Bytes packet;
};

Bytes Framed(size_t length, uint8_t type, size_t contentFrom) {
  Bytes p(length, 0);
  for (size_t i = contentFrom; i + 2 < length; ++i) p[i] = static_cast<uint8_t>(i * 7 + type);
  sim::FramePacket(p, type);
  return p;
}

// Polled moored at 9600 7E1: a port of a type the host has no item for, a pump port on,
// a purging pump, no rate, and cut-offs below the floor.
sim::SetupFields PolledSetup() {
  sim::SetupFields f = testsupport::TypicalSetup();
  f.mode = 12;
  f.oncePerHourMask = 0x000F7FFFu;
  f.delaySeconds = 7200;
  f.baud = {9600, 0, 19200, 0, 0, 0, 0, 0, 0};
  f.portType = {0, 7, 13, 0, 0, 0, 0, 0, 0};
  f.dataBits = {7, 7, 8, 8, 8, 8, 8, 8, 8};
  f.parity = {2, 0, 0, 0, 0, 0, 0, 0, 0};
  f.cutOff.fill(40);
  f.pumpState = {0, 0, 0, 11};
  f.analogRateHz = 0;
  return f;
}

std::vector<Seed> Packets() {
  sim::StatusFields status;
  status.state = 6;
  status.runNumber = 7;
  status.loggerClock = 1175781789;
  status.timeLeft = 3599;
  status.meterType = 2;
  status.loggerId = 1;
  status.serialMask = 0x0203;
  status.analogMask = 0x0005;
  status.voltageNow = 12345;
  status.runStopSwitch = 2;
  status.fileSizes[1] = 2048;
  status.freeMemory = 1 << 20;
  status.totalMemory = 4 << 20;
  status.firmwareWord = sim::FirmwareWord(7, 9, 12, 31, 7);
  return {
      {"status", 3, sim::EncodeStatus(status)},
      {"setup", 1, sim::EncodeSetup(testsupport::TypicalSetup())},
      {"reply", 2, sim::EncodeReply(3)},
      {"data", 8, testsupport::DataPacket(40, 0x30)},
      {"upload-block", 4, Framed(1036, 4, 2)},
      {"directory-entry", 5, Framed(64, 5, 2)},
      {"hardware", 7, Framed(58, 7, 2)},
      {"calibration", 6, Framed(44, 6, 2)},
  };
}

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Sleep times and dates as typed: the time, a zero byte, the date.
bool WriteSleepTimeSeeds(const std::filesystem::path& folder) {
  const char* const pairs[][2] = {
      {"7:5:0", "6/15/07"},          {"23:59:59", "12/31/2037"}, {" +7: 5:00", "2/30/08"},
      {"3:14:7", "1/19/2038"},       {"HH:MM:SS", "MM/DD/YY"},   {"24:00:00", "6/15/38"},
      {"12:60:00", "6/15/2000"},     {"7 :5:0", "6/15/-1"},      {"2147483648:0:0", "1/1/1"},
      {"0:0:0 and more", "13/0/07"},
  };
  int k = 0;
  for (const auto& p : pairs) {
    Bytes seed(p[0], p[0] + std::string(p[0]).size());
    seed.push_back(0);
    seed.insert(seed.end(), p[1], p[1] + std::string(p[1]).size());
    if (!WriteFile(folder / ("typed-" + std::to_string(k++)), seed)) return false;
  }
  return true;
}

// Instruments on PC-Logger inputs: the flags and split bytes, then what they send (NMEA
// lines, a CTD's binary frames with CR, LF, XON and XOFF among them, more than a record).
bool WritePcInputSeeds(const std::filesystem::path& folder) {
  std::string nmea;
  for (int k = 0; k < 40; ++k)
    nmea += "$GPGGA,1203" + std::to_string(10 + k) + ",4807.038,N*47\r\n";
  Bytes binary;
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v) binary.push_back(static_cast<uint8_t>(v));
  const struct {
    const char* name;
    uint8_t flags, split;
    Bytes bytes;
  } seeds[] = {
      {"nmea-1hz", 0, 0, Bytes(nmea.begin(), nmea.end())},
      {"nmea-pc-time-20hz", 0x0D, 0, Bytes(nmea.begin(), nmea.end())},
      {"two-inputs", 0x06, 128, binary},
      {"more-than-a-record", 0x03, 200, Bytes(6000, 'x')},
      {"pc-time-only", 0x01, 0, {}},
  };
  for (const auto& seed : seeds) {
    Bytes b{seed.flags, seed.split};
    b.insert(b.end(), seed.bytes.begin(), seed.bytes.end());
    if (!WriteFile(folder / seed.name, b)) return false;
  }
  return true;
}

// Provisioned hashes of every scheme, each with an entry: the hash, a zero byte, the entry.
// Each is a hash of "Tr1ton#4".
bool WritePasswordHashSeeds(const std::filesystem::path& folder) {
  const char* const pairs[][2] = {
      {"$y$j9T$wcFwctybbtIDjhc68PY/i1$IuXCJ3dpyEcymiLLg05AMObGTgpgaiZUEE24G7Mny67", "Tr1ton#4"},
      {"$6$g4h/MfGsh4gH/P9i$VU./X8LGZc5RBXTn/I/Rxr1ZsVNQYJ1vjYEOfF//"
       "pgUeLlPziVpDWamJQtEvofC/GYWzFwV0px2eLtJFwhq0A1",
       "Tr1ton#4"},
      {"$5$Y2kvUzOIdpd482Ub$0x13nftBw2jbKdZG4568nt975OvYV6/m3Q79v3weKnA", "Tr1ton#4 and more"},
      {"$2b$04$EHunXycEYF3YB7A2nN/z7.rFTNGkO34CEEAuasvFKtSmK/2t67b..", "Tr1ton#4"},
      {"$1$rNmF8Soj$aRKs.Bt8p/MC7eY8e3Ph30", "Tr1ton#4"},
      {"IH3pPEw9FHtPo", "Tr1ton#4"},
      {"_J9..CCCCXBrJUJV154M", ""},
      {"!$6$locked", "x"},
      {"*", ""},
  };
  int k = 0;
  for (const auto& p : pairs) {
    Bytes seed(p[0], p[0] + std::strlen(p[0]));
    seed.push_back(0);
    seed.insert(seed.end(), p[1], p[1] + std::strlen(p[1]));
    if (!WriteFile(folder / ("hash-" + std::to_string(k++)), seed)) return false;
  }
  return true;
}

// Names of run files as chosen: with and without run numbers.
bool WriteRunNumberSeeds(const std::filesystem::path& folder) {
  const char* const names[] = {"run.007", "run.1234",   "run.7a", "run.xxx",    "Run.000",
                               "run",     ".007",       "run.-5", "run. +12",   "a.b.c.42",
                               "run.",    "r.99999999", "x",      "run.007.bak"};
  int k = 0;
  for (const char* name : names)
    if (!WriteFile(folder / ("name-" + std::to_string(k++)),
                   Bytes(name, name + std::string(name).size())))
      return false;
  return true;
}

// Keys typed into the masked edits: an edit's number, then keys (0x01 START LENGTH
// selects, 0x02 N goes to edit N, 0x03 HI LO writes a value from code, 0x08 Back,
// 0x7F Delete, any other byte a typed character).
bool WriteMaskTypingSeeds(const std::filesystem::path& folder) {
  const std::vector<Bytes> seeds = {
      {0, '1'},
      {1, 0x01, 0, 5, '1', '2', '3', '4'},
      {3, 0x08, 0x08, '9', 0x7F},
      {0, 0x03, 0x80, 0x00, 0x01, 0, 6, '7', '8'},
      {15, '1', '2', 'x', '3', 0xB0, ' ', '4', '5', '6'},
      {4, 0x01, 2, 0, '0', 0x02, 9, 0x01, 0, 0, '5', '5', '5', '5', '5', '5'},
  };
  int k = 0;
  for (const Bytes& seed : seeds)
    if (!WriteFile(folder / ("keys-" + std::to_string(k++)), seed)) return false;
  return true;
}

// The factory records: a selector byte (even calibration, odd hardware), then the
// record; as bodies for the hand-on, as files (whole, short, long) for the loaders.
bool WriteFactorySeeds(const std::filesystem::path& folder, bool asFiles) {
  sim::HardwareFields odd;
  odd.serialNumber = -3;
  odd.meterType = 3;
  odd.relays[0] = 4;
  odd.relays[5] = 12;
  sim::CalibrationFields high;
  high.offsets.fill(32700);
  high.scales.fill(0);
  const std::vector<std::pair<const char*, Bytes>> records = {
      {"calibration", sim::EncodeCalibration(sim::CalibrationFields())},
      {"calibration-high", sim::EncodeCalibration(high)},
      {"hardware", sim::EncodeHardware(sim::HardwareFields())},
      {"hardware-odd", sim::EncodeHardware(odd)},
  };
  for (const auto& [name, record] : records) {
    const uint8_t selector = record[0] == sim::kTypeHardware ? 1 : 0;
    Bytes whole{selector};
    if (asFiles) {
      whole.insert(whole.end(), record.begin(), record.end());
      Bytes shorter(whole.begin(), whole.end() - 1);
      Bytes longer = whole;
      longer.insert(longer.end(), {0xDE, 0xAD});
      if (!WriteFile(folder / (std::string(name) + "-short"), shorter) ||
          !WriteFile(folder / (std::string(name) + "-long"), longer))
        return false;
    } else {
      whole.insert(whole.end(), record.begin() + 2, record.end() - 2);
    }
    if (!WriteFile(folder / name, whole)) return false;
  }
  return true;
}

// Pieces for the raw display: text with every kind of line end, zero bytes, a line
// longer than the memo's, terminal lines, a binary packet as the logger port gives it.
// Rounds for the up-down edits: a control byte (the pair, how it is left), keys, a zero.
bool WriteUpDownEditSeeds(const std::filesystem::path& folder) {
  auto round = [](uint8_t control, const std::string& keys) {
    Bytes r{control};
    r.insert(r.end(), keys.begin(), keys.end());
    r.push_back(0);
    return r;
  };
  Bytes person;  // each pair once, left each way
  const char* typed[] = {"150", "abc", "0", "12345", "7\x08", "\x7f\x39", "\xb0", "\xff"};
  for (uint8_t pair = 0; pair < 8; ++pair)
    for (uint8_t leave = 0; leave < 4; ++leave) {
      const Bytes r = round(static_cast<uint8_t>(pair | leave << 3), typed[(pair + leave) % 9]);
      person.insert(person.end(), r.begin(), r.end());
    }
  return WriteFile(folder / "delay-150", round(0, "150")) &&
         WriteFile(folder / "serial-1234", round(6, "1234")) &&
         WriteFile(folder / "speed-saved", round(7, "15")) &&
         WriteFile(folder / "every-pair", person);
}

bool WriteRawTextSeeds(const std::filesystem::path& folder) {
  auto piece = [](uint8_t op, const Bytes& bytes) {
    Bytes out{op, static_cast<uint8_t>((bytes.size() + 16) / 17)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.resize(2 + size_t{out[1]} * 17, ' ');
    return out;
  };
  auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  Bytes lines = piece(0, text("AB\r\nCD\n\nEF"));
  Bytes zeros = piece(0, Bytes{'x', 0, 0, '\r', 0, '\n', 0, 'y'});
  Bytes longLine = piece(1, Bytes(250, 'L'));
  Bytes terminal = piece(2 | 0x80, text("abc"));
  terminal.insert(terminal.end(), {2, 0});
  Bytes latin = piece(2, text("caf\xc3\xa9 \xe2\x82\xac \xff"));
  Bytes sources = piece(3 | (2 << 3), {});
  Bytes packet = piece(1, Packets().front().packet);
  // Full lines of 101 characters, plain and of high bytes, as many as fit in a seed.
  Bytes full = piece(0, Bytes(255 * 17, 'x'));
  const Bytes high = piece(0, Bytes(223 * 17, '\xe9'));
  full.insert(full.end(), high.begin(), high.end());
  return WriteFile(folder / "full-lines", full) && WriteFile(folder / "lines", lines) &&
         WriteFile(folder / "zeros", zeros) && WriteFile(folder / "long-line", longLine) &&
         WriteFile(folder / "terminal", terminal) && WriteFile(folder / "latin", latin) &&
         WriteFile(folder / "sources", sources) && WriteFile(folder / "packet", packet);
}

// A directory entry after each op: stored, the list emptied, the button pressed.
bool WriteRunDirectorySeeds(const std::filesystem::path& folder, const Bytes& entry) {
  Bytes seed;
  for (uint8_t op : {0, 0, 2, 0, 3, 0}) {
    seed.push_back(op);
    if (op < 2) seed.insert(seed.end(), entry.begin(), entry.end());
  }
  return WriteFile(folder / "entries", seed);
}

Bytes Block(uint16_t number, int16_t count) {
  Bytes p = Framed(1036, 4, 8);
  p[2] = static_cast<uint8_t>(number);
  p[3] = static_cast<uint8_t>(number >> 8);
  p[6] = static_cast<uint8_t>(count);
  p[7] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
  sim::FramePacket(p, 4);
  return p;
}

// A listed size of 2500, then blocks: two of data, a repeat, no data, a count too
// large, a cancel, the end.
bool WriteUploadBlockSeeds(const std::filesystem::path& folder) {
  Bytes seed{0xC4, 0x09, 0, 0};
  const struct {
    uint8_t op;
    uint16_t number;
    int16_t count;
  } steps[] = {{0, 1, 1026}, {0, 2, 1026}, {0, 2, 1026}, {2, 3, -1},
               {0, 4, 1027}, {1, 5, 448},  {0, 6, 0}};
  for (const auto& s : steps) {
    seed.push_back(s.op);
    const Bytes b = Block(s.number, s.count);
    seed.insert(seed.end(), b.begin(), b.end());
  }
  return WriteFile(folder / "blocks", seed);
}

// Archives for the replay: the data packets' records as the PC's archive holds them
// (header little-endian), behind the byte that picks the kind of replay and its speed.
bool WriteReplaySeeds(const std::filesystem::path& folder) {
  Bytes archive;
  for (const Seed& s : Packets()) {
    if (s.type != 8) continue;
    Bytes record(s.packet.begin() + 2, s.packet.end() - 2);
    auto swap = [&record](size_t at, size_t width) {
      std::reverse(record.begin() + static_cast<std::ptrdiff_t>(at),
                   record.begin() + static_cast<std::ptrdiff_t>(at + width));
    };
    swap(4, 2);
    swap(6, 4);
    for (size_t c = 0; c < 9; ++c) swap(10 + 2 * c, 2);
    archive.insert(archive.end(), record.begin(), record.end());
  }
  auto seed = [&archive](uint8_t mode, size_t cut) {
    Bytes out{mode};
    out.insert(out.end(), archive.begin(), archive.end() - static_cast<std::ptrdiff_t>(cut));
    return out;
  };
  return !archive.empty() && WriteFile(folder / "once-speed-10", seed(10, 0)) &&
         WriteFile(folder / "loop-speed-6", seed(0x80 | 6, 0)) &&
         WriteFile(folder / "cut-speed-10", seed(10, 3));
}

// Host setup files: as the program writes them at start and after a person's edits
// (every page, the PC-Logger rows, a larger window), and one of a version before 7.07.
bool WriteHostSetupSeeds(const std::filesystem::path& folder) {
  auto file = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return Bytes(text.begin(), text.end());
  };
  const std::vector<std::string> start = {"KV Host Version=7.09",
                                          "1 3 0 6 -1",
                                          "2 1 -1",
                                          "3 3 0 575 827",
                                          "4 0 ",
                                          "5 12 0 0 0 0 0 0 0 0 0 0 0 0",
                                          "6 11 0 0 0 0 1 0 0 0 0 0 0",
                                          "7 13 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                          "8 4 0 0 0 0",
                                          "9 4 0 0 1 0",
                                          "10 8 0 0 0 0 0 0 0 1",
                                          "11 9 0 0 0 0 0 0 0 0 0",
                                          "12 15 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                          "13 4 0 0 2 0 ",
                                          "14 2 1 0",
                                          "15 8 0 0 0 0 0 0 0 0",
                                          "16 8 6 6 6 6 6 6 6 6",
                                          "17 8 -1 -1 -1 -1 -1 -1 -1 -1",
                                          "18 8 2 2 2 2 2 2 2 2",
                                          "19 8 1 1 1 1 1 1 1 1",
                                          "20 9 0 0 0 0 0 0 0 0 6",
                                          "21 8 0 0 0 0 0 0 0 0",
                                          "22 1 0 Last.plt"};
  std::vector<std::string> edited = {"KV Host Version=7.09",
                                     "1 3 1 8 9",
                                     "2 1 5",
                                     "3 3 2 661 908",
                                     "4 0 ",
                                     "5 12 1 1 1 1 1 1 1 0 0 0 0 0",
                                     "6 11 0 1 1 1 0 1 0 1 0 0 0",
                                     "7 13 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                     "8 4 1 1 1 1",
                                     "9 4 0 0 1 1",
                                     "10 8 0 0 0 0 0 0 0 1",
                                     "11 9 0 0 0 0 0 0 0 0 0",
                                     "12 15 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                     "13 4 1 1 3 3 ",
                                     "14 2 5 1",
                                     "15 8 7 8 0 0 0 0 0 0",
                                     "16 8 11 4 6 6 6 6 6 6",
                                     "17 8 1 2 -1 -1 -1 -1 -1 -1",
                                     "18 8 2 1 2 2 2 2 2 2",
                                     "19 8 1 2 1 1 1 1 1 1",
                                     "20 9 0 0 1 1 1 1 1 1 7",
                                     "21 8 1 1 1 0 1 1 0 0",
                                     "22 1 0 Last.plt"};
  std::vector<std::string> old = start;
  old[0] = "KV Host Version=7.06";
  old[1] = "1 2 1 6";
  old[2] = "2 1 8";
  return WriteFile(folder / "start", file(start)) && WriteFile(folder / "edited", file(edited)) &&
         WriteFile(folder / "version-7.06", file(old));
}

// Run files with one record of every type, meter and mux forms, under each option (the
// first byte); and summaries.
testsupport::RunSummaryFields Summary() {
  testsupport::RunSummaryFields f;
  f.portTypes = {0, 3, 7, 0, 14, 0, 0, 0, 1};
  f.baudRates = {9600, 19200, 4800, 0, 115200, 0, 0, 0, 1200};
  f.dataBits = {8, 8, 7, 8, 8, 8, 8, 8, 8};
  f.parity = {0, 2, 1, 0, 5, 0, 0, 0, 0};
  f.analogStates = {0, 1, 0, 2, 0, 0, 0, 1};
  f.pumps = {0, 1, 0, 3};
  f.durations = {0, 7200, 120, 90, 61, 3600};
  f.recordedSizes = {1024, 1025, 500, 0, 2048 * 1024, 0, 0, 0, 9};
  return f;
}

bool WriteRunFileSeeds(const std::filesystem::path& folder) {
  testsupport::ArchiveFields hx;
  hx.timeStamp = 1450;
  hx.channels[0] = {'A', 'B'};
  hx.channels[8] = {'Z'};
  testsupport::RunFileBuilder mux;
  mux.SenderUnit(3)
      .Mux(1, 100, {'a'})
      .Mux(5, 120, {'e'})
      .AnalogMux(130, {'z'})
      .ArchiveTime(160)
      .Mux(8, 170, {'h'})
      .HxMux(hx)
      .Battery({'b'})
      .TimeStamp({'t'})
      .Summary(Summary());
  testsupport::RunFileBuilder meter;
  meter.ArchiveHeader(2, 0, 500, true)
      .Meter(1, {'1'})
      .Meter(5, {'5'})
      .AnalogMeter({'A'})
      .ArchiveHeader(2, 1, 600)
      .Meter(8, {'8'})
      .Record(26, {0})
      .Raw({0x55})
      .Battery({'b'});
  for (uint8_t option : {0, 1}) {
    const std::string tag = std::to_string(option);
    Bytes m{option}, t{option};
    m.insert(m.end(), mux.bytes().begin(), mux.bytes().end());
    t.insert(t.end(), meter.bytes().begin(), meter.bytes().end());
    if (!WriteFile(folder / ("mux-" + tag), m) || !WriteFile(folder / ("meter-" + tag), t))
      return false;
  }
  return true;
}

bool WriteSummarySeeds(const std::filesystem::path& folder) {
  testsupport::RunSummaryFields profile = Summary();
  profile.mode = 0;
  profile.meterType = 3;
  profile.fileFormat = 0;
  profile.outputFormat = 2;
  profile.freeMemory = 100;
  return WriteFile(folder / "moored", testsupport::EncodeRunSummary(Summary())) &&
         WriteFile(folder / "profile", testsupport::EncodeRunSummary(profile));
}

// Setup records only: the store holds nothing else.
bool WriteSetupStoreSeeds(const std::filesystem::path& folder) {
  return WriteFile(folder / "setup", sim::EncodeSetup(testsupport::TypicalSetup())) &&
         WriteFile(folder / "setup-polled", sim::EncodeSetup(PolledSetup())) &&
         WriteFile(folder / "setup-store-empty", Bytes(192, 0));
}

// Records of the stream: in sequence and not, keep-alives, units out of range,
// counts that do not fit, under each recording type.
bool WriteDataRecordSeeds(const std::filesystem::path& folder) {
  int k = 0;
  bool ok = true;
  struct Rec {
    uint8_t unit, sequence;
    uint16_t n;
    int16_t count1, count2;
  };
  for (const Rec r : {Rec{1, 0, 40, 20, 20}, Rec{1, 7, 40, 40, 0}, Rec{2, 255, 12, 6, 6},
                      Rec{0, 0, 8, 8, 0}, Rec{6, 3, 0, 0, 0}, Rec{5, 1, 10, 10, 0},
                      Rec{9, 1, 10, 10, 0}, Rec{3, 1, 30, -5, 50}, Rec{4, 2, 4096, 4096, 0}}) {
    Bytes packet = testsupport::DataPacket(r.n, 0x30);
    packet[4] = r.unit;
    packet[5] = r.sequence;
    packet[12] = static_cast<uint8_t>(static_cast<uint16_t>(r.count1) >> 8);
    packet[13] = static_cast<uint8_t>(r.count1);
    packet[14] = static_cast<uint8_t>(static_cast<uint16_t>(r.count2) >> 8);
    packet[15] = static_cast<uint8_t>(r.count2);
    for (uint8_t type : {0, 2, 3, 4, 5}) {
      Bytes seed{type, static_cast<uint8_t>(k % 2 | 2 | (2 << 4)), r.unit, 0x21};
      seed.insert(seed.end(), packet.begin() + 2, packet.end() - 2);
      ok = ok && WriteFile(folder / ("record-" + std::to_string(k++)), seed);
    }
  }
  return ok;
}

// Every packet as it is.
bool WritePacketSeeds(const std::filesystem::path& folder) {
  for (const Seed& s : Packets())
    if (!WriteFile(folder / s.name, s.packet)) return false;
  return true;
}

// Every packet as it comes, scanned directly in pieces of 64; and rebuilt through the
// port in pieces of 12, with noise before it.
bool WriteReceiveStepSeeds(const std::filesystem::path& folder) {
  for (const Seed& s : Packets()) {
    const std::string name = s.name;
    Bytes raw{3 << 2};
    raw.insert(raw.end(), s.packet.begin(), s.packet.end());
    Bytes built{0x01 | 0x22 | (2 << 2),          0x80 | 5, 0x55, 0x01, 0x01, 0x08, 0x08,
                static_cast<uint8_t>(s.type - 1)};
    built.insert(built.end(), s.packet.begin(), s.packet.end());
    if (!WriteFile(folder / (name + "-raw"), raw) || !WriteFile(folder / (name + "-built"), built))
      return false;
  }
  return true;
}

// Every packet, and the setup store before any setup came: no marker, no checksum.
bool WriteSetupRecordSeeds(const std::filesystem::path& folder) {
  return WriteFile(folder / "setup-store-empty", Bytes(192, 0)) && WritePacketSeeds(folder);
}

using Folder = const std::filesystem::path&;

// Each fuzz target and the writer of its seeds.
const struct {
  const char* target;
  bool (*write)(Folder);
} kSeedWriters[] = {
    {"fuzz_receive_step", WriteReceiveStepSeeds},
    {"fuzz_status_display", WritePacketSeeds},
    {"fuzz_setup_record", WriteSetupRecordSeeds},
    {"fuzz_sleep_time", WriteSleepTimeSeeds},
    {"fuzz_show_logger_setup", WriteSetupStoreSeeds},
    {"fuzz_extract_run_file", WriteRunFileSeeds},
    {"fuzz_factory_records", [](Folder f) { return WriteFactorySeeds(f, false); }},
    {"fuzz_image_files", [](Folder f) { return WriteFactorySeeds(f, true); }},
    {"fuzz_raw_text", WriteRawTextSeeds},
    {"fuzz_run_directory", [](Folder f) { return WriteRunDirectorySeeds(f, Framed(64, 5, 2)); }},
    {"fuzz_upload_block", WriteUploadBlockSeeds},
    {"fuzz_handle_data_packet", WriteDataRecordSeeds},
    {"fuzz_replay", WriteReplaySeeds},
    {"fuzz_write_run_summary", WriteSummarySeeds},
    {"fuzz_host_setup_file", WriteHostSetupSeeds},
    {"fuzz_pc_logger_input", WritePcInputSeeds},
    {"fuzz_run_number", WriteRunNumberSeeds},
    {"fuzz_password_hash", WritePasswordHashSeeds},
    {"fuzz_updown_edits", WriteUpDownEditSeeds},
    {"fuzz_mask_edit_typing", WriteMaskTypingSeeds},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FUZZ_TARGET FOLDER (a fuzz target's name, as fuzz_raw_text)\n",
                 argv[0]);
    return 2;
  }
  const std::string target = argv[1];
  const std::filesystem::path folder = argv[2];
  for (const auto& w : kSeedWriters) {
    if (target != w.target) continue;
    std::filesystem::create_directories(folder);
    if (w.write(folder)) return 0;
    std::fprintf(stderr, "cannot write seeds into %s\n", folder.c_str());
    return 1;
  }
  std::fprintf(stderr, "no seeds for %s\n", target.c_str());
  return 2;
}
