/*
 * Lays out the Analog Calibration tab on the given sheet. On the left are a yellow status panel,
 * the get, send, load and save buttons, and a password edit. On the right is a group of eight
 * calibration rows in two blocks of four. Each row has a caption, an offset edit and a scale edit,
 * and MakeCalEdit gives each edit the same width and five-digit mask. The headings over each
 * block's columns are right-aligned so they end where their edits end. Every control is stored in
 * the AnalogPage struct's members for later use.
 */
#include "forms/main/AnalogPage.h"

#include <string>

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

namespace {

// Up to five digits, right-aligned, blanks for missing ones. The offsets take five
// positions like the scales: their clamp admits values up to 32700.
constexpr char kCalMask[] = "!99999;1; ";

// Shared by MakeCalEdit and the heading lambda, which uses it to line up each heading's right edge
// with its edit's right edge.
constexpr int kCalEditWidth = 45;

constexpr const char* kRowCaptions[8] = {
    "Battery",           "Port 9:   Analog 1", "Port 10: Analog 2", "Port 11: Analog 3",
    "Port 12: Analog 4", "Port 13: Analog 5",  "Port 14: Analog 6", "Port 15: Analog 7"};

MaskEdit* MakeCalEdit(Form& form, GroupBox* group, const std::string& name, int left, int top,
                      const std::string& text) {
  auto* e = Make<MaskEdit>(form, group, name, left, top, kCalEditWidth, 21);
  e->SetEditMask(kCalMask);
  e->SetText(text);
  return e;
}

}  // namespace

void AnalogPage::DeclareAnalogPage(Form& form, TabSheet* sheet) {
  AnalogPanel =
      Make<Panel>(form, sheet, "AnalogPanel", 16, 8, 185, 25, "Analog Calibration is Not Current");
  AnalogPanel->SetColor(Color::clYellow);
  BTGetAnalog = Make<Button>(form, sheet, "BTGetAnalog", 16, 40, 185, 25, "Get Analog Calibration");
  BTSendAnalogCalibration = Make<Button>(form, sheet, "BTSendAnalogCalibration", 16, 72, 185, 25,
                                         "Send Analog Calibration");
  ALGPassword = Make<Edit>(form, sheet, "ALGPassword", 16, 104, 185, 21);
  // The password edit starts with a prompt as its text, not an empty value.
  ALGPassword->SetText("Enter Password");
  BTLoadAnalogFile = Make<Button>(form, sheet, "BTLoadAnalogFile", 16, 136, 185, 25,
                                  "Load Analog Calibration File");
  BTSaveAnalogFile = Make<Button>(form, sheet, "BTSaveAnalogFile", 16, 168, 185, 25,
                                  "Save Analog Calibration File");

  AnalogCalGB = Make<GroupBox>(form, sheet, "AnalogCalGB", 216, 8, 409, 177, "Analog Calibration");
  // Two blocks of four rows: the caption, then the offset and the scale.
  constexpr int kBlockLeft[2] = {8, 212};
  constexpr int kTop = 56, kStep = 28, kOffsetAt = 94, kScaleAt = 142;
  // Each column's heading ends where its edit ends, over the right-aligned digits, so
  // that "@ 0 Volts", wider than its edit, keeps clear of "per Volt".
  constexpr int kHeadWidth = 49;
  auto heading = [&](const std::string& name, int editLeft, int top, const char* text) {
    // Left block, offset column: 8 + 94 + 45 - 49 = 98, so the 49-wide heading spans 98..147,
    // ending with the edit at 102..147.
    auto* l = Make<Label>(form, AnalogCalGB, name, editLeft + kCalEditWidth - kHeadWidth, top,
                          kHeadWidth, 13, text);
    l->SetAlignment(Alignment::Right);
    return l;
  };
  for (int b = 0; b < 2; ++b) {
    const int left = kBlockLeft[b];
    // The heading names are numbered 1 and 2, while the row controls below are numbered from 0.
    const std::string n = std::to_string(b + 1);
    LBOffsetCounts[b] = heading("LBOffsetCounts" + n, left + kOffsetAt, 20, "Counts");
    LBOffsetVolts[b] = heading("LBOffsetVolts" + n, left + kOffsetAt, 34, "@ 0 Volts");
    LBScaleCounts[b] = heading("LBScaleCounts" + n, left + kScaleAt, 20, "Counts");
    LBScaleVolts[b] = heading("LBScaleVolts" + n, left + kScaleAt, 34, "per Volt");
  }
  for (int c = 0; c < 8; ++c) {
    // Channels 0..3 fill the left block and 4..7 the right. For example, channel 5 gets left 212
    // and top 56 + 1*28 = 84.
    const int left = kBlockLeft[c / 4];
    const int top = kTop + (c % 4) * kStep;
    const std::string n = std::to_string(c);
    LBCalChannel[c] =
        Make<Label>(form, AnalogCalGB, "LBCalChannel" + n, left, top + 4, 92, 13, kRowCaptions[c]);
    MEOffset[c] = MakeCalEdit(form, AnalogCalGB, "MEOffset" + n, left + kOffsetAt, top,
                              c == 0 ? " 200" : " 150");
    MEScale[c] = MakeCalEdit(form, AnalogCalGB, "MEScale" + n, left + kScaleAt, top,
                             c == 0 ? "  790" : " 5325");
  }

  // 544 + 81 = 625, the right edge of the calibration group (216 + 409).
  BTDoneWithAnalog = Make<Button>(form, sheet, "BTDoneWithAnalog", 544, 196, 81, 25, "Done");
}

}  // namespace forms
