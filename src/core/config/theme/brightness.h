/*
 * Tells the light variant of a theme from the dark one.
 */
#pragma once

enum class Brightness { light, dark };
