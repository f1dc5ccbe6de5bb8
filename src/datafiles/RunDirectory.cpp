// Get Logger Directory and the entries the logger answers with.
#include "datafiles/RunDirectory.h"

#include <ctime>

#include "datafiles/Upload.h"
#include "forms/HostMain.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/StatusDisplay.h"
#include "platform/Format.h"

namespace datafiles {

RunDirectoryState RunDirectory;

void ResetRunDirectory() {
  RunDirectory = {};
}

namespace {

// Every text is seven characters wide so the run list's columns line up. Mode 2 and any unlisted
// value show as ERR.
const char* ModeText(int16_t mode) {
  switch (mode) {
    case 0:
      return " PROF  ";
    case 1:
      return " MOOR  ";
    case 3:
      return " ANLG  ";
    case 4:
      return " Port1 ";
    case 5:
      return " Port2 ";
    case 6:
      return " Port3 ";
    case 7:
      return " Port4 ";
    case 8:
      return " Port5 ";
    case 9:
      return " Port6 ";
    case 10:
      return " Port7 ";
    case 11:
      return " Port8 ";
    case 12:
      return " POLL  ";
    case 13:
      return " NONE  ";
    default:
      return " ERR   ";
  }
}

// The logger keeps local wall-clock time: broken down as UTC, it shows that clock.
std::string StartText(int32_t startTime) {
  const std::time_t t = startTime;
  std::tm tm{};
  char text[32];
  if (!gmtime_r(&t, &tm) || std::strftime(text, sizeof text, "   %m/%d/%y  %H:%M:%S", &tm) == 0)
    return "   ?\?/?\?/??  ?\?:?\?:??";
  return text;
}

// A serial port of this type is listed under Pumps as "S<port>" rather than under Serial.
constexpr int16_t kPumpPortType = 7;

}  // namespace

// Sizes under 1024 are shown in bytes; larger ones in whole K, truncated (5000 shows as 4 K).
// Voltages are millivolts scaled by 0.001, so 12345 shows as 12.3.
std::string RunListLine(const DirectoryEntry& e) {
  std::string line = platform::Format(" %03d    ", e.runNumber);
  line += ModeText(e.mode);
  line += StartText(e.startTime);
  line += platform::Format(" %6.1f %6.1f ", static_cast<double>(e.startMillivolts * 0.001f),
                           static_cast<double>(e.endMillivolts * 0.001f));
  if (e.size < 1024)
    line += platform::Format("%12lu  ", static_cast<unsigned long>(e.size));
  else
    line += platform::Format("%12lu K", static_cast<unsigned long>(e.size / 1024));
  line += "  Serial:";
  // portTypes is read at indexes 1..8. Types -1, 0 and the pump type are left out of Serial.
  for (int k = 1; k <= 8; ++k)
    if (e.portTypes[k] != -1 && e.portTypes[k] != 0 && e.portTypes[k] != kPumpPortType)
      line += platform::Format(" %1d", k);
  line += "  Analog:";
  for (int k = 1; k <= 7; ++k)
    if (e.analogStates[k] == 1) line += platform::Format(" %1d", k);
  line += "  Pumps:";
  // pumps is indexed from 0, but labelled 1..4.
  for (int k = 1; k <= 4; ++k)
    if (e.pumps[k - 1] == 1) line += platform::Format(" %1d", k);
  for (int k = 1; k <= 8; ++k)
    if (e.portTypes[k] == kPumpPortType) line += platform::Format(" S%1d", k);
  for (int k = 1; k <= 7; ++k)
    if (e.analogStates[k] == 2) line += platform::Format(" A%1d", k);
  return line;
}

}  // namespace datafiles

namespace forms {

using datafiles::RunDirectory;
using datafiles::Upload;

void TForm1::BTGetDirectoryClick(Control*) {
  // Cleared so that each retrieval can show the mismatch warning once.
  RunDirectory.DirectoryWarningShown = 0;
  if (Upload.UploadFilesRemaining != 0) {
    kvlink::ShowWarning("Unable to comply", "Upload in progress");
    return;
  }
  const int16_t state = monitor::StatusDisplay.CurrentLoggerState;
  // Only logger states 9 and 30 allow a directory request.
  if (state != 9 && state != 30) {
    kvlink::ShowWarning("Directory Error",
                        platform::Format("The %s Must be in Standby before the Directory can "
                                         "be Retrieved",
                                         monitor::StatusDisplay.LoggerShortName.c_str()));
    return;
  }
  // The tables are emptied before the command is sent, so the answering entries index from 0.
  ClearRunDirectory();
  LBProfiles->Clear();
  kvlink::SendCommand(kvlink::kLoggerSlot, kvlink::CmdSendDirectory);
}

// Also drops any upload batch, since its selections index the old tables.
void TForm1::ClearRunDirectory() {
  RunDirectory.RunNumbers.fill(0);
  RunDirectory.RunSelected.fill(0);
  RunDirectory.RunSizes.fill(0);
  RunDirectory.RunDirectoryCount = 0;
  Upload.UploadFilesRemaining = 0;
  Upload.UploadRequestPending = 0;
  Upload.ExtractingFlag = 0;
  Upload.UploadCancelRequested = 0;
}

void TForm1::AddRunDirectoryEntry() {
  const auto entry = datafiles::DecodeDirectoryEntry(kvlink::Receive.ReceivedDirectoryEntry);
  if (!entry) return;
  CSError->SetCaption(platform::Format("Run Number: %d", entry->runNumber));
  // Each entry past the limit warns again, since no flag holds this warning back.
  if (entry->runNumber >= datafiles::kMaxRuns ||
      RunDirectory.RunDirectoryCount >= datafiles::kMaxRuns) {
    kvlink::ShowWarning("File System Overload", "More than 512 files found recorded");
    return;
  }
  const int32_t index = RunDirectory.RunDirectoryCount;
  RunDirectory.RunNumbers[index] = entry->runNumber;
  RunDirectory.RunSizes[index] = entry->size;
  RunDirectory.RunDirectoryCount += 1;
  // The list line carries the table index, so a chosen line maps back to RunNumbers and RunSizes.
  LBProfiles->Add(datafiles::RunListLine(*entry), index);
  // A list whose length drifts from the table count means an entry was lost or doubled. The
  // operator is warned once per retrieval.
  if (LBProfiles->Count() != RunDirectory.RunDirectoryCount &&
      RunDirectory.DirectoryWarningShown == 0) {
    RunDirectory.DirectoryWarningShown = 1;
    kvlink::ShowWarning("**** Warning - Run Directory Error ****",
                        "The Logger Directory maybe missing files, Press 'Get Logger "
                        "Directory' to Reload");
  }
}

}  // namespace forms
