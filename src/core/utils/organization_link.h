#pragma once

#include <QString>

// The one rule for an organization link, shared by the link screen and the
// add-organization dialog: the trimmed text parses as a URL with an authority
// (a host after "//") and the https scheme, in any letter case; plain http
// only for a loopback host (localhost, 127.0.0.0/8, [::1]). An empty text is
// not a link (callers show no error for it but do not submit it).
bool isValidOrganizationLink(const QString& text);
