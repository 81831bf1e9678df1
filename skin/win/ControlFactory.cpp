/*
 * Matches the element name exactly, case included; a null name yields null.
 */
#include "skin/win/ControlFactory.h"

#include <cwchar>

#include "skin/win/WebBrowser.h"

CControlUI* UiCreateWin32Control(const wchar_t* name) {
    if (name && std::wcscmp(name, L"WebBrowser") == 0) return new CWinWebBrowserUI;
    return nullptr;
}
