#include "PluginSettings.h"

namespace
{
const char* const windowWidthKey = "windowWidth";
constexpr int defaultWindowWidth = 1000;

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Orvenda";
    options.filenameSuffix = "settings";
    options.folderName = "HalvaneAudio";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}
} // namespace

PluginSettings::PluginSettings()
    : propertiesFile(std::make_unique<juce::PropertiesFile>(settingsOptions()))
{
}

int PluginSettings::getWindowWidth() const
{
    return propertiesFile->getIntValue(windowWidthKey, defaultWindowWidth);
}

void PluginSettings::setWindowWidth(int width)
{
    propertiesFile->setValue(windowWidthKey, width);
    // Written at once rather than after JUCE's delay, so a host that quits soon after keeps it.
    propertiesFile->saveIfNeeded();
}
