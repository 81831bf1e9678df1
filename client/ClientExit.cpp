/*
 * Asks the login window to close; without one, nothing happens.
 */
#include "client/ClientExit.h"

#include "client/ClientContext.h"

void RequestClientExit() {
    if (StageWindow* login = Client().stages.login) login->Close(1);
}
