// The per-window manager of the kit's Win32 half, plus the process-wide module
// settings and the message loop shared by every skinned window.
#pragma once

#include <windows.h>

#include <vector>

#include "skin/core/UiTypes.h"

// Something that wants to see a window's messages before the window does.
class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide: the module that owns our window classes and the module whose
    // resources (configuration, skin package, icons) the kit reads.
    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    static void SetResourceDll(HINSTANCE instance);
    static HINSTANCE GetResourceDll();
    static void SetResourcePath(const wchar_t* path);
    static const CDuiString& GetResourcePath();
    // Folder of the executable, with a trailing backslash.
    static CDuiString GetInstancePath();

    // Runs until WM_QUIT. Each message is first offered to TranslateMessage.
    static void MessageLoop();
    // Gives the kit's windows a look at a message before it is dispatched; true
    // when a window took it.
    static bool TranslateMessage(const MSG* msg);

    // Binds this manager to its native window; managers are remembered in the
    // order of their creation, which decides who sees a key press first.
    void Init(HWND hwnd);
    HWND GetPaintWindow() const { return m_hWnd; }

    void AddPreMessageFilter(IMessageFilterUI* filter);
    void RemovePreMessageFilter(IMessageFilterUI* filter);
    // Called by TranslateMessage for a message that this window should see first.
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Window settings a layout gives (kept here so hit testing and sizing can read them).
    void SetInitSize(int cx, int cy);
    UiSize GetInitSize() const { return m_initSize; }
    void SetCaptionRect(const UiRect& rc) { m_caption = rc; }
    const UiRect& GetCaptionRect() const { return m_caption; }
    void SetSizeBox(const UiRect& rc) { m_sizeBox = rc; }
    const UiRect& GetSizeBox() const { return m_sizeBox; }
    void SetRoundCorner(int cx, int cy) { m_roundCorner = UiSize{cx, cy}; }
    UiSize GetRoundCorner() const { return m_roundCorner; }
    void SetMinInfo(int cx, int cy) { m_minInfo = UiSize{cx, cy}; }
    UiSize GetMinInfo() const { return m_minInfo; }

private:
    HWND m_hWnd = nullptr;
    std::vector<IMessageFilterUI*> m_preFilters;
    UiSize m_initSize;
    UiRect m_caption;
    UiRect m_sizeBox;
    UiSize m_roundCorner;
    UiSize m_minInfo;
};
