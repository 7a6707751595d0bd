#pragma once
// The weather condition icons (see app/skin/weather_icons.h for the
// numbers), drawn on a 24 x 24 grid in the theme's sky colours.

#include <QPainter>
#include <QRectF>

#include "tools/skinbuild/skin_theme.h"

namespace lexaro::skinbuild {

void drawWeatherIcon(QPainter& painter, int index, const QRectF& box, const SkinTheme& theme);

}  // namespace lexaro::skinbuild
