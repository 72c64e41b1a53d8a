// A helper that stalls without using the processor (as a script waiting on a name
// lookup does) is stopped by the wall-clock limit alone: the processor-time limit
// never comes. A stand-in that only sleeps takes the helper's place beside this
// test program, which has a folder of its own for it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/folders.h"
#include "platform/linux/auto_proxy_helper.h"
#include "temp_folder.h"

namespace pellum::platform {
namespace {

TEST(AutoProxyHelper, AHelperThatStallsWithoutUsingTheProcessorIsStoppedAtTheTimeLimit) {
    const auto stand_in = auto_proxy_helper();
    ASSERT_NE(stand_in.parent_path(), std::filesystem::path()) << "the program's folder is unknown";
    pellum::test::write_file(stand_in, "#!/bin/sh\nexec sleep 60\n");
    std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);

    const auto began = std::chrono::steady_clock::now();
    try {
        run_auto_proxy_script("function FindProxyForURL(url, host) { return \"DIRECT\"; }", "http://a.example/");
        ADD_FAILURE() << "the stalled helper answered";
    } catch (const AutoProxyScriptStopped& e) {
        EXPECT_NE(std::string(e.what()).find("berjalan lebih dari 3 detik"), std::string::npos) << e.what();
    }
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_GE(took, AUTO_PROXY_SCRIPT_TIME);
    EXPECT_LT(took, AUTO_PROXY_SCRIPT_TIME + std::chrono::seconds(2));
    std::filesystem::remove(stand_in);
}

}  // namespace
}  // namespace pellum::platform
