#pragma once

// One second-order section in transposed direct form II. Coefficients are
// normalised by a0; the state lives in z1 and z2 and survives coefficient changes.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double z1 = 0.0;
    double z2 = 0.0;

    // Cookbook shelving filters with shelf slope 1; a corner at or above the Nyquist
    // frequency is held just under it.
    void setLowShelf(double sampleRate, double frequencyHz, double gainDb);
    void setHighShelf(double sampleRate, double frequencyHz, double gainDb);

    void reset() { z1 = z2 = 0.0; }

    float process(float input)
    {
        const double x = input;
        const double y = b0 * x + z1;
        z1 = (b1 * x - a1 * y) + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};
