// Builds run files as the logger writes them, record by record, malformed ones too:
// for the extraction's tests, the simulated logger's runs and the fuzz seeds. It shares
// no code with the host's codecs on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// The run summary's fields (record type 11), written big-endian.
struct RunSummaryFields {
  int16_t runNumber = 7;
  int16_t mode = 1;
  int16_t meterType = 2;
  int16_t serialNumber = 12;
  int16_t fileFormat = 1;
  int16_t outputFormat = 0;
  std::array<int16_t, 9> portTypes{};  // the host port, then ports 1..8
  int16_t powerSetting = 14720;
  std::array<int32_t, 9> baudRates{};
  std::array<int16_t, 9> dataBits{};
  std::array<int16_t, 9> parity{};
  std::array<int16_t, 9> tenthsVolt{};
  std::array<int16_t, 8> analogStates{};
  std::array<int16_t, 4> pumps{};
  std::array<uint32_t, 6> durations{};  // delay, pre-flush, warm up, flush, sample, interval
  int32_t startTime = 1175781792;       // 04/05/07 14:03:12
  int16_t loggerUnitId = 1;
  int16_t packetPeriodMs = 250;
  int16_t startingMillivolts = 12500;
  int16_t finalMillivolts = 11800;
  std::array<int32_t, 9> recordedSizes{};  // the analog file, then ports 1..8
  int32_t freeMemory = 1 << 20;
  int32_t totalMemory = 1 << 24;
  std::array<int16_t, 5> firmware{7, 9, 4, 5, 7};
  // Bytes the host does not read (32-35, 126-129, 180-187, 196-199), set to show
  // they are left alone.
  uint8_t unreadFill = 0;
};
Bytes EncodeRunSummary(const RunSummaryFields& f);

// An archive record: its channels' bytes, its header fields; n and the counts follow
// from the channels unless given.
struct ArchiveFields {
  uint8_t format = 1;
  uint8_t timeUnit = 0;
  uint8_t senderUnit = 2;
  uint8_t sequence = 0;
  int32_t timeStamp = 0;
  std::array<Bytes, 9> channels{};
  std::optional<uint16_t> n;
  std::optional<std::array<int16_t, 9>> counts;
};
// Big-endian header, as inside an ARCHIVE HXMUX record.
Bytes EncodeArchiveRecordBE(const ArchiveFields& f);
// Little-endian header, as in the PC's archive files.
Bytes EncodeArchiveRecordLE(const ArchiveFields& f);

class RunFileBuilder {
 public:
  // A record of any type and body, its header saying the body's size.
  RunFileBuilder& Record(int type, const Bytes& body);
  // A header alone, any size and type (bad ones included).
  RunFileBuilder& Header(int size, int type);
  // Bytes as they stand: stray bytes, a cut-off tail.
  RunFileBuilder& Raw(const Bytes& bytes);

  RunFileBuilder& Meter(int port, const Bytes& body);               // METER1..8 (types 1-4, 15-18)
  RunFileBuilder& Mux(int port, uint32_t time, const Bytes& data);  // ARCHIVEMUX 1..8
  RunFileBuilder& AnalogMeter(const Bytes& body);                   // type 12
  RunFileBuilder& AnalogMux(uint32_t time, const Bytes& data);      // type 13
  RunFileBuilder& ArchiveTime(uint32_t time);                       // type 14
  RunFileBuilder& Battery(const Bytes& body);                       // type 9
  RunFileBuilder& TimeStamp(const Bytes& body);                     // type 10
  RunFileBuilder& Summary(const RunSummaryFields& fields);          // type 11
  RunFileBuilder& HxMux(const ArchiveFields& fields);               // type 23
  RunFileBuilder& SenderUnit(uint8_t unit);                         // type 24, 2 bytes
  // ARCHIVE HEADER (type 25): 6 bytes, or 7 with a timed header's extra byte.
  RunFileBuilder& ArchiveHeader(uint8_t unit, uint8_t sequence, uint32_t time, bool seven = false);
  // A record whose header declares `body` whole but only `keep` bytes of it follow.
  RunFileBuilder& CutShort(int type, const Bytes& body, size_t keep);

  const Bytes& bytes() const { return bytes_; }
  // Writes the run file; false when it cannot.
  bool WriteTo(const std::string& path) const;

 private:
  Bytes bytes_;
};

// A run file of exactly `size` bytes whose bytes differ from block to block (and with
// `seed` from run to run), so that a lost or repeated upload block shows: battery records
// of 1026 bytes, as many as fit, then one of what is left (or up to four trailing bytes,
// which the extraction ignores).
Bytes BatteryRunOfSize(size_t size, uint8_t seed);

// The port type of ARCHIVEMUX / METER for a logger port 1..8.
int MuxType(int port);
int MeterType(int port);

}  // namespace testsupport
