#pragma once

#include "navigation/route_definition.h"

#include <QVariant>
#include <QVariantMap>

// One page of a navigator: the route it came from, its decoded path
// parameters, its extra and the arguments its view receives.
struct RouteMatch {
    QString name;
    QString location;
    QVariantMap params;
    QVariant extra;
    PageKind page = PageKind::Standard;
    int branch = -1;
    // The QML type to show; empty for an empty page.
    QString view;
    QVariantMap arguments;
    // Identity of the page: pages with equal keys are the same page.
    QString pageKey;
    // True for the router's error page; `error` says why.
    bool isError = false;
    QString error;

    // The form QML reads: name, location, view, page, arguments, key, error.
    QVariantMap toVariant() const;
};
