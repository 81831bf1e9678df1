// Everything the kit's Win32 half keeps for the whole process, in one place: the
// module whose window classes it registers, the module whose resources it reads,
// the folder of loose skin files, the skin package (its bytes and the open
// package reading straight from them) and the live paint managers. Reached
// through UiModule() below.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/core/UiTypes.h"
#include "skin/core/ZipPackage.h"

class CPaintManagerUI;

struct UiModuleState {
    HINSTANCE instance = nullptr;     // window classes, icons, menus
    HINSTANCE resourceDll = nullptr;  // configuration, skin package; the instance when unset
    CDuiString resourcePath;          // executable folder + skin folder, ending in a backslash
    // The package's bytes live until the process ends: the open package reads its
    // entries straight from them, and every window shares them.
    std::unique_ptr<std::vector<uint8_t>> packageBytes;
    std::unique_ptr<CZipPackage> package;
    // Every live manager, in the order of Init: the first one on a key press's
    // parent/owner chain is the one that sees it.
    std::vector<CPaintManagerUI*> managers;
    // Run just before the kit gives up on a layout it cannot read (its message box,
    // then ExitProcess(1)): the program's chance to finish what every start does.
    void (*beforeLayoutFailureExit)() = nullptr;

    HINSTANCE ResourceModule() const { return resourceDll ? resourceDll : instance; }
};

// The one state of this process.
UiModuleState& UiModule();

// The full path of a module's file (this program's with null), however long; empty
// when it cannot be read.
std::wstring UiModulePath(HMODULE module = nullptr);

// The folder of the module our windows belong to (the executable), with a trailing
// backslash; empty when it cannot be read.
CDuiString UiInstanceFolder();
