// Replay at speed 10 under the real event loop: the program as main.cpp runs it
// replays an archive file of SECONDS x 200 records (units 1..4 in turn, each unit's
// sequence unbroken, 40 to 400 data bytes, headers little-endian as the PC archives
// them), written first with the archive record codec into a scratch folder. The speed
// is stepped up to 10 with the arrow, then "Replay Archive" pressed. It prints the
// records each tick delivered (to HandleDataPacket, counted per unit), from the
// replay's first tick to the tick that found the end of the file, the 5 ms timer
// event's handler times during the replay and, for comparison, during ten idle
// seconds of the same program before it.
//   QT_QPA_PLATFORM=offscreen bench_replay SECONDS
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CpuReport.h"
#include "TimerTicks.h"
#include "Unattended.h"
#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "monitor/ArchiveRecord.h"
#include "monitor/DataPackets.h"
#include "qtview/QtApplication.h"
#include "toolkit/Toolkit.h"

namespace {

constexpr int kTicksPerSecond = 200;
constexpr int kIdleMs = 10000;

// Unit u's record number i of the file: two or three channels of instrument lines.
std::vector<uint8_t> Record(uint8_t unit, uint8_t sequence, int i) {
  monitor::ArchiveHeader h;
  h.format = 1;
  h.timeUnit = 1;
  h.senderUnit = unit;
  h.sequence = sequence;
  h.timeStamp = i * 5 / 10;  // records 5 ms apart, in 10 ms ticks
  std::string data;
  const int channels = 2 + i % 2;
  for (int c = 0; c < channels; ++c) {
    const int length = 20 + (i * 37 + c * 53) % 114;
    std::string line =
        "$U" + std::to_string(unit) + "C" + std::to_string(c + 1) + "," + std::to_string(i) + ",";
    while (static_cast<int>(line.size()) < length - 2)
      line += static_cast<char>('0' + line.size() % 10);
    line += "\r\n";
    h.counts[static_cast<size_t>(c)] = static_cast<int16_t>(line.size());
    data += line;
  }
  h.n = static_cast<uint16_t>(data.size());
  std::vector<uint8_t> record(monitor::kArchiveHeaderLength);
  monitor::WriteArchiveHeader(record, h, monitor::ByteOrder::Little);
  record.insert(record.end(), data.begin(), data.end());
  for (char c : std::string("####")) record.push_back(static_cast<uint8_t>(c));
  return record;
}

bool WriteArchive(const std::string& path, int records) {
  std::ofstream out(path, std::ios::binary);
  uint8_t sequence[5] = {};
  for (int i = 0; i < records; ++i) {
    const uint8_t unit = static_cast<uint8_t>(1 + i % 4);
    const std::vector<uint8_t> r = Record(unit, sequence[unit]++, i);
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  }
  return static_cast<bool>(out);
}

uint32_t RecordsTaken() {
  uint32_t sum = 0;
  for (uint32_t n : monitor::DataPackets.UnitPackets) sum += n;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = bench::SecondsArg(argc, argv);
  if (seconds == 0 || argc != 2) {
    std::fputs("usage: QT_QPA_PLATFORM=offscreen bench_replay SECONDS\n", stderr);
    return 2;
  }
  char folderTemplate[] = "/tmp/kvhost-replay-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return 1;
  const std::string folder = folderTemplate;
  const std::string file = folder + "/replay.arc";
  const int records = seconds * kTicksPerSecond;
  if (!WriteArchive(file, records)) {
    std::fputs("bench_replay: could not write the archive\n", stderr);
    return 1;
  }

  qtview::QtApplication application(argc, argv);
  bench::CpuReport report;
  int rc = 0;
  std::string result;
  {
    bench::UnattendedProgram program(file);
    forms::TForm1* main = program.Main("bench_replay");
    if (main == nullptr) return 1;
    QTimer::singleShot((seconds * 3 + 30) * 1000, [&rc] {
      rc = 1;
      QCoreApplication::exit(1);
    });
    auto& recording = datafiles::Recording;
    // Ticks of the replay by the records they delivered: none, one, more than one.
    long deliveredBy[3] = {};
    uint32_t before = 0;
    bool replaying = false;
    bench::TimerTicks idleTicks(main->Timer10ms);
    bench::TimerTicks replayTicks(main->Timer10ms, [&] {
      if (!replaying) return;
      const uint32_t now = RecordsTaken();
      ++deliveredBy[std::min<uint32_t>(now - before, 2)];
      before = now;
      if (recording.CurrentRecordingType == datafiles::kRecordingOff) {
        replaying = false;
        report.Stop();
        QCoreApplication::exit(0);
      }
    });
    QTimer::singleShot(0, [&] { idleTicks.Start(); });
    QTimer::singleShot(kIdleMs, [&] {
      idleTicks.Stop();
      toolkit::Dispatch([main] {
        for (int i = 0; i < 10 && main->ReplaySpeedUD->Position() < 10; ++i)
          main->ReplaySpeedUD->UserClick(toolkit::UDButton::Up);
        main->ReplayArchiveBT->UserClick();
      });
      if (recording.CurrentRecordingType != datafiles::kRecordingReplay ||
          main->ReplaySpeedUD->Position() != 10) {
        std::fputs("bench_replay: the replay did not start at speed 10\n", stderr);
        rc = 1;
        QCoreApplication::exit(1);
        return;
      }
      before = RecordsTaken();
      replaying = true;
      replayTicks.Start();
      report.Start();
    });
    QApplication::exec();
    uint32_t gaps = 0;
    for (uint32_t g : monitor::DataPackets.UnitGaps) gaps += g;
    result = "records_in_file=" + std::to_string(records) +
             " records_taken=" + std::to_string(RecordsTaken()) + " gaps=" + std::to_string(gaps) +
             " ticks_with_0=" + std::to_string(deliveredBy[0]) +
             " ticks_with_1=" + std::to_string(deliveredBy[1]) +
             " ticks_with_more=" + std::to_string(deliveredBy[2]) + " " +
             replayTicks.Fields("replay_") + " " + idleTicks.Fields("idle_") +
             " boxes=" + std::to_string(program.dialogs.boxes);
  }
  report.Print(result);
  ::unlink(file.c_str());
  ::rmdir(folder.c_str());
  return rc;
}
