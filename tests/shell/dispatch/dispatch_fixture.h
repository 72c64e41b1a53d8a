#pragma once
// A bridge object under test with its missions, desktop and power replaced by
// recorders, the window by test::RecordingWindow, and every outside address dead.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "offline_shell.h"
#include "platform/desktop.h"
#include "platform/power.h"
#include "platform/seam.h"
#include "recording_window.h"
#include "shell/pellum_desktop_api.h"

namespace pellum::test {

// One mission start as the mission function saw it.
struct MissionCall {
    std::string mission;  // the MissionEntries member's name
    std::string tahun;
    std::vector<std::string> bulan;
    std::optional<bool> download_pdf;  // only the invoice pre-populated download has it
    std::string file_path;             // only the crediting missions have it
};

// Mission functions that record their call and keep the completion callback, so
// that the test decides when a mission ends.
class RecordingMissions {
public:
    shell::MissionEntries entries();

    std::vector<MissionCall> calls() const;
    bool wait_for_calls(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Calls the completion callback of the `index`-th mission.
    void finish(std::size_t index);
    // Mission threads that have entered and not yet returned.
    // Lets go of the kept callbacks (each holds the bridge object).
    void drop_callbacks();

private:
    void record(MissionCall call, const shell::CallbackFinish& done);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<MissionCall> calls_;
    std::vector<shell::CallbackFinish> callbacks_;
};

// Thrown by the desktop double's hard_exit: the process must not go on.
struct ExitRequested {
    int code;
};

class RecordingDesktop : public platform::Desktop {
public:
    bool open_path(const std::string& path_or_url) override;
    [[noreturn]] void hard_exit(int code) override;
    std::vector<std::string> opened() const;
    std::atomic<bool> opener_works{true};

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

class RecordingPower : public platform::Power {
public:
    bool keep_awake() override { return true; }
    void allow_sleep() override { ++allow_sleep_calls; }
    std::atomic<int> allow_sleep_calls{0};
};

// The argument list of a pushed script, decoded.
shell::Json arguments_of(const std::string& script);

// Writes a workbook with openpyxl: `header` in row 1, `rows` below; every given
// cell a text cell (even one that begins with "="), none an empty cell.
void write_with_openpyxl(const std::filesystem::path& target, const std::vector<std::string>& header,
                         const std::vector<std::vector<std::optional<std::string>>>& rows);

class DispatchTest : public ::testing::Test {
protected:
    DispatchTest();
    ~DispatchTest() override;

    // The object with the recording missions and the window bound.
    shell::PellumDesktopAPI& api() { return *api_; }
    std::vector<shell::Json> state_pushes() const;
    std::vector<std::string> log_lines() const;  // as pushed to the page
    bool logged(const std::string& part) const;
    // A credit workbook with the required columns and `rows` below, written by our writer.
    std::filesystem::path credit_workbook(const std::string& name,
                                          const std::vector<std::vector<std::string>>& rows) const;
    // Picks `path` through the open dialog as workbook `kind`.
    shell::Json pick(const std::string& kind, const std::filesystem::path& path);

    OfflineShell shell;
    RecordingMissions missions;
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
    std::shared_ptr<RecordingPower> power = std::make_shared<RecordingPower>();

private:
    platform::Override<platform::Desktop> desktop_override_{desktop};
    platform::Override<platform::Power> power_override_{power};

protected:
    std::shared_ptr<shell::PellumDesktopAPI> api_;
};

}  // namespace pellum::test
