#pragma once

#include "engine/PluginProcessor.h"

// Sets a parameter by ID to a plain value, the way the user interface does.
inline void setPlain(OrvendaAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}
