// The settings popup: a small borderless drop-down under the game window's
// settings button with its actions (fullscreen, start with Windows, clear the
// browser cache, silent while hidden) and what the boss key is. It hides after an
// action and whenever it loses the focus; the game window shows it again on the
// next click.
#pragma once

#include "client/StageWindows.h"

// WM_SETTINGS_POPUP_GONE (client/StageWindows.h) goes to the owner, lParam the popup
// object, from the popup's final message: the owner stops using an object that is
// about to delete itself.

// A button that stays down while what it turns on is on: its normal and hot faces
// become its pushed face, and come back when it is off.
class HeldFace {
public:
    void Attach(CControlUI* control);
    void Show(bool held);

private:
    CButtonUI* m_button = nullptr;
    CDuiString m_faces[2];  // its normal and hot faces as the layout gives them
};

// A stage window of its own kind: its own class name, its layout read the kit's
// default way, and the kit's Enter and Escape; it lives exactly as long as its window.
class ColorSkinWindow : public StageWindow {
public:
    // Makes a popup for `owner`, placed at (x, y) by its InitWindow, and shows it
    // activated. Null when its window could not be made (nothing is left over then).
    static ColorSkinWindow* Open(HWND owner, int x, int y);
    ~ColorSkinWindow() override = default;

    LPCWSTR GetWindowClassName() const override { return L"ColorSkinWindow"; }
    // The kit's defaults, as the popup has always had them: a loose layout file first,
    // and Escape closes it.
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_FILE; }
    UINT GetResourceID() const override { return 0; }
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override { return L"setWnd.xml"; }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Notify(TNotifyUI& msg) override;

    // Moves the popup to (x, y) at its layout's size, at its owner's scale, without
    // showing it.
    void PlaceAt(int x, int y);
    // Drawn at the game window's scale, whatever the monitor it opens on.
    int ChooseDpi(int dpi, UiSize room) override;
    // The faces and the boss key's line as things are now: start with Windows as the
    // registry holds it, the cache walk running or not, silent while hidden.
    void ShowState();

protected:
    void OnFinalMessage(HWND hWnd) override;

private:
    ColorSkinWindow(HWND owner, int x, int y);
    void ShowBossKeyState();

    int m_anchorX;
    int m_anchorY;
    HWND m_owner;
    HeldFace m_autoStart;
    HeldFace m_clearing;
    HeldFace m_muteWhenHidden;
};
