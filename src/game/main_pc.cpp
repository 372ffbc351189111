// korvexemu-pc: the host with fixed desktop settings, starting the game's main class.
#include "host/LaunchPC.h"

int main(int argc, char* argv[]) {
    kxemu::LaunchPC::main(argc, argv);
}
