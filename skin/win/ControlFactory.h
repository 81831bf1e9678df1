// The Win32 half's control factory, handed to the layout builder: the controls
// whose work only Windows can do.
#pragma once

#include "skin/core/UiControls.h"

// CWinWebBrowserUI for the "WebBrowser" element, null for every other name (the
// kit's class then).
CControlUI* UiCreateWin32Control(const wchar_t* name);
