#include "qtview/Session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QScreen>
#include <memory>

#include "qtview/Colors.h"
#include "toolkit/Form.h"

namespace qtview {
namespace {

std::unique_ptr<Session> gSession;

QPalette ClassicPalette() {
  using toolkit::Color;
  QPalette p = QApplication::palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, ToQColor(Color::clBtnFace));
    p.setColor(group, QPalette::Button, ToQColor(Color::clBtnFace));
    p.setColor(group, QPalette::Base, ToQColor(Color::clWindow));
    p.setColor(group, QPalette::ToolTipBase, ToQColor(Color::clInfoBk));
    p.setColor(group, QPalette::Highlight, ToQColor(Color::clHighlight));
    p.setColor(group, QPalette::HighlightedText, ToQColor(Color::clHighlightText));
  }
  for (auto group : {QPalette::Active, QPalette::Inactive})
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(group, role, ToQColor(Color::clWindowText));
  return p;
}

}  // namespace

void PinLook() {
  QApplication::setStyle(QStringLiteral("Windows"));
  QApplication::setPalette(ClassicPalette());
  // The windows were laid out for a narrow 8-point sans face: an Arial-metric face
  // keeps the texts inside their design widths.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans Condensed")});
  font.setPointSize(8);
  QApplication::setFont(font);
  QApplication::setQuitOnLastWindowClosed(false);
}

Session::Session() {
  PinLook();
  toolkit::SetView(&view_);
  toolkit::SetDialogs(&dialogs_);
  platform::SetPortWatcher(&ports_);
  // The screen the windows open on: a host setup file's window size is kept within it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    toolkit::SetScreenArea({area.width(), area.height()});
  }
  // exit, not quit: in Qt 6 quit() first asks every window to close, which would run
  // the secondary windows' close handlers and let one of them keep the program alive.
  toolkit::SetQuitHook([] { QCoreApplication::exit(0); });
}

Session::~Session() {
  toolkit::SetQuitHook(nullptr);
  toolkit::SetScreenArea({});
  platform::SetPortWatcher(nullptr);
  toolkit::SetDialogs(nullptr);
  toolkit::SetView(nullptr);
}

void Install() {
  if (!gSession) gSession = std::make_unique<Session>();
}

void Uninstall() {
  gSession.reset();
}

Session* Current() {
  return gSession.get();
}

}  // namespace qtview
