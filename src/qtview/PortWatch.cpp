#include "qtview/PortWatch.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "toolkit/Control.h"

namespace qtview {

PortWatch::~PortWatch() {
  for (auto& [fd, timer] : rests_) delete timer;
  for (auto& [fd, notifier] : notifiers_) delete notifier;
}

void PortWatch::Watch(int fd, platform::SerialPort* port) {
  Unwatch(fd);
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
  notifiers_[fd] = notifier;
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
  auto it = notifiers_.find(fd);
  return it != notifiers_.end() && !it->second->isEnabled();
}

void PortWatch::Rest(int fd, int ms) {
  auto it = notifiers_.find(fd);
  if (it == notifiers_.end()) return;
  QSocketNotifier* notifier = it->second;
  QTimer*& timer = rests_[fd];
  if (timer == nullptr) {
    timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, notifier, [notifier] { notifier->setEnabled(true); });
  }
  notifier->setEnabled(false);
  timer->start(ms);
}

void PortWatch::Unwatch(int fd) {
  auto rest = rests_.find(fd);
  if (rest != rests_.end()) {
    delete rest->second;
    rests_.erase(rest);
  }
  auto it = notifiers_.find(fd);
  if (it == notifiers_.end()) return;
  QSocketNotifier* notifier = it->second;
  notifiers_.erase(it);
  notifier->setEnabled(false);
  if (std::find(draining_.begin(), draining_.end(), notifier) != draining_.end())
    notifier->deleteLater();
  else
    delete notifier;
}

}  // namespace qtview
