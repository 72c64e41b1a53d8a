// Process entry: the program reads no arguments of its own; Qt gets them as usual.

#include "shell/host/qt_desktop_host.h"

int main(int argc, char** argv) { return pellum::shell::host::run_desktop_program(argc, argv); }
