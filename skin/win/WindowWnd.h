// Thin object wrapper over a native window: class registration, creation with the
// object as the window's user data, and the few window operations the program uses.
#pragma once

#include <windows.h>

class CWindowWnd {
public:
    CWindowWnd() = default;
    virtual ~CWindowWnd() = default;
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Registers the class on first use (an existing class is accepted) and creates
    // the window for the kit's instance module. Returns null on failure.
    // `attached`, when given, says whether a native window was ever attached to this
    // object. A failure after that means the window came and went, and its final
    // message has run (so an object that deletes itself there is gone); a failure
    // before it leaves the object untouched and still the caller's to delete.
    HWND Create(HWND hwndParent, LPCWSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr,
                bool* attached = nullptr);

    void ShowWindow(bool bShow = true, bool bTakeFocus = true);
    // Posts WM_CLOSE with nRet as wParam when the window still exists.
    void Close(UINT nRet = IDOK);
    // Centres the window on the work area of its nearest monitor, kept inside it.
    void CenterWindow();
    // Sets the icon resource as the window's big and small icon.
    void SetIcon(UINT nRes);
    // Gives the client area exactly cx by cy; position and z-order stay.
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Whether `hwnd` is still a window and still attached to `object`. Safe to ask
    // about an object that may have deleted itself: `object` is only compared.
    static bool IsAttached(HWND hwnd, const CWindowWnd* object);
    LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    virtual LPCWSTR GetWindowClassName() const = 0;
    virtual UINT GetClassStyle() const { return 0; }
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The window is gone; the object may delete itself here.
    virtual void OnFinalMessage(HWND hWnd);

    bool RegisterWindowClass();
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
};

// The window placement of CenterWindow, kept apart so it can be checked without a
// window: the top-left corner for a window of `size` on `workArea`.
POINT CenterInWorkArea(const RECT& workArea, SIZE size);
