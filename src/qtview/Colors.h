// The one table that turns the windows' symbolic colours into RGB.
#pragma once

#include <QColor>

#include "toolkit/Color.h"

namespace qtview {

QColor ToQColor(toolkit::Color c);

}  // namespace qtview
