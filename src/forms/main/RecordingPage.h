// The Recording page: archive recording and the replay of archives.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct RecordingPage {
  toolkit::Button* ReplayArchiveBT = nullptr;
  toolkit::Button* ReplayContinuousBT = nullptr;
  toolkit::Label* ReplaySpeedLB1 = nullptr;
  toolkit::Label* ReplaySpeedLB2 = nullptr;
  toolkit::Edit* ReplaySpeedEdit = nullptr;
  toolkit::UpDown* ReplaySpeedUD = nullptr;

  void DeclareRecordingPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
