/*
 * Builds the simulated logger's directory entries and upload blocks, and runs a run upload as a
 * small state machine on SimLogger's command handlers. The constructor routes the directory,
 * upload-request and acknowledgement commands to SendDirectoryNow, Request and Ack, and wraps the
 * clear-memory handler so the runs are emptied first. Request opens a Transfer and sends the first
 * block. Each matching Ack calls SendNext, which sends the next data block, or else the end block
 * (count 0) followed by Finish. A service step drops the transfer once the logger leaves the
 * sending state, and resends a held-back block when its time comes; RunFaults is consulted at each
 * of these points.
 */
#include "sim/SimRuns.h"

#include <algorithm>

#include "sim/SimCommands.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"

namespace sim {

std::vector<uint8_t> EncodeDirectoryEntry(const SimRun& run) {
  std::vector<uint8_t> p(64, 0);
  PutI16(p, 2, run.runNumber);
  PutI16(p, 4, run.mode);
  for (size_t k = 0; k < 9; ++k) PutI16(p, 6 + 2 * k, run.portTypes[k]);
  for (size_t k = 0; k < 8; ++k) PutI16(p, 24 + 2 * k, run.analogStates[k]);
  for (size_t k = 0; k < 4; ++k) PutI16(p, 40 + 2 * k, run.pumps[k]);
  PutI32(p, 48, run.startTime);
  // A test can make the directory disagree with the file by setting listedSize. Unset, a 2100-byte
  // file lists 2100 and an empty one lists 0.
  PutU32(p, 52, run.listedSize.value_or(static_cast<uint32_t>(run.file.size())));
  PutI16(p, 56, run.startMillivolts);
  PutI16(p, 58, run.endMillivolts);
  FramePacket(p, 5);
  return p;
}

// The number sits at 2, the count at 6 and the data from 8, at most 1026 bytes (up to offset
// 1033). The end block passes no data and count 0.
std::vector<uint8_t> EncodeUploadBlock(uint16_t number, int16_t count, const uint8_t* data,
                                       size_t size) {
  std::vector<uint8_t> p(1036, 0);
  PutU16(p, 2, number);
  PutI16(p, 6, count);
  // Longer data is cut to kBlockDataRoom; a null pointer leaves the data area zeroed.
  if (data) std::copy_n(data, std::min<size_t>(size, kBlockDataRoom), p.begin() + 8);
  FramePacket(p, 4);
  return p;
}

SimRuns::SimRuns(SimLogger& sim, platform::Clock& clock) : sim_(sim), clock_(clock) {
  sim_.SetHandler(kCmdSendDirectory, [this](const ReceivedCommand&) { SendDirectoryNow(); });
  sim_.SetHandler(kCmdRequestUpload, [this](const ReceivedCommand& c) { Request(c.arg16); });
  sim_.SetHandler(kCmdAckBlock, [this](const ReceivedCommand& c) {
    Ack(static_cast<uint16_t>(c.arg16), c.arg32);
  });
  // Only a clear-memory handler installed before this constructor is chained; it still runs after
  // runs_ is emptied.
  SimLogger::Handler clear = sim_.HandlerFor(kCmdClearMemory);
  sim_.SetHandler(kCmdClearMemory, [this, clear](const ReceivedCommand& c) {
    runs_.clear();
    if (clear) clear(c);
  });
  sim_.AddServiceStep([this] {
    // A transfer lasts while the logger is in Upload: a stop (the command or a stop text)
    // ends it where it stands, with no end block.
    if (sending_ && sim_.Model().status.state != kStateSendingRun) sending_.reset();
    // Nothing happens unless a resend is armed (resendAtMs >= 0) and its time has come.
    if (!sending_ || sending_->resendAtMs < 0 || clock_.UtcMilliseconds() < sending_->resendAtMs)
      return;
    // Disarming first makes the held-back block leave exactly once more.
    sending_->resendAtMs = -1;
    Put(sending_->lastPacket);
  });
}

void SimRuns::SendDirectoryNow() {
  for (const SimRun& run : runs_) sim_.SendPacket(EncodeDirectoryEntry(run));
}

// A request is ignored while a transfer is open. The first faults_.unansweredRequests requests are
// also ignored, counted over this object's whole life.
void SimRuns::Request(int16_t runNumber) {
  if (sending_) return;
  if (requestsIgnored_ < faults_.unansweredRequests) {
    ++requestsIgnored_;
    return;
  }
  // For a run that is not held, file stays empty, so SendNext counts 0 chunks and sends only the
  // end block.
  sending_ = Transfer{};
  auto run = std::find_if(runs_.begin(), runs_.end(),
                          [&](const SimRun& r) { return r.runNumber == runNumber; });
  if (run != runs_.end()) sending_->file = run->file;
  sim_.SetState(kStateSendingRun);
  SendNext(false);
}

// Only the acknowledgement of the block now waiting counts; stale or late ones are dropped. Arg32
// 2 asks for the end block next.
void SimRuns::Ack(uint16_t number, int32_t arg32) {
  if (!sending_ || number != sending_->lastNumber) return;
  // The first acknowledgement of faults_.ignoredAckBlock is swallowed and a resend is armed; the
  // second one proceeds normally.
  if (sending_->lastChunk == faults_.ignoredAckBlock && !sending_->ackIgnored) {
    sending_->ackIgnored = true;
    sending_->resendAtMs = clock_.UtcMilliseconds() + faults_.resendAfterMs;
    return;
  }
  SendNext(arg32 == 2);
}

void SimRuns::SendNext(bool cancel) {
  Transfer& s = *sending_;
  // Rounds up: 2100 bytes gives (2100 + 1025) / 1026 = 3 chunks.
  const int chunks = static_cast<int>((s.file.size() + kBlockDataRoom - 1) / kBlockDataRoom);
  // The skipped block's data never leave, but block numbers stay consecutive, so only the data
  // shows the gap.
  if (s.nextChunk == faults_.skipBlock && s.nextChunk < chunks && !cancel) ++s.nextChunk;
  // nextNumber_ outlives each transfer, so numbering goes on from file to file and wraps as a
  // uint16_t.
  uint16_t number = nextNumber_++;
  // The first block reuses the previous end block's number, and numbering continues from there.
  if (s.nextChunk == 0 && faults_.firstLikePreviousEnd && previousEnd_) {
    number = *previousEnd_;
    nextNumber_ = static_cast<uint16_t>(number + 1);
  }
  std::vector<uint8_t> packet;
  if (cancel || s.nextChunk >= chunks) {
    // The end block's acknowledgement is not waited for.
    previousEnd_ = number;
    Put(EncodeUploadBlock(number, 0));
    Finish();
    return;
  } else {
    // For the last chunk of 2100 bytes: at = 2 * 1026 = 2052, so size = min(1026, 48) = 48.
    const size_t at = static_cast<size_t>(s.nextChunk) * kBlockDataRoom;
    const size_t size = std::min<size_t>(kBlockDataRoom, s.file.size() - at);
    int16_t count = static_cast<int16_t>(size);
    if (s.nextChunk == faults_.countBlock) count = faults_.count;
    packet = EncodeUploadBlock(number, count, s.file.data() + at, size);
    s.lastChunk = s.nextChunk++;
  }
  // lastPacket keeps the copy made before any checksum damage, so a resend after an ignored
  // acknowledgement goes out intact.
  s.lastNumber = number;
  s.lastPacket = packet;
  // Flipping the low bit of the last byte spoils only the copy that leaves now.
  if (s.lastChunk == faults_.badChecksumBlock) packet.back() ^= 0x01;
  Put(packet);
  // The duplicate is byte-for-byte the same, number included.
  if (s.lastChunk == faults_.duplicateBlock) Put(packet);
}

// Every packet is counted here: repeats, resends and end blocks alike.
void SimRuns::Put(std::vector<uint8_t> packet) {
  ++blocksSent_;
  sim_.SendPacket(std::move(packet));
}

void SimRuns::Finish() {
  sending_.reset();
  sim_.SetState(kStateStandby);
}

}  // namespace sim
