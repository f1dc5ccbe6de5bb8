// One upload under the real event loop, against kvlogger-sim holding one run, from the
// request to the end block, beside the stop-and-wait bound of the line: every block of
// 1026 data bytes costs 1036 bytes from the logger and a 12-byte acknowledgement.
//   kvlogger-sim --link /tmp/link --baud 115200 --runs 1048576 &
//   KVHOST_COM1=/tmp/link QT_QPA_PLATFORM=offscreen bench_upload 115200
// The run file lands in a temporary folder, which is removed afterwards.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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
#include "qtview/Session.h"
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

}  // namespace

int main(int argc, char** argv) {
  const char* com1 = std::getenv("KVHOST_COM1");
  const int baud = argc == 2 ? std::atoi(argv[1]) : 0;
  if (com1 == nullptr || com1[0] == '\0' || FormatCode(baud) < 0) {
    std::fputs("usage: KVHOST_COM1=DEVICE bench_upload 9600|19200|38400|57600|115200\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const std::string old = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path().toStdString());
  int result = 1;
  {
    qtview::Session session;
    bench::Unattended dialogs(folder.path().toStdString() + "/run.xxx");
    app::StartApplication();
    toolkit::SetDialogs(&dialogs);
    forms::TForm1* main = forms::Form1;
    QTimer::singleShot(600 * 1000, [] { QCoreApplication::exit(1); });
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
          phase = kWaitEnd;
          return;
        case kWaitEnd:
          if (Upload.UploadFilesRemaining != 0) return;
          const double seconds = (since.nsecsElapsed() - requestNs) * 1e-9;
          const uint32_t blocks = (bytes + 1025) / 1026 + 1;  // and the end block
          const double bound = blocks * (1036.0 + 12.0) * 10.0 / baud;
          std::printf(
              "bytes=%u received=%u blocks=%u seconds=%.3f bound_seconds=%.3f "
              "of_bound=%.3f duplicates=%d boxes=%d\n",
              bytes, Upload.UploadReceivedBytes, blocks, seconds, bound, bound / seconds,
              Upload.DuplicateBlocks, dialogs.boxes);
          result = Upload.UploadReceivedBytes == bytes && dialogs.boxes == 0 ? 0 : 1;
          QCoreApplication::exit(0);
          return;
      }
    });
    poll.start(1);
    if (!kvlink::IsPortOpen(kvlink::kLoggerSlot)) {
      std::fprintf(stderr, "bench_upload: COM1 (%s) did not open\n", com1);
    } else {
      QApplication::exec();
    }
    app::StopApplication();
    toolkit::SetDialogs(nullptr);
  }
  std::filesystem::current_path(old);
  return result;
}
