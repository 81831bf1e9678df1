#include "game/FullScreen.h"

FullScreenStep NextFullScreenStep(uint32_t style, UiSize screen, const UiRect& workArea) {
    FullScreenStep step;
    if (style & kStylePopup) {
        step.style = kStyleMaximize;
        step.width = workArea.right;
        step.height = workArea.bottom;
    } else {
        step.style = kStylePopup;
        step.width = screen.cx;
        step.height = screen.cy;
    }
    return step;
}
