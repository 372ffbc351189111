// The desktop launcher with fixed settings: an 800 x 600 screen at zoom 1, the PC keyboard,
// no debug log, and the game's main class. The phone options have no effect; the automation
// options -headless and -frames N still apply.
#pragma once

namespace kxemu {

class LaunchPC {
public:
    [[noreturn]] static void main(int argc, char* argv[]);
};

} // namespace kxemu
