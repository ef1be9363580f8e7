/*
 * Lays out, draws and hit-tests the preset bar's eleven zones within a single component.
 * computeLayout derives every zone rectangle from the current width and height. paint, mouseMove
 * and mouseDown each call it first, so drawing and hit-testing work from the same geometry. Mouse
 * moves keep hoverZone up to date, and a press turns the point into a Zone that goes to
 * handleZoneClick. The bar listens to the preset manager and repaints on each change, reading the
 * current index, name and modified flag anew at each paint.
 */
#include "PresetBar.h"

namespace
{
// The zones array follows the Zone enum after None: entry i maps to Zone value i + 1, so prev
// gives Prev (1) and exportZone gives Export (11). Reordering either breaks the mapping. The first
// rectangle that contains the point wins.
PresetBar::Zone zoneAt(const juce::Point<int>& p, const juce::Rectangle<int>& prev,
                       const juce::Rectangle<int>& name, const juce::Rectangle<int>& next,
                       const juce::Rectangle<int>& slotA, const juce::Rectangle<int>& slotB,
                       const juce::Rectangle<int>& save, const juce::Rectangle<int>& saveAs,
                       const juce::Rectangle<int>& copy, const juce::Rectangle<int>& del,
                       const juce::Rectangle<int>& import, const juce::Rectangle<int>& exportZone)
{
    const juce::Rectangle<int>* zones[] = {&prev,   &name, &next, &slotA,  &slotB,     &save,
                                           &saveAs, &copy, &del,  &import, &exportZone};

    for (int i = 0; i < 11; ++i)
        if (zones[i]->contains(p))
            return static_cast<PresetBar::Zone>(i + 1);

    return PresetBar::Zone::None;
}

// The zone's full width, trimmed by the same amount at top and bottom.
juce::Rectangle<int> insetVertically(juce::Rectangle<int> r, int inset)
{
    // The height is clamped at 0, so too large an inset gives an empty box, not a negative one:
    // height 10 with inset 6 gives height 0.
    return {r.getX(), r.getY() + inset, r.getWidth(), juce::jmax(0, r.getHeight() - 2 * inset)};
}
} // namespace

PresetBar::PresetBar(PresetManager& presetManager, juce::Colour accentColour)
    : manager(presetManager)
    , accent(accentColour)
    , menuLookAndFeel(accentColour)
{
    // Removed again in the destructor, so the manager stops calling back before the bar is
    // destroyed.
    manager.addChangeListener(this);
}

PresetBar::~PresetBar()
{
    manager.removeChangeListener(this);
    closeOpenWindows();
}

void PresetBar::changeListenerCallback(juce::ChangeBroadcaster*)
{
    repaint();
}

void PresetBar::computeLayout()
{
    const int width = getWidth();
    const int height = getHeight();
    // Lengths are given for a bar 1968 pixels wide and scaled with the actual width; scaled()
    // rounds and never returns less than 1. For example, at width 984 the scale is 0.5, so the
    // margin is 4, the separator space 9 and the name box 310.
    const float scale = static_cast<float>(width) / 1968.0f;
    const auto scaled = [scale](float designLength)
    { return juce::jmax(1, juce::roundToInt(designLength * scale)); };

    const int margin = scaled(8.0f);
    const int gap = scaled(5.0f);
    const int separatorSpace = scaled(18.0f);

    // The arrow zones are squares as wide as the bar is tall, while the name box width follows
    // only the bar's width.
    prevRect = {margin, 0, height, height};
    nameRect = {prevRect.getRight() + gap, 0, scaled(620.0f), height};
    nextRect = {nameRect.getRight() + gap, 0, height, height};

    // The right group is laid from the bar's right edge inwards.
    int p = width - margin;
    // Each call ends a button at p, then moves p left past that button and the spacing after it.
    // The calls therefore run from the rightmost button, export, to the leftmost, slot A.
    const auto place = [&p, height](juce::Rectangle<int>& r, int buttonWidth, int spacingAfter)
    {
        r = {p - buttonWidth, 0, buttonWidth, height};
        p = r.getX() - spacingAfter;
    };
    place(exportRect, scaled(88.0f), gap);
    // separatorSpace instead of gap leaves the wider gaps in which paint draws its separator
    // lines.
    place(importRect, scaled(88.0f), separatorSpace);
    place(deleteRect, scaled(78.0f), gap);
    place(copyRect, scaled(68.0f), gap);
    place(saveAsRect, scaled(92.0f), gap);
    place(saveRect, scaled(68.0f), separatorSpace);
    place(slotBRect, scaled(36.0f), gap);
    // Slot A is placed last, so no spacing follows it.
    place(slotARect, scaled(36.0f), 0);
}

