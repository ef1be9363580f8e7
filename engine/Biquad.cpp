#include "Biquad.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double sqrtTwo = 1.4142135623730951;

struct ShelfTerms
{
    double A, c, k;
};

// The bilinear design holds only for a corner below the Nyquist frequency: at and above
// it the poles leave the unit circle (radius 2.09 for the 8 kHz shelf at 11025 Hz). Such
// a corner is held at this fraction of the rate, where the poles stay well inside
// (radius 0.85 at +12 dB) and the shelf still reaches its full gain at Nyquist.
constexpr double highestCorner = 0.45;

ShelfTerms shelfTerms(double sampleRate, double frequencyHz, double gainDb)
{
    if (frequencyHz >= 0.5 * sampleRate)
        frequencyHz = highestCorner * sampleRate;

    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = twoPi * frequencyHz / sampleRate;
    const double alpha = std::sin(w0) * sqrtTwo * 0.5;
    return {A, std::cos(w0), 2.0 * std::sqrt(A) * alpha};
}
} // namespace

void Biquad::setLowShelf(double sampleRate, double frequencyHz, double gainDb)
{
    const auto [A, c, k] = shelfTerms(sampleRate, frequencyHz, gainDb);
    const double a0 = (A + 1.0) + (A - 1.0) * c + k;
    b0 = A * ((A + 1.0) - (A - 1.0) * c + k) / a0;
    b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0;
    b2 = A * ((A + 1.0) - (A - 1.0) * c - k) / a0;
    a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0;
    a2 = ((A + 1.0) + (A - 1.0) * c - k) / a0;
}

void Biquad::setHighShelf(double sampleRate, double frequencyHz, double gainDb)
{
    const auto [A, c, k] = shelfTerms(sampleRate, frequencyHz, gainDb);
    const double a0 = (A + 1.0) - (A - 1.0) * c + k;
    b0 = A * ((A + 1.0) + (A - 1.0) * c + k) / a0;
    b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0;
    b2 = A * ((A + 1.0) + (A - 1.0) * c - k) / a0;
    a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
    a2 = ((A + 1.0) - (A - 1.0) * c - k) / a0;
}
