/*
 * Sends a QTimer's timer events through QCoreApplication's delivery instead of QApplication's;
 * every other event takes QApplication's path.
 */
#include "qtview/QtApplication.h"

#include <QEvent>
#include <QTimer>

namespace qtview {

[[gnu::hot]] bool QtApplication::notify(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(receiver) != nullptr)
    return QCoreApplication::notify(receiver, event);
  return QApplication::notify(receiver, event);
}

}  // namespace qtview
