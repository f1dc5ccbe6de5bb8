// The logger ID dialog: the up-down's label and the ID that goes out.
#include <gtest/gtest.h>

#include <vector>

#include "link/PortSlots.h"
#include "sim/SimEncoder.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using toolkit::UDButton;
using Bytes = std::vector<uint8_t>;

// Command code passed to sim::EncodeCommand to build the frame the dialog is expected to write.
constexpr uint8_t kSetLoggerId = 0xA6;

class LoggerIdDialog : public ::testing::Test {
 protected:
  // Choosing item 1 of the logger port combo opens port slot 0 onto COM1, which com1 has already
  // mapped to the pty. The menu item then opens the dialog, so every test starts with it shown.
  LoggerIdDialog() {
    h.main().LoggerPortCB->UserChoose(1);
    EXPECT_TRUE(kvlink::IsPortOpen(0));
    h.main().MenuChangeLoggerID->UserClick();
  }
  forms::TMuxIDForm& form() { return static_cast<forms::TMuxIDForm&>(h.form("TMuxIDForm")); }
  // Reads the pty until count bytes arrive or 5000 passes. Nothing asks for one byte with a short
  // wait, so an empty result means no bytes followed.
  Bytes Wire(size_t count) { return pty.ReadFor(count, 5000); }
  Bytes Nothing() { return pty.ReadFor(1, 100); }

  // Members are built in this order, so the pty and the COM1 mapping exist before the harness and
  // are torn down after it.
  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
  testsupport::AppHarness h;
};

TEST_F(LoggerIdDialog, UntouchedSendsTwoAndStaysOpen) {
  EXPECT_EQ(form().LBNewMuxID->Caption(), "002");
  EXPECT_EQ(form().UDMuxID->Min(), 2);
  EXPECT_EQ(form().UDMuxID->Max(), 4);
  EXPECT_EQ(form().UDMuxID->Position(), 2);
  EXPECT_EQ(form().BTSendMuxID->Caption(), "Send New Logger ID");
  form().BTSendMuxID->UserClick();
  EXPECT_EQ(Wire(12), sim::EncodeCommand(kSetLoggerId, 0, 2));
  // Only the one 12-byte frame goes out.
  EXPECT_TRUE(Nothing().empty());
  EXPECT_TRUE(form().Visible());
  EXPECT_EQ(form().LBCurrentMuxID->Caption(), "Current Logger ID:  XXX")
      << "only a status record changes it";
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// Each click shows the position "%3d"; it stops at 4 and at 2 without wrapping.
TEST_F(LoggerIdDialog, ArrowClicksStepWithinTwoToFour) {
  struct Step {
    UDButton button;
    const char* label;
  };
  // Up from 2 gives 3, 4, then 4 again at the top. Down gives 3, 2, then 2 again at the bottom. A
  // last Up leaves the position at 3, which the send below carries.
  const Step steps[] = {
      {UDButton::Up, "  3"},   {UDButton::Up, "  4"},   {UDButton::Up, "  4"},
      {UDButton::Down, "  3"}, {UDButton::Down, "  2"}, {UDButton::Down, "  2"},
      {UDButton::Up, "  3"},
  };
  for (const Step& s : steps) {
    form().UDMuxID->UserClick(s.button);
    EXPECT_EQ(form().LBNewMuxID->Caption(), s.label);
  }
  form().BTSendMuxID->UserClick();
  EXPECT_EQ(Wire(12), sim::EncodeCommand(kSetLoggerId, 0, 3));
  form().BTSendMuxID->UserClick();
  EXPECT_EQ(Wire(12), sim::EncodeCommand(kSetLoggerId, 0, 3)) << "the dialog sends again";
}

}  // namespace
