/*
 * Carries out the bar's clicks. handleZoneClick dispatches each zone to an action: stepping, the
 * preset list, save, save as, copy, delete, import and export through the PresetManager, or
 * capturing and recalling the two compare slots. Name prompts and the delete confirmation go
 * through promptDialog and openDialog. These show an AlertWindow asynchronously, record it in
 * openDialogs and run the caller's callback only while the bar still exists, and closeOpenWindows
 * tears down what remains. Import and export share the chooser member, which is replaced at each
 * click and whose callback runs once a file is chosen.
 */
#include "PresetBar.h"

#include "../engine/StoredState.h"

namespace
{
// Kept without the dot for hasFileExtension and withFileExtension; presetPattern is the chooser's
// wildcard form.
const juce::String presetExtension("hvpreset");
const juce::String presetPattern("*.hvpreset");

void showWarning(const juce::String& title, const juce::String& message)
{
    // A non-blocking message box with no associated component and no callback.
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message, {}, nullptr,
                                           nullptr);
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}
} // namespace

void PresetBar::handleZoneClick(Zone zone)
{
    // None and any other value do nothing, so a press outside every zone is ignored.
    switch (zone)
    {
    case Zone::Prev:
        stepPreset(false);
        break;
    case Zone::NameBox:
        showPresetList();
        break;
    case Zone::Next:
        stepPreset(true);
        break;
    case Zone::SlotA:
        captureSlot(0);
        break;
    case Zone::SlotB:
        captureSlot(1);
        break;
    case Zone::Save:
        saveClicked();
        break;
    case Zone::SaveAs:
        saveAsClicked();
        break;
    case Zone::Copy:
        copyClicked();
        break;
    case Zone::Delete:
        deleteClicked();
        break;
    case Zone::Import:
        importClicked();
        break;
    case Zone::Export:
        exportClicked();
        break;
    case Zone::None:
    default:
        break;
    }
}

void PresetBar::stepPreset(bool forward)
{
    const int total = manager.getNumPresets();
    // With no presets there is nothing to step to, and the modulo below would divide by zero.
    if (total <= 0)
        return;

    const int current = manager.getCurrentIndex();
    // Wraps both ways: with 10 presets, forward from 9 gives 0, and back from 0 gives (0 + 10 - 1)
    // % 10 = 9. Adding total before subtracting keeps the left operand non-negative.
    manager.loadPreset(forward ? (current + 1) % total : (current + total - 1) % total);
}

juce::PopupMenu PresetBar::buildPresetList()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&menuLookAndFeel);

    const int numFactory = manager.getNumFactoryPresets();
    const int numUser = manager.getNumUserPresets();
    const int current = manager.getCurrentIndex();

    if (numFactory > 0)
    {
        menu.addSectionHeader("FACTORY PRESETS");
        // Item ids are preset index + 1 because a PopupMenu result of 0 means the menu was
        // dismissed; the callback subtracts 1 again.
        for (int i = 0; i < numFactory; ++i)
            menu.addItem(i + 1, manager.getPresetName(i), true, i == current);

        if (numUser > 0)
            menu.addSeparator();
    }

    if (numUser > 0)
    {
        menu.addSectionHeader("USER PRESETS");
        // User presets follow the factory ones in the manager's index, so their ids continue after
        // numFactory.
        for (int i = numFactory; i < numFactory + numUser; ++i)
            menu.addItem(i + 1, manager.getPresetName(i), true, i == current);
    }

    if (numFactory + numUser == 0)
        menu.addItem(1, "(no presets)", false, false);

    return menu;
}

void PresetBar::showPresetList()
{
    buildPresetList().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                                    [bar = juce::Component::SafePointer<PresetBar>(this)](int result)
                                    {
                                        if (bar != nullptr && result >= 1)
                                            bar->manager.loadPreset(result - 1);
                                    });

    // The list is the front modal window now. JUCE leaves it open when its target
    // goes, so the bar closes it itself.
    presetList = juce::Component::getCurrentlyModalComponent();
}

