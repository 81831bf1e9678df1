// The tray icon's rules that need no window: the tooltip text and what a mouse
// message from the icon asks for. CTrayIcon (TrayIcon.h) carries them out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "skin/core/UiTypes.h"

// Copies the game title into the tooltip field of `capacity` code units (the
// terminating null included), cut to what fits, never splitting a UTF-16
// surrogate pair. Returns the number of code units copied before the null.
size_t FillTrayTip(const CDuiString& name, wchar_t* tip, size_t capacity);

enum class TrayAction { None, ShowIfHidden, OpenMenu };

// What a mouse message from the tray callback asks for.
TrayAction TrayActionFor(uint32_t mouseMessage);
