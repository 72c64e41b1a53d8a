// Process entry. The program reads no command-line arguments.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "shell/host/qt_desktop_host.h"

int main(int argc, char** argv) {
    const int code = pellum::shell::host::run_desktop_program(argc, argv);
    // Missions and listeners are detached threads that may still be logging: the
    // process ends here, without tearing down the objects they use.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
