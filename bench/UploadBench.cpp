// One upload under the real event loop, from the request to the end block, beside the
// stop-and-wait bound of the line: every block of 1026 data bytes costs 1036 bytes from
// the logger and a 12-byte acknowledgement.
//   bench_upload BAUD [BYTES]
// starts kvlogger-sim at BAUD holding one run file of BYTES (1 MiB when not given),
// built as the tests build run files, and uploads it: the upload extracts what came, so
// the run must be a run file. With KVHOST_COM1 set the logger there is used instead, with
// whatever run it holds:
//   kvlogger-sim --link /tmp/link --baud 115200 --run-file 1:RUNFILE &
//   KVHOST_COM1=/tmp/link QT_QPA_PLATFORM=offscreen bench_upload 115200
// The time allowed follows from the size: twice the bound and a minute. The run file
// lands in a temporary folder, which is removed afterwards. Exits 0 when every byte came,
// no box was shown and the upload reached 0.90 of the bound (the goal in bench/README.md).
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Unattended.h"
#include "app/Application.h"
#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "qtview/QtApplication.h"
#include "qtview/Session.h"
#include "support/RunFileBuilder.h"
#include "toolkit/Toolkit.h"

namespace {

// The host-port format code of a baud rate the line knows.
int FormatCode(int baud) {
  switch (baud) {
    case 9600:
      return 6;
    case 19200:
      return 8;
    case 38400:
      return 9;
    case 57600:
      return 10;
    case 115200:
      return 11;
    default:
      return -1;
  }
}

// The line's own time for a file of `bytes` under stop and wait: 1036 bytes of each
// block and the 12 of its acknowledgement at ten bits a byte, for every block of 1026
// data bytes and the end block.
double BoundSeconds(uint32_t bytes, int baud) {
  const uint32_t blocks = (bytes + 1025) / 1026 + 1;
  return blocks * (1036.0 + 12.0) * 10.0 / baud;
}

// Time to reach Standby and the directory, before the upload's own time counts.
constexpr int kStartAllowanceMs = 60 * 1000;
// The goal of bench/README.md: the upload takes at most 1 / 0.90 of the bound.
constexpr double kGoalOfBound = 0.90;

int AllowedMs(uint32_t bytes, int baud) {
  return static_cast<int>(2 * BoundSeconds(bytes, baud) * 1000) + kStartAllowanceMs;
}

// kvlogger-sim at `baud` on a pty linked at `link`, holding `runFile` as run 1.
class OwnLogger {
 public:
  bool Start(const std::string& link, int baud, const std::string& runFile) {
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(KVLOGGER_SIM_PATH,
                   {"--link", QString::fromStdString(link), "--baud", QString::number(baud),
                    "--run-file", QString::fromStdString("1:" + runFile)});
    if (!process_.waitForStarted(5000)) return false;
    for (int i = 0; i < 500; ++i) {
      if (std::filesystem::is_symlink(link)) return true;
      QThread::msleep(10);
    }
    return false;
  }
  ~OwnLogger() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }

 private:
  QProcess process_;
};

}  // namespace

