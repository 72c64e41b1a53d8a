/*
 * Runs a table of switch strings through without_remote_debugging and compares each result with
 * the switches that should be left, naming the given string when a row fails.
 */
#include "shell/engine_switches.h"

#include <gtest/gtest.h>

namespace pellum::shell {
namespace {

TEST(EngineSwitches, RemoteDebuggingNeverReachesTheEngine) {
    // The switch name decides, in either case and with one or two dashes; the same words as the
    // value of --user-agent stay.
    const std::pair<const char*, const char*> cases[] = {
        {"--remote-debugging-port=9222", ""},
        {"--disable-gpu --remote-debugging-port=9222 --lang=id", "--disable-gpu --lang=id"},
        {"-remote-debugging-port=9222", ""},
        {"--REMOTE-DEBUGGING-PORT=9222", ""},
        {"--remote-debugging-pipe", ""},
        {"--remote-debugging-address=0.0.0.0\t--remote-debugging-port=1", ""},
        {"--remote-allow-origins=* --disable-gpu", "--disable-gpu"},
        {"  --disable-gpu   --no-sandbox  ", "--disable-gpu --no-sandbox"},
        {"--user-agent=remote-debugging-port", "--user-agent=remote-debugging-port"},
        {"", ""},
    };
    for (const auto& [given, kept] : cases) EXPECT_EQ(without_remote_debugging(given), kept) << given;
}

}  // namespace
}  // namespace pellum::shell
