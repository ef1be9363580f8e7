/*
 * Static forwarders that let tests run the editor's timer tick by hand, read and set the needle
 * angles directly, and reach its knobs, preset objects and prepared background image by reference.
 */
#pragma once

#include "editor/PluginEditor.h"

// Reaches the editor's timer tick, its needles, its children and its prepared images,
// for the editor's tests and its benchmark.
struct EditorTestAccess
{
    // Runs one tick directly so a test advances the needles a known number of steps. It is paired
    // with stopTimer so the real timer adds none.
    static void tick(OrvendaAudioProcessorEditor& editor) { editor.timerCallback(); }
    static void stopTimer(OrvendaAudioProcessorEditor& editor) { editor.stopTimer(); }
    static float needle1(const OrvendaAudioProcessorEditor& editor) { return editor.needleAngleCh1; }
    static float needle2(const OrvendaAudioProcessorEditor& editor) { return editor.needleAngleCh2; }
    static void setNeedles(OrvendaAudioProcessorEditor& editor, float angle1, float angle2)
    {
        // Sets both angles with no rise or fall applied, as a known starting point for the next
        // tick.
        editor.needleAngleCh1 = angle1;
        editor.needleAngleCh2 = angle2;
    }
    static juce::Rectangle<int> needleArea(const OrvendaAudioProcessorEditor& editor, size_t needle,
                                           float angle)
    {
        return editor.needleArea(needle, angle);
    }
    static juce::Slider& knob(OrvendaAudioProcessorEditor& editor, size_t index)
    {
        return *editor.knobs[index].slider;
    }
    static PresetManager& presets(OrvendaAudioProcessorEditor& editor) { return *editor.presetManager; }
    static PresetBar& presetBar(OrvendaAudioProcessorEditor& editor) { return *editor.presetBar; }
    static const juce::Image& preparedOn(const OrvendaAudioProcessorEditor& editor)
    {
        return editor.preparedOn;
    }
};
