#include "client/ClientExit.h"

#include "client/StageWindows.h"

void RequestClientExit() {
    if (StageWindow* login = Stages().login) login->Close(1);
}