void PresetBar::paint(juce::Graphics& g)
{
    computeLayout();

    const int height = getHeight();
    const float h = static_cast<float>(height);

    g.fillAll(juce::Colours::black);

    drawArrow(g, prevRect, false);

    // The visible box is inset by 18% of the height at top and bottom, while the whole nameRect
    // stays clickable.
    const auto box = insetVertically(nameRect, juce::roundToInt(0.18f * h));
    g.setColour(juce::Colour(hoverZone == Zone::NameBox ? 0xFF181818 : 0xFF121212));
    g.fillRect(box);
    g.setColour(juce::Colour(0xFF333333));
    g.drawRect(box, 1);

    const int currentIndex = manager.getCurrentIndex();
    const bool modified = manager.isModified();
    const bool isFactory = manager.isFactoryPreset(currentIndex);

    const juce::String category = isFactory ? "FACTORY" : "USER";
    const juce::Font labelFont(0.26f * h, juce::Font::plain);
    const int labelWidth = juce::roundToInt(labelFont.getStringWidthFloat(category)) + 2;
    g.setColour(juce::Colour(0xFF555555));
    g.setFont(labelFont);
    g.drawText(category, nameRect.getX() + 8, 0, labelWidth, height, juce::Justification::centredLeft, true);

    const float labelDotSize = 0.09f * h;
    // The small dot between the category label and the name sits 13 pixels past the label's start
    // plus its width.
    g.fillEllipse(static_cast<float>(nameRect.getX() + labelWidth + 13), 0.44f * h, labelDotSize,
                  labelDotSize);

    const juce::Font nameFont(0.44f * h, juce::Font::bold);
    // When modified, 0.26 of the height is kept free at the right end for the accent dot, so the
    // name never runs under it: 13 pixels at height 50.
    const int dotReserve = modified ? juce::roundToInt(0.26f * h) : 0;
    const juce::String name = manager.getPresetName(currentIndex);
    // The name starts past the label dot plus a gap of 0.16 of the height. room is what is left
    // before the reserved dot space and a 4-pixel margin.
    const int textStart = nameRect.getX() + labelWidth + 13 + juce::roundToInt(0.16f * h);
    const int room = nameRect.getRight() - textStart - dotReserve - 4;

    g.setColour(juce::Colours::white);
    g.setFont(nameFont);
    // An empty preset name is shown as "--".
    g.drawText(fitName(name.isEmpty() ? juce::String("--") : name, nameFont, room), textStart, 0, room,
               height, juce::Justification::centredLeft, true);

    if (modified)
    {
        const float d = 0.13f * h;
        g.setColour(accent);
        g.fillEllipse(static_cast<float>(nameRect.getRight() - dotReserve), 0.5f * h - 0.5f * d, d, d);
    }

    drawArrow(g, nextRect, true);

    g.setColour(juce::Colour(0xFF2A2A2A));
    // Draws a line halfway across the gap between two zones: a zone ending at 100 and the next
    // starting at 118 gives x = 109.
    const auto separatorBetween =
        [&g, h](const juce::Rectangle<int>& before, const juce::Rectangle<int>& after)
    {
        const int e = before.getRight();
        g.drawVerticalLine(e + (after.getX() - e) / 2, 0.15f * h, 0.85f * h);
    };
    separatorBetween(nextRect, slotARect);
    separatorBetween(slotBRect, saveRect);
    separatorBetween(deleteRect, importRect);

    // activeSlot is -1 until a slot is captured, so neither slot button is lit at first.
    drawBtn(g, slotARect, "A", Zone::SlotA, activeSlot == 0);
    drawBtn(g, slotBRect, "B", Zone::SlotB, activeSlot == 1);
    drawBtn(g, saveRect, "SAVE", Zone::Save, false);
    drawBtn(g, saveAsRect, "SAVE AS", Zone::SaveAs, false);
    drawBtn(g, copyRect, "COPY", Zone::Copy, false);
    drawBtn(g, deleteRect, "DELETE", Zone::Delete, false);
    drawBtn(g, importRect, "IMPORT", Zone::Import, false);
    drawBtn(g, exportRect, "EXPORT", Zone::Export, false);
}

