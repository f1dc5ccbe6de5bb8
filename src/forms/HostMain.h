// The main window. Its controls, under their given names, are declared one part of
// the window per file in forms/main/; its event handlers are member functions under
// their given names, defined with the subsystem they belong to (app/, monitor/, ...)
// and wired to the controls in HostMain.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/FlagRow.h"
#include "forms/main/AnalogPage.h"
#include "forms/main/DataStatusPage.h"
#include "forms/main/HardwarePage.h"
#include "forms/main/LeftColumn.h"
#include "forms/main/LoggerControlPage.h"
#include "forms/main/Menus.h"
#include "forms/main/PageTabs.h"
#include "forms/main/PcLoggerPage.h"
#include "forms/main/PlotSetupPage.h"
#include "forms/main/PortSetupPage.h"
#include "forms/main/RealTimePage.h"
#include "forms/main/RecordingPage.h"
#include "forms/main/UploadPage.h"
#include "toolkit/Toolkit.h"

namespace config {
class HostSetupLines;
}

namespace forms {

// The controls come from the structs, one per part of the window (forms/main/);
// this class adds the timers and the handlers.
class TForm1 : public toolkit::Form,
               public Menus,
               public LeftColumn,
               public PageTabs,
               public PortSetupPage,
               public LoggerControlPage,
               public DataStatusPage,
               public UploadPage,
               public RealTimePage,
               public RecordingPage,
               public PcLoggerPage,
               public HardwarePage,
               public AnalogPage,
               public PlotSetupPage {
 public:
  TForm1();

  using Control = toolkit::Control;

  // Timers.
  toolkit::Timer* Timer10ms = nullptr;
  toolkit::Timer* Timer475ms = nullptr;
  toolkit::Timer* Timer1000ms = nullptr;
  toolkit::Timer* TTimeout = nullptr;

  // The open and save dialogs of the image files; each use sets title, extension, filter.
  toolkit::FileDialog* SaveGenericDlg = nullptr;
  toolkit::FileDialog* OpenGenericDlg = nullptr;

  // app/Startup.cpp: start-up and exit.
  void FormCreate(Control* sender);
  void InitMainFormState();
  void Exit1Click(Control* sender);
  void BTExitClick(Control* sender);

  // app/MainTimers.cpp: the main timers.
  void Timer10msTimer(Control* sender);
  void Timer475msTimer(Control* sender);
  void Timer1000msTimer(Control* sender);
  // Each PC port's row name and byte count on both pages, then the output counts to 0.
  void ShowPcPortCounts();

  // app/LoggerPort.cpp: the logger port, its statistics and watchdog.
  void LoggerPortCBChange(Control* sender);
  void ShowLoggerPortSetupGroup();
  void HideLoggerPortSetupGroup();
  void ShowLoggerPortSetupClick(Control* sender);
  void AutoBaudRateDetectionClick(Control* sender);
  void MarkLinkAlive();
  void LinkStatisticsSecond();
  void LinkWatchdogStep();
  // Closes the logger port (slot 0) and sets its port combo to "No Port Selected".
  void CloseLoggerPort();
  // The same for the PC-Logger ports, slots 1..8, in slot order.
  void ResetPcPorts();

  // app/HostClockDisplay.cpp: the host clock's labels.
  void UpdateHostClock();

  // monitor/Layout.cpp: layout and the statistics window.
  void FormResize(Control* sender);
  // The smallest window: its client area no smaller than the design's, which holds the
  // left column and the pages at their design size. The outer width and height, the
  // toolkit's frame included.
  int SmallestWindowWidth() const;
  int SmallestWindowHeight() const;
  int PagesLeft() const;
  void TabsChange(Control* sender);
  void HostPortStatsClick(Control* sender);
  void ToggleDebugClick(Control* sender);
  void MenuAnnotateFileClick(Control* sender);

  // monitor/StatusDisplay.cpp: the logger's status record.
  void ShowLoggerStatus();
  void ShowRunStopSwitch(int16_t code);
  void ShowFlashPanel();
  void MenuAutoTimeUpdateClick(Control* sender);
  void MenuUpdateTimeNowClick(Control* sender);
  void MooredTimeUpdatesClick(Control* sender);

  // monitor/DisplayModes.cpp: the host display modes and the two mode labels.
  void MenuAnalogClick(Control* sender);
  void MenuMooredClick(Control* sender);
  void MenuProfileClick(Control* sender);
  void MenuRealTimeOutputClick(Control* sender);
  void MenuIFeelLuckyClick(Control* sender);
  void Menuqm2PassThruClick(Control* sender);
  void PCLoggerClick(Control* sender);
  // Applies RequestedDisplayMode, then clears the request.
  void SetupDisplayMode(Control* sender);
  void ShowHostMode(int16_t mode, toolkit::Label* label);
  void ShowLoggerMode(int16_t code, toolkit::Label* label);
  void ColorModeLabels(int16_t host, int16_t logger);
  void SetModeLabelColor(toolkit::Color color);
  void ShowCheckBox(toolkit::CheckBox* box, int16_t visible, int16_t checked);
  void ShowComboWithLabel(toolkit::Label* label, toolkit::ComboBox* combo, int16_t visible,
                          int16_t item);
  // One flag per page, in page order, TSPortSetup .. TSPlotSetup.
  using PageFlags = FlagRow<kPageCount>;
  void SetTabsVisible(const PageFlags& visible);
  void SetReplayControlsVisible(int16_t visible);
  // `loggerPort` is the logger-port group: PLoggerPort, COMStatus, MenuLoggerPortSetup
  // and LoggerPortGB.
  void SetStatusPanelsVisible(int16_t store, int16_t flash, int16_t remoteHost,
                              int16_t loggerStatus, int16_t loggerPort, int16_t power,
                              int16_t runStop, int16_t runNumber);
  // One flag per item a mode shows or hides in the Commands menu, MenuFactorySettings ..
  // MenuTestOneSerialPort in menu order (N4 is not among them).
  using MenuItemFlags = FlagRow<17>;
  void SetMenuItemsVisible(const MenuItemFlags& visible);

  // config/SetupPages.cpp: the setup pages' rows, panel and shared steps.
  void InitPortSetupControls();
  void ResetAnalogCombos();
  void ResetPumpCombos();
  // 1: "Setup is Current"; 0: "Setup is Not Current"; any other value only re-lays out.
  void SetSetupCurrent(int flag);
  // The moored and polled extras: the interval row, Sleep and the once-per-hour boxes.
  void SetPolledMode(int32_t on);
  void ShowPolledButtons(int on);
  void ShowIntervalControls(int on);
  // The rate label's text and colour for UDAnalogRate's position; marks nothing.
  void ShowAnalogRate();
  void UDAnalogRateClick(Control* sender);
  void SetOncePerHourMask(uint32_t mask);
  uint32_t GetOncePerHourMask() const;
  // The last SetPolledMode's value: the status-driven rows offer the boxes while it is 1.
  int32_t OncePerHourEnabled() const;
  // The boxes of the shown rows and their column headings, or none (mask cleared) at 0.
  void ShowOncePerHourBoxes(int on);
  // Clears `ok` when a port row's type or line, or an analog or pump combo, has no item.
  void CheckPortSetupComplete(bool& ok) const;
  std::array<int16_t, 7> GetAnalogStates() const;
  std::array<int16_t, 4> GetPumpStates() const;
  // Analog states outside 0..2 show as off; a pump state the combo lacks selects nothing.
  void SetAnalogStates(std::span<const int16_t, 7> states);
  void SetPumpStates(std::span<const int16_t, 4> states);
  // Row 0..7 (port 1..8): its type and line combos.
  void SetSerialPortSetup(int row, int type, int code);
  // Ports 1..8 as received: a port of an unknown type is shown with its line off.
  void SetSerialPortSetups(std::span<const int16_t, 8> types, std::span<const int32_t, 8> bauds,
                           std::span<const int16_t, 8> dataBits);
  // A row's label and combos visible when `shown`; its box also needs `oncePerHourOn`
  // (its low 16 bits).
  void ShowSerialPortRow(int row, int shown, int32_t oncePerHourOn);
  void ShowAnalogPortRow(int row, int shown, int32_t oncePerHourOn);
  void ShowPumpPortRow(int row, int shown, int32_t oncePerHourOn);

  // config/ReceivedSetup.cpp: the setup the logger sent, shown on the setup pages.
  // Shows the setup store, selects the host port's format for the logger port and marks
  // the setup current; the caller then reopens the logger port.
  void ShowLoggerSetup();
  // A duration in seconds as a count and the largest unit that divides it.
  void SetDurationControls(int32_t seconds, toolkit::UpDown* count, toolkit::ComboBox* unit);

  // config/SetupChanges.cpp: what every edit of the setup pages runs.
  void CBPort1SetupChange(Control* sender);
  void UDLVCutOffClick(Control* sender);
  void SamplingUDClicks(Control* sender);
  void ModeCBChange(Control* sender);
  void SOPH1Click(Control* sender);
  void TimeSourceCBChange(Control* sender);

  // config/SendSetup.cpp: Send Setup and its rules.
  void BTSendSetup1Click(Control* sender);
  // True when every combo Send Setup reads has an item chosen.
  bool ValidateSetupControls() const;
  // Raises UDAnalogRate to what the chosen qm2 and qm5 ports need; never lowers it.
  void EnforceMinAnalogRate();
  // The seconds of one duration pair; nothing when they do not fit 32 bits.
  static std::optional<int32_t> GetDurationSeconds(const toolkit::ComboBox* unit,
                                                   const toolkit::UpDown* count);

  // monitor/PortRows.cpp: the status-driven port rows.
  // Fills the Data Status page's row tables; once, before any status arrives.
  void InitPortStatusControls();
  // The words of a status record at 18, 22, 24, 26 and 46.
  void ApplyStatusPortLayout(int16_t meterType, uint16_t serialMask, uint16_t analogMask,
                             uint16_t pumpMask, int16_t powerBits);
  void ShowRemoteHostPanel(int32_t on);
  // Row 0..7 of the port row table / the analog row table (7: the analog file size).
  void ShowPortStatusRow(int row, int flag);
  void ShowAnalogStatusRow(int row, int flag);
  // The analog inputs [0..7] in millivolts ([0] unused) and the analog file size.
  void ShowAnalogValues(std::span<const int16_t, 8> analog, int32_t size);
  // Rates and sizes [1..8] of the logger's ports.
  void ShowPortRates(std::span<const int16_t, 9> rates, std::span<const int32_t, 11> sizes);
  // The Data Status page's rows of the PC-Logger ports that are open.
  void ShowPcPortLabels();

  // monitor/RawDisplay.cpp: the raw text display and the terminal.
  // Shows `count` bytes in Memo1 line by line, then sets count to 0.
  void AppendRawText(const uint8_t* bytes, int32_t& count);
  // The three feeds into the memo, in order, then all emptied.
  void ShowRawFeeds();
  void RawPortCBChange(Control* sender);
  void RawMuxIDUDClick(Control* sender);
  void BTDisplayRawClick(Control* sender);
  void EditSendTextKeyDown(Control* sender, int& key);
  void BTSendTextClick(Control* sender);
  // Button1 and Button3 send the wake text, Button2 and Button4 the sleep text.
  void Button1Click(Control* sender);

  // monitor/DataPackets.cpp: the per-unit counters of the data records.
  void BTResetCountersClick(Control* sender);
  // LBTimeUnit and LBUnit1..LBUnit4 from the counters.
  void ShowUnitCounters();

  // datafiles/PcLogger.cpp: the PC-Logger page's rows and rate.
  // Redraws every row and the headers; the panel shows the setup as not loaded.
  void PortType1CBChange(Control* sender);
  void UDDeckType1Click(Control* sender);
  void UDOutPort1Click(Control* sender);
  // Closes and reopens slots 1..8 from the rows, which become the live and the last
  // loaded setup.
  void BTLoadDeckClick(Control* sender);
  // The live functions and sources as edited, the rows as last loaded; no port changes.
  void BTRestoreDeckClick(Control* sender);
  // Every row 'In Active'; ports and table wait for the next load.
  void CloseAllSurfacePortsClick(Control* sender);
  void UDDeckRateClick(Control* sender);
  // After a host setup file filled the rows: redraw, load, and the panel hidden.
  void ApplyPcPortSetup();
  // '9600' in every row's format combo.
  void ResetDeckSetupCombos();
  void ShowPcPortRow(int k);
  void LoadPcPort(int k);
  void RestorePcPort(int k);
  void ShowUpDownValue(const char* format, toolkit::Label* label, toolkit::UpDown* upDown);
  // The "Setup is Not Loaded" panel, visible unless `flag` is 1.
  void ShowPcSetupNotLoaded(int flag);

  // datafiles/Recording.cpp: archive recording.
  void BTRecordArchiveClick(Control* sender);
  void BTRecord1HourClick(Control* sender);
  void BTRecord1DayClick(Control* sender);
  void BTStopRecordClick(Control* sender);
  // The five start buttons; BTStopRecord stays enabled.
  void EnableRecordButtons(bool on);
  void PrepareTimedArchive();
  // 1 when the timed file was opened now, else 0.
  int32_t OpenTimedArchive();
  void CloseArchiveOnNewMinute();
  // The recording status text on LBRecordStatus and the tab, the minute's roll-over,
  // and the warning of a failed write.
  void ShowRecordingStatus();
  void ShowArchiveFileSize();

  // config/HostSetupFile.cpp: the host setup file.
  // What a host setup file saved now would hold.
  std::string HostSetupFileText() const;
  // Saves the host's settings; a failure is told in one warning.
  void WriteHostSetupFile(const std::string& name);
  // 1 when applied; 0 when there is no such file, or it could not be read or holds a bad
  // record (one warning): nothing is applied then.
  int32_t ApplyHostSetupFile(const std::string& name);
  // 1 when the next line is record `number` with `count` values, stored in `values`;
  // else 0 after one warning.
  int32_t ReadHostSetupRecord(int number, int count, std::array<int16_t, 20>& values,
                              config::HostSetupLines& file);
  // Sets record `record`'s fields from the `count` values read, then runs what the
  // record does after them.
  void ApplyHostSetupRecord(int record, int count, const std::array<int16_t, 20>& values);
  // Record 3: the window's state (0..2, else kept), height and width, the size brought
  // within the bounds below.
  void ApplyWindowPlacement(int16_t state, int16_t height, int16_t width);
  // A window size within the screen and no smaller than the smallest window, the
  // smallest winning on a screen smaller than it: what record 3 is opened with, and
  // what it is saved as, whatever the window's state made of its size.
  struct WindowSize {
    int height;
    int width;
  };
  WindowSize WindowSizeWithinBounds(int height, int width) const;
  void LoadHostSetupFileClick(Control* sender);
  void StoreHostSetupFileClick(Control* sender);
  toolkit::FileDialog* OpenKVHostDlg = nullptr;
  toolkit::FileDialog* SaveKVHostDlg = nullptr;

  // datafiles/Replay.cpp: the replay of archive files.
  void ReplayArchiveBTClick(Control* sender);
  void ReplayContinuousBTClick(Control* sender);
  void StartReplay(int32_t type, const char* title);
  // No filter; the file must exist.
  toolkit::FileDialog* OpenReplayDialog = nullptr;

  // datafiles/RunDirectory.cpp: the logger's run directory.
  void BTGetDirectoryClick(Control* sender);
  void ClearRunDirectory();
  // Takes the entry in the receive step's store.
  void AddRunDirectoryEntry();

  // datafiles/Upload.cpp: the upload of run files.
  void BTUploadClick(Control* sender);
  void StartRunUpload();
  // Timer1000msTimer's pacing of the batch: asks for the next file, or again.
  void UploadPacingStep();
  // 0: no file is marked; 2: the batch ended (Cancel at the prompt, no file); 6: sent.
  int32_t RequestNextRunUpload();
  // Takes the block in the receive step's store.
  void HandleUploadBlock();
  // Appends a block's data to the run file, counting only what was written.
  void WriteUploadData(std::span<const uint8_t> data);
  // What the end block of the current file does: close, check, extract, end or go on.
  // `lastOfBatch`: the logger has gone, and the batch ends with this file.
  void EndUploadFile(bool lastOfBatch = false);
  // Cancel ends a file that stopped coming: the logger is told to stop, the file ends.
  void EndStalledFile();
  void CloseUploadFile();
  void BTCancelUploadClick(Control* sender);
  void TTimeoutTimer(Control* sender);

  // datafiles/ExtractClick.cpp: Parse Run Files.
  void BTExtractClick(Control* sender);

  // config/LoggerCommands.cpp: the logger commands.
  void BTGetSetup1Click(Control* sender);
  void BTStopClick(Control* sender);
  void BTClearMemoryClick(Control* sender);
  void LoadDefaultLoggerSetupClick(Control* sender);
  void ResetToMonitorClick(Control* sender);
  void MenuChangeLoggerIDClick(Control* sender);
  void MenuTestOneSerialPortClick(Control* sender);

  // config/HardwareConfig.cpp: the Hardware Configuration page.
  void ResetRelays();
  // Fills HardwarePacketBuffer from the page (its reserved bytes kept); its checksum.
  uint16_t BuildHardwarePacket(Control* sender);
  void StoreReceivedHardwareSetup();
  void ShowReceivedHardwareSetup();
  void HardwareSetupChange(Control* sender);
  void HardwareConfigClick(Control* sender);
  void BTSendHardwareSetupClick(Control* sender);
  // Both password edits: masked from a person's first keystroke on.
  void PasswordEditKeyDown(Control* sender, int& key);
  void PasswordEditChange(Control* sender);

  // config/AnalogCalibration.cpp: the Analog Calibration page.
  void InitAnalogCalControls();
  // Fills CalibrationPacketBuffer from the edits; its checksum.
  uint16_t BuildAnalogCalPacket(Control* sender);
  void ShowReceivedAnalogCal();
  void AnalogSetupChange(Control* sender);
  void AnalogCalClick(Control* sender);
  void BTSendAnalogCalibrationClick(Control* sender);

  // config/ImageFiles.cpp: the calibration and hardware image files.
  void SaveBinaryBlock(const std::string& title, const std::string& defaultExt,
                       std::vector<uint8_t> record, const std::string& filter);
  // 1 when a whole record of `packetType` was read into `record`, else 0 and `record`
  // unchanged; a file whose record has a wrong marker or checksum is refused with a warning.
  int16_t LoadBinaryBlock(const std::string& title, const std::string& defaultExt,
                          std::span<uint8_t> record, const std::string& filter, uint8_t packetType);
  void BTSaveAnalogFileClick(Control* sender);
  void BTLoadAnalogFileClick(Control* sender);
  void BTSaveHardwareFileClick(Control* sender);
  void BTLoadHardwareFileClick(Control* sender);

 private:
  void WireEvents();
  void StartTimedRecording(int32_t type, const char* title);
  // The terminal line to the logger port and into the memo.
  void SendTerminalLine(bool withLineEnd);
};

}  // namespace forms
