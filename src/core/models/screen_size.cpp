/*
 * Tests the limits from the widest down, so the first one exceeded decides: 1024 fails the laptop
 * test and gives lTablet.
 */
#include "core/models/screen_size.h"

ScreenSize screenSizeFor(double width)
{
    if (width > 1440)
        return ScreenSize::desktop;
    if (width > 1024)
        return ScreenSize::laptop;
    if (width > 768)
        return ScreenSize::lTablet;
    if (width > 425)
        return ScreenSize::tablet;
    if (width > 375)
        return ScreenSize::mobile;
    return ScreenSize::sMobile;
}
