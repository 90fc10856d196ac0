#pragma once

#include "core/models/screen_size.h"

#include <QSizeF>

// The services grid's cells, fixed by the layout class.
namespace services_grid {

constexpr double spacing = 20;
constexpr int minColumns = 2;
constexpr int maxColumns = 12;

// Item width and height: the cells keep this ratio while they stretch.
QSizeF cellSize(ScreenSize layout);
// The available width over (item width + spacing), rounded down, 2 to 12.
int gridColumns(double width, ScreenSize layout);

} // namespace services_grid
