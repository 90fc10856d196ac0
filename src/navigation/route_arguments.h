#pragma once

#include "navigation/route_definition.h"

struct RouteMatch;

// Fills the view arguments of a matched page from its decoded path
// parameters and extra. A path id that is not a decimal integer turns the
// page into the error page instead.
void applyRouteArguments(RouteMatch& page, RouteArguments rule);
