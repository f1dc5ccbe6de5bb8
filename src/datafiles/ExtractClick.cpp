// Parse Run Files: the operator picks a run file and it is extracted beside itself.
#include "datafiles/ExtractRunFile.h"
#include "datafiles/Upload.h"
#include "forms/HostMain.h"
#include "link/Warning.h"

namespace forms {

void TForm1::BTExtractClick(Control*) {
  // The running batch depends on the option and the run number an extraction sets.
  if (datafiles::Upload.UploadFilesRemaining != 0) {
    kvlink::ShowWarning("Unable to comply", "Upload in progress");
    return;
  }
  datafiles::Upload.ExtractOption = ExtractFilesRG->ItemIndex();
  ExtractDialog->Title = "Extract Run File";
  if (!ExtractDialog->Execute()) return;
  // The dialog has made the chosen file's folder the current folder: the output goes there.
  datafiles::ExtractRunFile(ExtractDialog->FileName, datafiles::Upload.ExtractOption, "");
}

}  // namespace forms
