// Whether the record a crediting row opened is of the workbook's source period.

#include <gtest/gtest.h>

#include "modules/credit_period.h"

namespace pellum::modules::credit_process {
namespace {

TEST(CreditPeriod, TheShownPeriodMustBeTheSourcePeriod) {
    struct Case {
        const char* shown;
        const char* masa;
        std::string why;  // "" when it is that period
    };
    const Case cases[] = {
        {"Februari", "Februari", ""},
        {" februari 2024 ", "Februari", ""},
        {"02", "Februari", ""},
        {"Februari", "februari", ""},
        {"Januari", "Februari", "bermasa Januari, bukan Februari"},
        {"Januari, Februari", "Februari", "bermasa Januari, Februari, bukan Februari"},
        {"", "Februari", "tanpa masa, bukan Februari"},
        {"-", "Februari", "tanpa masa, bukan Februari"},
        // without a source period the search covered every period
        {"Januari", "nan", ""},
        {"Januari", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(period_mismatch(c.shown, c.masa), c.why) << '"' << c.shown << "\" / " << c.masa;
}

}  // namespace
}  // namespace pellum::modules::credit_process
