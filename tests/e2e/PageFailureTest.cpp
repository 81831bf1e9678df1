// A login or game page that cannot be reached: the client covers the browser's area
// with its own page (the game's name, a reason, Retry) instead of the engine's error
// page, Retry (and the game window's reload) asks for the failed address again, and a
// navigation that succeeds takes the cover away. Under Wine no page renders, but the
// browser reports a refused connection and an HTTP failure as it would on Windows.
#include "ClientTest.h"

using namespace e2e;

namespace {

RECT ScreenRect(HWND w) {
    RECT rc = {};
    GetWindowRect(w, &rc);
    return rc;
}

// Where the cover shows the Retry button's normal face, in screen coordinates; false
// when no place near the layout's centre does.
bool FindRetryFace(HWND cover, const UiPreparedImage& retry, POINT* at) {
    const int fw = retry.bitmap.width / 3, fh = retry.bitmap.height;
    RECT rc = ScreenRect(cover);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The panel (380 x 200) is centred; the button sits 136 px below its top, centred.
    const int x0 = rc.left + (w - fw) / 2, y0 = rc.top + (h - 200) / 2 + 136;
    RECT area = {x0 - 3, y0 - 3, x0 + fw + 3, y0 + fh + 3};
    std::vector<uint32_t> screen = ScreenPixels(area);
    const int aw = area.right - area.left;
    for (int oy = 0; oy <= 6; ++oy) {
        for (int ox = 0; ox <= 6; ++ox) {
            int compared = 0, equal = 0;
            for (int y = 4; y < fh - 4; y += 3) {
                for (int x = 6; x < fw - 6; x += 3) {
                    const uint32_t px = retry.bitmap.At(x, y);
                    if ((px >> 24) != 255) continue;
                    ++compared;
                    if (screen[static_cast<size_t>((oy + y) * aw + ox + x)] == (px & 0xFFFFFF)) ++equal;
                }
            }
            if (compared > 50 && equal == compared) {
                *at = {area.left + ox + fw / 2, area.top + oy + fh / 2};
                return true;
            }
        }
    }
    return false;
}

class PageFailure : public ClientTest {
protected:
    // Starts a copy whose login page is `loginUrl` and waits for its overlay.
    void StartWithLoginPage(const std::string& loginUrl) {
        exe_ = VariantWithConfig(L"page-failure", ShippedConfigWith("<loginURL value=\"" + loginUrl + "\" />"));
        p_ = &Launch(exe_);
        ASSERT_TRUE(WaitUntil(
            [&] {
                std::vector<HWND> overlays = FindWindows(p_->Pid(), L"VexaClientFrame", L"VexaWindow");
                overlay_ = overlays.empty() ? nullptr : overlays.front();
                return overlay_ != nullptr;
            },
            ScaledTimeout(15000)))
            << "no login overlay";
    }
    std::wstring exe_;
    ClientProcess* p_ = nullptr;
    HWND overlay_ = nullptr;
};

TEST_F(PageFailure, AnUnreachableLoginPageIsCoveredByTheClientsPageWithRetry) {
    UiPreparedImage retry;
    ASSERT_TRUE(LoadPackagePicture(ClientExe(), "retry.png", retry));
    LoopbackListener server;
    ASSERT_TRUE(server.Started());
    server.SetStatus(404);
    const struct {
        const char* name;
        std::string url;
    } cases[] = {
        {"connection refused", "http://127.0.0.1:1/"},
        {"HTTP 404", "http://127.0.0.1:" + std::to_string(server.Port()) + "/client"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartWithLoginPage(c.url));
        ASSERT_TRUE(WaitUntil([&] { return PageFailureCoverShown(overlay_); }, ScaledTimeout(15000))) << "no cover";
        HWND cover = PageFailureCoverOf(overlay_);
        // Over the whole browser area (the overlay is all page), instead of the browser.
        RECT coverRect = ScreenRect(cover), overlayRect = ScreenRect(overlay_);
        EXPECT_TRUE(EqualRect(&coverRect, &overlayRect));
        EXPECT_FALSE(BrowserWindowShown(overlay_)) << "the engine's page still shows";
        POINT button;
        EXPECT_TRUE(WaitUntil([&] { return FindRetryFace(cover, retry, &button); })) << "no Retry button on screen";
        p_->Kill();
    }
}

TEST_F(PageFailure, RetryAsksForTheFailedPageAgainAndASuccessTakesTheCoverAway) {
    UiPreparedImage retry;
    ASSERT_TRUE(LoadPackagePicture(ClientExe(), "retry.png", retry));
    LoopbackListener server;
    ASSERT_TRUE(server.Started());
    server.SetStatus(503);
    ASSERT_NO_FATAL_FAILURE(StartWithLoginPage("http://127.0.0.1:" + std::to_string(server.Port()) + "/client"));
    ASSERT_TRUE(WaitUntil([&] { return PageFailureCoverShown(overlay_); }, ScaledTimeout(15000))) << "no cover";
    const size_t asked = server.Requests().size();
    ASSERT_GE(asked, 1u);

    // The server is back: the player clicks Retry.
    server.SetStatus(200);
    POINT button;
    ASSERT_TRUE(WaitUntil([&] { return FindRetryFace(PageFailureCoverOf(overlay_), retry, &button); }));
    HWND login = FindLoginWindow(p_->Pid(), L"Orvanta");
    ASSERT_NE(login, nullptr);
    BringToFront(login);
    ClickAt(button.x, button.y);
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() > asked; }, ScaledTimeout(10000)))
        << "Retry asked for nothing";
    EXPECT_EQ(server.Requests().back(), "GET /client HTTP/1.1");
    EXPECT_TRUE(WaitUntil([&] { return !PageFailureCoverShown(overlay_) && BrowserWindowShown(overlay_); },
                          ScaledTimeout(10000)))
        << "the cover stayed over a page that loaded";
    CloseAndExpectExitZero(*p_, login);
}

}  // namespace
