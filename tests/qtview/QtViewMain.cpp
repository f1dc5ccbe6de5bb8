// The Qt view's tests run on the offscreen platform: no display is needed. With
// KVHOST_TEST_PLATFORM set they run on QT_QPA_PLATFORM's (xcb on an Xvfb display).
#include <gtest/gtest.h>

#include "qtview/QtApplication.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("KVHOST_TEST_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qtview::QtApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
