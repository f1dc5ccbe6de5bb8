// The host setup file: the host's own settings, one table of the records' fields that
// saving takes from the controls and loading gives back, and a file checked whole
// before any of it is applied.
#include "config/HostSetupFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/MainLoop.h"
#include "config/HostSetupRecord.h"
#include "datafiles/Upload.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/DisplayModes.h"
#include "platform/TextFile.h"

namespace config {

HostSetupFileState HostSetup;

void ResetHostSetupFile() {
  HostSetup = {};
}

}  // namespace config

namespace forms {
namespace {

using config::HostSetupValues;

// One value of a record: how saving takes it from the window, and how loading gives
// it back. A field without a load is written and, on loading, only checked.
struct HostSetupField {
  std::function<int32_t(const TForm1&)> save;
  std::function<void(TForm1&, int16_t)> load;
};

// What loading a record does once its fields are loaded, in this order; it sees the
// values as read and their count (record 1 of a file before 7.07 has two).
using AfterLoad = void (*)(TForm1&, const HostSetupValues&, int count);

struct HostSetupRecordFields {
  std::vector<HostSetupField> fields;  // in the order they are written
  AfterLoad after = nullptr;
};

int32_t Flag(bool on) {
  return on ? 1 : 0;
}

// The control a field reads and sets: a member of the window, or a function of it.
template <class At>
auto* ControlIn(const TForm1& f, const At& at) {
  if constexpr (std::is_member_object_pointer_v<At>)
    return f.*at;
  else
    return at(f);
}

// The kinds of field.
const auto Item = [](auto at) {
  return HostSetupField{[at](const TForm1& f) { return int32_t{ControlIn(f, at)->ItemIndex()}; },
                        [at](TForm1& f, int16_t v) { ControlIn(f, at)->SetItemIndex(v); }};
};
const auto Position = [](auto at) {
  return HostSetupField{[at](const TForm1& f) { return ControlIn(f, at)->Position(); },
                        [at](TForm1& f, int16_t v) { ControlIn(f, at)->SetPosition(v); }};
};
const auto Visible = [](auto at) {
  return HostSetupField{[at](const TForm1& f) { return Flag(ControlIn(f, at)->Visible()); },
                        [at](TForm1& f, int16_t v) { ControlIn(f, at)->SetVisible(v != 0); }};
};
const auto Checked = [](auto at) {
  return HostSetupField{[at](const TForm1& f) { return Flag(ControlIn(f, at)->Checked()); },
                        [at](TForm1& f, int16_t v) { ControlIn(f, at)->SetChecked(v != 0); }};
};
// The combo's visible flag, which shows or hides its label with it.
const auto ShownWithLabel = [](auto label, auto combo) {
  return HostSetupField{[combo](const TForm1& f) { return Flag(ControlIn(f, combo)->Visible()); },
                        [label, combo](TForm1& f, int16_t v) {
                          ControlIn(f, label)->SetVisible(v != 0);
                          ControlIn(f, combo)->SetVisible(v != 0);
                        }};
};
// A page's tab: written, not loaded (the display mode decides the pages).
const auto TabVisible = [](auto at) {
  return HostSetupField{[at](const TForm1& f) { return Flag(ControlIn(f, at)->TabVisible()); }, {}};
};
// Any value of the window's, loaded by its record's step.
HostSetupField Saved(std::function<int32_t(const TForm1&)> save) {
  return {std::move(save), {}};
}
// A field its record's step loads, with the others.
HostSetupField LoadedByRecord(HostSetupField field) {
  return {std::move(field.save), {}};
}
// Always written as `value`, ignored on loading.
HostSetupField Fixed(int32_t value) {
  return Saved([value](const TForm1&) { return value; });
}
HostSetupField Zero() {
  return Fixed(0);
}
std::vector<HostSetupField> Zeros(int n) {
  return std::vector<HostSetupField>(static_cast<std::size_t>(n), Zero());
}
// The eight PC-Logger rows of one column, row 1 first.
template <class Kind, class Row>
std::vector<HostSetupField> EachPcRow(const Kind& kind, Row row) {
  std::vector<HostSetupField> fields;
  for (std::size_t k = 1; k <= 8; ++k)
    fields.push_back(kind([row, k](const TForm1& f) { return (f.*row)[k]; }));
  return fields;
}

// The fields whose loading does more than set their control.

// The box is shown, and a change of its check is the box's click, wherever it comes from.
HostSetupField AutoStartCheck() {
  return {Checked(&TForm1::CBAutoStart).save, [](TForm1& f, int16_t v) {
            f.CBAutoStart->SetVisible(true);
            const bool wasChecked = f.CBAutoStart->Checked();
            f.CBAutoStart->SetChecked(v != 0);
            if (f.CBAutoStart->Checked() != wasChecked) f.CBPort1SetupChange(f.CBAutoStart);
          }};
}
// The group brings an index past its ends to its last item or to none; the
// extraction's option is taken as read.
HostSetupField ExtractChoice() {
  return {Item(&TForm1::ExtractFilesRG).save, [](TForm1& f, int16_t v) {
            f.ExtractFilesRG->SetItemIndex(v);
            datafiles::Upload.ExtractOption = v;
          }};
}
HostSetupField DeckRate() {
  return {Position(&TForm1::UDDeckRate).save, [](TForm1& f, int16_t v) {
            f.UDDeckRate->SetPosition(v);
            f.UDDeckRateClick(nullptr);
          }};
}
// The replay paces itself by a speed within the up-down's range: one outside it is
// brought to the nearer end, so that the edit shows the speed in use.
HostSetupField ReplaySpeed() {
  return {Position(&TForm1::ReplaySpeedUD).save, [](TForm1& f, int16_t v) {
            f.ReplaySpeedUD->SetPosition(
                std::clamp<int32_t>(v, f.ReplaySpeedUD->Min(), f.ReplaySpeedUD->Max()));
          }};
}

// What loading a record does after its fields.

// A menu load keeps a logger port already chosen, with its format.
void LoadLoggerPort(TForm1& f, const HostSetupValues& v, int count) {
  if (config::HostSetup.HostSetupMenuLoad == 0 || f.LoggerPortCB->ItemIndex() == 0) {
    f.LoggerPortCB->SetItemIndex(v[0]);
    f.LoggerSetupCB->SetItemIndex(v[1]);
  }
  config::HostSetup.HostSetupMenuLoad = 0;
  if (count == 3) f.CBHostPortSetup->SetItemIndex(v[2]);
  f.SetSetupCurrent(0);
}
// Some modes close the PC-Logger ports; their records come later and restore them.
void LoadDisplayMode(TForm1& f, const HostSetupValues& v, int) {
  monitor::DisplayModes.RequestedDisplayMode =
      v[0] >= monitor::kAnalogOutputMode && v[0] <= monitor::kPcLoggerMode
          ? v[0]
          : int16_t{monitor::kNoDisplayMode};
  f.SetupDisplayMode(nullptr);
  kvlink::ResetLoggerReceiveBuffer();
  kvlink::OpenPortWithSetup(0, f.LoggerPortCB->ItemIndex(), f.LoggerSetupCB->ItemIndex());
}
void LoadWindowPlacement(TForm1& f, const HostSetupValues& v, int) {
  f.ApplyWindowPlacement(v[0], v[1], v[2]);
}
void PollInPolledModes(TForm1& f, const HostSetupValues&, int) {
  const int16_t mode = monitor::DisplayModes.CurrentDisplayMode;
  f.SetPolledMode(mode == monitor::kMooredLoggingMode || mode == monitor::kAdvancedUserMode ? 1
                                                                                            : 0);
}
void ShowRawPort(TForm1& f, const HostSetupValues&, int) {
  f.RawPortCBChange(nullptr);
}
void OpenPcPorts(TForm1& f, const HostSetupValues&, int) {
  f.ApplyPcPortSetup();
}

using Records = std::array<HostSetupRecordFields, config::kHostSetupRecordCount + 1>;

// Records 1..22, each field as it is written and loaded, walked by saving and by
// loading: a field moved is one line here. A field added changes the file's format:
// its record's count of values, in HostSetupRecord.cpp, goes up with it.
const Records& HostSetupRecords() {
  using F = TForm1;
  static const Records records = {{
      {},  // no record 0
      // 1: the logger port, its format, the logger's host-port format; loaded together, as a
      // menu load keeps a port already chosen.
      {{LoadedByRecord(Item(&F::LoggerPortCB)), LoadedByRecord(Item(&F::LoggerSetupCB)),
        LoadedByRecord(Item(&F::CBHostPortSetup))},
       LoadLoggerPort},
      // 2: the display mode, which reopens the logger port.
      {{Saved([](const F&) { return int32_t{monitor::DisplayModes.CurrentDisplayMode}; })},
       LoadDisplayMode},
      // 3: the window's state, height and width, its size written within the bounds that
      // opening applies.
      {{Saved([](const F& f) { return static_cast<int32_t>(f.GetWindowState()); }),
        Saved([](const F& f) {
          return int32_t{f.WindowSizeWithinBounds(f.Height(), f.Width()).height};
        }),
        Saved([](const F& f) {
          return int32_t{f.WindowSizeWithinBounds(f.Height(), f.Width()).width};
        })},
       LoadWindowPlacement},
      // 4: no values.
      {},
      // 5: the pages' tabs.
      {{TabVisible(&F::TSPortSetup), TabVisible(&F::TSLoggerControl), TabVisible(&F::TSDataStatus),
        TabVisible(&F::TSUpload), TabVisible(&F::TSRealTime), TabVisible(&F::TSRecord),
        TabVisible(&F::TSPCLogger), Zero(), Zero(), TabVisible(&F::TSPlotSetup),
        TabVisible(&F::TSHardware), TabVisible(&F::TSAnalog)}},
      // 6: the time-sync and logger menu items.
      {{Visible(&F::Menuqm2PassThru), Visible(&F::MenuAnnotateFile),
        Visible(&F::MenuLoggerTimeUpdate), Visible(&F::MenuAutoTimeUpdate),
        Checked(&F::MenuAutoTimeUpdate), Visible(&F::MenuUpdateTimeNow), Zero(),
        Visible(&F::MenuChangeLoggerID), Zero(), Zero(), Zero()},
       PollInPolledModes},
      // 7: unused.
      {Zeros(13)},
      // 8: the moored time source.
      {{Visible(&F::MenuMooredTimeUpdate), Checked(&F::MenuMooredTimeUpdate),
        ShownWithLabel(&F::TimeSourceLB, &F::TimeSourceCB), Item(&F::TimeSourceCB)}},
      // 9: automatic start.
      {{Zero(), Zero(), Fixed(1), AutoStartCheck()}},
      // 10: the logger port's menu.
      {{Zero(), Zero(), Zero(), Zero(), Zero(), Zero(), Zero(), Visible(&F::MenuLoggerPortSetup)}},
      // 11, 12: unused.
      {Zeros(9)},
      {Zeros(15)},
      // 13: the extraction choice and the raw display's source.
      {{ExtractChoice(), Item(&F::RawSourceCB), Position(&F::RawMuxIDUD), Item(&F::RawPortCB)},
       ShowRawPort},
      // 14: the PC-Logger's rate and PC time.
      {{DeckRate(), Checked(&F::CBRecordPCTime)}},
      // 15..19: the PC-Logger rows.
      {EachPcRow(Item, &F::DeckPortCB)},
      {EachPcRow(Item, &F::DeckSetupCB)},
      {EachPcRow(Item, &F::PortTypeCB)},
      {EachPcRow(Position, &F::UDDeckType)},
      {EachPcRow(Position, &F::UDOutPort)},
      // 20: the replay controls.
      {{Zero(), Zero(), Visible(&F::ReplayArchiveBT), Visible(&F::ReplayContinuousBT),
        Visible(&F::ReplaySpeedLB1), Visible(&F::ReplaySpeedLB2), Visible(&F::ReplaySpeedUD),
        Visible(&F::ReplaySpeedEdit), ReplaySpeed()}},
      // 21: the setup combos, each with its label.
      {{ShownWithLabel(&F::ModeLB, &F::ModeCB), Item(&F::ModeCB),
        ShownWithLabel(&F::FileLB, &F::FileCB), Item(&F::FileCB),
        ShownWithLabel(&F::OutputLB, &F::OutputCB), Item(&F::OutputCB), Zero(), Zero()}},
      // 22: the PC-Logger rows above opened and made live.
      {{Zero()}, OpenPcPorts},
  }};
  return records;
}

// What the file keeps, taken from the controls as they are now.
config::HostSetupContents HostSetupSnapshot(const TForm1& f) {
  config::HostSetupContents r;
  const Records& records = HostSetupRecords();
  for (std::size_t k = 1; k < records.size(); ++k)
    for (const HostSetupField& field : records[k].fields) r[k].push_back(field.save(f));
  return r;
}

}  // namespace

std::string TForm1::HostSetupFileText() const {
  return config::FormatHostSetupFile(app::HostVersion, HostSetupSnapshot(*this));
}

void TForm1::WriteHostSetupFile(const std::string& name) {
  const std::string text = HostSetupFileText();
  std::string error;
  // A whole-file save: a failed one leaves the file as it was.
  if (!platform::WriteFileAtomic(name, text, &error))
    kvlink::ShowWarning("Host Setup File Not Saved",
                        "The host setup file " + name + " could not be saved: " + error);
}

int32_t TForm1::ReadHostSetupRecord(int number, int count, config::HostSetupValues& values,
                                    config::HostSetupLines& file) {
  std::string line;
  std::optional<std::string> read;
  if (file.Next(&line)) read = line;
  const std::optional<config::HostSetupWarning> bad =
      config::ParseHostSetupRecord(read, number, count, values);
  if (!bad) return 1;
  kvlink::ShowWarning(bad->caption, bad->text);
  return 0;
}

int32_t TForm1::ApplyHostSetupFile(const std::string& name) {
  std::error_code ec;
  // A missing file is no fault; a symlink loop at the name is there but leads nowhere,
  // and is refused below with a warning.
  if (!std::filesystem::exists(name, ec) && ec != std::errc::too_many_symbolic_link_levels)
    return 0;
  std::string text, error;
  // A file there that cannot be read (a folder of that name, no permission) applies
  // nothing and says so, as a bad record does.
  if (!platform::ReadFileHead(name, config::kHostSetupReadLimit, &text, &error)) {
    kvlink::ShowWarning("Host Setup File Not Loaded",
                        "The host setup file " + name + " could not be read: " + error);
    return 0;
  }
  config::HostSetupLines file(std::move(text));
  for (int pass = 0; pass <= 1; ++pass) {
    file.Rewind();
    std::string version;
    file.Next(&version);
    const int recordOneCount = config::RecordOneValueCount(version);
    for (int record = 1; record <= config::kHostSetupRecordCount; ++record) {
      const int count = record == 1 ? recordOneCount : config::HostSetupValueCount(record);
      config::HostSetupValues values{};
      if (!ReadHostSetupRecord(record, count, values, file)) return 0;
      if (pass == 1) ApplyHostSetupRecord(record, count, values);
    }
  }
  return 1;
}

void TForm1::ApplyHostSetupRecord(int record, int count, const HostSetupValues& v) {
  if (record < 1 || record > config::kHostSetupRecordCount) return;
  const HostSetupRecordFields& r = HostSetupRecords()[static_cast<std::size_t>(record)];
  const std::size_t loaded = std::min(r.fields.size(), static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < loaded; ++k)
    if (r.fields[k].load) r.fields[k].load(*this, v[k]);
  if (r.after) r.after(*this, v, count);
}

void TForm1::ApplyWindowPlacement(int16_t state, int16_t height, int16_t width) {
  const auto before = std::make_tuple(GetWindowState(), Height(), Width());
  // A state the window does not have is ignored.
  if (state >= 0 && state <= 2) SetWindowState(static_cast<toolkit::WindowState>(state));
  const WindowSize size = WindowSizeWithinBounds(height, width);
  SetHeight(size.height);
  SetWidth(size.width);
  // The window's resize handling runs on a change of its state or size, as for a person's.
  if (std::make_tuple(GetWindowState(), Height(), Width()) != before) FormResize(nullptr);
}

// No file can leave the window too small to use or larger than the screen, and none is
// written so: a size outside is brought to the nearer bound. A maximised or minimised
// window's size is the one its state gave it, which may be neither.
TForm1::WindowSize TForm1::WindowSizeWithinBounds(int height, int width) const {
  const toolkit::ScreenArea screen = toolkit::GetScreenArea();
  if (screen.height > 0) height = std::min(height, screen.height);
  if (screen.width > 0) width = std::min(width, screen.width);
  return {std::max(height, SmallestWindowHeight()), std::max(width, SmallestWindowWidth())};
}

void TForm1::LoadHostSetupFileClick(Control*) {
  if (!OpenKVHostDlg->Execute()) return;
  config::HostSetup.HostSetupMenuLoad = 1;
  ApplyHostSetupFile(OpenKVHostDlg->FileName);
}

void TForm1::StoreHostSetupFileClick(Control*) {
  if (!SaveKVHostDlg->Execute()) return;
  WriteHostSetupFile(SaveKVHostDlg->FileName);
}

}  // namespace forms
