// Ending the process from anywhere, deep in the game or in the kit.
#pragma once

namespace kit {

// Flushes stdio and ends the process with code at once: no static
// destructor runs, since a close or a fatal error can come at any call and
// the kit's state must not be torn down against devices already gone. In a
// build with LeakSanitizer the leak check that exit() would have run comes
// first, so that a leak is reported however the process ends.
[[noreturn]] void EndProcess(int code);

}  // namespace kit
