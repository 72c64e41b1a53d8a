#pragma once
// Runs a value-parameterised suite once on each build of the fake portal's pages.
// The fixture takes the build in its constructor; the suite's parameter is the
// build, or a tuple whose last element is the build:
//   class SomeTest : public fakes::OnEveryBuild<SomeFixture> {};
//   INSTANTIATE_TEST_SUITE_P(Builds, SomeTest, fakes::every_portal_build(), fakes::BuildTestName{});
//   class SomeTable : public fakes::OnEveryBuild<SomeFixture, std::tuple<Case, fakes::PortalBuild>> {};
//   INSTANTIATE_TEST_SUITE_P(Table, SomeTable,
//                            ::testing::Combine(::testing::ValuesIn(cases), fakes::every_portal_build()),
//                            fakes::CaseOnBuildName{});

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "portal/fake_portal.h"

namespace pellum::fakes {

inline auto every_portal_build() { return ::testing::ValuesIn(portal_builds); }

inline PortalBuild build_of(PortalBuild build) { return build; }
template <class... Parts>
PortalBuild build_of(const std::tuple<Parts...>& param) {
    return std::get<sizeof...(Parts) - 1>(param);
}

template <class Fixture, class Param = PortalBuild>
class OnEveryBuild : public Fixture, public ::testing::WithParamInterface<Param> {
protected:
    OnEveryBuild() : Fixture(build_of(::testing::WithParamInterface<Param>::GetParam())) {}
};

struct BuildTestName {
    std::string operator()(const ::testing::TestParamInfo<PortalBuild>& info) const {
        return std::string(build_name(info.param));
    }
};

// A table case's test name on its build: "<case>_primeng17".
template <class Param>
std::string case_on_build(const std::string& case_name, const Param& param) {
    return case_name + "_" + std::string(build_name(build_of(param)));
}

// The same for a (case, build) parameter whose case has a `name`.
struct CaseOnBuildName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return case_on_build(std::get<0>(info.param).name, info.param);
    }
};

inline void PrintTo(PortalBuild build, std::ostream* out) { *out << build_name(build); }

}  // namespace pellum::fakes
