#include "client/PageFailureCover.h"

#include "client/ClientContext.h"
#include "client/PageFailure.h"
#include "client/StageWindows.h"
#include "skin/core/UiControls.h"
#include "resources/SkinNames.h"

// The cover itself: a child window of the host, over the browser's area, drawn by
// the kit from its own layout.
class CPageFailurePage : public StageWindow {
public:
    explicit CPageFailurePage(PageFailureCover* cover) : m_cover(cover) {}
    LPCWSTR GetWindowClassName() const override { return L"VexaPageFailure"; }
    CDuiString GetSkinFile() override { return L"netError.xml"; }
    void OnClick(TNotifyUI& msg) override {
        if (msg.pSender && msg.pSender->GetName() == kCtlRetryButton && m_cover) m_cover->Retry();
    }
    void Say(const std::wstring& title, const std::wstring& reason) {
        if (CControlUI* c = m_PaintManager.FindControl(kCtlCoverTitle)) c->SetText(title.c_str());
        if (CControlUI* c = m_PaintManager.FindControl(kCtlCoverReason)) c->SetText(reason.c_str());
    }
    void Forget() { m_cover = nullptr; }
    // Drawn at its host's scale: it lies over the host's page.
    int ChooseDpi(int dpi, UiSize room) override {
        const CPaintManagerUI* host = CPaintManagerUI::FromWindow(::GetParent(m_hWnd));
        return host ? host->GetDpi() : StageWindow::ChooseDpi(dpi, room);
    }
    // Keys typed on the cover are its host's, as keys typed in the page it covers are
    // (F8 switches the game window's full screen from here too); what the host leaves
    // goes on to the cover's own button.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override {
        if (uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST) {
            CPaintManagerUI* host = CPaintManagerUI::FromWindow(::GetParent(m_hWnd));
            LRESULT result = 0;
            if (host && host->PreMessageHandler(uMsg, wParam, lParam, result)) {
                bHandled = true;
                return result;
            }
        }
        return StageWindow::MessageHandler(uMsg, wParam, lParam, bHandled);
    }

private:
    PageFailureCover* m_cover;
};

PageFailureCover::~PageFailureCover() {
    if (Window()) {
        m_page->Forget();
        ::DestroyWindow(m_pageWindow);
    }
}

void PageFailureCover::Attach(HWND host, CWebBrowserUI* browser) {
    m_host = host;
    m_browser = browser;
}

HWND PageFailureCover::Window() const {
    // The page goes with its host: a handle that is no window any more is no page.
    return m_pageWindow && ::IsWindow(m_pageWindow) ? m_pageWindow : nullptr;
}

bool PageFailureCover::Showing() const {
    const HWND w = Window();
    return w && ::IsWindowVisible(w);
}

void PageFailureCover::BeforeNavigate(bool topLevel) {
    if (topLevel) m_failedSinceStart = false;
}

bool PageFailureCover::NavigateError(const UiPageFailure& failure) {
    if (!failure.topLevel) return false;
    if (!IsPageFailure(failure.status)) {
        // The engine's own trouble with a page that did come (Wine, having no HTML
        // engine, ends every page that loads so): the game was reached.
        NavigateComplete(true);
        return false;
    }
    // Our page instead of the engine's.
    if (!failure.url.empty()) m_failedUrl = failure.url;
    m_failedSinceStart = true;
    Show(failure.status);
    return true;
}

void PageFailureCover::NavigateComplete(bool topLevel) {
    if (topLevel && !m_failedSinceStart) Hide();
}

void PageFailureCover::Show(long status) {
    if (!m_host || !m_browser) return;
    if (!Window()) {
        auto* page = new CPageFailurePage(this);
        m_pageWindow = CreateSelfDeleting(page, m_host, L"", WS_CHILD | WS_CLIPSIBLINGS, 0);
        m_page = m_pageWindow ? page : nullptr;
        if (!m_page) return;
    }
    m_page->Say(Client().config.clientName, PageFailureReason(status));
    m_browser->ShowPage(false);
    Place();
    ::SetWindowPos(m_pageWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void PageFailureCover::Hide() {
    if (!Showing()) return;
    ::ShowWindow(m_pageWindow, SW_HIDE);
    if (m_browser->IsVisible()) m_browser->ShowPage(true);
}

void PageFailureCover::Place() {
    if (!Window() || !m_browser) return;
    if (const CPaintManagerUI* host = CPaintManagerUI::FromWindow(m_host))
        m_page->GetPaintManager().SetDpi(host->GetDpi());
    const UiRect rc = m_browser->GetPos();
    ::SetWindowPos(m_pageWindow, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PageFailureCover::Retry() {
    if (m_failedUrl.empty() || !m_browser) return false;
    m_browser->Navigate2(m_failedUrl.c_str());
    return true;
}
