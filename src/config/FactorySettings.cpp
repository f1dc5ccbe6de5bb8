/*
 * Holds the FactorySettingsState shared by the factory pages, with the helpers those pages call.
 * These are a password gate that counts rejections, conversion between calibration edits and
 * clamped int16 values, switching a factory tab in and out of view, and the first-keystroke
 * handling of password boxes. The calibration helpers keep each edit's text equal to the value
 * that is sent.
 */
#include "config/FactorySettings.h"

#include <algorithm>
#include <cstdint>

#include "config/FactoryPassword.h"
#include "link/Warning.h"
#include "platform/Format.h"

namespace config {

FactorySettingsState FactorySettings;

void ResetFactorySettings() {
  FactorySettings = {};
}

int16_t CheckPassword(const std::string& entry) {
  if (const auto hash = ProvisionedPasswordHash(); hash && PasswordMatchesHash(entry, *hash))
    return 1;
  // The counter stops at UINT32_MAX instead of wrapping. The value before this rejection picks the
  // message, so only the first rejection of a run gets the longer wording.
  const uint32_t before = FactorySettings.PasswordRejections;
  if (before < UINT32_MAX) FactorySettings.PasswordRejections = before + 1;
  if (before == 0)
    kvlink::ShowWarning(
        "Password Error",
        "You Must Enter a Valid Password to Change the Hardware Configuration or Analog "
        "Calibration");
  else
    kvlink::ShowWarning("Password Error",
                        "An Invalid Password Was Entered -- Please Check Caps Lock");
  return 0;
}

int16_t ReadCalEdit(int16_t minimum, const toolkit::MaskEdit& edit) {
  // Digits accumulate capped at 32701, so a long run of digits cannot overflow. For example,
  // "-99999" reads 32701, negates to -32701 and clamps to minimum, while "1 790" stops at the
  // blank and reads 1.
  constexpr int32_t kMax = 32700;
  const std::string& text = edit.Text();
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) at = text.size();
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min<int32_t>(value * 10 + (text[at] - '0'), kMax + 1);
  if (negative) value = -value;
  return static_cast<int16_t>(std::clamp<int32_t>(value, minimum, kMax));
}

void WriteCalEdit(int16_t value, toolkit::MaskEdit& edit) {
  edit.SetText(platform::Format("%5d", static_cast<int>(value)));
}

int16_t TakeCalEdit(int16_t minimum, toolkit::MaskEdit& edit) {
  const int16_t value = ReadCalEdit(minimum, edit);
  const std::string& text = edit.Text();
  // The text is compared with its blanks trimmed, so "  120" written by WriteCalEdit is left
  // alone, while "0120" becomes "  120" and "40000" becomes "32700".
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  const std::string shown = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  if (shown != std::to_string(value)) WriteCalEdit(value, edit);
  return value;
}

void ToggleFactoryPage(toolkit::PageControl& tabs, toolkit::TabSheet& page, toolkit::MenuItem& item,
                       const std::string& showCaption, const std::string& hideCaption) {
  if (!page.TabVisible()) {
    page.SetTabVisible(true);
    item.SetCaption(hideCaption);
    tabs.SetActivePage(&page);
    return;
  }
  item.SetCaption(showCaption);
  const auto pages = tabs.Pages();
  const int count = static_cast<int>(pages.size());
  const int active = tabs.ActivePageIndex();
  // Walks forward from the active page, wrapping round, and activates the first visible page
  // before this one hides. With four pages and page 3 active, it tries 0, 1, 2, then 3.
  for (int step = 1; step <= count; ++step) {
    toolkit::TabSheet* next = pages[((active < 0 ? 0 : active) + step) % count];
    if (next->TabVisible()) {
      tabs.SetActivePage(next);
      break;
    }
  }
  page.SetTabVisible(false);
}

namespace {
// True the first time: the box masks from now on.
bool FirstTouch(toolkit::Edit& edit) {
  // PasswordEcho doubles as the touched flag: once the box masks, both handlers leave its text
  // alone.
  if (edit.PasswordEcho()) return false;
  edit.SetPasswordEcho(true);
  return true;
}
}  // namespace

void PasswordKeyDown(toolkit::Edit& edit, int key) {
  // Navigation keys are not a first touch, so tabbing through keeps the design text shown.
  if (key == toolkit::Key::Tab || key == toolkit::Key::Return || key == toolkit::Key::Escape)
    return;
  if (FirstTouch(edit)) edit.SetText("");
}

void PasswordTyped(toolkit::Edit& edit) {
  if (!FirstTouch(edit)) return;
  std::string text = edit.Text();
  const std::string design = kPasswordDesignText;
  // Only the first occurrence of the design text is removed, which keeps the character that
  // arrived with it.
  if (const size_t at = text.find(design); at != std::string::npos) text.erase(at, design.size());
  edit.SetText(text);
}

}  // namespace config
