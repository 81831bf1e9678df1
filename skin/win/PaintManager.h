// The per-window manager of the kit's Win32 half: binds a native window to its
// portable window core, turns messages into core input, and paints the core's
// off-screen bitmap to the screen (BitBlt, or UpdateLayeredWindow for windows with
// an alpha background). The process-wide state is UiModule()'s (ModuleState.h);
// the message loop and the routing of keys between windows are MessageLoop.cpp's.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "skin/core/UiTypes.h"
#include "skin/core/UiWindowCore.h"
#include "skin/win/Dib.h"

class CGdiTextRenderer;
class CSkinPictureSource;

// A notification from a control ("click", ...).
struct TNotifyUI {
    CDuiString sType;
    CControlUI* pSender = nullptr;
};

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

// Something that wants to see a window's messages before the window does.
class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

// Hosted objects that want the keys first (a web page's own shortcuts).
class ITranslateAccelerator {
public:
    virtual ~ITranslateAccelerator() = default;
    virtual bool TranslateAccelerator(MSG* msg) = 0;
};

class CPaintManagerUI : public IUiNotifyReceiver {
public:
    CPaintManagerUI();
    ~CPaintManagerUI() override;
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // The program's modules, as start-up gives them: the one that owns our window
    // classes (and icons, menus), and the one whose resources (configuration, skin
    // package) the kit reads. Everything else of the process's is read and written
    // through UiModule() (ModuleState.h).
    static void SetInstance(HINSTANCE instance);
    static void SetResourceDll(HINSTANCE instance);

    // Runs until WM_QUIT. Each message is first offered to TranslateMessage
    // (both in MessageLoop.cpp).
    static void MessageLoop();
    // Gives the kit's windows a look at a message before it is dispatched; true
    // when a window took it (it is then not dispatched). A message aimed at one of
    // our windows goes to that window's own manager. A key aimed at a child window
    // that is not ours (a hosted page) is first offered to the page's own keys, by
    // the nearest of our windows that hosts it, and then goes to the first of our
    // windows (in creation order) on the child's chain of parents and owners.
    static bool TranslateMessage(const MSG* msg);

    // The manager bound to a native window, or null.
    static CPaintManagerUI* FromWindow(HWND hwnd);

    // Binds this manager to its native window.
    void Init(HWND hwnd);
    HWND GetPaintWindow() const { return m_hWnd; }

    CUiWindowCore& Core() { return m_core; }
    // Takes the built tree.
    void AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_core.GetRoot(); }
    CControlUI* FindControl(const wchar_t* name) const { return m_core.FindControl(name); }
    CControlUI* FindControl(POINT pt) const { return m_core.FindControlAt(pt.x, pt.y); }

    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void Notify(CControlUI* sender, const wchar_t* type) override;

    void AddPreMessageFilter(IMessageFilterUI* filter);
    void RemovePreMessageFilter(IMessageFilterUI* filter);
    void AddTranslateAccelerator(ITranslateAccelerator* accelerator);
    void RemoveTranslateAccelerator(ITranslateAccelerator* accelerator);
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    bool TranslateAccelerator(MSG* msg);

    // The window's own message handling for its controls: painting, sizing, mouse,
    // keys, cursor. True when the message was used up.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // The window's display scale (96 = 100 %): every layout number is scaled to it.
    // A new scale places, prepares and paints the window anew.
    void SetDpi(int dpi) { m_core.SetDpi(dpi); }
    int GetDpi() const { return m_core.GetDpi(); }
    // A 100 % length, or the edges of a 100 % rectangle, at the window's scale.
    int32_t Scaled(int32_t v) const { return m_core.Scaled(v); }
    UiRect Scaled(const UiRect& r) const { return UiScaleRect(r, GetDpi()); }
    UiSize Scaled(const UiSize& s) const { return UiScaleSize(s, GetDpi()); }

    // Window settings from the layout (100 % values; the window takes the initial
    // size at its scale).
    void SetInitSize(int cx, int cy);
    UiSize GetInitSize() const { return m_core.Settings().initSize; }
    void SetCaptionRect(const UiRect& rc) { m_core.Settings().caption = rc; }
    const UiRect& GetCaptionRect() const { return m_core.Settings().caption; }
    void SetSizeBox(const UiRect& rc) { m_core.Settings().sizeBox = rc; }
    const UiRect& GetSizeBox() const { return m_core.Settings().sizeBox; }
    UiSize GetRoundCorner() const { return m_core.Settings().roundCorner; }
    UiSize GetMinInfo() const { return m_core.Settings().minInfo; }
    bool IsLayered() const { return m_core.Settings().alphaBackground; }

    // Registers a ready bitmap (32-bit, top-down, premultiplied) under an image name.
    bool AddImage(const wchar_t* name, const UiBitmap& bitmap, bool hasAlpha);

    // Paints what is pending now (used by layered windows and tests).
    void PaintNow();

private:
    // The parts of MessageHandler, by message.
    void OnPaint();
    void OnClientSize(int width, int height);
    // Paints and presents the whole frame now (a layered window's every update).
    void PaintWhole();
    bool OnPointer(UINT uMsg, LPARAM lParam, LRESULT& lRes);
    bool OnSetCursor(LRESULT& lRes);
    bool OnKeyDown(WPARAM key, LRESULT& lRes);
    static void OnCoreChange(void* ctx, const UiRect* rc);
    void Render(const UiRect& area);
    bool EnsureSurface(int width, int height);
    void PresentLayered(const UiRect& dirty);

    HWND m_hWnd = nullptr;
    CUiWindowCore m_core;
    std::unique_ptr<CGdiTextRenderer> m_text;
    std::unique_ptr<CSkinPictureSource> m_pictures;
    std::vector<IMessageFilterUI*> m_preFilters;
    std::vector<ITranslateAccelerator*> m_accelerators;
    std::vector<INotifyUI*> m_notifiers;
    // The painted client area: the core paints straight into the DIB section, so
    // there is one frame in memory and no copy per paint.
    CDibSection m_surface;
    UiBitmap m_buffer;  // borrows m_surface's pixels
    bool m_trackingMouse = false;
    bool m_repaintPosted = false;
    bool m_releasingCapture = false;
};

// Posted to a layered window when its content changed.
constexpr UINT WM_UI_REPAINT = WM_APP + 0x3A1;
static_assert(WM_UI_REPAINT < 0xC000, "a private message, below the registered ones");
