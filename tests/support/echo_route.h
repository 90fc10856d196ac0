#pragma once

#include "devserver/dev_router.h"

// Adds "/echo" (under the API and at the root, every common method) to a
// devserver: it answers with what it received, decoded, as
// {"method", "query": [[k, v]...], "form": [[k, v]...], "files": [{"field",
// "file_name", "content_type", "size"}], "body", "content_type"}.
void addEchoRoutes(devserver::Router& router);
