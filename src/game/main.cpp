// korvexemu: the host started with the command-line options.
#include "host/Launch.h"

int main(int argc, char* argv[]) {
    kxemu::Launch::main(argc, argv);
}
