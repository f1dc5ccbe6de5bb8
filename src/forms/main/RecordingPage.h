// The Recording page: archive recording and the replay of archives.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct RecordingPage {
  toolkit::GroupBox* GBRecording = nullptr;
  toolkit::Label* LBRecordStatus = nullptr;
  toolkit::Label* LBArchiveFileName = nullptr;
  toolkit::Label* LBArchiveFileSize = nullptr;
  toolkit::Button* BTRecordArchive = nullptr;
  toolkit::Button* BTRecord1Hour = nullptr;
  toolkit::Button* BTRecord1Day = nullptr;
  toolkit::Button* BTStopRecord = nullptr;
  // Asks before it takes an existing file; no filter.
  toolkit::FileDialog* RecordArchiveDialog = nullptr;

  toolkit::Button* ReplayArchiveBT = nullptr;
  toolkit::Button* ReplayContinuousBT = nullptr;
  toolkit::Label* ReplaySpeedLB1 = nullptr;
  toolkit::Label* ReplaySpeedLB2 = nullptr;
  toolkit::Edit* ReplaySpeedEdit = nullptr;
  toolkit::UpDown* ReplaySpeedUD = nullptr;

  void DeclareRecordingPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
