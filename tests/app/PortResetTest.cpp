// Closing the ports a display mode does not use: the slots close, the port combos go
// back to no port, and each slot's format follows its format combo.
#include <gtest/gtest.h>

#include <array>

#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "platform/Format.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;

TEST(PortReset, CloseLoggerPortClosesSlotZeroAndKeepsItsFormatUnlessOff) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  AppHarness h;
  auto& main = h.main();
  struct Case {
    int format;
    int codeAfter;
  };
  // "OFF" stores nothing: the code of the last open (6, 9600) stays.
  for (const Case c : {Case{8, 8}, Case{5, 5}, Case{0, 6}}) {
    SCOPED_TRACE(c.format);
    main.LoggerSetupCB->UserChoose(6);
    main.LoggerPortCB->UserChoose(1);
    ASSERT_TRUE(kvlink::IsPortOpen(0));
    main.LoggerSetupCB->SetItemIndex(c.format);  // from code: nothing reopens
    ASSERT_TRUE(kvlink::IsPortOpen(0));
    main.CloseLoggerPort();
    EXPECT_FALSE(kvlink::IsPortOpen(0));
    EXPECT_EQ(main.LoggerPortCB->ItemIndex(), 0);
    EXPECT_EQ(main.LoggerSetupCB->ItemIndex(), c.format);
    EXPECT_EQ(kvlink::PortSlots[0].formatCode, c.codeAfter);
  }
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// The PC-Logger page's rows stand in under their names; slot 0 is left alone.
TEST(PortReset, ResetPcPortsClosesSlotsOneToEight) {
  testsupport::Pty logger, deck3;
  testsupport::ComMapping com1(1, logger.SlavePath());
  testsupport::ComMapping com4(4, deck3.SlavePath());
  AppHarness h;
  auto& main = h.main();
  main.LoggerPortCB->UserChoose(1);
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  kvlink::OpenPortWithSetup(3, 4, 6);
  ASSERT_TRUE(kvlink::IsPortOpen(3));

  auto& ports = main.DeckPortCB;
  auto& formats = main.DeckSetupCB;
  for (int k = 1; k <= 8; ++k) {
    ports[k]->SetItemIndex(k == 3 ? 4 : 2);  // COM4 for slot 3
    formats[k]->SetItemIndex(k == 3 ? 9 : k);
  }
  main.ResetPcPorts();
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(kvlink::IsPortOpen(k));
    EXPECT_EQ(ports[k]->ItemIndex(), 0);
    EXPECT_EQ(kvlink::PortSlots[k].formatCode, k == 3 ? 9 : k);
  }
  EXPECT_TRUE(kvlink::IsPortOpen(0));
  EXPECT_EQ(main.LoggerPortCB->ItemIndex(), 1);
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

}  // namespace
