#include "monitor/StatsWindow.h"

#include "forms/Forms.h"

namespace monitor {

StatsWindowState StatsWindow;

namespace {
// Returns the label for line `line` of SFLB, indexed from 1. It returns nullptr for a caller other
// than StatsOwner, a line outside 1..kLines or a missing form.
toolkit::Label* Line(int32_t owner, uint32_t line) {
  if (owner != StatsWindow.StatsOwner || line < 1 || line > forms::TStatsForm::kLines)
    return nullptr;
  if (!forms::StatsForm) return nullptr;
  return forms::StatsForm->SFLB[line];
}
}  // namespace

void CloseStatsWindow() {
  StatsWindow.StatsOwner = -1;
  if (!forms::StatsForm) return;
  forms::StatsForm->Hide();
  forms::StatsForm->SetCaption("Closed");
  for (int k = 1; k <= forms::TStatsForm::kLines; ++k) forms::StatsForm->SFLB[k]->SetVisible(false);
}

// The owner is stored before the line count is checked. A count of 0 or above kLines therefore
// closes the window, which sets the owner back to -1. Lines above `lines` keep whatever visibility
// they had.
void OpenStatsWindow(int16_t owner, uint32_t lines, const std::string& caption) {
  StatsWindow.StatsOwner = owner;
  if (lines < 1 || lines > forms::TStatsForm::kLines) {
    CloseStatsWindow();
    return;
  }
  if (!forms::StatsForm) return;
  for (uint32_t k = 1; k <= lines; ++k) forms::StatsForm->SFLB[k]->SetVisible(true);
  forms::StatsForm->SetCaption(caption);
  forms::StatsForm->Show();
}

void SetStatsLine(int32_t owner, uint32_t line, const std::string& text) {
  if (toolkit::Label* l = Line(owner, line)) l->SetCaption(text);
}

void SetStatsLineColor(int32_t owner, uint32_t line, toolkit::Color color) {
  if (toolkit::Label* l = Line(owner, line)) l->SetColor(color);
}

void ResetStatsWindow() {
  StatsWindow = {};
}

}  // namespace monitor
