#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file; its one key is the editor width.
class PluginSettings
{
public:
    PluginSettings();

    int getWindowWidth() const;
    void setWindowWidth(int width);

private:
    std::unique_ptr<juce::PropertiesFile> propertiesFile;
};
