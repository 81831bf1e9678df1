// The game stage's decisions that need no window: which toolbar click does what,
// the tray tooltip and callback, the page title rule, and the settings popup's
// dispatch and anchor. Portable (no Windows header) so they are unit tested natively
// and under Wine; the window classes in game/ only carry them out. Full screen, the
// start with Windows and the browser cache each have a pair of files of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/core/UiTypes.h"

// ---- toolbar -----------------------------------------------------------------------------

enum class GameClick {
    None,
    Restore,   // show the window in its normal size, swap to "maxbtn"
    Maximize,  // maximize, swap to "restorebtn"
    Hide,      // off the screen and the taskbar; the tray brings it back
    Minimize,
    Close,     // the exit question
    Reload,    // the browser reloads its page
    OpenPage,  // a built-in page in the default browser
    Settings,  // the settings popup
};

struct GameClickAction {
    GameClick kind = GameClick::None;
    const wchar_t* page = nullptr;  // for OpenPage
};

// What a click on the control `name` does; names compare exactly, case included.
GameClickAction GameClickFor(const CDuiString& name);

// ---- tray --------------------------------------------------------------------------------

// Copies the game title into the tooltip field of `capacity` code units (the
// terminating null included), cut to what fits, never splitting a UTF-16
// surrogate pair. Returns the number of code units copied before the null.
size_t FillTrayTip(const CDuiString& name, wchar_t* tip, size_t capacity);

enum class TrayAction { None, ShowIfHidden, OpenMenu };

// What a mouse message from the tray callback asks for.
TrayAction TrayActionFor(uint32_t mouseMessage);

// ---- page title --------------------------------------------------------------------------

// Where a page title goes: the title label and the window text.
class IPageTitleTarget {
public:
    virtual ~IPageTitleTarget() = default;
    virtual bool HasTitleLabel() const = 0;
    virtual void SetTitleLabel(const CDuiString& title) = 0;
    virtual void SetWindowTitle(const CDuiString& title) = 0;
};

// An empty title changes nothing; without a title label neither is changed.
// True when the title was shown.
bool ApplyPageTitle(const CDuiString& title, IPageTitleTarget& target);

// ---- settings popup ----------------------------------------------------------------------

enum class PopupAction {
    Ignore,      // not a click: the popup stays as it is
    FullScreen,  // toggle full screen, then hide
    AutoStart,   // register to start with Windows; hides unless the write failed
    ClearCache,  // clear the browser cache, then hide
    Hide,        // a click on anything else
};

// The popup's dispatch: the type "click" in any letter case, then the exact names.
PopupAction PopupActionFor(const CDuiString& type, const CDuiString& name);

// Screen position of the popup's top-left corner: the game window's top-left plus
// the button's bottom-right corner in client coordinates (the skinned window has
// no frame, so its client and window origins coincide).
UiSize PopupAnchor(const UiRect& windowOnScreen, const UiRect& buttonInClient);
