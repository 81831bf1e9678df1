// The game stage's decisions that need no window: which toolbar click does what,
// the fullscreen switch and its geometry, the tray tooltip and callback, the page
// title rule, the settings popup's dispatch and anchor, the Run value text and the
// URL cache walk. Portable (no Windows header) so they are unit tested natively
// and under Wine; the window classes in game/ only carry them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/core/UiTypes.h"

// ---- toolbar -----------------------------------------------------------------------------

enum class GameClick {
    None,
    Restore,       // show the window in its normal size, swap to "maxbtn"
    Maximize,      // maximize, swap to "restorebtn"
    Hide,          // off the screen and the taskbar; the tray brings it back
    Minimize,
    Close,         // the exit question
    Reload,        // the browser reloads its page
    OpenPage,      // a built-in page in the default browser
    Settings,      // the settings popup
};

struct GameClickAction {
    GameClick kind = GameClick::None;
    const wchar_t* page = nullptr;  // for OpenPage
};

// What a click on the control `name` does; names compare exactly, case included.
GameClickAction GameClickFor(const CDuiString& name);

// ---- fullscreen --------------------------------------------------------------------------

constexpr uint32_t kStylePopup = 0x80000000u;     // WS_POPUP
constexpr uint32_t kStyleMaximize = 0x01000000u;  // WS_MAXIMIZE

// One switch between full screen and the work area: the whole new style and the
// window's new rectangle (x, y, width, height).
struct FullScreenStep {
    uint32_t style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A window with WS_POPUP is in full screen and leaves it: WS_MAXIMIZE alone, from
// the origin to the work area's right and bottom edges (so those edges, not the
// work area's width and height, are the size). Otherwise it enters full screen:
// WS_POPUP alone over the whole primary screen.
FullScreenStep NextFullScreenStep(uint32_t style, UiSize screen, const UiRect& workArea);

// The full-screen key: F8 going down, not the repeats of a key held down (bit 30 of
// the key message's lParam), so one press switches once.
constexpr uint32_t kVkF8 = 0x77;
inline bool IsFullScreenKey(uintptr_t vk, intptr_t lParam) { return vk == kVkF8 && (lParam & (1 << 30)) == 0; }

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

// ---- start with Windows ------------------------------------------------------------------

// The command stored in the Run value for the program at `path`: quoted when the
// path holds a space, since the shell splits an unquoted command there.
std::wstring AutoStartCommand(const std::wstring& path);

// ---- URL cache ---------------------------------------------------------------------------

constexpr uint32_t kErrorInsufficientBuffer = 122;  // ERROR_INSUFFICIENT_BUFFER
constexpr uint32_t kErrorNoMoreItems = 259;         // ERROR_NO_MORE_ITEMS
constexpr uint32_t kCookieCacheEntry = 0x00100000u;  // COOKIE_CACHE_ENTRY
constexpr uint32_t kFirstCacheBufferSize = 4096;
// A size report beyond this is taken for a broken answer rather than allocated.
constexpr uint32_t kMaxCacheBufferSize = 16u * 1024u * 1024u;

// The platform's URL cache as the walk sees it. `size` is in/out: the buffer size
// going in, the size the entry needs coming out of a call that failed for lack of
// room. Errors are the system's codes; 0 is success.
class IUrlCacheEnumerator {
public:
    virtual ~IUrlCacheEnumerator() = default;
    // Starts an enumeration of every entry; returns its handle (0 when none was
    // opened) and sets `error`.
    virtual uintptr_t FindFirst(void* entry, uint32_t& size, uint32_t& error) = 0;
    // The next entry, or the same one again after a too-small buffer.
    virtual void FindNext(uintptr_t handle, void* entry, uint32_t& size, uint32_t& error) = 0;
    virtual uint32_t EntryType(const void* entry) = 0;
    virtual void DeleteEntry(const void* entry) = 0;
    virtual void Close(uintptr_t handle) = 0;
};

// Deletes every entry but cookies, with one buffer that grows only when an entry
// does not fit (and then fetches that entry again). Ends at the first error other
// than a too-small buffer (ERROR_NO_MORE_ITEMS normally), closes the enumeration
// when one was opened, and returns the error that ended the walk.
uint32_t ClearUrlCache(IUrlCacheEnumerator& cache);
