// Turns an icon into the kit's picture type, so a window can show an icon (the
// game window its small application icon, as the "Logo.png" image). It reads the
// icon's colour and mask; premultiplying is the core's rule (UiPremultiply).
#pragma once

#include <windows.h>

#include "skin/core/UiBitmap.h"

// The icon's pixels as a 32-bit top-down bitmap with premultiplied colours. An icon
// with an alpha channel keeps it; one without takes its transparency from the
// mask. False when the icon's bitmaps cannot be read.
bool IconToBitmap(HICON icon, UiBitmap& out);

// Whether any pixel is less than opaque, so the picture must be blended rather than copied.
bool HasTransparency(const UiBitmap& bitmap);
