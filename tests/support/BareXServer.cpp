// Gives the test windows a bare X server's missing window-manager atoms (see
// WindowManagerAtoms.h) for the whole test run.
#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros would break its headers.
#include "WindowManagerAtoms.h"

namespace
{
class WindowManagerAtoms : public ::testing::Environment
{
public:
    void SetUp() override { display = testing_support::internWindowManagerAtoms(); }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay(display);
        display = nullptr;
    }

private:
    Display* display = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new WindowManagerAtoms);
} // namespace