void PresetBar::captureSlot(int slot)
{
    auto& text = slotState[static_cast<size_t>(slot)];

    // A second click on the lit slot recalls it instead of capturing again. A click on the other
    // slot, or on a slot still empty, stores the current state and lights that slot. For example:
    // click A, change a knob, click B, then click A to hear A again.
    if (activeSlot == slot && text.isNotEmpty())
    {
        recallSlot(slot);
        return;
    }

    // A state with no XML form keeps the earlier snapshot rather than emptying the slot.
    if (auto snapshot = stateToXml(manager.apvts.copyState()); snapshot.isNotEmpty())
        text = std::move(snapshot);

    activeSlot = slot;
    repaint();
}

void PresetBar::recallSlot(int slot)
{
    const auto& text = slotState[static_cast<size_t>(slot)];
    if (text.isEmpty())
        return;

    // The root must have the live tree's own type. A snapshot that does not parse therefore leaves
    // the plug-in's state unchanged, though the slot still becomes active.
    const auto tree = stateFromXml(text, manager.apvts.state.getType());
    if (tree.isValid())
        manager.apvts.replaceState(tree);

    activeSlot = slot;
    repaint();
}

void PresetBar::saveClicked()
{
    // A factory preset cannot be overwritten: it is saved as a new user preset.
    if (manager.isFactoryPreset(manager.getCurrentIndex()))
        saveAsClicked();
    else
        manager.saveCurrentPreset();
}

void PresetBar::saveAsClicked()
{
    const int current = manager.getCurrentIndex();
    const auto name = manager.getPresetName(current);

    // A factory preset's name gets " (User)" as the suggested new name.
    promptDialog("Save As New Preset",
                 "Preset name:", manager.isFactoryPreset(current) ? name + " (User)" : name,
                 [this](const juce::String& newName)
                 {
                     // promptDialog trims the text, so a name of only spaces arrives empty and
                     // nothing is saved.
                     if (newName.isNotEmpty())
                         manager.saveAsNew(newName);
                 });
}

void PresetBar::copyClicked()
{
    promptDialog("Copy Preset", "New preset name:", manager.getCurrentPresetName() + " (Copy)",
                 [this](const juce::String& name)
                 {
                     if (name.isNotEmpty())
                         manager.copyToUser(manager.getCurrentIndex(), name);
                 });
}

void PresetBar::deleteClicked()
{
    const int index = manager.getCurrentIndex();
    // Factory presets cannot be deleted; the click does nothing.
    if (manager.isFactoryPreset(index))
        return;

    auto window = std::make_unique<juce::AlertWindow>(
        "Delete Preset", "Delete \"" + manager.getPresetName(index) + "\"? This cannot be undone.",
        juce::MessageBoxIconType::NoIcon, nullptr);
    // Return confirms with result 1 and Escape cancels with result 0.
    window->addButton("Delete", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    openDialog(std::move(window),
               [this, index](juce::AlertWindow&, int result)
               {
                   // index was captured when the dialog opened, so that index is deleted even if
                   // another preset has become current since.
                   if (result == 1)
                       manager.deletePreset(index);
               });
}

void PresetBar::importClicked()
{
    // Replacing chooser destroys any earlier chooser. It is a member because it has to live until
    // the async callback has run.
    chooser = std::make_unique<juce::FileChooser>("Import Preset", documentsFolder(), presetPattern, true,
                                                  false, nullptr);
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [this](const juce::FileChooser& fc) { importChosenFile(fc.getResult()); });
}

void PresetBar::importChosenFile(const juce::File& file)
{
    // A cancelled chooser yields a default File, which ends the import quietly.
    if (file == juce::File())
        return;

    if (!manager.importPreset(file))
        showWarning("Import Failed", "The file is not a valid Halvane preset.");
}

