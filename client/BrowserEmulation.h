// The system browser control shows pages in an old document mode unless the program
// hosting it asks for a current one, per program, in the user's registry. An HTML5
// game page needs the current mode, so start-up asks before the first browser
// control is made.
#pragma once

#include <cstdint>
#include <string>

// Where the request lives (under HKEY_CURRENT_USER: no administrator rights needed).
constexpr wchar_t kBrowserEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// Standards mode of the newest engine, whatever the page's DOCTYPE says.
constexpr uint32_t kBrowserEmulationMode = 11001;

// The value's name for the program at `exePath`: its file name as it is on disk, so
// a renamed copy asks for itself. Empty when the path names no file.
std::wstring BrowserEmulationValueName(const std::wstring& exePath);

// The per-program lockdown of pages from the local machine (no script or active
// content in a local page), asked for beside the browser mode.
constexpr wchar_t kLocalMachineLockdownKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_LOCALMACHINE_LOCKDOWN";

// Writes the request for this program. A failure is silent: pages then show in the
// old mode. Windows only.
void RequestCurrentBrowserMode();

// The web page is the one input nobody vouches for. For this process: the
// browser's pop-up manager, no zone elevation, no downloads or control installs
// the player did not start, no script input prompts, MIME sniffing that cannot
// turn data into a program, no binding to objects a page names; and, under this
// program's name, the local machine lockdown. Each one the system refuses is left
// as it is. Windows only.
void RequestBrowserProtections();
