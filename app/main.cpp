// Process entry. The program reads no command-line arguments.

#include "shell/host/qt_desktop_host.h"

int main(int argc, char** argv) { return pellum::shell::host::run_desktop_program(argc, argv); }
