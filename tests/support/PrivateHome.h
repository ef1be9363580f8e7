#pragma once

// Points HOME and the XDG folders at a fresh temporary folder, so that settings and
// preset files written by a test or benchmark never land in the real user's folders.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace testing_support
{
inline void setEnvironment(const char* name, const std::string& value)
{
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Returns the folder; the caller removes it when done.
inline std::filesystem::path usePrivateHome()
{
    std::random_device random;
    const auto home = std::filesystem::temp_directory_path() / ("orvenda-test-" + std::to_string(random()));
    std::filesystem::create_directories(home);
    setEnvironment("HOME", home.string());
    setEnvironment("XDG_CONFIG_HOME", (home / ".config").string());
    setEnvironment("XDG_DATA_HOME", (home / ".local" / "share").string());
    setEnvironment("XDG_CACHE_HOME", (home / ".cache").string());
    return home;
}
} // namespace testing_support
