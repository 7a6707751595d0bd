#pragma once
// Interface strings as Qt texts.

#include <QString>

#include "app/strings/ui_strings.h"

namespace lexaro::app {

inline QString uiText(long id) { return QString::fromStdU16String(uiStrings().text(id)); }

}  // namespace lexaro::app
