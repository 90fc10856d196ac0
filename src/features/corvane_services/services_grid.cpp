/*
 * Gives the grid its fixed cell sizes and derives the column count from them.
 */
#include "features/corvane_services/services_grid.h"

#include <algorithm>
#include <cmath>

namespace services_grid {

QSizeF cellSize(ScreenSize layout)
{
    const double width = isMobileLayout(layout) ? 170 : 458;
    switch (layout) {
    case ScreenSize::desktop:
    case ScreenSize::laptop:
        return {width, 240};
    case ScreenSize::lTablet:
        return {width, 210};
    case ScreenSize::tablet:
    case ScreenSize::mobile:
        return {width, 230};
    case ScreenSize::sMobile:
        // Shares the return below with values outside the enum, which an int cast from the page
        // can produce.
        break;
    }
    return {width, 260};
}

int gridColumns(double width, ScreenSize layout)
{
    // A desktop width of 1400 gives 1400 / 478 = 2.9, so 2 columns.
    const double columns = std::floor(std::max(0.0, width) / (cellSize(layout).width() + spacing));
    // Clamping before the cast keeps huge widths within int range.
    return int(std::clamp(columns, double(minColumns), double(maxColumns)));
}

} // namespace services_grid
