// The window shell: a GTK window with a WebKitGTK view that loads the
// interface from the app scheme and carries the command bridge.
#pragma once

#include "vault/hote.hpp"

namespace orbilane {

// Opens the main window and runs the main loop until it closes. A failure of
// the shell ends the process with the shell's own error.
int runWindow(Host& host, int argc, char** argv);

}  // namespace orbilane
