// Any text typed key by key into the edits tied to up-downs over the started windows,
// then left as a person leaves it: by the send or save that uses the value, by the
// focus going elsewhere, by a menu item, or by the pair's own arrow. Afterwards every
// such edit shows its up-down's position, the value a send reads; a saved file holds
// the replay speed the window shows; nothing crashes.
//
// Input: rounds, each a control byte and then keys up to a zero byte. The control byte
// picks the pair (its low three bits) and how the edit is left (the next two). A key
// 0x08 is a backspace, 0x7f selects the whole text (the next key replaces it), a byte
// above 0x7f its Latin-1 character typed as UTF-8, 0xff the euro sign; any other byte
// is typed as it is.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzDialogs.h"
#include "forms/Forms.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {

platform::ManualClock gClock(1175781789000);
fuzzing::SilentDialogs gDialogs;

struct Pair {
  toolkit::Edit* edit;
  toolkit::UpDown* upDown;
  toolkit::Control* send;  // the button or menu item that uses the value
};

std::array<Pair, 8> Pairs(forms::TForm1& f) {
  return {{{f.DelayEdit, f.DelayUD, f.BTSendSetup1},
           {f.PreFlushEdit, f.PreFlushUD, f.BTSendSetup2},
           {f.WarmupEdit, f.WarmupUD, f.BTSendSetup1},
           {f.FlushEdit, f.FlushUD, f.BTSendSetup2},
           {f.SampleEdit, f.SampleUD, f.BTSendSetup1},
           {f.IntervalEdit, f.IntervalUD, f.BTSendSetup2},
           {f.SNEdit, f.UDSerialNumber, f.BTSendHardwareSetup},
           {f.ReplaySpeedEdit, f.ReplaySpeedUD, f.StoreHostSetupFile}}};
}

void ChooseEveryCombo(forms::TForm1& f) {
  // Every combo Send Setup checks chosen, so that a send goes as far as the record.
  f.MenuAdvanced->UserClick();
  for (toolkit::ComboBox* c :
       {f.ModeCB, f.CBHostPortSetup, f.OutputCB, f.FileCB, f.DelayCombo, f.PreFlushCombo,
        f.WarmupCombo, f.FlushCombo, f.SampleCombo, f.IntervalCombo})
    c->SetItemIndex(0);
  for (int n = 1; n <= 8; ++n) {
    f.ComboMeter[n]->SetItemIndex(0);
    f.CBPortSetup[n]->SetItemIndex(0);
  }
  for (int n = 1; n <= 7; ++n) f.CBAnalog[n]->SetItemIndex(0);
  for (int n = 1; n <= 4; ++n) f.CBPump[n]->SetItemIndex(0);
}

std::string Started() {
  fuzzing::StartWindowsOnce({.clock = &gClock, .dialogs = &gDialogs, .then = ChooseEveryCombo});
  return fuzzing::ScratchFolder("updown") + "/typed.kvh";
}

// The UTF-8 of a typed key's character.
std::string Character(uint8_t key) {
  if (key < 0x80) return std::string(1, static_cast<char>(key));
  if (key == 0xff) return "\xe2\x82\xac";
  return {static_cast<char>(0xC0 | (key >> 6)), static_cast<char>(0x80 | (key & 0x3F))};
}

// Removes the last character of UTF-8 `text`.
void Backspace(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

// Record 20's last value in a saved host setup file; -1 when there is none.
int SavedReplaySpeed(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("20 9 ", 0) != 0) continue;
    std::istringstream values(line);
    int v = -1;
    for (int k = 0; k < 11; ++k) values >> v;
    return v;
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Started();
  forms::TForm1& f = *forms::Form1;
  const std::array<Pair, 8> pairs = Pairs(f);
  size_t at = 0;
  while (at < size) {
    const uint8_t control = data[at++];
    const Pair& pair = pairs[control & 7];
    bool selected = true;  // the first key replaces the text, as after a click into it
    while (at < size && data[at] != 0) {
      const uint8_t key = data[at++];
      std::string text = selected ? std::string() : pair.edit->Text();
      selected = key == 0x7f;
      if (selected) continue;
      if (key == 0x08) {
        if (pair.edit->UserKeyDown(toolkit::Key::Back) == 0) continue;
        Backspace(text);
      } else {
        text += Character(key);
      }
      pair.edit->UserType(text);
    }
    ++at;  // the zero byte that ends the round

    std::filesystem::remove(path);
    gDialogs.path = path;
    // A dialog that chooses a file moves the current folder; libFuzzer's paths are
    // relative to this one.
    const auto where = std::filesystem::current_path();
    switch ((control >> 3) & 3) {
      case 0:
        pair.send->UserClick();
        break;
      case 1:
        pair.edit->UserLeave();
        break;
      case 2:
        f.StoreHostSetupFile->UserClick();
        break;
      default:
        pair.upDown->UserClick(control & 0x20 ? toolkit::UDButton::Up : toolkit::UDButton::Down);
        pair.send->UserClick();
        break;
    }
    gDialogs.path.clear();
    std::filesystem::current_path(where);
    for (const Pair& p : pairs)
      if (p.edit->Text() != std::to_string(p.upDown->Position())) abort();
    if (std::filesystem::exists(path) &&
        SavedReplaySpeed(path) != std::stoi(f.ReplaySpeedEdit->Text()))
      abort();
  }
  return 0;
}
