// How a window ends the program. The login window's end is the program's end, and
// start-up owns that window: the game stage leaves through this, knowing nothing of
// the login stage.
#pragma once

// Closes the login window (when it still exists) as a close request does: its end
// takes every other window with it and ends the message loop, and the process
// exits with 0.
void RequestClientExit();
