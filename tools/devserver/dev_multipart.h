#pragma once

#include "devserver/dev_http.h"

namespace devserver {

// Splits a multipart/form-data body into the request's form fields and files.
void parseMultipart(Request& request);

} // namespace devserver
