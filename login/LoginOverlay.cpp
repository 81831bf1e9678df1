#include "login/LoginOverlay.h"

#include "client/ClientContext.h"
#include "client/NavigationPolicy.h"
#include "game/GameWindow.h"
#include "login/LoginWindow.h"

CMircroClientWebFrame::CMircroClientWebFrame(CMicroClientLogin* login) : m_login(login) {}

CMircroClientWebFrame::~CMircroClientWebFrame() {
    // The game window belongs to this stage: it goes with us (and deletes itself).
    // By handle: the game window's object deletes itself with its window.
    if (m_gameWindow && ::IsWindow(m_gameWindow)) ::DestroyWindow(m_gameWindow);
    if (m_login) m_login->ForgetOverlay(this);
}

LRESULT CMircroClientWebFrame::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    StageWindow::OnCreate(uMsg, wParam, lParam, bHandled);
    // A plain layered popup: no caption, no clipping of the browser's child window.
    LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    ::SetWindowLongW(m_hWnd, GWL_STYLE,
                     static_cast<LONG>((static_cast<DWORD>(style) & kOverlayStyleKept) | kOverlayStyleAdded));
    LONG ex = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE,
                     static_cast<LONG>((static_cast<DWORD>(ex) & kOverlayExStyleKept) | kOverlayExStyleAdded));
    // Pure green is see-through, to the eye and to the mouse.
    ::SetLayeredWindowAttributes(m_hWnd, RGB(0, 255, 0), 0, LWA_COLORKEY);
    return 0;
}

void CMircroClientWebFrame::InitWindow() {
    AttachBrowser(Client().config.loginURL.c_str());
}

int CMircroClientWebFrame::ChooseDpi(int dpi, UiSize room) {
    return m_login ? m_login->GetPaintManager().GetDpi() : StageWindow::ChooseDpi(dpi, room);
}

void CMircroClientWebFrame::FollowScale(int dpi) {
    m_PaintManager.SetDpi(dpi);
    OnScaleChanged();
}

LRESULT CMircroClientWebFrame::OnDpiChanged(int, const RECT&) {
    if (m_login) FollowScale(m_login->GetPaintManager().GetDpi());
    return 0;
}

BOOL CMircroClientWebFrame::PlaceOverlay(int left, int top, int right, int bottom, bool show) {
    // At the login window's scale: its configured rectangle is a 100 % one.
    const int dpi = m_login ? m_login->GetPaintManager().GetDpi() : m_PaintManager.GetDpi();
    const PlaceAndSize at = m_placement.Place(left, top, right, bottom, dpi);
    // Shown, and raised to the top of the z-order, but never activated: the login
    // window being dragged or restored keeps the focus.
    return ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, at.width, at.height,
                          (show ? SWP_SHOWWINDOW : SWP_NOZORDER) | SWP_NOACTIVATE);
}

LRESULT CMircroClientWebFrame::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_CLOSE && m_login) {
        // Alt+F4 in the login page, or any other close request that reaches the
        // overlay, is the player closing the login window: the program ends as it
        // would from there, instead of leaving a login window with no page.
        ::PostMessageW(m_login->GetHWND(), WM_CLOSE, 0, 0);
        return 0;
    }
    return BrowserStageWindow::HandleMessage(uMsg, wParam, lParam);
}

bool CMircroClientWebFrame::BeforeNavigate2(const UiPageNavigation& navigation) {
    const std::wstring& target = navigation.url;
    const CMicroClientConfig& cfg = Client().config;
    const LoginNavigation what = LoginNavigationFor(target, cfg.playGamekeyWord, cfg.gameHosts);
    if (what == LoginNavigation::Continue) return BrowserStageWindow::BeforeNavigate2(navigation);
    // Stopped either way. Not an address of the game: a page must not pick what the
    // game window shows.
    if (what != LoginNavigation::HandOff) return false;

    bool first = false;
    if (!m_game) {
        auto* game = new CMircroClientPlayFrame();
        game->SetStartURL(TrimToHttp(target).c_str());
        const HWND window = CreateSelfDeleting(game, nullptr, kGameCreationTitle, kGameWindowStyle, 0);
        if (!window) {
            // No game window (and no object any more): the login stage stays on
            // screen as it is, and the next keyword navigation tries again.
            return false;
        }
        m_game = game;
        m_gameWindow = window;
        m_game->CenterWindow();
        first = true;
    }
    // The login window this overlay belongs to (the process's one when none was given).
    if (CMicroClientLogin* login = m_login ? m_login : GetMicroClientLogin()) login->ShowWindow(false, true);
    ShowWindow(false, true);
    if (first) m_game->ShowAsLeft();
    else m_game->ComeBackForHandOff();
    return false;
}
