// Any keys typed, one by one, into the masked edits of the started windows (the sixteen
// calibration edits): a person's key leaves a text that fits the mask or changes
// nothing, a change fires the edit's OnChange and nothing else does, the cursor stays
// within the text, and the record built from the edits holds values in range.
//   byte 0: the edit (of all the windows' masked edits, in order); then keys:
//   0x01 START LENGTH  a person selects LENGTH characters from START
//   0x02 N             the next keys go to edit N
//   0x03 HI LO         code writes the value HI LO (signed 16-bit) into the edit
//   0x08 Back, 0x7F Delete, any other byte a typed character
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzDialogs.h"
#include "app/Application.h"
#include "config/FactorySettings.h"
#include "forms/Forms.h"
#include "support/FuzzStart.h"
#include "toolkit/Toolkit.h"

namespace {

struct Edits {
  std::vector<toolkit::MaskEdit*> all;
  int changes = 0;  // OnChange events since the last look
};

fuzzing::SilentDialogs gDialogs;
Edits gEdits;

// Every masked edit of the windows, its changes counted.
void WatchEdits(forms::TForm1&) {
  for (const char* name : {"TForm1", "TForm2", "TSleepForm", "TAnnotationForm", "TTestPortForm",
                           "TStatsForm", "TMuxIDForm"}) {
    toolkit::Form* form = app::FindForm(name);
    if (!form) continue;
    for (const auto& c : form->Controls())
      if (auto* m = dynamic_cast<toolkit::MaskEdit*>(c.get())) gEdits.all.push_back(m);
  }
  // Each edit's own handler still runs; the count is only looked at.
  for (toolkit::MaskEdit* m : gEdits.all) {
    toolkit::Handler own = m->OnChange;
    m->OnChange = [own](toolkit::Control* sender) {
      ++gEdits.changes;
      if (own) own(sender);
    };
  }
}

Edits& Started() {
  fuzzing::StartWindowsOnce({.dialogs = &gDialogs, .then = WatchEdits});
  return gEdits;
}

void Check(bool holds) {
  if (!holds) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Edits& edits = Started();
  if (edits.all.empty()) abort();
  if (size < 1) return 0;
  forms::TForm1& f = *forms::Form1;
  f.ShowReceivedAnalogCal();
  toolkit::MaskEdit* edit = edits.all[data[0] % edits.all.size()];
  for (size_t i = 1; i < size; ++i) {
    const std::string before = edit->Text();
    edits.changes = 0;
    const uint8_t key = data[i];
    if (key == 0x01 && i + 2 < size) {
      edit->UserSelect(data[i + 1], data[i + 2]);
      i += 2;
      Check(edit->Text() == before && edits.changes == 0);
      Check(edit->SelStart() + edit->SelLength() <= static_cast<int>(before.size()));
      continue;
    }
    if (key == 0x02 && i + 1 < size) {
      edit = edits.all[data[++i] % edits.all.size()];
      continue;
    }
    if (key == 0x03 && i + 2 < size) {
      const auto value = static_cast<int16_t>((data[i + 1] << 8) | data[i + 2]);
      i += 2;
      config::WriteCalEdit(value, *edit);
      Check(edits.changes == 0);
      continue;
    }
    bool taken = false;
    if (key == 0x08 || key == 0x7F)
      taken = edit->UserKeyDown(key == 0x08 ? toolkit::Key::Back : toolkit::Key::Delete);
    else
      taken = edit->UserTypeChar(static_cast<char>(key));
    const bool changed = edit->Text() != before;
    Check(edits.changes == (changed ? 1 : 0));
    Check(!changed || taken);
    if (changed) {
      Check(edit->Fits(edit->Text()));
      Check(config::FactorySettings.CalibrationCurrent == 0);
    }
    // A key taken leaves the cursor, a key refused the selection as it was.
    if (taken) Check(edit->SelLength() == 0);
    Check(edit->SelStart() >= 0 &&
          edit->SelStart() + edit->SelLength() <= static_cast<int>(edit->Text().size()));
  }
  // Whatever the boxes hold, the record takes values in range.
  f.BuildAnalogCalPacket(nullptr);
  for (const config::CalibrationRow& row : config::FactorySettings.CalibrationRows) {
    const int16_t offset = config::ReadCalEdit(0, *row.offset);
    const int16_t scale = config::ReadCalEdit(1, *row.scale);
    Check(offset >= 0 && offset <= 32700 && scale >= 1 && scale <= 32700);
  }
  return 0;
}
