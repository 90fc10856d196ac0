#pragma once

namespace devserver {

// The one server release the devserver speaks: every reply, event and error
// follows the API documentation at this feature level.
inline constexpr int zulipFeatureLevel = 421;
inline constexpr auto zulipVersion = "11.0";
inline constexpr auto zulipMergeBase = "11.0";

} // namespace devserver
