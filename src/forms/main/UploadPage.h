// The Upload Logger Data page: the run list, the upload and its progress, the extraction
// of run files.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct UploadPage {
  toolkit::Label* LBVoltage = nullptr;
  toolkit::Label* LBHeader = nullptr;
  toolkit::ListBox* LBProfiles = nullptr;
  toolkit::Button* BTGetDirectory = nullptr;
  toolkit::Button* BTUpload = nullptr;
  toolkit::Button* BTCancelUpload = nullptr;
  toolkit::Button* BTClearMemory = nullptr;
  toolkit::Button* BTExtract = nullptr;
  toolkit::RadioGroup* ExtractFilesRG = nullptr;
  toolkit::ProgressBar* UpLoadPB = nullptr;
  toolkit::Label* UpLoadRun = nullptr;
  toolkit::Label* UpLoadSize = nullptr;
  toolkit::Label* CSError = nullptr;
  toolkit::FileDialog* LogSaveDialog = nullptr;
  toolkit::FileDialog* ExtractDialog = nullptr;

  void DeclareUploadPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
