// The e2e host: the real start-up (Launch) with the probe MIDlets of this folder linked in.
#include "host/Launch.h"

int main(int argc, char* argv[]) {
    kxemu::Launch::main(argc, argv);
}
