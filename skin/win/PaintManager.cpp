#include "skin/win/PaintManager.h"

#include <algorithm>

namespace {

HINSTANCE g_instance = nullptr;
HINSTANCE g_resourceDll = nullptr;
CDuiString& ResourcePath() {
    static CDuiString path;
    return path;
}
// Every live manager, in the order of Init: the first one on a key press's
// parent/owner chain is the one that sees it.
std::vector<CPaintManagerUI*>& Managers() {
    static std::vector<CPaintManagerUI*> managers;
    return managers;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
    auto& all = Managers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE CPaintManagerUI::GetInstance() { return g_instance; }
void CPaintManagerUI::SetResourceDll(HINSTANCE instance) { g_resourceDll = instance; }
HINSTANCE CPaintManagerUI::GetResourceDll() { return g_resourceDll ? g_resourceDll : g_instance; }
void CPaintManagerUI::SetResourcePath(const wchar_t* path) { ResourcePath() = path ? path : L""; }
const CDuiString& CPaintManagerUI::GetResourcePath() { return ResourcePath(); }

CDuiString CPaintManagerUI::GetInstancePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(g_instance, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return CDuiString();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);  // truncated: long path, try a larger buffer
    }
    size_t slash = path.find_last_of(L"\\/");
    return CDuiString(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1));
}

void CPaintManagerUI::MessageLoop() {
    MSG msg = {};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

bool CPaintManagerUI::TranslateMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return false;
    // Copy: a handler may create or destroy windows (and so managers) while we walk.
    std::vector<CPaintManagerUI*> managers = Managers();
    const bool isKey = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    for (CPaintManagerUI* pm : managers) {
        if (std::find(Managers().begin(), Managers().end(), pm) == Managers().end()) continue;
        bool match = false;
        if (isKey) {
            // A key aimed at a child (a hosted page) belongs to the first of our windows
            // on its chain of parents; for a popup the chain goes on with its owner.
            for (HWND w = msg->hwnd; w; w = ::GetParent(w)) {
                if (w == pm->m_hWnd) {
                    match = true;
                    break;
                }
            }
        } else {
            match = (msg->hwnd == pm->m_hWnd);
        }
        if (!match) continue;
        LRESULT res = 0;
        return pm->PreMessageHandler(msg->message, msg->wParam, msg->lParam, res);
    }
    return false;
}

void CPaintManagerUI::Init(HWND hwnd) {
    m_hWnd = hwnd;
    auto& all = Managers();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
    if (filter && std::find(m_preFilters.begin(), m_preFilters.end(), filter) == m_preFilters.end())
        m_preFilters.push_back(filter);
}

void CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
    m_preFilters.erase(std::remove(m_preFilters.begin(), m_preFilters.end(), filter), m_preFilters.end());
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    std::vector<IMessageFilterUI*> filters = m_preFilters;
    for (IMessageFilterUI* f : filters) {
        bool handled = false;
        LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = r;
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_initSize = UiSize{cx, cy};
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
}
