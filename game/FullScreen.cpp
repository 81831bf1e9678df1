/*
 * Keeps no state: the WS_POPUP bit in the style passed in alone decides the direction.
 */
#include "game/FullScreen.h"

#include "skin/core/UiNumbers.h"

FullScreenStep NextFullScreenStep(uint32_t style, const UiRect& monitor, const UiRect& workArea) {
    FullScreenStep step;
    step.x = monitor.left;
    step.y = monitor.top;
    if (style & kStylePopup) {
        step.style = kStyleMaximize;
        // With the monitor's left at 1920 and a work area from 1980 to 3840, the width is 1920,
        // not 1860.
        step.width = UiSaturate32(int64_t{workArea.right} - monitor.left);
        step.height = UiSaturate32(int64_t{workArea.bottom} - monitor.top);
    } else {
        step.style = kStylePopup;
        step.width = UiSaturate32(int64_t{monitor.right} - monitor.left);
        step.height = UiSaturate32(int64_t{monitor.bottom} - monitor.top);
    }
    return step;
}
