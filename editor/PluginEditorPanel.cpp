// The panel's own drawing, its clickable zones and its 30 Hz tick.
#include "PluginEditor.h"

#include "ImageScaling.h"
#include "PanelLayout.h"

#include <cmath>

namespace
{
using panel::documentationZone;
using panel::selectorZone;
// Rest means the needle position for -26 dB and below.
constexpr float restAngle = panel::needleRestAngle;

const char* const documentationAddress = "https://halvane.audio/documentation";

// Needles rise quickly and fall slowly, like a mechanical meter.
float approach(float angle, float target)
{
    // Per 30 Hz tick a rising needle covers 35% of the remaining gap and a falling one 7%; from
    // rest (-1.05) toward 0.99 (a level of 0.5) the first tick reaches about -0.34.
    const float k = target > angle ? 0.35f : 0.07f;
    return angle + (target - angle) * k;
}
} // namespace

float OrvendaAudioProcessorEditor::rawValue(const char* parameterId) const
{
    // Reads the parameter's plain value atomically, so it is valid from the timer and from paint
    // alike.
    return processorRef.apvts.getRawParameterValue(parameterId)->load();
}

OrvendaAudioProcessorEditor::Switches OrvendaAudioProcessorEditor::currentSwitches() const
{
    // A value above 0.5 counts as on. The mode is rounded to 0, 1 or 2, with 0 meaning mono.
    return {rawValue("power") > 0.5f, rawValue("link") > 0.5f, juce::roundToInt(rawValue("stereo_mode"))};
}

void OrvendaAudioProcessorEditor::paint(juce::Graphics& g)
{
    // Read before drawing: a switch that moves meanwhile differs from it at the next tick.
    const auto switches = currentSwitches();
    // Only a paint whose clip covers the whole window shows every switch, so only such a paint
    // updates the record. The needle-only repaints of a tick leave it as it was, and a switch
    // change is still caught at the next tick.
    if (g.getClipBounds().contains(getLocalBounds()))
        paintedSwitches = switches;

    drawBackground(g, switches);

    if (selectorSprite.isValid())
    {
        // The selector sprite holds three frames side by side, and the mode picks frame 0, 1 or 2.
        const int frameWidth = selectorSprite.getWidth() / 3;
        const auto zone = scaled(selectorZone);
        g.drawImage(selectorSprite, zone.getX(), zone.getY(), zone.getWidth(), zone.getHeight(),
                    switches.mode * frameWidth, 0, frameWidth, selectorSprite.getHeight(), false);
    }

    for (const auto& button : buttons)
        drawToggle(g, button);

    // Needles come last so they lie over the background and the controls.
    const float angles[] = {needleAngleCh1, needleAngleCh2};
    for (size_t i = 0; i < 2; ++i)
    {
        const auto pivot = needlePivot(i);
        drawNeedle(g, pivot.x, pivot.y, angles[i]);
    }
}

// The background image stretched over the whole window, drawn from its copy prepared at
// the window's size: a paint copies pixels instead of scaling 2000 x 630 of them.
void OrvendaAudioProcessorEditor::drawBackground(juce::Graphics& g, const Switches& switches)
{
    const bool mono = switches.mode == 0;
    // Power off wins over the mode; mono only chooses between the two powered-on images.
    const auto& source = !switches.power ? backgroundOff : mono ? backgroundMono : backgroundOn;
    auto& prepared = !switches.power ? preparedOff : mono ? preparedMono : preparedOn;
    if (!source.isValid())
    {
        g.fillAll(panel::darkColour);
        return;
    }

    // Sized in physical pixels: a 1000 x 315 window on a scale-2 display prepares a 2000 x 630
    // copy. That equals the source, so imageScaledTo returns the source itself.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt(float(getWidth()) * scale);
    const int height = juce::roundToInt(float(getHeight()) * scale);
    // Rescaled only when the size or the display scale changes, so a resize drag pays for it once
    // per new size and the needle ticks never do.
    if (prepared.getWidth() != width || prepared.getHeight() != height)
        prepared = imageScaledTo(source, width, height);

    const juce::Graphics::ScopedSaveState saved(g);
    // Undoes the physical scale so each prepared pixel falls on exactly one screen pixel.
    g.addTransform(
        juce::AffineTransform::scale(float(getWidth()) / float(width), float(getHeight()) / float(height)));
    g.drawImageAt(prepared, 0, 0);
}

