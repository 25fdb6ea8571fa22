// Every test of a GoogleTest binary gets back the regional settings and the
// clock it started with, whatever it changed: a test that pins the settings
// cannot leave them pinned (or changed) for the next one.
#include <gtest/gtest.h>

#include "textconv/textconv.h"

namespace trasel::testing_support {
namespace {

class SettingsRestoringListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { saved_ = Settings(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Settings() = saved_;
        SetLocalClockForTesting({});
    }
    RegionalSettings saved_;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsRestoringListener);
    return true;
}();

}  // namespace
}  // namespace trasel::testing_support
