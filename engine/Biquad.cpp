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

ShelfTerms shelfTerms(double sampleRate, double frequencyHz, double gainDb)
{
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
