#pragma once

#include "HalvaneDialogLookAndFeel.h"
#include "PresetManager.h"
#include "PresetMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The preset strip along the top of the editor: arrows, name box, compare slots and
// the preset file buttons, all drawn zones of one component.
class PresetBar : public juce::Component, public juce::ChangeListener
{
public:
    enum class Zone
    {
        None = 0,
        Prev,
        NameBox,
        Next,
        SlotA,
        SlotB,
        Save,
        SaveAs,
        Copy,
        Delete,
        Import,
        Export
    };

    PresetBar(PresetManager& manager, juce::Colour accent);
    ~PresetBar() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    void computeLayout();
    void drawArrow(juce::Graphics& g, juce::Rectangle<int> zone, bool pointingRight) const;
    void drawBtn(juce::Graphics& g, juce::Rectangle<int> zone, const juce::String& label, Zone zoneValue,
                 bool active) const;
    static juce::String fitName(juce::String text, const juce::Font& font, int room);

    void handleZoneClick(Zone zone);
    void stepPreset(bool forward);
    juce::PopupMenu buildPresetList();
    void showPresetList();
    void captureSlot(int slot);
    void recallSlot(int slot);
    void saveClicked();
    void saveAsClicked();
    void copyClicked();
    void deleteClicked();
    void importClicked();
    void exportClicked();
    void importChosenFile(const juce::File& file);
    void exportChosenFile(int index, juce::File file);
    juce::File suggestedExportFile(int index) const;

    void promptDialog(const juce::String& title, const juce::String& message, const juce::String& initialText,
                      std::function<void(const juce::String&)> onOk);
    void openDialog(std::unique_ptr<juce::AlertWindow> window,
                    std::function<void(juce::AlertWindow&, int)> onResult);
    void closeOpenWindows();

    PresetManager& manager;
    juce::Colour accent;
    PresetMenuLookAndFeel menuLookAndFeel;
    HalvaneDialogLookAndFeel dialogLookAndFeel;
    std::array<juce::String, 2> slotState;
    int activeSlot = -1;
    Zone hoverZone = Zone::None;
    juce::Rectangle<int> prevRect, nameRect, nextRect, slotARect, slotBRect, saveRect, saveAsRect, copyRect,
        deleteRect, importRect, exportRect;
    std::unique_ptr<juce::FileChooser> chooser;
    // The preset list, name prompts and delete confirmations are windows of their own;
    // the bar closes any still open when it goes, so none of them can act on a bar,
    // manager or look that is gone.
    juce::Component::SafePointer<juce::Component> presetList;
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;

    friend struct PresetBarTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};
