#pragma once

// The toolkit's theme modes; this program only produces light and dark.
enum class ThemeMode { system, light, dark };
