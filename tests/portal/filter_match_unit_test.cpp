/*
 * Checks how the text a filter shows is compared with a wanted value: cocok_persis asks for the
 * same text, cocok_memuat accepts text that contains it. Both ignore case and extra blanks, and
 * both report an unreadable filter separately from one showing something else.
 */
#include <gtest/gtest.h>

#include "portal/filter_state.h"

namespace pellum::portal {
namespace {

TEST(FilterMatch, ComparesAsTheSearchDoes) {
    struct Case {
        const char* name;
        // The first member says whether the filter could be read, the second what it showed.
        // {true, ""} is therefore a filter without a choice, unlike {false, ""}.
        FilterShown shown;
        std::string wanted;
        FilterMatch persis;
        FilterMatch memuat;
    };
    const Case cases[] = {
        {"the same text", {true, "Maret"}, "Maret", FilterMatch::sesuai, FilterMatch::sesuai},
        {"a workbook month in small letters", {true, "Maret"}, "maret", FilterMatch::sesuai, FilterMatch::sesuai},
        {"blanks around and inside", {true, "Maret  2025"}, " maret 2025 ", FilterMatch::sesuai, FilterMatch::sesuai},
        {"a period label holds its month", {true, "Maret 2025"}, "Maret", FilterMatch::lain, FilterMatch::sesuai},
        {"another month", {true, "April"}, "Maret", FilterMatch::lain, FilterMatch::lain},
        {"the placeholder: no choice shown", {true, ""}, "Maret", FilterMatch::lain, FilterMatch::lain},
        {"nothing wanted is never held", {true, "Maret"}, "", FilterMatch::lain, FilterMatch::lain},
        {"nothing to read is not another value", {false, ""}, "Maret", FilterMatch::tak_terbaca,
         FilterMatch::tak_terbaca},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cocok_persis(c.shown, c.wanted), c.persis);
        EXPECT_EQ(cocok_memuat(c.shown, c.wanted), c.memuat);
    }
    // The search form is lower case, trimmed, with each run of blanks, tabs or line breaks reduced
    // to one blank.
    EXPECT_EQ(bentuk_pencarian("\t BPPU -  Bukti\nPotong "), "bppu - bukti potong");
}

}  // namespace
}  // namespace pellum::portal
