#include "app/Application.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>

#include "app/MainLoop.h"
#include "config/FactorySettings.h"
#include "config/HostSetupFile.h"
#include "config/SetupPages.h"
#include "datafiles/Annotation.h"
#include "datafiles/ExtractRunFile.h"
#include "datafiles/PcInputBacklog.h"
#include "datafiles/PcLogger.h"
#include "datafiles/PcOutputDrops.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/PcRecords.h"
#include "datafiles/Recording.h"
#include "datafiles/Repack.h"
#include "datafiles/Replay.h"
#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/Commands.h"
#include "link/HostClock.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/DataPackets.h"
#include "monitor/DisplayModes.h"
#include "monitor/Layout.h"
#include "monitor/PortRows.h"
#include "monitor/RawDisplay.h"
#include "monitor/StatsWindow.h"
#include "monitor/StatusDisplay.h"
#include "toolkit/Toolkit.h"

namespace forms {
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TSleepForm* SleepForm = nullptr;
TAnnotationForm* AnnotationForm = nullptr;
TTestPortForm* TestPortForm = nullptr;
TStatsForm* StatsForm = nullptr;
TMuxIDForm* MuxIDForm = nullptr;
}  // namespace forms

namespace app {
namespace {

// Every module's state back to its start, in one list.
void ResetModuleState() {
  ResetMainLoop();
  kvlink::ResetPortTables();
  kvlink::ResetLinkStatistics();
  kvlink::ResetReceiveStep();
  kvlink::ResetHostClock();
  kvlink::ResetWarnings();
  kvlink::ResetLoggerWrites();
  monitor::ResetDisplayModes();
  monitor::ResetLayout();
  monitor::ResetPortRows();
  monitor::ResetRawDisplay();
  monitor::ResetStatsWindow();
  monitor::ResetStatusDisplay();
  config::ResetSetupPages();
  config::ResetFactorySettings();
  config::ResetHostSetupFile();
  datafiles::ResetPcPortTables();
  datafiles::ResetPcLogger();
  datafiles::ResetPcRecords();
  datafiles::ResetPcInputBacklog();
  datafiles::ResetPcOutputDrops();
  datafiles::ResetExtraction();
  datafiles::ResetRepack();
  // However the program ends, the archive is closed here.
  datafiles::ResetRecording();
  datafiles::ResetReplay();
  datafiles::ResetAnnotations();
  monitor::ResetDataPackets();
  monitor::SetRecordSink(nullptr);
  monitor::SetChannelOutput(nullptr);
  datafiles::ResetRunDirectory();
  datafiles::ResetUpload();
  toolkit::ResetTerminated();
  toolkit::SetFileDialogsStartInCurrentFolder(false);
}

// The seven windows in their order of creation: how each is made, and the forms::
// pointer the rest of the program knows it by.
struct WindowRow {
  std::unique_ptr<toolkit::Form> (*make)();
  void (*point)(toolkit::Form* window);  // nullptr clears the pointer
};

template <class T, T** Pointer>
constexpr WindowRow Row() {
  return {[]() -> std::unique_ptr<toolkit::Form> { return std::make_unique<T>(); },
          [](toolkit::Form* window) { *Pointer = static_cast<T*>(window); }};
}

constexpr WindowRow kWindowRows[] = {
    Row<forms::TForm1, &forms::Form1>(),
    Row<forms::TForm2, &forms::Form2>(),
    Row<forms::TSleepForm, &forms::SleepForm>(),
    Row<forms::TAnnotationForm, &forms::AnnotationForm>(),
    Row<forms::TTestPortForm, &forms::TestPortForm>(),
    Row<forms::TStatsForm, &forms::StatsForm>(),
    Row<forms::TMuxIDForm, &forms::MuxIDForm>(),
};
constexpr std::size_t kMainWindow = 0;

// The windows themselves, one per row; empty while the application is stopped.
std::array<std::unique_ptr<toolkit::Form>, std::size(kWindowRows)> Windows;

void OpenWindow(std::size_t w) {
  Windows[w] = kWindowRows[w].make();
  kWindowRows[w].point(Windows[w].get());
}

// Who takes each packet type once it has left the receive buffer, and who keeps a data
// record once the monitor has taken it.
void ConnectPacketConsumers() {
  kvlink::SetPacketConsumer(kvlink::kReplyPacket, [](const uint8_t* packet, int, int) {
    monitor::SetBadFlashCount(kvlink::GetI16LE(packet + 2));
  });
  // The record inside the packet's store, whose header the handler turns in place.
  kvlink::SetPacketConsumer(kvlink::kDataPacket, [](const uint8_t*, int length, int) {
    auto& recording = datafiles::Recording;
    monitor::HandleDataPacket(length - 4, recording.CurrentRecordingType, recording.RecordedBytes,
                              kvlink::Receive.ReceivedDataPacket.data() + 2);
  });
  // A record the monitor has taken goes to the archive; a one-hour or one-day archive is
  // opened (under its name for the hour or the day) by the record that finds it closed.
  monitor::SetRecordSink([](int32_t recordingType, std::span<const uint8_t> record) {
    if (recordingType != datafiles::kRecordingContinuous && forms::Form1)
      forms::Form1->OpenTimedArchive();
    return datafiles::AppendArchiveRecord(record);
  });
  monitor::SetChannelOutput(datafiles::PassToPcPorts);
  kvlink::SetReceivedBytesTap(monitor::OfferLoggerBytes);
  kvlink::SetReplaySource(datafiles::ReadReplayPacket);
  kvlink::SetPacketConsumer(kvlink::kUploadBlock,
                            [](const uint8_t*, int, int) { forms::Form1->HandleUploadBlock(); });
  kvlink::SetPacketConsumer(kvlink::kDirectoryEntry,
                            [](const uint8_t*, int, int) { forms::Form1->AddRunDirectoryEntry(); });
  // A calibration is shown at once, inside the step; a hardware configuration is
  // stored here and shown by the next once-per-second step.
  kvlink::SetPacketConsumer(kvlink::kCalibrationPacket, [](const uint8_t*, int, int) {
    forms::Form1->ShowReceivedAnalogCal();
  });
  kvlink::SetPacketConsumer(kvlink::kHardwarePacket, [](const uint8_t*, int, int) {
    forms::Form1->StoreReceivedHardwareSetup();
  });
}

}  // namespace

void StartApplication() {
  using namespace forms;
  StopApplication();
  ConnectPacketConsumers();
  OpenWindow(kMainWindow);
  toolkit::SetMainForm(Form1);
  // The main window's start-up runs before the other windows exist.
  Form1->FormCreate(Form1);
  for (std::size_t w = kMainWindow + 1; w < std::size(kWindowRows); ++w) OpenWindow(w);
  TestPortForm->FormCreate(TestPortForm);
  Form1->Show();
}

void StopApplication() {
  kvlink::ReleaseAllPorts();
  for (std::size_t w = std::size(kWindowRows); w-- > 0;) {
    if (Windows[w].get() == toolkit::MainFormOf()) toolkit::SetMainForm(nullptr);
    Windows[w].reset();
  }
  for (const WindowRow& row : kWindowRows) row.point(nullptr);
  ResetModuleState();
}

toolkit::Form* FindForm(const std::string& name) {
  for (const auto& w : Windows)
    if (w && w->Name() == name) return w.get();
  return nullptr;
}

}  // namespace app