juce::File PresetBar::suggestedExportFile(int index) const
{
    // The name may come from an imported file: it must not lead out of the folder.
    return documentsFolder().getChildFile(
        juce::File::createLegalFileName(manager.getPresetName(index) + "." + presetExtension));
}

void PresetBar::exportClicked()
{
    const int index = manager.getCurrentIndex();

    chooser = std::make_unique<juce::FileChooser>("Export Preset", suggestedExportFile(index), presetPattern,
                                                  true, false, nullptr);
    chooser->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                         [this, index](const juce::FileChooser& fc)
                         { exportChosenFile(index, fc.getResult()); });
}

void PresetBar::exportChosenFile(int index, juce::File file)
{
    if (file == juce::File())
        return;

    // Forces the preset extension: "Drums" becomes "Drums.hvpreset", and "Drums.xml" becomes
    // "Drums.hvpreset" too.
    if (!file.hasFileExtension(presetExtension))
        file = file.withFileExtension(presetExtension);

    if (!manager.exportPreset(index, file))
        showWarning("Export Failed", "Could not write preset file.");
}

void PresetBar::promptDialog(const juce::String& title, const juce::String& message,
                             const juce::String& initialText, std::function<void(const juce::String&)> onOk)
{
    auto window =
        std::make_unique<juce::AlertWindow>(title, message, juce::MessageBoxIconType::NoIcon, nullptr);
    // The editor is named "name", and the result callback reads it back under that name.
    window->addTextEditor("name", initialText, {}, false);
    window->addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    openDialog(std::move(window),
               [onOk = std::move(onOk)](juce::AlertWindow& w, int result)
               {
                   if (result == 1)
                       onOk(w.getTextEditorContents("name").trim());
               });
}

void PresetBar::openDialog(std::unique_ptr<juce::AlertWindow> window,
                           std::function<void(juce::AlertWindow&, int)> onResult)
{
    // Every dialog uses the bar's own dark look, which is why each one must drop it before the bar
    // is destroyed.
    window->setLookAndFeel(&dialogLookAndFeel);

    juce::Component::SafePointer<juce::AlertWindow> dialog(window.get());
    // Entries for dialogs already closed are pruned first, so the list does not grow with each
    // dialog shown.
    openDialogs.removeIf([](const auto& d) { return d == nullptr; });
    openDialogs.add(dialog);

    auto onModalEnd = [bar = juce::Component::SafePointer<PresetBar>(this), dialog,
                       onResult = std::move(onResult)](int result) mutable
    {
        if (dialog == nullptr) // closed together with the bar
            return;

        // The look is released before the callback and the deletion, so the window no longer
        // refers to the bar's look-and-feel member.
        dialog->setLookAndFeel(nullptr);
        if (bar != nullptr)
            onResult(*dialog, result);

        // Deletes the window and nulls this SafePointer, which also clears the matching entry in
        // openDialogs.
        dialog.deleteAndZero();
    };

    // From here the modal manager owns the window (delete-when-dismissed); the callback
    // deletes it first, and the bar deletes it if the bar goes first.
    window.release()->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onModalEnd)), true);
}

void PresetBar::closeOpenWindows()
{
    for (auto& dialog : openDialogs)
    {
        if (dialog != nullptr)
        {
            dialog->setLookAndFeel(nullptr);
            dialog.deleteAndZero();
        }
    }

    // Every tracked dialog is gone or was already null, so the list is emptied.
    openDialogs.clear();

    // Only one pop-up list can be open at a time: a click anywhere else closes it.
    if (presetList != nullptr && &presetList->getLookAndFeel() == &menuLookAndFeel)
    {
        // dismissAllActiveMenus may delete the list window, so presetList is checked again before
        // its look is released.
        juce::PopupMenu::dismissAllActiveMenus();
        if (presetList != nullptr)
            presetList->setLookAndFeel(nullptr);
    }
}
