#include "login/LoginWindow.h"

#include <cwchar>

#include "client/BossKeyWin.h"
#include "client/ClientConfig.h"
#include "client/ClientContext.h"
#include "game/GameWindow.h"
#include "login/LoginDecisions.h"
#include "login/LoginOverlay.h"
#include "resources/resource.h"
#include "resources/SkinNames.h"
#include "resources/PlayerText.h"

CMicroClientLogin* GetMicroClientLogin() {
    ClientStages& stages = Client().stages;
    if (!stages.login && !stages.loginGone) stages.login = new CMicroClientLogin();
    return static_cast<CMicroClientLogin*>(stages.login);
}

CMicroClientLogin::CMicroClientLogin() : m_comeForward(ComeForwardMessage(Client().config.clientName)) {}

CMicroClientLogin::~CMicroClientLogin() {
    ClientStages& stages = Client().stages;
    if (stages.login == this) {
        stages.login = nullptr;
        stages.loginGone = true;
    }
}

void CMicroClientLogin::InitWindow() {
    const CMicroClientConfig& cfg = Client().config;
    SetIcon(IDI_APP_ICON);
    // At the window's scale; centred once made (HandleMessage). The caption band and
    // the buttons below stay 100 % numbers, scaled where they are used.
    const UiSize size = m_PaintManager.Scaled(cfg.loginFrameSize);
    ResizeClient(size.cx, size.cy);
    // The caption band's bottom is the configured width, as the layout was designed:
    // with the shipped size the whole window drags by its background.
    m_PaintManager.SetCaptionRect(UiRect{0, 0, 0, cfg.loginFrameSize.cx});

    // The overlay comes once the message loop runs: the player sees this window
    // first, and its page (whose browser takes a while to make) right after.
    ::PostMessageW(m_hWnd, WM_LOGIN_MAKE_OVERLAY, 0, 0);

    PlaceLoginButtons(m_PaintManager.Core(), cfg);
    ::SetWindowTextW(m_hWnd, cfg.clientName.c_str());
    // This window lives as long as the program: the boss key is its to hear. A
    // combination another program holds leaves the client without it (the settings
    // popup says so).
    Client().bossKey.Register(m_hWnd, cfg.bossKey);
}

void CMicroClientLogin::MakeOverlay() {
    if (m_overlay) return;
    // The overlay records its place before it has a window, and goes there over
    // this window at once; from then on it follows every move and size change.
    m_overlay = new CMircroClientWebFrame(this);
    const UiRect& web = Client().config.loginWebRect;
    m_overlay->PlaceOverlay(web.left, web.top, web.right, web.bottom);
    // Made hidden, so that it is never seen where it is made (the screen's corner):
    // its placement shows it over this window.
    if (CreateSelfDeleting(m_overlay, m_hWnd, kOverlayTitle, kLoginWindowStyle & ~static_cast<DWORD>(WS_VISIBLE), 0)) {
        // Placing shows it there, without taking the activation from this window.
        RECT rc = {};
        ::GetWindowRect(m_hWnd, &rc);
        m_overlay->PlaceOverlay(rc.left, rc.top, rc.right, rc.bottom);
    }
    // Without a window the overlay is gone, and its destructor made us forget it.
}

LRESULT CMicroClientLogin::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == m_comeForward && m_comeForward != 0) {
        ComeForward();
        return 0;
    }
    if (uMsg == WM_CREATE) {
        const LRESULT result = StageWindow::HandleMessage(uMsg, wParam, lParam);
        // Centred before it is first shown (its style makes it visible as soon as it
        // is made), so its first frame reaches the screen where it stays; also when
        // no skin package gave it a layout and InitWindow never ran.
        CenterWindow();
        return result;
    }
    if (uMsg == WM_HOTKEY && wParam == BossKey::kBossKeyId) {
        Client().bossKey.Toggle();
        return 0;
    }
    if (uMsg == WM_LOGIN_MAKE_OVERLAY) {
        MakeOverlay();
        return 0;
    }
    if ((uMsg == WM_SIZE || uMsg == WM_MOVE) && m_overlay) {
        RECT rc = {};
        ::GetWindowRect(m_hWnd, &rc);  // no frame: the window and client origins coincide
        // Hidden after the hand-off, a move (a monitor gone, a new resolution) must
        // not bring the login page back over the game.
        m_overlay->PlaceOverlay(rc.left, rc.top, rc.right, rc.bottom, ::IsWindowVisible(m_hWnd) != FALSE);
    }
    return StageWindow::HandleMessage(uMsg, wParam, lParam);
}

void CMicroClientLogin::OnClick(TNotifyUI& msg) {
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == kCtlMinButton) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == kCtlCloseButton) {
        if (::MessageBoxW(m_hWnd, kTextLoginExitQuestion, kTextNoticeCaption, MB_YESNO | MB_ICONINFORMATION) == IDYES)
            Close(1);
    } else if (const wchar_t* page = LoginButtonPage(name)) {
        Client().openUrl(page);
    }
    // Any other name does nothing: the kit's stock window-button handling is not used here.
}

UiSize CMicroClientLogin::DesignSize() {
    return Client().config.loginFrameSize;
}

void CMicroClientLogin::OnScaleChanged() {
    // The move that brought the new scale has placed the overlay already (WM_MOVE,
    // WM_SIZE); its own drawing follows here.
    if (m_overlay) m_overlay->FollowScale(m_PaintManager.GetDpi());
}

void CMicroClientLogin::ForgetOverlay(CMircroClientWebFrame* overlay) {
    if (m_overlay == overlay) m_overlay = nullptr;
}

LRESULT CMicroClientLogin::OnDestroy(UINT, WPARAM, LPARAM, bool& bHandled) {
    Client().bossKey.Unregister();
    ::PostQuitMessage(0);
    bHandled = false;
    return 0;
}

void CMicroClientLogin::ComeForward() {
    // The player started the game again: a client hidden by the boss key comes back first.
    Client().bossKey.Reveal();
    CMircroClientPlayFrame* game = m_overlay ? m_overlay->GetGameWindow() : nullptr;
    const HWND window = game ? game->GetHWND() : m_hWnd;
    if (!::IsWindow(window)) return;
    if (!::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOW);  // hidden to the tray, as it was
    if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);       // back to maximized when it was
    // A question (or a page's alert) open over the window has disabled it: that box
    // is what the player must answer, so it comes to the front.
    ::SetForegroundWindow(::GetLastActivePopup(window));
}

UINT ComeForwardMessage(const CDuiString& clientName) {
    return ::RegisterWindowMessageW((L"Orvanta.ComeForward." + clientName).c_str());
}

namespace {

struct ComeForwardRequest {
    UINT message;
    DWORD self;
};

// Every window of our class in another process hears the request; only a login
// window of the same game answers. That process may take the foreground: this one
// has it, and hands it on.
BOOL CALLBACK PostComeForward(HWND w, LPARAM p) {
    const ComeForwardRequest& r = *reinterpret_cast<const ComeForwardRequest*>(p);
    wchar_t cls[32] = {};
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    if (pid == r.self || !::GetClassNameW(w, cls, 32) || std::wcscmp(cls, kStageWindowClass) != 0) return TRUE;
    ::AllowSetForegroundWindow(pid);
    ::PostMessageW(w, r.message, 0, 0);
    return TRUE;
}

}  // namespace

void BringRunningInstanceForward(const CDuiString& clientName) {
    ComeForwardRequest request = {ComeForwardMessage(clientName), ::GetCurrentProcessId()};
    if (request.message != 0) ::EnumWindows(&PostComeForward, reinterpret_cast<LPARAM>(&request));
}
