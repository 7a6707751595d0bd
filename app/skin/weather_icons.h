#pragma once
// The weather condition icons of the skin (part 117): a grid of 7 x 7
// icons of 24 x 24 pixels (48 x 48 at twice the size). Icons 0..47 are
// the forecast service's condition numbers:
//   0 tornado, 1 tropical storm, 2 hurricane, 3 severe thunderstorms,
//   4 thunderstorms, 5 rain and snow, 6 rain and sleet, 7 snow and sleet,
//   8 freezing drizzle, 9 drizzle, 10 freezing rain, 11 and 12 showers,
//   13 snow flurries, 14 light snow showers, 15 blowing snow, 16 snow,
//   17 hail, 18 sleet, 19 dust, 20 fog, 21 haze, 22 smoke, 23 blustery,
//   24 windy, 25 cold, 26 cloudy, 27 mostly cloudy (night), 28 mostly
//   cloudy (day), 29 partly cloudy (night), 30 partly cloudy (day),
//   31 clear (night), 32 sunny, 33 fair (night), 34 fair (day), 35 rain
//   and hail, 36 hot, 37 isolated thunderstorms, 38 and 39 scattered
//   thunderstorms, 40 scattered showers, 41 heavy snow, 42 scattered snow
//   showers, 43 heavy snow, 44 partly cloudy, 45 thundershowers, 46 snow
//   showers, 47 isolated thundershowers;
// icon 48 stands for any other number (no data).

#include "app/skin/skin_parts.h"

namespace lexaro::app {

constexpr int kWeatherConditionCount = 48;
constexpr int kWeatherIconNoData = 48;
constexpr int kWeatherIconColumns = 7;

// The icon drawn for a condition number: itself, or kWeatherIconNoData.
int weatherIconIndex(int condition);

// The rectangle of a condition's icon inside the skin picture.
PartRect weatherIconRect(SkinLayout layout, int condition);

}  // namespace lexaro::app
