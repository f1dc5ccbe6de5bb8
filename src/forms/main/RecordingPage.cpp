#include "forms/main/RecordingPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void RecordingPage::DeclareRecordingPage(Form& form, TabSheet* sheet) {
  ReplayArchiveBT =
      Make<Button>(form, sheet, "ReplayArchiveBT", 16, 304, 161, 25, "Replay Archive");
  ReplayContinuousBT = Make<Button>(form, sheet, "ReplayContinuousBT", 16, 340, 161, 25,
                                    "Continuous Archive Replay");
  ReplaySpeedLB1 = Make<Label>(form, sheet, "ReplaySpeedLB1", 200, 304, 80, 13, "Replay Speed");
  ReplaySpeedEdit = Make<Edit>(form, sheet, "ReplaySpeedEdit", 200, 322, 33, 21);
  ReplaySpeedUD = Make<UpDown>(form, sheet, "ReplaySpeedUD", 233, 322, 15, 21);
  ReplaySpeedUD->SetMin(1);
  ReplaySpeedUD->SetMax(10);
  ReplaySpeedUD->SetPosition(6);
  ReplaySpeedUD->SetAssociate(ReplaySpeedEdit);
  ReplaySpeedLB2 =
      Make<Label>(form, sheet, "ReplaySpeedLB2", 256, 326, 110, 13, "1 = Slow, 10 = Fast");
}

}  // namespace forms
