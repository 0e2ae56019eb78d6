#pragma once

#include <gtest/gtest.h>
#include <string>

namespace test_support {

// Names each case of a table-driven test after its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return std::string(test.param.name);
    }
};

} // namespace test_support
