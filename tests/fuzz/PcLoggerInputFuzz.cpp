// Any bytes from instruments on one or two PC-Logger inputs (real ptys), through the
// PC-built records into a continuous archive: every record is whole (its n the sum of its
// counts, at most 4096, its trailer in place), is unit 1's next in sequence, and each
// input's bytes come out of its channel exactly as they went in, none lost or added.
//
// Input: [flags] [split] bytes...
//   flags bit 0: the PC time on channel 9; bit 1: a second input on slot 2, which gets
//   the bytes from the split point (split / 256 of them) on; bits 2..3: the record rate.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "FuzzDialogs.h"
#include "datafiles/PcLogger.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/PcRecords.h"
#include "datafiles/Recording.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "monitor/ArchiveRecord.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {

using Bytes = std::vector<uint8_t>;

platform::ManualClock gClock(1175781789000);
std::string gArchive;
int gMaster[3] = {-1, -1, -1};  // the instruments' side of slots 1 and 2

// A pty whose slave is COM `com`, for the program to open.
int OpenInstrument(int com) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) abort();
  ::setenv(("KVHOST_COM" + std::to_string(com)).c_str(), ::ptsname(master), 1);
  return master;
}

fuzzing::SilentDialogs gDialogs;

void MakeInstruments() {
  gArchive = fuzzing::ScratchFolder("pc-input") + "/pc.arc";
  gMaster[1] = OpenInstrument(3);
  gMaster[2] = OpenInstrument(4);
}

// Slots 1 and 2 open as the page's Load New Setup opens them.
void OpenSlots(forms::TForm1&) {
  if (kvlink::OpenPortWithSetup(1, 3, kvlink::kFormat115200) == 0 ||
      kvlink::OpenPortWithSetup(2, 4, kvlink::kFormat115200) == 0 || !kvlink::IsPortOpen(1) ||
      !kvlink::IsPortOpen(2))
    abort();
}

void Start() {
  fuzzing::StartWindowsOnce({.timeZone = "UTC",
                             .clock = &gClock,
                             .dialogs = &gDialogs,
                             .stopAtExit = true,
                             .before = MakeInstruments,
                             .then = OpenSlots});
}

// Writes what the pty takes of `bytes` from `done` on, without waiting.
void Feed(int master, const Bytes& bytes, size_t& done) {
  while (done < bytes.size()) {
    const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;  // full for now: the program's reads make room
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Start();
  const bool addPcTime = (data[0] & 1) != 0;
  const bool twoInputs = (data[0] & 2) != 0;
  constexpr int32_t kIntervals[] = {1000, 250, 100, 50};
  const int32_t interval = kIntervals[(data[0] >> 2) & 3];
  const Bytes all(data + 2, data + size);
  const size_t split = twoInputs ? all.size() * data[1] / 256 : all.size();
  const Bytes in[3] = {{},
                       Bytes(all.begin(), all.begin() + static_cast<long>(split)),
                       Bytes(all.begin() + static_cast<long>(split), all.end())};

  auto& table = datafiles::PcPorts.PcPortTable;
  table[1].portFunction = datafiles::kPortMeterInput;
  table[2].portFunction = twoInputs ? datafiles::kPortMeterInput : datafiles::kPortInactive;
  datafiles::PcLogger.PcLoggerInterval = interval;
  auto& r = datafiles::Recording;
  if (!datafiles::OpenArchiveStream(gArchive, false, nullptr)) abort();
  r.CurrentRecordingType = datafiles::kRecordingContinuous;
  r.ArchiveFileOpen = 1;
  r.RecordedBytes = 0;

  // Build records until every byte written has come out, the pty handing bytes on a
  // moment after they are written. A bound in wall-clock time, far above what it takes.
  size_t written[3] = {0, 0, 0};
  std::array<int32_t, 9> taken{};
  int64_t takenTotal = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int builds = 0;
  while (written[1] < in[1].size() || written[2] < in[2].size() ||
         takenTotal < static_cast<int64_t>(all.size()) || builds < 2) {
    if (std::chrono::steady_clock::now() > deadline) abort();
    Feed(gMaster[1], in[1], written[1]);
    Feed(gMaster[2], in[2], written[2]);
    gClock.Advance(interval);
    datafiles::BuildPcLoggerRecord(addPcTime ? 1 : 0, static_cast<uint32_t>(interval), 1, 8);
    ++builds;
    std::array<int32_t, 9> counts{};
    datafiles::TakeHostPortByteCounts(counts);
    for (int k = 1; k <= 8; ++k) {
      taken[static_cast<size_t>(k)] += counts[static_cast<size_t>(k)];
      takenTotal += counts[static_cast<size_t>(k)];
    }
    if (takenTotal < static_cast<int64_t>(all.size())) {
      struct pollfd p[2] = {{kvlink::PortSlots[1].port.Fd(), POLLIN, 0},
                            {kvlink::PortSlots[2].port.Fd(), POLLIN, 0}};
      ::poll(p, 2, 1);
    }
  }
  datafiles::CloseArchiveStream();
  r.CurrentRecordingType = datafiles::kRecordingOff;
  r.ArchiveFileOpen = 0;
  if (taken[1] != static_cast<int32_t>(in[1].size()) ||
      taken[2] != static_cast<int32_t>(in[2].size()))
    abort();

  // The archive, record by record.
  Bytes file;
  {
    const int fd = ::open(gArchive.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) abort();
    uint8_t chunk[65536];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) file.insert(file.end(), chunk, chunk + n);
    ::close(fd);
  }
  Bytes out[9];
  size_t at = 0;
  int records = 0;
  int lastSequence = -1;
  while (at < file.size()) {
    const std::span<const uint8_t> rest(file.data() + at, file.size() - at);
    const auto h = monitor::ReadArchiveHeader(rest, monitor::ByteOrder::Little);
    if (!h || h->format != 1 || h->timeUnit != 1 || h->senderUnit != 1) abort();
    if (h->n > monitor::kMaxArchiveData) abort();
    if (lastSequence >= 0 && h->sequence != static_cast<uint8_t>(lastSequence + 1)) abort();
    lastSequence = h->sequence;
    size_t sum = 0;
    for (int16_t c : h->counts) {
      if (c < 0) abort();
      sum += static_cast<size_t>(c);
    }
    if (sum != h->n || rest.size() < monitor::kArchiveOverhead + sum) abort();
    size_t offset = monitor::kArchiveHeaderLength;
    for (size_t c = 0; c < monitor::kArchiveChannels; ++c) {
      const auto count = static_cast<size_t>(h->counts[c]);
      out[c].insert(out[c].end(), rest.begin() + static_cast<long>(offset),
                    rest.begin() + static_cast<long>(offset + count));
      offset += count;
    }
    if (std::memcmp(rest.data() + offset, "####", 4) != 0) abort();
    // Channel 9 holds the PC time and its CR LF exactly when asked for.
    if (h->counts[8] != (addPcTime ? 23 : 0)) abort();
    at += offset + monitor::kArchiveTrailerLength;
    ++records;
  }
  if (out[0] != in[1] || out[1] != in[2]) abort();
  for (size_t c = 2; c < 8; ++c)
    if (!out[c].empty()) abort();
  if (!addPcTime && all.empty() && records != 0) abort();
  return 0;
}