void OrvendaAudioProcessorEditor::drawToggle(juce::Graphics& g, const ButtonControl& button) const
{
    if (!toggleSprite.isValid())
        return;

    // The parameter is read at paint time, so a click shows its new state on the repaint mouseDown
    // asks for.
    const bool on = rawValue(button.paramId.toRawUTF8()) > 0.5f;
    const int half = toggleSprite.getWidth() / 2;
    // With onFrameLeft true, on shows the left half of the sprite and off the right half; a false
    // value swaps them.
    const int sourceX = on == button.onFrameLeft ? 0 : half;
    const auto area = scaled(button.bounds);
    g.drawImage(toggleSprite, area.getX(), area.getY(), area.getWidth(), area.getHeight(), sourceX, 0, half,
                toggleSprite.getHeight(), false);
}

void OrvendaAudioProcessorEditor::drawNeedle(juce::Graphics& g, float pivotX, float pivotY, float angle) const
{
    if (!needleImage.isValid())
        return;

    g.drawImageTransformed(needleImage, needleTransform({pivotX, pivotY}, angle), false);
}

juce::Point<float> OrvendaAudioProcessorEditor::needlePivot(size_t needle) const
{
    const auto pivot = panel::needlePivots[needle];
    // At 1000 x 315 channel 1's pivot (781, 320) maps to (390.5, 160).
    return {pivot.x * float(getWidth()) / float(panel::designWidth),
            float(getHeight()) * pivot.y / float(panel::designHeight)};
}

// The needle image scaled with the window, its bottom middle on the pivot, turned about it.
juce::AffineTransform OrvendaAudioProcessorEditor::needleTransform(juce::Point<float> pivot,
                                                                   float angle) const
{
    // Only the width sets the needle's scale, which the fixed aspect ratio makes equal to the
    // height's.
    const float s = float(getWidth()) / float(panel::designWidth);
    const float nw = float(needleImage.getWidth());
    const float nh = float(needleImage.getHeight());
    // The scale comes first and then the shift that puts the image's bottom middle on the pivot.
    // The rotation about the pivot is last, so the needle turns about that point.
    return juce::AffineTransform::scale(s)
        .translated(pivot.x - nw * s * 0.5f, pivot.y - nh * s)
        .rotated(angle, pivot.x, pivot.y);
}

// The pixels a needle at an angle draws on: its smoothed edges stay inside its outline.
juce::Rectangle<int> OrvendaAudioProcessorEditor::needleArea(size_t needle, float angle) const
{
    if (!needleImage.isValid())
        return {};
    // The union of this box at the old and new angle is all a tick needs to repaint. It is empty
    // when the needle image is missing.
    return needleImage.getBounds()
        .toFloat()
        .transformedBy(needleTransform(needlePivot(needle), angle))
        .getSmallestIntegerContainer();
}

