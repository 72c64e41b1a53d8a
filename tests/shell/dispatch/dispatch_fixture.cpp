/*
 * Lets tests drive the desktop bridge without running real missions or opening real programs.
 * DispatchTest builds a bridge over mission entries that just record their arguments and
 * completion callback; a test reads the calls and ends a mission by running its callback through
 * finish. Scripts sent to the window are parsed back into JSON, which is how states and log lines
 * are checked. The recorders guard their lists with a mutex, so calls may come from other threads.
 */
#include "dispatch_fixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "xlsx/table_writer.h"

namespace pellum::test {

// The entries capture this object by pointer, so it must outlive each bridge created from them.
// The inner functions also keep the name as a bare pointer, which is fine for the string literals
// passed here. Missions without a download_pdf argument record nullopt, which a test can tell from
// false.
shell::MissionEntries RecordingMissions::entries() {
    shell::MissionEntries m;
    auto period = [this](const char* name) {
        return [this, name](const std::string& tahun, const std::vector<std::string>& bulan,
                            const shell::CallbackFinish& done) { record({name, tahun, bulan, std::nullopt, ""}, done); };
    };
    auto credit = [this](const char* name) {
        return [this, name](const std::string& file_path, const shell::CallbackFinish& done) {
            record({name, "", {}, std::nullopt, file_path}, done);
        };
    };
    m.jalankan_download_prepop_faktur = [this](const std::string& tahun, const std::vector<std::string>& bulan,
                                               const shell::CallbackFinish& done, bool download_pdf) {
        record({"jalankan_download_prepop_faktur", tahun, bulan, download_pdf, ""}, done);
    };
    m.jalankan_download_prepop_doklain = period("jalankan_download_prepop_doklain");
    m.jalankan_faktur_pajak_credit = credit("jalankan_faktur_pajak_credit");
    m.jalankan_dokumen_lain_credit = credit("jalankan_dokumen_lain_credit");
    m.jalankan_download_pdf_ebupot = period("jalankan_download_pdf_ebupot");
    m.jalankan_download_pdf_faktur_keluaran = period("jalankan_download_pdf_faktur_keluaran");
    m.jalankan_download_pdf_a1 = period("jalankan_download_pdf_a1");
    m.jalankan_download_bupot_pihak_lain = period("jalankan_download_bupot_pihak_lain");
    return m;
}

void RecordingMissions::record(MissionCall call, const shell::CallbackFinish& done) {
    // Both lists grow under one lock, so an index means the same call in each. After
    // drop_callbacks they no longer match, and finish throws for an index that is gone.
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    callbacks_.push_back(done);
    changed_.notify_all();
}

std::vector<MissionCall> RecordingMissions::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

bool RecordingMissions::wait_for_calls(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Returns at once if enough calls are already recorded, and false if the limit passes first,
    // so callers must check the result.
    return changed_.wait_for(lock, limit, [&] { return calls_.size() >= count; });
}

void RecordingMissions::finish(std::size_t index) {
    shell::CallbackFinish done;
    {
        std::lock_guard lock(mutex_);
        // The callback is copied under the lock but run after it is released: a callback that led
        // to another recorded call would otherwise block on the same mutex.
        done = callbacks_.at(index);
    }
    done();
}

void RecordingMissions::drop_callbacks() {
    std::lock_guard lock(mutex_);
    callbacks_.clear();
}

bool RecordingDesktop::open_path(const std::string& path_or_url) {
    std::lock_guard lock(mutex_);
    opened_.push_back(path_or_url);
    return opener_works;
}

// Throwing instead of ending the process lets a test catch the request and look at its code.
void RecordingDesktop::hard_exit(int code) { throw ExitRequested{code}; }

std::vector<std::string> RecordingDesktop::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

shell::Json arguments_of(const std::string& script) {
    // The first closing bracket ends the if condition, so the next opening one starts the call.
    // For "if (window.f) window.f(1);", 26 characters long, open is 22 and the length is 26 - 22 -
    // 3 = 1, leaving "1" without the final ");".
    const auto open = script.find('(', script.find(')') + 1);
    return shell::Json::parse("[" + script.substr(open + 1, script.size() - open - 3) + "]");
}

void write_with_openpyxl(const std::filesystem::path& target, const std::vector<std::string>& header,
                         const std::vector<std::vector<std::optional<std::string>>>& rows) {
    nlohmann::json sheet{{"target", target.string()}, {"header", header}, {"rows", nlohmann::json::array()}};
    for (const auto& row : rows) {
        auto cells = nlohmann::json::array();
        // An empty optional becomes JSON null, which the script skips, so the cell is absent
        // rather than holding empty text.
        for (const auto& cell : row) cells.push_back(cell ? nlohmann::json(*cell) : nlohmann::json());
        sheet["rows"].push_back(cells);
    }
    const auto spec = target.string() + ".json";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python reads it.
    std::ofstream(spec) << sheet.dump();
    // The cell type is set after the value, so text starting with an equals sign stays text
    // instead of becoming a formula.
    const std::string script =
        "import json, sys, openpyxl\n"
        "spec = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "book = openpyxl.Workbook()\n"
        "ws = book.active\n"
        "for r, row in enumerate([spec['header']] + spec['rows'], start=1):\n"
        "    for c, value in enumerate(row, start=1):\n"
        "        if value is None: continue\n"
        "        cell = ws.cell(row=r, column=c)\n"
        "        cell.value = value\n"
        "        cell.data_type = 's'\n"
        "book.save(spec['target'])\n";
    const auto script_file = target.string() + ".py";
    std::ofstream(script_file) << script;
    const std::string command = "/usr/bin/python3 '" + script_file + "' '" + spec + "'";
    // A failed assertion leaves just this function, not the calling test, and keeps both helper
    // files for inspection.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove(spec);
    std::filesystem::remove(script_file);
}

DispatchTest::DispatchTest() {
    api_ = shell::PellumDesktopAPI::create(missions.entries());
    api_->bind_window(window);
}

DispatchTest::~DispatchTest() {
    // Recorded callbacks go first, so that none of them can still hold the bridge when its release
    // is checked at the end.
    missions.drop_callbacks();
    if (api_) {
        // A listener thread that outlived the test would log into a process that is ending.
        if (const auto remote = api_->telegram_remote.get()) {
            remote->set_active(false);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (remote->listening() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // An expectation rather than an assertion, so the bridge is still closed when the
            // listener overruns its 20 seconds.
            EXPECT_FALSE(remote->listening()) << "the Telegram listener did not end";
        }
        EXPECT_TRUE(OfflineShell::close_and_release(api_)) << "a thread still holds the bridge";
    }
}

std::vector<shell::Json> DispatchTest::state_pushes() const {
    std::vector<shell::Json> states;
    for (const auto& s : window->scripts_calling("onStateSync")) states.push_back(arguments_of(s).at(0));
    return states;
}

std::vector<std::string> DispatchTest::log_lines() const {
    std::vector<std::string> lines;
    for (const auto& s : window->scripts_calling("onLogLine")) lines.push_back(arguments_of(s).at(0));
    return lines;
}

// Searches the log from the start of the test, so a line from an earlier step matches too.
bool DispatchTest::logged(const std::string& part) const {
    for (const auto& line : log_lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::filesystem::path DispatchTest::credit_workbook(const std::string& name,
                                                    const std::vector<std::vector<std::string>>& rows) const {
    xlsx::Table table;
    const auto& required = shell.settings().REQUIRED_COLUMNS;
    // Takes exactly the configured columns, so pick accepts the file; cells in rows must follow
    // that order.
    table.columns.assign(required.begin(), required.end());
    table.rows = rows;
    const auto path = shell.root() / name;
    xlsx::write_table(table, path);
    return path;
}

shell::Json DispatchTest::pick(const std::string& kind, const std::filesystem::path& path) {
    // The answer must be queued before the call, since a dialog with none queued counts as
    // cancelled.
    window->answer_open_dialog({path.string()});
    return api_->pick_excel_file(kind);
}

}  // namespace pellum::test
