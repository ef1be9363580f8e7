/*
 * Static accessors that hand tests the processor's shelves, followers, gain cache and follower
 * coefficients. The filters and followers come back by reference, so tests can both read and
 * overwrite them (for example, planting a sentinel in b0). The gain cache comes back as a
 * read-only pointer and the coefficients as copies.
 */
#pragma once

#include "engine/PluginProcessor.h"

// The processor's private audio state, for tests that must look inside the chain.
struct ProcessorTestAccess
{
    static Biquad& bass1(OrvendaAudioProcessor& p) { return p.bassFilterCh1; }
    static Biquad& treble1(OrvendaAudioProcessor& p) { return p.trebleFilterCh1; }
    static Biquad& bass2(OrvendaAudioProcessor& p) { return p.bassFilterCh2; }
    static Biquad& treble2(OrvendaAudioProcessor& p) { return p.trebleFilterCh2; }
    static double& envelope1(OrvendaAudioProcessor& p) { return p.envelopeCh1; }
    static double& envelope2(OrvendaAudioProcessor& p) { return p.envelopeCh2; }
    // Indexed in updateFilters' argument order, as the shelf-caching test reads it.
    static const float* gainCache(OrvendaAudioProcessor& p) { return p.gainCache; }
    static double attackCoef(const OrvendaAudioProcessor& p) { return p.attackCoef; }
    static double releaseCoef(const OrvendaAudioProcessor& p) { return p.releaseCoef; }
};
