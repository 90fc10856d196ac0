#pragma once

// The six layout classes of the window width, widest first; layouts compare
// the index. A width on a boundary belongs to the narrower class.
enum class ScreenSize {
    desktop = 0,  // w > 1440
    laptop,       // 1024 < w <= 1440
    lTablet,      // 768 < w <= 1024
    tablet,       // 425 < w <= 768
    mobile,       // 375 < w <= 425
    sMobile,      // w <= 375
};

ScreenSize screenSizeFor(double width);

// The mobile frame with the bottom bar (w <= 768).
inline bool isMobileLayout(ScreenSize size)
{
    return int(size) > 2;
}
