// The simulated logger's live data stream: type-8 packets of chosen sender units at a
// chosen rate, each unit numbering its records from 0 modulo 256, with the faults a
// test asks for, and a log of every record sent.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sim {

// One record as the logger builds it: the header fields, the nine channel counts and
// the data. `n` is what the header says; it may disagree with data.size() on purpose.
struct DataRecord {
  uint8_t format = 0;
  uint8_t timeUnit = 0;
  uint8_t unit = 1;
  uint8_t sequence = 0;
  uint16_t n = 0;
  int32_t timeStamp = 0;
  std::array<int16_t, 9> counts{};
  std::vector<uint8_t> data;
};

// 08 08, the record (n, time stamp and counts big-endian; the data; "####"), the
// checksum of all before it, low byte first.
std::vector<uint8_t> EncodeDataPacket(const DataRecord& record);

struct DataStream {
  // Sender units, one record each per interval, in this order; empty: the logger ID.
  std::vector<uint8_t> units;
  int intervalMs = 0;  // 0: no stream
  int dataBytes = 40;  // n of every record with data
  // Channel counts of every record (ports 1..8, channel 9); all zero: every byte on
  // channel 1. Counts need not add up to n.
  std::array<int16_t, 9> layout{};
  // Every keepAliveEvery-th record of a unit is an empty keep-alive (0: none).
  int keepAliveEvery = 0;
  // When set, what each record carries in place of the numbered filler: the bytes of
  // channels 1..9 of the unit's record number `made` (from 0), stamped `stamp`, their
  // counts following from them (dataBytes and layout are not used).
  std::function<std::array<std::string, 9>(uint8_t unit, uint32_t made, int32_t stamp)> channels;
};

// Faults of the stream, applied to every unit alike.
struct DataFaults {
  int skipEvery = 0;          // after every skipEvery-th record a unit skips ...
  int skipBy = 1;             // ... this many sequence numbers
  int repeatEvery = 0;        // every repeatEvery-th record is sent twice, the same
  bool firstIs255 = false;    // each unit's first record is numbered 255
  bool oversize = false;      // the header claims n + 1 above 4096 (4097 + n)
  bool countsTooBig = false;  // channel 1's count is n + 100
};

struct SentRecord {
  uint8_t unit = 0;
  uint8_t sequence = 0;
  bool repeat = false;  // the second copy of a repeated record
  // The record itself, n + 32 bytes, header big-endian, as it left.
  std::vector<uint8_t> record;
};

class SimData {
 public:
  void Configure(const DataStream& stream, const DataFaults& faults);
  // The stream runs from `nowMs` (first records due at once) until Stop.
  void Start(int64_t nowMs);
  void Stop();
  bool Running() const { return running_; }
  // The packets due by `nowMs`; `loggerId` stands for an empty unit list, `stampAt`
  // gives the time stamp of a round due at a moment. After a long pause only the
  // latest round is made, as a logger does.
  std::vector<std::vector<uint8_t>> TakeDue(int64_t nowMs, uint8_t loggerId,
                                            const std::function<int32_t(int64_t)>& stampAt,
                                            int64_t* dueMs = nullptr);
  const std::vector<SentRecord>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  struct Unit {
    uint8_t id = 0;
    uint32_t made = 0;  // records made so far
    uint8_t next = 0;   // the next sequence number
  };
  Unit& UnitFor(uint8_t id);
  std::vector<uint8_t> Make(Unit& unit, int32_t stamp, bool* logIt);

  DataStream stream_;
  DataFaults faults_;
  bool running_ = false;
  int64_t nextMs_ = 0;
  std::vector<Unit> units_;
  std::vector<SentRecord> log_;
};

}  // namespace sim
