// The main of every unit-test executable (velomire_test in cmake/testing.cmake). GoogleTest's
// own exits 0 when every case it ran was skipped, and when its filter selected none, so ctest
// would count either as a pass. Here a run in which cases were skipped and none passed or
// failed exits 77, which ctest reports as skipped, and a run that selected no case fails.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kAllSkipped = 77;  // SKIP_RETURN_CODE in cmake/testing.cmake

// Whether the cases were run at all: --help and --gtest_list_tests end before the first
// iteration, and select nothing without being at fault.
class IterationSeen : public testing::EmptyTestEventListener {
  public:
    explicit IterationSeen(bool& seen) : seen_(seen) {}
    void OnTestIterationStart(const testing::UnitTest&, int) override { seen_ = true; }

  private:
    bool& seen_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bool iterated = false;
    testing::UnitTest& run = *testing::UnitTest::GetInstance();
    run.listeners().Append(new IterationSeen(iterated));  // GoogleTest owns it
    const int status = RUN_ALL_TESTS();
    if (status != 0 || !iterated) return status;
    if (run.test_to_run_count() == 0) {
        std::fputs("no test case matches the filter\n", stderr);
        return 1;
    }
    if (run.successful_test_count() == 0 && run.skipped_test_count() > 0) return kAllSkipped;
    return 0;
}
