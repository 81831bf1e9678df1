#include "login/MicroClientLogin.h"

#include "app/ClientConfig.h"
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
    // The caption band's bottom is the configured width, as the layout was designed.
    m_PaintManager.SetCaptionRect(UiRect{0, 0, 0, cfg.loginFrameSize.cx});
    ::SetWindowTextW(m_hWnd, cfg.clientName.c_str());
}

void CMicroClientLogin::OnFinalMessage(HWND) {
    delete this;
}

LRESULT CMicroClientLogin::OnDestroy(UINT, WPARAM, LPARAM, bool& bHandled) {
    ::PostQuitMessage(0);
    bHandled = false;
    return 0;
}
