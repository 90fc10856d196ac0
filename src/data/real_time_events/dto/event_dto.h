#pragma once

#include "domain/real_time_events/entities/event_entities.h"

class JsonReader;

// Reads one event object of an events reply into its record. "type" must be
// a string; a known kind is read strictly by its own reader (a missing or
// mistyped key, or an enumeration value outside its table, throws); heartbeats
// and unknown kinds become `unsupported` records carrying only their id.
namespace EventDto {

EventPtr parse(const JsonReader& reader);

} // namespace EventDto
