/*
 * Finds the cell of a condition's icon inside the skin's weather icon grid for a layout.
 */
#include "app/skin/weather_icons.h"

namespace lexaro::app {

int weatherIconIndex(int condition) {
    return condition >= 0 && condition < kWeatherConditionCount ? condition : kWeatherIconNoData;
}

PartRect weatherIconRect(SkinLayout layout, int condition) {
    PartRect strip = skinPartRect(layout, kPartWeatherIcons);
    // Cells are square, a seventh of the strip width: a strip 168 wide gives cells of 24, and
    // condition 30 lands at column 2, row 4.
    int cell = strip.width() / kWeatherIconColumns;
    int i = weatherIconIndex(condition);
    int left = strip.left + (i % kWeatherIconColumns) * cell;
    int top = strip.top + (i / kWeatherIconColumns) * cell;
    return {left, top, left + cell - 1, top + cell - 1};
}

}  // namespace lexaro::app
