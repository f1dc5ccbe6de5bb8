/*
 * Starts the whole application in the harness and checks its state after start-up, its timers and
 * clock labels, the exit paths and a first packet on a serial port. Each AppHarness builds the
 * seven windows afresh. A Pty mapped to a COM number with ComMapping lets a choice in LoggerPortCB
 * open a pseudo-terminal. Run advances the harness clock in milliseconds and lets the timers fire,
 * and the harness's dialogs record message boxes and beeps instead of showing them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Application.h"
#include "app/MainLoop.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "monitor/StatsWindow.h"
#include "support/AppHarness.h"
#include "support/Packets.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;
using toolkit::Answer;

// With no host setup file, the form comes up with no port chosen and 9600, the logger port group
// shown, and every timer enabled.
TEST(Startup, WithoutHostSetupFile) {
  AppHarness h;
  auto& f = h.main();
  EXPECT_EQ(f.Caption(), "KV Logger Host");
  EXPECT_EQ(f.Width(), 827);
  EXPECT_EQ(f.Height(), 575);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.LoggerPortCB->ItemIndex(), 0);
  EXPECT_EQ(f.LoggerPortCB->Text(), "No Port Selected");
  EXPECT_EQ(f.LoggerSetupCB->Text(), "9600");
  EXPECT_TRUE(f.LoggerPortGB->Visible());
  EXPECT_EQ(f.ShowLoggerPortSetup->Caption(), "Hide Logger Port Setup");
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  for (auto* t : {f.Timer10ms, f.Timer475ms, f.Timer1000ms, f.TTimeout}) EXPECT_TRUE(t->Enabled());
  // Timer10ms fires every 5 ms and Timer475ms every 1000 ms; the other tests count time in these
  // steps.
  EXPECT_EQ(f.Timer10ms->Interval(), 5);
  EXPECT_EQ(f.Timer475ms->Interval(), 1000);
  EXPECT_EQ(f.TTimeout->Interval(), 1500);
  EXPECT_EQ(f.LoggerStatusGB->Height(), 20);
  EXPECT_EQ(f.LoggerStatusGB->GetColor(), toolkit::Color::clYellow);
  // No display mode shows no page, so none is active.
  EXPECT_EQ(f.Tabs->ActivePage(), nullptr);
  EXPECT_EQ(f.GroupBox7->Left(), 297);
  EXPECT_EQ(f.GroupBox7->Width(), 136);
  EXPECT_FALSE(f.BTSleep->Visible());
  // StartupFolder records the working directory the program started in.
  EXPECT_EQ(app::MainLoop.StartupFolder, std::filesystem::current_path().string());
  EXPECT_TRUE(h.dialogs.boxes.empty());

  // The seven windows, the statistics window hidden.
  for (const char* name : {"TForm1", "TForm2", "TSleepForm", "TAnnotationForm", "TTestPortForm",
                           "TStatsForm", "TMuxIDForm"})
    EXPECT_NE(app::FindForm(name), nullptr) << name;
  EXPECT_FALSE(h.form("TStatsForm").Visible());
}

TEST(Startup, CaptionCarriesTheVersionFromTheFirstSecond) {
  AppHarness h;
  // At 995 ms the first one-second tick has not come; by 1005 it has, and it adds the version to
  // the caption.
  h.Run(995);
  EXPECT_EQ(h.main().Caption(), "KV Logger Host");
  h.Run(10);
  EXPECT_EQ(h.main().Caption(), "KV Logger Host v7.09");
}

TEST(Startup, HostClockLabels) {
  // The labels show month/day/year and 24-hour time: 2007-04-05 14:03:09 UTC reads 04/05/07 and
  // 14:03:09 after one 5 ms tick.
  AppHarness h("UTC", 1175781789000);  // 2007-04-05 14:03:09
  h.Run(5);
  EXPECT_EQ(h.main().LBHostDandT->Caption(), "04/05/07  14:03:09");
  auto& sleep = static_cast<forms::TSleepForm&>(h.form("TSleepForm"));
  EXPECT_EQ(sleep.HostTime->Caption(), "14:03:09");
  EXPECT_EQ(sleep.HostDate->Caption(), "04/05/07");
}

TEST(Exit, CancelChangesNothing) {
  AppHarness h;
  // Cancel on the one question box leaves the program running, and the caption after a second
  // shows the timers still working.
  h.dialogs.QueueAnswer(Answer::Cancel);
  h.main().Exit1->UserClick();
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].text, "EXIT Program?");
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Program Termination");
  EXPECT_EQ(h.dialogs.boxes[0].buttons, toolkit::Buttons::OKCancel);
  EXPECT_EQ(h.dialogs.boxes[0].icon, toolkit::Icon::Question);
  ASSERT_EQ(h.dialogs.beeps.size(), 1u);
  EXPECT_EQ(h.dialogs.beeps[0], toolkit::BeepKind::Question);
  EXPECT_FALSE(toolkit::Terminated());
  h.Run(1000);
  EXPECT_EQ(h.main().Caption(), "KV Logger Host v7.09");
}

TEST(Exit, OkClosesEveryPortSlotAndEnds) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  // COM2 maps to a path that does not exist, yet the exit still ends with every slot closed. The
  // fresh SerialPort that opens the slave shows that slot 0 let the device go.
  testsupport::ComMapping com2(2, pty.SlavePath() + "-none");
  AppHarness h;
  h.main().LoggerPortCB->UserChoose(1);
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  h.dialogs.QueueAnswer(Answer::OK);
  h.main().Exit1->UserClick();
  EXPECT_TRUE(toolkit::Terminated());
  for (int slot = 0; slot < kvlink::kPortSlotCount; ++slot) EXPECT_FALSE(kvlink::IsPortOpen(slot));
  // The device is free again.
  platform::SerialPort again;
  EXPECT_TRUE(again.Open(pty.SlavePath(), {}));
}

TEST(Exit, ClosingTheMainWindowEndsWithoutAsking) {
  AppHarness h;
  h.form("TStatsForm").Show();
  // Closing the main window ends the program without the EXIT question, even with the statistics
  // window shown.
  h.main().UserClose();
  EXPECT_TRUE(toolkit::Terminated());
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// The first harness counts one packet; a new harness after it must start with zero packets, owner
// -1 and slot 0 closed, so module state is reset between starts.
TEST(Startup, ApplicationCanStartAgainWithFreshState) {
  {
    testsupport::Pty pty;
    testsupport::ComMapping com1(1, pty.SlavePath());
    AppHarness h;
    h.main().LoggerPortCB->UserChoose(1);
    pty.Write(testsupport::FixedPacket(3, 132));
    h.Run(100);
    EXPECT_EQ(kvlink::Link.LinkStatistics.PacketCount, 1u);
  }
  AppHarness h;
  EXPECT_EQ(kvlink::Link.LinkStatistics.PacketCount, 0u);
  EXPECT_EQ(monitor::StatsWindow.StatsOwner, -1);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
}

// What a person does first: open the statistics, choose COM1 and 9600, and see the
// logger's first packet counted.
TEST(Startup, APacketOnTheChosenPortIsCounted) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  AppHarness h;
  auto& f = h.main();
  f.HostPortStats->UserClick();
  auto& stats = static_cast<forms::TStatsForm&>(h.form("TStatsForm"));
  EXPECT_TRUE(stats.Visible());
  EXPECT_EQ(stats.Caption(), "Logger Port Statistics");
  f.LoggerPortCB->UserChoose(1);
  f.LoggerSetupCB->UserChoose(6);
  EXPECT_TRUE(kvlink::IsPortOpen(0));
  // Choosing 9600 sets the slave's baud rate, which the Pty reads back.
  EXPECT_EQ(pty.SlaveBaud(), 9600);
  pty.Write(testsupport::FixedPacket(3, 132));
  h.Run(50);
  EXPECT_EQ(stats.SFLB[5]->Caption(), "Packet Count: 1");
  h.Run(1000);
  EXPECT_EQ(f.COMStatus->Caption(), "COM1 @ 9600 Baud");
  EXPECT_EQ(f.PLoggerPort->Caption(), "Logger Port: COM1");
  EXPECT_TRUE(f.PLoggerPort->Visible());
  EXPECT_EQ(stats.SFLB[2]->Caption(), "Total Input: 132");
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST(Startup, ABusyPortShowsTheOpenFailureBox) {
  testsupport::Pty pty;
  testsupport::ComMapping com3(3, pty.SlavePath());
  platform::SerialPort other;
  // Another SerialPort holds the slave before the harness starts, so the open for COM3 fails: one
  // failure box, slot 0 closed, and the combo keeps index 3.
  ASSERT_TRUE(other.Open(pty.SlavePath(), {}));
  AppHarness h;
  h.main().LoggerPortCB->UserChoose(3);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  EXPECT_EQ(h.dialogs.CountCaption("Could Not Open COM3"), 1);
  EXPECT_EQ(h.main().LoggerPortCB->ItemIndex(), 3) << "the combo keeps the operator's choice";
}

}  // namespace
