#pragma once

#include "PresetManager.h"

// The ten factory presets. Each sets all eleven parameters through the parameter
// objects, notifying the host, and skips a parameter the store does not have.
namespace FactoryPresets
{
void cleanWire(juce::AudioProcessorValueTreeState& store);
void busWarmer(juce::AudioProcessorValueTreeState& store);
void drumToaster(juce::AudioProcessorValueTreeState& store);
void tapeSqueeze(juce::AudioProcessorValueTreeState& store);
void vintageWeight(juce::AudioProcessorValueTreeState& store);
void airAndBeef(juce::AudioProcessorValueTreeState& store);
void smashAndGrab(juce::AudioProcessorValueTreeState& store);
void parallelReady(juce::AudioProcessorValueTreeState& store);
void stereoImage(juce::AudioProcessorValueTreeState& store);
void monoPunch(juce::AudioProcessorValueTreeState& store);
} // namespace FactoryPresets

// Registers the ten factory presets with their names; the order is their factory index.
void registerFactoryPresets(PresetManager& manager);
