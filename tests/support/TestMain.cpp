// Entry point of every test program: gives the tests a private home folder and
// JUCE's message manager, then runs GoogleTest.
#include "TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace
{
std::filesystem::path makePrivateHome()
{
    std::random_device random;
    const auto home = std::filesystem::temp_directory_path() / ("orvenda-test-" + std::to_string(random()));
    std::filesystem::create_directories(home);
    return home;
}

void setEnvironment(const char* name, const std::string& value)
{
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}
} // namespace

int main(int argc, char** argv)
{
    // Settings and preset files must never land in the real user's folders.
    const auto home = makePrivateHome();
    setEnvironment("HOME", home.string());
    setEnvironment("XDG_CONFIG_HOME", (home / ".config").string());
    setEnvironment("XDG_DATA_HOME", (home / ".local" / "share").string());
    setEnvironment("XDG_CACHE_HOME", (home / ".cache").string());

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
