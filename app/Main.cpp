#include <windows.h>

#include "app/Startup.h"

// The command line and show command are not used: the program takes no arguments.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return RunClient(instance);
}
