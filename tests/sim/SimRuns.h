// The simulated logger's run memory: its directory and the upload of a run file, block
// by block, each next block only after the acknowledgement of the last one.
//
// Our choices where the logger's behaviour is open: blocks are numbered on from one
// file to the next (the first block of the first file is 1); the logger is in state 10
// while it sends a file; an acknowledgement with Arg32 2 makes the end block come next;
// a request while a file is being sent is ignored; a request for a run it does not hold
// is answered with an end block alone. Clear Memory empties the runs.
//
// Use it from the thread that calls the simulator's Service().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Clock.h"

namespace sim {

class SimLogger;

inline constexpr uint8_t kCmdAckBlock = 0xA9;
inline constexpr uint8_t kCmdSendDirectory = 0xB8;
inline constexpr uint8_t kCmdRequestUpload = 0xBA;
inline constexpr int16_t kStateSendingRun = 10;
inline constexpr int kBlockDataRoom = 1026;

struct SimRun {
  int16_t runNumber = 0;
  int16_t mode = 1;
  std::array<int16_t, 9> portTypes{};
  std::array<int16_t, 8> analogStates{};
  std::array<int16_t, 4> pumps{};
  int32_t startTime = 0;
  int16_t startMillivolts = 12000;
  int16_t endMillivolts = 11800;
  std::vector<uint8_t> file;
  // The size the directory lists; the file's own when not set.
  std::optional<uint32_t> listedSize;
};

// What the run memory does wrong when asked. Block indexes count the data blocks of one
// file from 0; -1 is none.
struct RunFaults {
  int unansweredRequests = 0;  // this many upload requests draw nothing
  int skipBlock = -1;          // this block's data never leave
  int duplicateBlock = -1;     // this block leaves twice
  int ignoredAckBlock = -1;    // its first acknowledgement is ignored ...
  int resendAfterMs = 2000;    // ... and the block leaves again after this long
  int badChecksumBlock = -1;   // leaves with a bad checksum and is never sent again
  int countBlock = -1;         // this block carries `count` in place of its own count
  int16_t count = -1;
  // The first block of each file after the first carries the previous end block's number.
  bool firstLikePreviousEnd = false;
};

// The 64-byte directory entry and the 1036-byte upload block, checksums in place.
std::vector<uint8_t> EncodeDirectoryEntry(const SimRun& run);
std::vector<uint8_t> EncodeUploadBlock(uint16_t number, int16_t count,
                                       const uint8_t* data = nullptr, size_t size = 0);

class SimRuns {
 public:
  // Installs the handlers of the directory, upload and acknowledgement commands, and
  // chains the clear-memory handler; `sim` and `clock` must outlive it.
  SimRuns(SimLogger& sim, platform::Clock& clock);

  void SetRuns(std::vector<SimRun> runs) { runs_ = std::move(runs); }
  const std::vector<SimRun>& Runs() const { return runs_; }
  void SetFaults(const RunFaults& faults) { faults_ = faults; }
  // Entries sent without being asked for.
  void SendDirectoryNow();
  bool Sending() const { return sending_.has_value(); }
  // Blocks put on the line, repeats and end blocks included.
  int BlocksSent() const { return blocksSent_; }

 private:
  struct Transfer {
    std::vector<uint8_t> file;
    int nextChunk = 0;        // the next data block's index
    uint16_t lastNumber = 0;  // the block waiting for its acknowledgement
    int lastChunk = -1;       // its index
    bool ackIgnored = false;
    int64_t resendAtMs = -1;
    std::vector<uint8_t> lastPacket;
  };
  void Request(int16_t runNumber);
  void Ack(uint16_t number, int32_t arg32);
  void SendNext(bool cancel);
  void Put(std::vector<uint8_t> packet);
  void Finish();

  SimLogger& sim_;
  platform::Clock& clock_;
  std::vector<SimRun> runs_;
  RunFaults faults_;
  std::optional<Transfer> sending_;
  uint16_t nextNumber_ = 1;
  std::optional<uint16_t> previousEnd_;
  int requestsIgnored_ = 0;
  int blocksSent_ = 0;
};

}  // namespace sim
