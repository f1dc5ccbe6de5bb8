// Any record through HandleDataPacket in the running program, with its length
// consistent or not, under every recording type, into archives in a temporary folder:
// the parsed feed and the PC ports' counts stay in bounds, a refused record is left
// untouched, and a written record grows the archive by exactly its length.
//
// Input: [type] [flags] [display unit] [port config] record...
//   type % 7 is the recording type; flags bit 0: length from the record's own n (else
//   the bytes there are), bit 1: display on, bits 4..7: display channel - 1;
//   port config: slot 1 takes this unit (low 3 bits) and channel (high 4 bits).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/PcPortTable.h"
#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "monitor/DataPackets.h"
#include "monitor/RawDisplay.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {

platform::ManualClock gClock(1175781789000);
std::string gFolder;

void Start() {
  fuzzing::StartWindowsOnce({.timeZone = "UTC",
                             .clock = &gClock,
                             .stopAtExit = true,
                             .before = [] { gFolder = fuzzing::ScratchFolder("data"); },
                             // the host clock's first reading
                             .then = [](forms::TForm1& f) { f.Timer10msTimer(nullptr); }});
}

off_t SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// The archive for `type`, started afresh when it has grown large.
void Prepare(int32_t type) {
  auto& r = datafiles::Recording;
  if (r.CurrentRecordingType != type || SizeOf(r.ArchiveFileName) > (4 << 20)) {
    forms::Form1->BTStopRecordClick(nullptr);
    r.CurrentRecordingType = type;
    if (type == datafiles::kRecordingContinuous) {
      r.ArchiveFileName = gFolder + "/continuous.arc";
      if (!datafiles::OpenArchiveStream(r.ArchiveFileName, false, nullptr)) abort();
      r.ArchiveFileOpen = 1;
    } else if (type == datafiles::kRecordingOneHour || type == datafiles::kRecordingOneDay) {
      r.ArchiveBaseName = gFolder + "/timed";
      std::error_code ec;
      std::filesystem::remove(datafiles::TimedArchiveName(type, r.ArchiveBaseName), ec);
      forms::Form1->PrepareTimedArchive();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Start();
  if (size < 4) return 0;
  const int32_t type = data[0] % 7;
  const uint8_t flags = data[1];
  std::vector<uint8_t> record(data + 4, data + size);
  int32_t length = static_cast<int32_t>(record.size());
  if ((flags & 1) && record.size() >= 6) length = (record[4] << 8 | record[5]) + 32;
  if (static_cast<size_t>(length) > record.size()) record.resize(static_cast<size_t>(length));

  auto& d = monitor::RawDisplay;
  d.RawDisplayOn = (flags >> 1) & 1;
  d.RawDisplaySource = monitor::kSourceParsed;
  d.RawDisplayChannel = (flags >> 4) - 1;
  d.RawDisplayUnit = data[2] % 10;
  d.ParsedFeed.count = 0;
  auto& slot = datafiles::PcPorts.PcPortTable[1];
  slot.portFunction = datafiles::kPortLoggerOutput;
  slot.sourceUnit = data[3] & 7;
  slot.sourceChannel = data[3] >> 4;
  slot.outputBytes = 0;

  Prepare(type);
  auto& r = datafiles::Recording;
  const std::vector<uint8_t> before = record;
  const int64_t recordedBefore = r.RecordedBytes;
  const off_t sizeBefore = SizeOf(r.ArchiveFileName);
  const int result = monitor::HandleDataPacket(length, type, r.RecordedBytes, record.data());

  if (result == monitor::kRecordRefused && record != before) abort();
  const int32_t n = std::max(0, length - 32);
  if (d.ParsedFeed.count < 0 || d.ParsedFeed.count > n) abort();
  if (slot.outputBytes < 0 || slot.outputBytes > n) abort();
  const bool written =
      result == monitor::kRecordWrittenContinuous || result == monitor::kRecordWrittenTimed;
  if (written != (r.RecordedBytes != recordedBefore)) abort();
  if (written && r.RecordedBytes - recordedBefore != length) abort();
  if (written && SizeOf(r.ArchiveFileName) - sizeBefore != length) abort();
  return 0;
}
