#pragma once

#include <QString>

// The base URL of the maker's public organization, offered on the link screen
// and in the add-organization dialog. A setting: HALVORY_PUBLIC_SERVER_URL
// overrides the built-in default (e.g. to point a demo at a local server).
QString publicServerUrl();