// Keeps at least three characters before the "...", however little room there is;
// drawText's own ellipsis shortens further what still does not fit.
juce::String PresetBar::fitName(juce::String text, const juce::Font& font, int room)
{
    const auto roomWidth = static_cast<float>(room);
    if (font.getStringWidthFloat(text) <= roomWidth)
        return text;

    // Drops one character per pass and measures again with the ellipsis attached, so the shortened
    // text plus "..." fits whenever more than three characters remain.
    while (text.length() > 3 && font.getStringWidthFloat(text + "...") > roomWidth)
        text = text.dropLastCharacters(1);

    return text + "...";
}

void PresetBar::drawArrow(juce::Graphics& g, juce::Rectangle<int> zone, bool pointingRight) const
{
    const float hr = static_cast<float>(zone.getHeight());
    // Each arrow checks its own zone: the right-pointing arrow lights with Next, the left-pointing
    // one with Prev.
    const bool hovered = hoverZone == (pointingRight ? Zone::Next : Zone::Prev);

    if (hovered)
    {
        g.setColour(accent.withAlpha(0.1f));
        g.fillRect(zone);
    }

    const float cx = static_cast<float>(zone.getX() + zone.getWidth() / 2);
    const float cy = static_cast<float>(zone.getY() + zone.getHeight() / 2);
    // a is half the triangle's width and b half its height, both scaled by the zone height. At
    // height 50 the triangle is 6 wide and 10 tall.
    const float a = 0.06f * hr;
    const float b = 0.1f * hr;

    juce::Path triangle;
    if (pointingRight)
        triangle.addTriangle(cx - a, cy - b, cx + a, cy, cx - a, cy + b);
    else
        triangle.addTriangle(cx + a, cy - b, cx - a, cy, cx + a, cy + b);

    g.setColour(hovered ? juce::Colours::white : juce::Colour(0xFF707070));
    g.fillPath(triangle);
}

void PresetBar::drawBtn(juce::Graphics& g, juce::Rectangle<int> zone, const juce::String& label,
                        Zone zoneValue, bool active) const
{
    const float hr = static_cast<float>(zone.getHeight());
    // An active button never shows hover; its accent fill takes precedence.
    const bool hovered = !active && hoverZone == zoneValue;

    if (active)
    {
        g.setColour(accent.withAlpha(0.85f));
        g.fillRect(insetVertically(zone, juce::roundToInt(0.18f * hr)));
    }
    else if (hovered)
    {
        g.setColour(accent.withAlpha(0.12f));
        g.fillRect(zone);
        g.setColour(juce::Colour(0xFF444444));
        const auto left = static_cast<float>(zone.getX());
        const auto right = static_cast<float>(zone.getRight());
        g.drawHorizontalLine(zone.getY(), left, right);
        // getBottom() - 1 keeps the lower line inside the zone.
        g.drawHorizontalLine(zone.getBottom() - 1, left, right);
    }

    g.setColour(active || hovered ? juce::Colours::white : juce::Colour(0xFFAAAAAA));
    g.setFont(juce::Font(0.38f * hr, juce::Font::bold));
    g.drawText(label, zone, juce::Justification::centred, true);
}

void PresetBar::mouseMove(const juce::MouseEvent& e)
{
    computeLayout();
    const auto zone = zoneAt(e.getPosition(), prevRect, nameRect, nextRect, slotARect, slotBRect, saveRect,
                             saveAsRect, copyRect, deleteRect, importRect, exportRect);

    // Repaints only when the zone under the pointer changes, not on every move.
    if (zone != hoverZone)
    {
        hoverZone = zone;
        repaint();
    }

    setMouseCursor(hoverZone != Zone::None ? juce::MouseCursor::PointingHandCursor
                                           : juce::MouseCursor::NormalCursor);
}

void PresetBar::mouseExit(const juce::MouseEvent&)
{
    // Clears the hover so no zone stays lit after the pointer leaves the bar.
    hoverZone = Zone::None;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void PresetBar::mouseDown(const juce::MouseEvent& e)
{
    computeLayout();
    handleZoneClick(zoneAt(e.getPosition(), prevRect, nameRect, nextRect, slotARect, slotBRect, saveRect,
                           saveAsRect, copyRect, deleteRect, importRect, exportRect));
}
