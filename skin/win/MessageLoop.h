// The thread's message loop and the routing of messages among the kit's windows
// (MessageLoop.cpp). CPaintManagerUI::MessageLoop and CPaintManagerUI::TranslateMessage
// are its entry points, as the program calls them; the rule of which window sees a
// key is here.
#pragma once

#include <windows.h>

class CPaintManagerUI;

// Which manager sees a key aimed at `hwnd`: that window's own, or, for a child
// window that is none of ours (a hosted page), the first of our windows in creation
// order on its chain of parents and of our windows' owners; null for none.
CPaintManagerUI* UiKeyManagerFor(HWND hwnd);
