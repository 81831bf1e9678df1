// The login web overlay: a borderless layered popup owned by the login window that
// shows the login page, and hands the game over to the game window when the page
// navigates to an address with the configured keyword.
#pragma once

#include "client/BrowserStageWindow.h"
#include "login/LoginDecisions.h"
#include "login/LoginStage.h"

class CMicroClientLogin;
class CMircroClientPlayFrame;

class CMircroClientWebFrame : public BrowserStageWindow {
public:
    explicit CMircroClientWebFrame(CMicroClientLogin* login = nullptr);
    ~CMircroClientWebFrame() override;

    void InitWindow() override;
    CDuiString GetSkinFile() override { return L"loginWebWnd.xml"; }

    // The first call records the rectangle (relative to the login window); later
    // calls put the overlay at that offset from the given login window position,
    // and show it there unless `show` is false (the login window is hidden: after
    // the hand-off the overlay must never come back over the game).
    BOOL PlaceOverlay(int left, int top, int right, int bottom, bool show = true);
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // A navigation with the game's keyword is stopped and, for an address of the
    // game, hands the game over to the game window.
    bool BeforeNavigate2(const UiPageNavigation& navigation) override;
    CMircroClientPlayFrame* GetGameWindow() const { return m_game; }
    // Glued to the login window, the overlay is at its scale, not at its own monitor's.
    int ChooseDpi(int dpi, UiSize room) override;
    void FollowScale(int dpi);

protected:
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    // The login window places it: a new monitor's scale changes nothing here.
    LRESULT OnDpiChanged(int dpi, const RECT& suggested) override;

private:
    CMicroClientLogin* m_login;
    CMircroClientPlayFrame* m_game = nullptr;
    HWND m_gameWindow = nullptr;
    OverlayPlacement m_placement;
};
