#pragma once
// Runs a value-parameterised suite once on each build of the fake portal's pages:
//   INSTANTIATE_TEST_SUITE_P(Builds, SomeTest, fakes::every_portal_build(), fakes::BuildTestName{});

#include <gtest/gtest.h>

#include <string>

#include "portal/fake_portal.h"

namespace pellum::fakes {

inline auto every_portal_build() { return ::testing::ValuesIn(portal_builds); }

struct BuildTestName {
    std::string operator()(const ::testing::TestParamInfo<PortalBuild>& info) const {
        return std::string(build_name(info.param));
    }
};

}  // namespace pellum::fakes
