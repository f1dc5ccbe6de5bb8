#include "qtview/PortWatch.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "toolkit/Control.h"

namespace qtview {

namespace {
// How often a resting watch looks whether the reads stopped.
constexpr int kLookEveryMs = 50;

// An epoll set holding only `fd`, for input (a hang-up is always reported); -1 when the
// system gives none. The event loop polls the set in the port's place: polling a set
// whose descriptor has nothing to report costs the kernel a look at an empty list, where
// polling a tty asks the terminal layer each time, 200 times a second while the logger
// is silent.
int PollerFor(int fd) {
  const int poller = ::epoll_create1(EPOLL_CLOEXEC);
  if (poller < 0) return -1;
  struct epoll_event event {};
  event.events = EPOLLIN;
  event.data.fd = fd;
  if (::epoll_ctl(poller, EPOLL_CTL_ADD, fd, &event) == 0) return poller;
  ::close(poller);
  return -1;
}
}  // namespace

PortWatch::~PortWatch() {
  for (auto& [fd, rest] : rests_) delete rest.timer;
  for (auto& [fd, watched] : watched_) {
    delete watched.notifier;
    if (watched.poller >= 0) ::close(watched.poller);
  }
}

void PortWatch::Watch(int fd, platform::SerialPort* port) {
  Unwatch(fd);
  // Without a set of its own, the port's descriptor itself.
  const int poller = PollerFor(fd);
  auto* notifier = new QSocketNotifier(poller >= 0 ? poller : fd, QSocketNotifier::Read);
  watched_[fd] = {notifier, port, poller};
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, port] {
    draining_.push_back(notifier);
    try {
      toolkit::Dispatch([port] { port->Drain(); });
    } catch (...) {
      std::fputs("kvhost: an error could not be shown\n", stderr);
    }
    draining_.erase(std::find(draining_.begin(), draining_.end(), notifier));
  });
}

bool PortWatch::Resting(int fd) const {
  auto it = watched_.find(fd);
  return it != watched_.end() && !it->second.notifier->isEnabled();
}

void PortWatch::Rest(int fd, int ms) {
  auto it = watched_.find(fd);
  if (it == watched_.end()) return;
  RestLook& rest = rests_[fd];
  rest.last = std::chrono::steady_clock::now();
  rest.ms = ms;
  if (rest.timer != nullptr && rest.timer->isActive()) return;
  QSocketNotifier* notifier = it->second.notifier;
  platform::SerialPort* port = it->second.port;
  if (rest.timer == nullptr) {
    rest.timer = new QTimer;
    // The node of rests_ stays where it is until Unwatch, which deletes the timer first.
    QObject::connect(rest.timer, &QTimer::timeout, notifier, [&rest, notifier, port] {
      if (std::chrono::steady_clock::now() - rest.last < std::chrono::milliseconds(rest.ms)) return;
      rest.timer->stop();
      notifier->setEnabled(true);
      port->WatchBack();
    });
  }
  notifier->setEnabled(false);
  rest.timer->start(std::max(ms, kLookEveryMs));
}

void PortWatch::Unwatch(int fd) {
  auto rest = rests_.find(fd);
  if (rest != rests_.end()) {
    delete rest->second.timer;
    rests_.erase(rest);
  }
  auto it = watched_.find(fd);
  if (it == watched_.end()) return;
  QSocketNotifier* notifier = it->second.notifier;
  const int poller = it->second.poller;
  watched_.erase(it);
  notifier->setEnabled(false);
  if (std::find(draining_.begin(), draining_.end(), notifier) != draining_.end()) {
    // The set goes with the notifier, so that its number is not reused under it.
    if (poller >= 0) QObject::connect(notifier, &QObject::destroyed, [poller] { ::close(poller); });
    notifier->deleteLater();
  } else {
    delete notifier;
    if (poller >= 0) ::close(poller);
  }
}

}  // namespace qtview