void OrvendaAudioProcessorEditor::mouseMove(const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    // The cursor turns to a pointing hand over any zone that mouseDown acts on.
    bool hot = scaled(documentationZone).contains(p) || scaled(selectorZone).contains(p);
    for (const auto& button : buttons)
        hot = hot || scaled(button.bounds).contains(p);
    setMouseCursor(hot ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void OrvendaAudioProcessorEditor::mouseDown(const juce::MouseEvent& event)
{
    const auto p = event.getPosition();

    // Toggles are tested first and the first zone hit handles the click; the zones do not overlap
    // in the layout.
    for (const auto& button : buttons)
    {
        if (scaled(button.bounds).contains(p))
        {
            if (auto* parameter = processorRef.apvts.getParameter(button.paramId))
                parameter->setValueNotifyingHost(parameter->getValue() > 0.5f ? 0.0f : 1.0f);
            repaint();
            return;
        }
    }

    if (scaled(selectorZone).contains(p))
    {
        auto* mode =
            dynamic_cast<juce::AudioParameterChoice*>(processorRef.apvts.getParameter("stereo_mode"));
        if (mode == nullptr)
            return;
        // Clicks cycle mono, stereo, dual: 0 to 1 to 2 and back to 0.
        const int next = (juce::roundToInt(rawValue("stereo_mode")) + 1) % 3;
        mode->setValueNotifyingHost(mode->convertTo0to1(float(next)));
        repaint();
        return;
    }

    if (scaled(documentationZone).contains(p))
        juce::URL(documentationAddress).launchInDefaultBrowser();
}

float OrvendaAudioProcessorEditor::levelToAngle(float level)
{
    // Silence and tiny levels floor at -90 dB. A level of 0.5 is -6.02 dB, giving (−6.02 + 26) /
    // 23 = 0.869, then 0.869^0.7 = 0.906 and an angle of -1.05 + 2.25 * 0.906 ≈ 0.99.
    return panel::needleAngleForDecibels(level > 0.0f ? std::max(-90.0f, 20.0f * std::log10(level)) : -90.0f);
}

void OrvendaAudioProcessorEditor::timerCallback()
{
    const auto switches = currentSwitches();
    // Mirrored every tick, so channel 2's knobs follow channel 1 from presets and automation too.
    if (switches.link)
        mirrorLinkKnobs();
    // A switch set by the host, a preset or a restored state shows without waiting for
    // the needles to move.
    const bool switchesChanged = switches != paintedSwitches;

    // While the power is off the needles fall back to rest and the whole window is repainted on
    // each tick.
    if (!switches.power)
    {
        needleAngleCh1 = approach(needleAngleCh1, restAngle);
        needleAngleCh2 = approach(needleAngleCh2, restAngle);
        repaint();
        return;
    }

    const float target1 = levelToAngle(processorRef.meterLevelCh1.load());
    // In mono the second needle rests whatever channel 2 reads.
    const float target2 = switches.mode == 0 ? restAngle : levelToAngle(processorRef.meterLevelCh2.load());
    const float angle1 = approach(needleAngleCh1, target1);
    const float angle2 = approach(needleAngleCh2, target2);
    // A change of 0.0001 rad or less counts as still, so settled needles cost no repaint.
    const bool moved =
        std::abs(angle1 - needleAngleCh1) > 0.0001f || std::abs(angle2 - needleAngleCh2) > 0.0001f;
    if (switchesChanged)
    {
        // A switch change redraws everything: background, toggles and selector all depend on it.
        repaint();
    }
    else if (moved)
    {
        // Only where the needles were and are now.
        repaint(needleArea(0, needleAngleCh1).getUnion(needleArea(0, angle1)));
        repaint(needleArea(1, needleAngleCh2).getUnion(needleArea(1, angle2)));
    }
    // Stored after the repaint areas are worked out, because those need both the old and the new
    // angles.
    needleAngleCh1 = angle1;
    needleAngleCh2 = angle2;
}

// While link is on, channel 2's knobs show channel 1's settings without writing their own parameters.
void OrvendaAudioProcessorEditor::mirrorLinkKnobs()
{
    const char* const channel1[] = {"ch1_input", "ch1_bass", "ch1_treble", "ch1_output"};
    for (size_t i = 0; i < 4; ++i)
    {
        const float value = rawValue(channel1[i]);
        // Index 4 + i is channel 2's knob in the same place, following the order of panel::knobs.
        auto& slider = knobs[4 + i].slider;
        // The 0.005 tolerance skips needless updates. dontSendNotification keeps the attachment
        // from writing the value into channel 2's parameters.
        if (slider != nullptr && std::abs(float(slider->getValue()) - value) > 0.005f)
            slider->setValue(value, juce::dontSendNotification);
    }
}
