/*
 * Lays out the Recording tab: a status group with three lines, the buttons that start and stop
 * archive recording, and a save dialog for naming the archive. The replay buttons sit below, with
 * a speed setting made of an edit box and a spinner bound to it.
 */
#include "forms/main/RecordingPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void RecordingPage::DeclareRecordingPage(Form& form, TabSheet* sheet) {
  GBRecording = Make<GroupBox>(form, sheet, "GBRecording", 16, 16, 600, 97, "Record Status");
  // The three status labels are made with the group box as their parent, so their positions are
  // inside the box.
  LBRecordStatus =
      Make<Label>(form, GBRecording, "LBRecordStatus", 16, 24, 570, 13, "Recording:  OFF");
  LBArchiveFileName =
      Make<Label>(form, GBRecording, "LBArchiveFileName", 16, 48, 570, 13, "Archive File:");
  LBArchiveFileSize =
      Make<Label>(form, GBRecording, "LBArchiveFileSize", 16, 72, 570, 13, "File Size:");
  BTRecordArchive =
      Make<Button>(form, sheet, "BTRecordArchive", 16, 136, 161, 25, "Record Archive");
  BTRecord1Hour =
      Make<Button>(form, sheet, "BTRecord1Hour", 16, 172, 161, 25, "1 Hour Archive Files");
  BTRecord1Day = Make<Button>(form, sheet, "BTRecord1Day", 16, 208, 161, 25, "1 Day Archive Files");
  BTStopRecord = Make<Button>(form, sheet, "BTStopRecord", 200, 136, 97, 25, "Stop");
  // The dialog has no parent control; the form itself holds it.
  RecordArchiveDialog = form.Add<FileDialog>(nullptr, "RecordArchiveDialog");
  RecordArchiveDialog->SetSave(true);
  RecordArchiveDialog->OverwritePrompt = true;

  ReplayArchiveBT =
      Make<Button>(form, sheet, "ReplayArchiveBT", 16, 304, 161, 25, "Replay Archive");
  ReplayContinuousBT = Make<Button>(form, sheet, "ReplayContinuousBT", 16, 340, 161, 25,
                                    "Continuous Archive Replay");
  ReplaySpeedLB1 = Make<Label>(form, sheet, "ReplaySpeedLB1", 200, 304, 80, 13, "Replay Speed");
  ReplaySpeedEdit = Make<Edit>(form, sheet, "ReplaySpeedEdit", 200, 322, 33, 21);
  ReplaySpeedUD = Make<UpDown>(form, sheet, "ReplaySpeedUD", 233, 322, 15, 21);
  // Speed runs from 1 to 10 and starts at 6; binding the spinner to the edit box ties the edit's
  // text to the spinner's position.
  ReplaySpeedUD->SetMin(1);
  ReplaySpeedUD->SetMax(10);
  ReplaySpeedUD->SetPosition(6);
  ReplaySpeedUD->SetAssociate(ReplaySpeedEdit);
  ReplaySpeedLB2 =
      Make<Label>(form, sheet, "ReplaySpeedLB2", 256, 326, 110, 13, "1 = Slow, 10 = Fast");
}

}  // namespace forms
