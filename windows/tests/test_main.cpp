// The test program doubles as the child that the process tests start: with
// "--child <role> ..." it plays that role instead of running the tests.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <gmock/gmock.h>

#include <cstdio>

#include "child_roles.h"

int main(int argc, char** argv) {
    // Plain "\n" on the standard output, so that the test listing reads the same as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    if (auto role = pellum::test::child_role()) return pellum::test::play_child(*role);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
