#include "forms/main/UploadPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void UploadPage::DeclareUploadPage(Form& form, TabSheet* sheet) {
  // The run list is laid out in columns of characters: it, its header and "Voltage"
  // above the header's Start and End columns take a fixed-pitch face. Each word of the
  // header stands over its column of a listed line, a voltage of one digit or two, a
  // size in bytes or in K.
  // "Voltage" is centred over Start and End, the header's characters 39 to 49 (some 6.6
  // pixels each in the fixed face).
  LBVoltage = Make<Label>(form, sheet, "LBVoltage", 279, 4, 60, 13, "Voltage");
  LBHeader = Make<Label>(form, sheet, "LBHeader", 8, 18, 617, 13,
                         "Run #   Mode     Date           Time   Start   End           Size      ");
  LBProfiles = Make<ListBox>(form, sheet, "LBProfiles", 8, 34, 617, 206);
  LBProfiles->SetMultiSelect(true);
  for (Control* c : std::initializer_list<Control*>{LBVoltage, LBHeader, LBProfiles}) {
    c->SetFontName("Courier New");
    c->SetFontPitch(FontPitch::Fixed);
  }

  BTGetDirectory =
      Make<Button>(form, sheet, "BTGetDirectory", 8, 250, 185, 25, "Get Logger Directory");
  BTUpload = Make<Button>(form, sheet, "BTUpload", 8, 282, 185, 25, "Upload Logger Data");
  BTCancelUpload = Make<Button>(form, sheet, "BTCancelUpload", 8, 314, 185, 25, "Cancel Upload");
  BTClearMemory =
      Make<Button>(form, sheet, "BTClearMemory", 8, 346, 185, 25, "Clear Logger Memory");
  BTExtract = Make<Button>(form, sheet, "BTExtract", 8, 378, 185, 25, "Parse Run Files");
  BTExtract->SetHint("Upload Run.xxx Files from the Logger and Extract Files for each Meter");

  ExtractFilesRG =
      Make<RadioGroup>(form, sheet, "ExtractFilesRG", 208, 250, 220, 65, "Extract File Types");
  ExtractFilesRG->SetItems({"KV Archive", "KV Archive Plus Raw Files"});
  ExtractFilesRG->SetItemIndex(0);

  UpLoadPB = Make<ProgressBar>(form, sheet, "UpLoadPB", 208, 326, 417, 16);
  UpLoadPB->SetSmooth(true);
  UpLoadRun = Make<Label>(form, sheet, "UpLoadRun", 208, 350, 200, 13, "Run.xxx");
  UpLoadSize = Make<Label>(form, sheet, "UpLoadSize", 208, 368, 200, 13, "File Size: ");
  CSError = Make<Label>(form, sheet, "CSError", 208, 386, 200, 13, "Duplicate Packets:");

  // Every file of a batch is written under its own name; the name chosen here only
  // picks the folder.
  LogSaveDialog = form.Add<FileDialog>(nullptr, "LogSaveDialog");
  LogSaveDialog->SetSave(true);
  LogSaveDialog->Title = "Save Logger File";
  LogSaveDialog->Filter = "Run (run.000-run.999)|run.*";
  // The batch writes every file under its run's own name and asks about each one that
  // exists itself: the dialog's question would be about the name typed, which is not
  // written.
  LogSaveDialog->OverwritePrompt = false;

  // Picks an existing run file; it never asks about overwriting. Its title is set at each
  // use.
  ExtractDialog = form.Add<FileDialog>(nullptr, "ExtractDialog");
  ExtractDialog->SetSave(true);
  ExtractDialog->Filter = "Run Files|Run.*|All Files|*.*";
}

}  // namespace forms
