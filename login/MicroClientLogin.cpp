#include "login/MicroClientLogin.h"

#include <shellapi.h>

#include "app/ClientConfig.h"
#include "login/LoginDecisions.h"
#include "login/MicroClientWebFrame.h"
#include "resources/resource.h"

namespace {

CMicroClientLogin* g_login = nullptr;
bool g_loginGone = false;  // deleted at shutdown: never hand it out (or make a new one) again

}  // namespace

CMicroClientLogin* GetMicroClientLogin() {
    if (!g_login && !g_loginGone) g_login = new CMicroClientLogin();
    return g_login;
}

CMicroClientLogin::~CMicroClientLogin() {
    if (g_login == this) {
        g_login = nullptr;
        g_loginGone = true;
    }
}

void CMicroClientLogin::InitWindow() {
    const CMicroClientConfig& cfg = g_MicroClientConfig;
    SetIcon(IDI_APP_ICON);
    ResizeClient(cfg.loginFrameSize.cx, cfg.loginFrameSize.cy);
    // The caption band's bottom is the configured width, as the layout was designed:
    // with the shipped size the whole window drags by its background.
    m_PaintManager.SetCaptionRect(UiRect{0, 0, 0, cfg.loginFrameSize.cx});

    // The overlay records its place before it has a window; it reaches that place
    // at this window's next move or size change (the centring at start-up).
    m_overlay = new CMircroClientWebFrame(this);
    const UiRect& web = cfg.loginWebRect;
    m_overlay->PlaceOverlay(web.left, web.top, web.right, web.bottom);
    bool attached = false;
    if (m_overlay->Create(m_hWnd, L"VexaWindow", 0x96C80000, 0, 0, 0, 0, 0, nullptr, &attached)) {
        m_overlay->ShowWindow(true, true);
    } else if (!attached) {
        delete m_overlay;  // never had a window; its destructor forgets it here
    }
    // A window that came and went has already made us forget the overlay.

    PlaceLoginButtons(m_PaintManager.Core(), cfg);
    ::SetWindowTextW(m_hWnd, cfg.clientName.c_str());
}

LRESULT CMicroClientLogin::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if ((uMsg == WM_SIZE || uMsg == WM_MOVE) && m_overlay) {
        RECT rc = {};
        ::GetWindowRect(m_hWnd, &rc);  // no frame: the window and client origins coincide
        m_overlay->PlaceOverlay(rc.left, rc.top, rc.right, rc.bottom);
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void CMicroClientLogin::OnClick(TNotifyUI& msg) {
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == L"minbtn") {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == L"closebtn") {
        if (::MessageBoxW(m_hWnd, L"此操作将退出游戏，是否继续？", L"提示", MB_YESNO | MB_ICONINFORMATION) == IDYES)
            Close(1);
    } else if (const wchar_t* page = LoginButtonPage(name)) {
        ::ShellExecuteW(nullptr, L"open", page, nullptr, nullptr, SW_SHOWNORMAL);
    }
    // Any other name does nothing: the kit's stock window-button handling is not used here.
}

void CMicroClientLogin::ForgetOverlay(CMircroClientWebFrame* overlay) {
    if (m_overlay == overlay) m_overlay = nullptr;
}

void CMicroClientLogin::OnFinalMessage(HWND) {
    delete this;
}

LRESULT CMicroClientLogin::OnDestroy(UINT, WPARAM, LPARAM, bool& bHandled) {
    ::PostQuitMessage(0);
    bHandled = false;
    return 0;
}