int main(int argc, char** argv) {
  const int baud = argc >= 2 ? std::atoi(argv[1]) : 0;
  const long long size = argc >= 3 ? std::atoll(argv[2]) : 1 << 20;
  if (argc > 3 || FormatCode(baud) < 0 || size < 0 || size > (64 << 20)) {
    std::fputs(
        "usage: bench_upload 9600|19200|38400|57600|115200 [BYTES]   (at most 64 MiB)\n"
        "       KVHOST_COM1=DEVICE bench_upload BAUD   (the logger at DEVICE, its first run)\n",
        stderr);
    return 2;
  }
  qtview::QtApplication application(argc, argv);
  QTemporaryDir folder;
  const std::string old = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path().toStdString());
  int result = 1;
  OwnLogger logger;
  const char* given = std::getenv("KVHOST_COM1");
  if (given == nullptr || given[0] == '\0') {
    const std::string runFile = folder.path().toStdString() + "/served.run";
    const std::string link = folder.path().toStdString() + "/link";
    testsupport::RunFileBuilder run;
    run.Raw(testsupport::BatteryRunOfSize(static_cast<size_t>(size), 1));
    if (!run.WriteTo(runFile) || !logger.Start(link, baud, runFile)) {
      std::fputs("bench_upload: the simulated logger did not start\n", stderr);
      return 1;
    }
    ::setenv("KVHOST_COM1", link.c_str(), 1);
  }
  const std::string com1 = std::getenv("KVHOST_COM1");
  {
    qtview::Session session;
    bench::Unattended dialogs(folder.path().toStdString() + "/run.xxx");
    app::StartApplication();
    toolkit::SetDialogs(&dialogs);
    forms::TForm1* main = forms::Form1;
    // Until the request the size may be unknown (another logger's run): then the time
    // allowed follows from the size the directory gave.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
      std::fputs("bench_upload: the upload did not end in the time allowed\n", stderr);
      QCoreApplication::exit(1);
    });
    limit.start(AllowedMs(static_cast<uint32_t>(size), baud));
    toolkit::Dispatch([&] {
      main->MenuAdvanced->UserClick();
      main->LoggerPortCB->UserChoose(1);
      main->LoggerSetupCB->UserChoose(FormatCode(baud));
    });
    // Standby first, then the directory, then the upload of its first run.
    enum Phase { kWaitStandby, kWaitEntry, kWaitRequest, kWaitEnd } phase = kWaitStandby;
    QElapsedTimer since;
    since.start();
    qint64 requestNs = 0;
    uint32_t bytes = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      using datafiles::Upload;
      switch (phase) {
        case kWaitStandby:
          if (main->LBOperation->Caption() != "Standby") return;
          toolkit::Dispatch([&] { main->BTGetDirectory->UserClick(); });
          phase = kWaitEntry;
          return;
        case kWaitEntry:
          if (main->LBProfiles->Count() == 0) return;
          toolkit::Dispatch([&] {
            main->LBProfiles->UserSelect(0);
            main->BTUpload->UserClick();
          });
          phase = kWaitRequest;
          return;
        case kWaitRequest:
          if (Upload.UploadState != 1) return;
          requestNs = since.nsecsElapsed();
          bytes = Upload.UploadExpectedBytes;
          limit.start(AllowedMs(bytes, baud));
          phase = kWaitEnd;
          return;
        case kWaitEnd:
          if (Upload.UploadFilesRemaining != 0) return;
          const double seconds = (since.nsecsElapsed() - requestNs) * 1e-9;
          const uint32_t blocks = (bytes + 1025) / 1026 + 1;  // and the end block
          const double bound = BoundSeconds(bytes, baud);
          std::printf(
              "bytes=%u received=%u blocks=%u seconds=%.3f bound_seconds=%.3f "
              "of_bound=%.3f duplicates=%d boxes=%d\n",
              bytes, Upload.UploadReceivedBytes, blocks, seconds, bound, bound / seconds,
              Upload.DuplicateBlocks, dialogs.boxes);
          const bool whole = Upload.UploadReceivedBytes == bytes && dialogs.boxes == 0;
          const bool fast = bound / seconds >= kGoalOfBound;
          if (whole && !fast) {
            std::fprintf(stderr, "bench_upload: of_bound %.3f is below the goal of %.2f\n",
                         bound / seconds, kGoalOfBound);
          }
          result = whole && fast ? 0 : 1;
          QCoreApplication::exit(0);
          return;
      }
    });
    poll.start(1);
    if (!kvlink::IsPortOpen(kvlink::kLoggerSlot)) {
      std::fprintf(stderr, "bench_upload: COM1 (%s) did not open\n", com1.c_str());
    } else {
      QApplication::exec();
    }
    app::StopApplication();
    toolkit::SetDialogs(nullptr);
  }
  std::filesystem::current_path(old);
  return result;
}
