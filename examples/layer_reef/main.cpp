// The entry point: the host reads the options, opens the window and starts the MIDlet that
// res/META-INF/MANIFEST.MF names.
#include "host/Launch.h"

int main(int argc, char* argv[]) {
    kxemu::Launch::main(argc, argv);
}
