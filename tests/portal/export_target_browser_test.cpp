// A real Chromium's export download tied to its click: pointed at the mission's
// own folder, the browser saves the export there and nowhere else, while a
// workbook saved into the output folder meanwhile stays out of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "portal/download_target.h"
#include "portal/export_capture.h"
#include "portal_fixture.h"

namespace pellum::portal {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

class ExportTargetTest : public PortalTest {
protected:
    fs::path out() const { return settings_.settings().FOLDER_DOWNLOAD; }
    // Saves a workbook built in the page, as the portal hands over its export.
    void click_export(const std::string& name) {
        browser().execute("const a = document.createElement('a');"
                          "a.href = URL.createObjectURL(new Blob(['PK export'], {type: 'application/octet-stream'}));"
                          "a.download = arguments[0]; document.body.appendChild(a); a.click();",
                          {name});
    }
    std::vector<std::string> names(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ExportTargetTest, TheExportLandsInTheMissionsFolderAndTheUsersWorkbookIsNotTaken) {
    scale_clock(0.2);
    start_browser();
    open("/fake/blank");
    EksporMisi ekspor(out(), [this](const fs::path& folder) { arahkan_unduhan(browser(), folder); });

    ekspor.siapkan_klik();
    test::write_file(out() / "catatan saya.xlsx", "PK user");
    click_export("Prepopulated_1.xlsx");
    const auto hasil = ekspor.tunggu_klik(30);

    ASSERT_TRUE(hasil.diterima);
    EXPECT_EQ(ekspor.berkas(), Paths{out() / "Prepopulated_1.xlsx"});
    EXPECT_EQ(test::read_file(out() / "Prepopulated_1.xlsx"), "PK export");
    EXPECT_EQ(test::read_file(out() / "catatan saya.xlsx"), "PK user");

    // Pointed back, the browser saves into the output folder again.
    ekspor.kembalikan_unduhan();
    click_export("sesudah.xlsx");
    for (int i = 0; i < 100 && !fs::exists(out() / "sesudah.xlsx"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(names(out()), (std::vector<std::string>{"Prepopulated_1.xlsx", "catatan saya.xlsx", "sesudah.xlsx"}));
    EXPECT_EQ(names(ekspor.folder_unduhan()), std::vector<std::string>{});
}

}  // namespace
}  // namespace pellum::portal
