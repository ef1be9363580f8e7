/*
 * Tests the preset bar's user actions by pressing its zones and then checking the preset manager,
 * the parameter store and whatever modal window appeared. BarFixture supplies the bar, the
 * manager, the accent colour and the input and mouse helpers, and PresetBarTestAccess reaches the
 * bar's private parts: the list builder, the compare slots and the export and import handlers.
 * Indexes are combined: the ten factory presets come first and user presets follow from index 10.
 * Each dialog test opens a window, answers it by button or key and waits for the window to go
 * before it checks any result.
 */
#include "PresetBarTestSupport.h"

using namespace presetbar_test;
using Access = PresetBarTestAccess;

namespace
{
// A flat copy of one popup menu entry, so a built list can be compared field by field; id, enabled
// and ticked matter only for items.
struct MenuEntry
{
    enum Kind
    {
        header,
        item,
        separator
    } kind;
    juce::String text;
    int id = 0;
    bool enabled = true;
    bool ticked = false;
};

// Walks only the menu's top level and fails the test on any submenu, since the preset list must be
// flat. Separators and headers get id 0, disabled and unticked, and the comparison never reads
// those fields for them.
std::vector<MenuEntry> entriesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_EQ(item.subMenu, nullptr);
        if (item.isSeparator)
            entries.push_back({MenuEntry::separator, {}, 0, false, false});
        else if (item.isSectionHeader)
            entries.push_back({MenuEntry::header, item.text, 0, false, false});
        else
            entries.push_back({MenuEntry::item, item.text, item.itemID, item.isEnabled, item.isTicked});
    }
    return entries;
}

// Depth first: each child is checked, then searched, before the next child. Returns the first
// TextButton whose text matches exactly, or nullptr; the parent itself is never checked.
juce::TextButton* findButton(juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*>(child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findButton(*child, text))
            return found;
    }
    return nullptr;
}

// Same search order as findButton, returning the first descendant of the given type, or nullptr.
template <typename Type> Type* findChild(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*>(child))
            return found;
        if (auto* found = findChild<Type>(*child))
            return found;
    }
    return nullptr;
}
} // namespace

// Adds helpers for opening, answering and checking the bar's modal windows on top of BarFixture.
class PresetBarActions : public BarFixture
{
protected:
    // Opens the dialog behind a zone and checks it is one of the bar's.
    juce::AlertWindow* openDialog(Zone zone)
    {
        pressZone(*bar, zone);
        auto* window = modalAlertWindow();
        // A missing window is returned as nullptr, so each caller asserts on it with its own
        // message.
        if (window != nullptr)
        {
            EXPECT_EQ(&window->getLookAndFeel(), Access::dialogLook(*bar));
        }
        return window;
    }

    // An ASSERT inside a void helper ends only this helper, not the test that called it.
    void answer(juce::AlertWindow& window, const juce::String& button)
    {
        window.triggerButtonClick(button);
        ASSERT_TRUE(waitUntilGone(&window));
    }

    void answerWithKey(juce::AlertWindow& window, int keyCode)
    {
        pressKey(window, keyCode);
        ASSERT_TRUE(waitUntilGone(&window));
    }

    // Checks for no modal component of any kind, so an open menu or chooser also fails it.
    void expectNoDialog() { EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr); }

    // Expects the warning box with this title and message, then closes it.
    void expectWarning(const juce::String& title, const juce::String& message)
    {
        auto* box = modalAlertWindow();
        ASSERT_NE(box, nullptr) << "no warning box";
        EXPECT_EQ(box->getName(), title);
        EXPECT_EQ(alertMessage(*box), message);
        EXPECT_EQ(box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ(box->getNumButtons(), 1);
        EXPECT_NE(findButton(*box, "OK"), nullptr);
        // Unlike the prompts, the failure box does not use the bar's dialog look.
        EXPECT_NE(&box->getLookAndFeel(), Access::dialogLook(*bar));
        closeModalWindows();
    }

    // On screen and focused, as after the user's click: a menu closes at once in a
    // process that has no focus.
    void showBarOnScreen()
    {
        bar->addToDesktop(0);
        bar->setVisible(true);
        pump(50);
        // The peer must exist before grabFocus is called on it.
        ASSERT_NE(bar->getPeer(), nullptr);
        bar->getPeer()->grabFocus();
        pump(50);
    }
};

TEST_F(PresetBarActions, PreviousAndNextWrapAround)
{
    addUserPreset("User One", 7.0f);
    addUserPreset("User Two", 8.0f);
    // Ten factory presets plus the two user presets just added.
    ASSERT_EQ(manager->getNumPresets(), 12);

    struct Case
    {
        int from;
        Zone zone;
        int to;
    };
    // From no preset (-1), Next goes to index 0 but Previous goes to the second-to-last preset, 10
    // of 12; the ten-preset check below finds 8 of 10 the same way.
    const Case cases[] = {{0, Zone::Next, 1}, {0, Zone::Prev, 11}, {11, Zone::Next, 0},
                          {5, Zone::Prev, 4}, {-1, Zone::Next, 0}, {-1, Zone::Prev, 10}};

    for (const auto& c : cases)
    {
        if (c.from < 0)
            selectNoPreset();
        else
            manager->loadPreset(c.from);

        pressZone(*bar, c.zone);
        EXPECT_EQ(manager->getCurrentIndex(), c.to) << c.from;
        EXPECT_FALSE(manager->isModified());
    }
    // The last case lands on index 10, "User One", stored with 7.0.
    EXPECT_EQ(input(), 7.0f) << "the user preset was applied";

    // With the ten factory presets alone, Previous from no preset loads "Stereo Image".
    manager->deletePreset(11);
    // Deleting 11 before 10 keeps index 10 pointing at a user preset until it is removed in turn.
    manager->deletePreset(10);
    selectNoPreset();
    pressZone(*bar, Zone::Prev);
    EXPECT_EQ(manager->getCurrentIndex(), 8);
    EXPECT_EQ(manager->getCurrentPresetName(), "Stereo Image");
    EXPECT_EQ(input(), factoryInputDb(8));
}

TEST_F(PresetBarActions, PreviousAndNextWithOneOrNoPresets)
{
    // The bar holds a reference to the manager, so it goes before the manager is replaced.
    bar.reset();
    // The new manager on the same store starts with no presets, as the count check below shows.
    manager = std::make_unique<PresetManager>(store(), "Orvenda");
    bar = std::make_unique<PresetBar>(*manager, accent);
    // 1968 x 52 is the design size that the zone and pixel positions assume.
    bar->setBounds(0, 0, 1968, 52);

    setPlainValue(store(), "ch1_input", 4.0f);
    // With no presets, neither arrow touches the live state.
    pressZone(*bar, Zone::Next);
    pressZone(*bar, Zone::Prev);
    EXPECT_EQ(input(), 4.0f);
    EXPECT_EQ(manager->getNumPresets(), 0);

    // A single preset is loaded again, and so applied again.
    manager->addFactoryPreset("Only", [](juce::AudioProcessorValueTreeState& s)
                              { setPlainValue(s, "ch1_input", -2.0f); });
    for (const auto zone : {Zone::Next, Zone::Prev})
    {
        setPlainValue(store(), "ch1_input", 4.0f);
        pressZone(*bar, zone);
        EXPECT_EQ(input(), -2.0f);
        EXPECT_EQ(manager->getCurrentIndex(), 0);
    }
}

TEST_F(PresetBarActions, PresetListHoldsHeadersIdsAndTicks)
{
    using E = MenuEntry;
    const auto expectEntries = [this](const std::vector<E>& expected)
    {
        // Compares kind and text for every entry, but id, enabled and ticked only for items.
        const auto actual = entriesOf(Access::buildPresetList(*bar));
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(actual[i].kind, expected[i].kind) << i;
            EXPECT_EQ(actual[i].text, expected[i].text) << i;
            if (expected[i].kind != E::item)
                continue;
            EXPECT_EQ(actual[i].id, expected[i].id) << i;
            EXPECT_EQ(actual[i].enabled, expected[i].enabled) << i;
            EXPECT_EQ(actual[i].ticked, expected[i].ticked) << i;
        }
    };

    std::vector<E> factoryOnly{{E::header, "FACTORY PRESETS"}};
    // Item ids are the combined index plus one, so loaded preset 3 is id 4 and the only ticked
    // item.
    for (int i = 0; i < 10; ++i)
        factoryOnly.push_back({E::item, factoryNames[i], i + 1, true, i == 3});
    manager->loadPreset(3);
    expectEntries(factoryOnly);

    addUserPreset("Mine", 1.0f);
    addUserPreset("Yours", 2.0f);
    auto both = factoryOnly;
    // Entry 4 is factory preset 3, because entry 0 is the header.
    both[4].ticked = false;
    both.push_back({E::separator, {}});
    both.push_back({E::header, "USER PRESETS"});
    both.push_back({E::item, "Mine", 11, true, false});
    // The user preset added last is current, so "Yours" carries the tick.
    both.push_back({E::item, "Yours", 12, true, true});
    expectEntries(both);

    selectNoPreset();
    both.back().ticked = false;
    expectEntries(both);

    // User presets alone (a new manager starts at index 0), then nothing at all.
    bar.reset();
    manager = std::make_unique<PresetManager>(store(), "Orvenda");
    bar = std::make_unique<PresetBar>(*manager, accent);
    // Without factory presets the user header comes first, with no separator, and ids start at 1.
    expectEntries(
        {{E::header, "USER PRESETS"}, {E::item, "Mine", 1, true, true}, {E::item, "Yours", 2, true, false}});

    manager->deletePreset(1);
    manager->deletePreset(0);
    // An empty list is one disabled placeholder item with id 1.
    expectEntries({{E::item, "(no presets)", 1, false, false}});
}

TEST_F(PresetBarActions, ChoosingFromTheListLoadsThatPreset)
{
    addUserPreset("Mine", 1.0f);
    addUserPreset("Yours", 2.0f);
    manager->loadPreset(0);
    // A menu shown without focus closes at once, so the bar is put on screen first.
    showBarOnScreen();

    pressZone(*bar, Zone::NameBox);
    auto* menuWindow = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(menuWindow, nullptr);
    // The open list is the modal component, drawn with the bar's own menu look.
    EXPECT_EQ(&menuWindow->getLookAndFeel(), Access::menuLook(*bar));

    // Escape closes the list without a choice.
    pressKey(*menuWindow, juce::KeyPress::escapeKey);
    // The list must be gone before the index is checked, or the check could pass while the menu is
    // still open.
    ASSERT_TRUE(waitUntilGone(menuWindow));
    EXPECT_EQ(manager->getCurrentIndex(), 0);

    // The twelfth item is the second user preset: id 12, index 11.
    pressZone(*bar, Zone::NameBox);
    menuWindow = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(menuWindow, nullptr);
    // Headers and the separator cannot be highlighted, so each down press moves to the next preset
    // item.
    for (int i = 0; i < 12; ++i)
        pressKey(*menuWindow, juce::KeyPress::downKey);
    pressKey(*menuWindow, juce::KeyPress::returnKey);
    ASSERT_TRUE(waitUntilGone(menuWindow));
    EXPECT_EQ(manager->getCurrentIndex(), 11);
    EXPECT_EQ(input(), 2.0f);

    // The list closes with the bar, also with a choice made but not yet delivered.
    for (const bool chosen : {false, true})
    {
        pressZone(*bar, Zone::NameBox);
        menuWindow = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE(menuWindow, nullptr);
        // SafePointer turns null if the list window is deleted, so the check below holds whether
        // the window is deleted or only hidden.
        const juce::Component::SafePointer<juce::Component> list(menuWindow);
        if (chosen)
        {
            pressKey(*menuWindow, juce::KeyPress::downKey);
            pressKey(*menuWindow, juce::KeyPress::returnKey);
        }

        bar.reset();
        EXPECT_TRUE(list == nullptr || !list->isVisible());
        EXPECT_TRUE(waitUntilGone(menuWindow));
        // The index stays 11 even when Return was pressed: a choice still in flight is dropped
        // with the bar.
        EXPECT_EQ(manager->getCurrentIndex(), 11) << chosen;

        // A new bar is needed for the next pass and for the fixture's teardown.
        bar = std::make_unique<PresetBar>(*manager, accent);
        bar->setBounds(0, 0, 1968, 52);
        showBarOnScreen();
    }
}

TEST_F(PresetBarActions, CompareSlotsCaptureRecallAndLight)
{
    manager->loadPreset(1);
    // -1 means no slot is lit.
    EXPECT_EQ(Access::activeSlot(*bar), -1);

    pressZone(*bar, Zone::SlotA);
    EXPECT_EQ(Access::activeSlot(*bar), 0);
    // A slot holds the whole store state as XML text, including the name of the preset current at
    // capture.
    const auto snapshotA = juce::XmlDocument::parse(Access::slotState(*bar, 0));
    ASSERT_NE(snapshotA, nullptr);
    EXPECT_TRUE(snapshotA->hasTagName("Orvenda"));
    EXPECT_EQ(snapshotA->getStringAttribute("currentPreset"), "Bus Warmer");
    // An uncaptured slot holds an empty string.
    EXPECT_TRUE(Access::slotState(*bar, 1).isEmpty());

    setPlainValue(store(), "ch1_input", 9.0f);
    pressZone(*bar, Zone::SlotA); // the lit slot recalls
    EXPECT_EQ(input(), factoryInputDb(1));
    EXPECT_EQ(Access::activeSlot(*bar), 0);

    setPlainValue(store(), "ch1_input", 9.0f);
    pressZone(*bar, Zone::SlotB); // another slot stores, it does not recall
    EXPECT_EQ(Access::activeSlot(*bar), 1);
    // Storing into B leaves the live value of 9.0 in place.
    EXPECT_EQ(input(), 9.0f);

    setPlainValue(store(), "ch1_input", -9.0f);
    pressZone(*bar, Zone::SlotA); // A is stored again: its earlier snapshot is gone
    EXPECT_EQ(Access::activeSlot(*bar), 0);
    EXPECT_EQ(input(), -9.0f);
    setPlainValue(store(), "ch1_input", 0.0f);
    pressZone(*bar, Zone::SlotA);
    // The lit A recalls -9.0, the value stored by the second capture, not the first snapshot.
    EXPECT_EQ(input(), -9.0f);

    // B is not lit: the click stores the present state over B's snapshot.
    pressZone(*bar, Zone::SlotB);
    setPlainValue(store(), "ch1_input", 1.0f);
    pressZone(*bar, Zone::SlotB);
    // The first click stored -9.0 in B and lit it, so the second click recalls -9.0 over the live
    // 1.0.
    EXPECT_EQ(input(), -9.0f);
}

TEST_F(PresetBarActions, ACaptureThatGetsNoXmlKeepsTheSlotsSnapshot)
{
    manager->loadPreset(1);
    pressZone(*bar, Zone::SlotA);
    // Kept to show that the failed capture below leaves this text unchanged.
    const auto snapshotA = Access::slotState(*bar, 0);
    pressZone(*bar, Zone::SlotB);

    // The store takes any tree as its state, one without an XML form too.
    const auto live = store().copyState();
    // An invalid ValueTree has no XML form, so this capture yields nothing to store.
    store().replaceState(juce::ValueTree());
    pressZone(*bar, Zone::SlotA);
    EXPECT_EQ(Access::slotState(*bar, 0), snapshotA);
    // A is lit even though its snapshot was not replaced.
    EXPECT_EQ(Access::activeSlot(*bar), 0);

    // The live tree returns before the recall so that input() reads a real parameter again.
    store().replaceState(live);
    setPlainValue(store(), "ch1_input", 9.0f);
    pressZone(*bar, Zone::SlotA); // lit: recalls the snapshot it kept
    EXPECT_EQ(input(), factoryInputDb(1));
}

TEST_F(PresetBarActions, RecallTakesTheSnapshotsPresetNameButNotTheBarsPreset)
{
    manager->loadPreset(1);
    pressZone(*bar, Zone::SlotA);
    manager->loadPreset(3);

    pressZone(*bar, Zone::SlotA);
    // The recalled state brings back its currentPreset property while the manager's index stays at
    // 3.
    EXPECT_EQ(store().state.getProperty("currentPreset").toString(), "Bus Warmer");
    EXPECT_EQ(manager->getCurrentIndex(), 3);
    EXPECT_EQ(input(), factoryInputDb(1));

    // A new bar (the editor reopened) starts with both slots empty and unlit.
    bar = std::make_unique<PresetBar>(*manager, accent);
    // The new bar is built before the old one is destroyed by the assignment.
    EXPECT_EQ(Access::activeSlot(*bar), -1);
    EXPECT_TRUE(Access::slotState(*bar, 0).isEmpty());
    EXPECT_TRUE(Access::slotState(*bar, 1).isEmpty());
}

TEST_F(PresetBarActions, EachPromptAsksWithItsOwnTexts)
{
    struct Case
    {
        int current; // combined index; -1 for none, 10 for the user preset "Mine"
        Zone zone;
        const char* title;
        const char* message;
        const char* initialText;
    };
    // Save on a factory preset suggests the name plus " (User)"; Save As on a user preset suggests
    // its plain name; Copy appends " (Copy)" to the current name, so no preset gives " (Copy)"
    // with its leading space.
    const Case cases[] = {
        {0, Zone::Save, "Save As New Preset", "Preset name:", "Clean Wire (User)"},
        {5, Zone::SaveAs, "Save As New Preset", "Preset name:", "Air & Beef (User)"},
        {10, Zone::SaveAs, "Save As New Preset", "Preset name:", "Mine"},
        {-1, Zone::SaveAs, "Save As New Preset", "Preset name:", ""},
        {0, Zone::Copy, "Copy Preset", "New preset name:", "Clean Wire (Copy)"},
        {10, Zone::Copy, "Copy Preset", "New preset name:", "Mine (Copy)"},
        {-1, Zone::Copy, "Copy Preset", "New preset name:", " (Copy)"},
    };

    // "Mine" is index 10, the case marked 10 in the table.
    addUserPreset("Mine", 1.0f);
    for (const auto& c : cases)
    {
        if (c.current < 0)
            selectNoPreset();
        else
            manager->loadPreset(c.current);

        auto* window = openDialog(c.zone);
        ASSERT_NE(window, nullptr) << c.title << " " << c.current;
        EXPECT_EQ(window->getName(), c.title);
        EXPECT_EQ(alertMessage(*window), c.message);
        EXPECT_EQ(window->getAlertType(), juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ(window->getTextEditorContents("name"), c.initialText);
        EXPECT_EQ(window->getNumButtons(), 2);
        EXPECT_NE(findButton(*window, "OK"), nullptr);
        EXPECT_NE(findButton(*window, "Cancel"), nullptr);

        answer(*window, "Cancel");
        expectNoDialog();
        // Cancel never stores: the one user preset stays the only one.
        EXPECT_EQ(manager->getNumUserPresets(), 1);
    }
}

TEST_F(PresetBarActions, SaveOnAFactoryPresetAddsAUserPreset)
{
    // Set before the dialog opens, so the stored preset must carry 6.5.
    setPlainValue(store(), "ch1_input", 6.5f);
    auto* window = openDialog(Zone::Save);
    ASSERT_NE(window, nullptr);
    answer(*window, "OK");

    ASSERT_EQ(manager->getNumUserPresets(), 1);
    EXPECT_EQ(manager->getCurrentIndex(), 10);
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire (User)");
    // Loading another preset and coming back shows the value was stored in the preset, not merely
    // left live.
    manager->loadPreset(0);
    manager->loadPreset(10);
    EXPECT_EQ(input(), 6.5f);
}

TEST_F(PresetBarActions, SaveOnAUserPresetOverwritesWithoutAsking)
{
    addUserPreset("Mine", 1.0f);
    setPlainValue(store(), "ch1_input", 3.0f);
    // The fixture's current preset is now "Mine", a user preset, so Save writes over it without
    // asking.
    pressZone(*bar, Zone::Save);
    expectNoDialog();
    EXPECT_EQ(manager->getNumUserPresets(), 1);
    manager->loadPreset(0);
    manager->loadPreset(10);
    EXPECT_EQ(input(), 3.0f);

    selectNoPreset();
    // With no preset, Save does nothing and shows nothing.
    pressZone(*bar, Zone::Save);
    expectNoDialog();
    EXPECT_EQ(manager->getNumUserPresets(), 1);
    EXPECT_EQ(manager->getCurrentIndex(), -1);
}

TEST_F(PresetBarActions, TypedNamesAreTrimmedAndBlankOnesIgnored)
{
    struct Case
    {
        const char* typed;
        const char* stored; // nullptr: nothing is stored
    };
    // Blank names store nothing; trimming removes only the outer spaces and tabs; a path-like name
    // is kept exactly as typed.
    const Case cases[] = {{"   ", nullptr},
                          {"", nullptr},
                          {"  Lead  Vox  ", "Lead  Vox"},
                          {"\tDrums\t", "Drums"},
                          {"../../escape", "../../escape"}};

    int expectedUserPresets = 0;
    for (const auto& c : cases)
    {
        auto* window = openDialog(Zone::SaveAs);
        ASSERT_NE(window, nullptr);
        window->getTextEditor("name")->setText(c.typed);
        answer(*window, "OK");
        expectNoDialog(); // and no message either

        if (c.stored != nullptr)
        {
            ++expectedUserPresets;
            EXPECT_EQ(manager->getCurrentPresetName(), c.stored);
        }
        EXPECT_EQ(manager->getNumUserPresets(), expectedUserPresets) << c.typed;
    }

    // A typed name is only ever a name: nothing appears outside the preset file.
    EXPECT_FALSE(documentsFolder().getSiblingFile("escape").exists());
    EXPECT_FALSE(userPresetFolder().getSiblingFile("escape").exists());
    // Three presets were stored, yet the folder holds a single entry.
    EXPECT_EQ(userPresetFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(PresetBarActions, ReturnAnswersOkAndEscapeCancels)
{
    auto* window = openDialog(Zone::SaveAs);
    ASSERT_NE(window, nullptr);
    // Escape leaves the store untouched.
    answerWithKey(*window, juce::KeyPress::escapeKey);
    EXPECT_EQ(manager->getNumUserPresets(), 0);

    window = openDialog(Zone::SaveAs);
    ASSERT_NE(window, nullptr);
    // Return accepts the suggested name as it stands.
    answerWithKey(*window, juce::KeyPress::returnKey);
    EXPECT_EQ(manager->getNumUserPresets(), 1);
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire (User)");

    // SAVE AS on that user preset, unchanged: a second preset of the same name.
    window = openDialog(Zone::SaveAs);
    ASSERT_NE(window, nullptr);
    answerWithKey(*window, juce::KeyPress::returnKey);
    EXPECT_EQ(manager->getNumUserPresets(), 2);
    // A name that is already taken is stored again rather than refused or renamed.
    EXPECT_EQ(manager->getPresetName(10), manager->getPresetName(11));
}

TEST_F(PresetBarActions, CopyTakesThePresetCurrentWhenOkIsPressed)
{
    auto* window = openDialog(Zone::Copy);
    ASSERT_NE(window, nullptr);
    // The dialog was opened on preset 0, and preset 2 is loaded and changed while it is open.
    manager->loadPreset(2);
    setPlainValue(store(), "ch1_input", 11.0f);
    answer(*window, "OK");

    ASSERT_EQ(manager->getNumUserPresets(), 1);
    // The name comes from the suggestion made at opening, while the contents come from the preset
    // current at OK.
    EXPECT_EQ(manager->getCurrentPresetName(), "Clean Wire (Copy)");
    EXPECT_EQ(input(), factoryInputDb(2)) << "the copy applies its source first";

    // With no preset the copy keeps the live state and is named "(Copy)".
    selectNoPreset();
    setPlainValue(store(), "ch1_input", 7.0f);
    window = openDialog(Zone::Copy);
    ASSERT_NE(window, nullptr);
    answer(*window, "OK");
    ASSERT_EQ(manager->getNumUserPresets(), 2);
    // The suggestion " (Copy)" is trimmed to "(Copy)".
    EXPECT_EQ(manager->getCurrentPresetName(), "(Copy)");
    EXPECT_EQ(input(), 7.0f);
}

TEST_F(PresetBarActions, DeleteAsksAndRemovesThePresetCurrentAtTheClick)
{
    // The fixture starts on a factory preset, which cannot be deleted.
    pressZone(*bar, Zone::Delete); // a factory preset: no dialog
    expectNoDialog();

    addUserPreset("Mine", 1.0f);
    addUserPreset("Yours", 2.0f);
    manager->loadPreset(10);

    auto* window = openDialog(Zone::Delete);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Delete Preset");
    EXPECT_EQ(alertMessage(*window), "Delete \"Mine\"? This cannot be undone.");
    EXPECT_EQ(window->getAlertType(), juce::MessageBoxIconType::NoIcon);
    // The delete dialog has no text field.
    EXPECT_EQ(window->getTextEditor("name"), nullptr);
    ASSERT_NE(findButton(*window, "Delete"), nullptr);
    ASSERT_NE(findButton(*window, "Cancel"), nullptr);

    answer(*window, "Cancel");
    EXPECT_EQ(manager->getNumUserPresets(), 2);

    window = openDialog(Zone::Delete);
    ASSERT_NE(window, nullptr);
    // Preset 11 is loaded after the click on index 10, "Mine".
    manager->loadPreset(11);
    answerWithKey(*window, juce::KeyPress::returnKey);
    ASSERT_EQ(manager->getNumUserPresets(), 1);
    // "Mine", current at the click, was removed, so "Yours" moved down to index 10.
    EXPECT_EQ(manager->getPresetName(10), "Yours");

    // No preset: the dialog names nothing, and confirming it deletes nothing.
    selectNoPreset();
    window = openDialog(Zone::Delete);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(alertMessage(*window), "Delete \"\"? This cannot be undone.");
    // With no preset at the click, confirming removes nothing.
    answer(*window, "Delete");
    EXPECT_EQ(manager->getNumUserPresets(), 1);
}

TEST_F(PresetBarActions, DialogsCloseWithTheBarAndNeverActAfterIt)
{
    struct Case
    {
        Zone zone;
        bool answeredJustBefore; // OK pressed, but its result not yet delivered
        bool managerGoesToo;
    };
    // Each case differs in whether an answer is already pending and whether the manager is
    // destroyed as well; a pending answer must not reach a missing bar or manager.
    const Case cases[] = {{Zone::SaveAs, false, false}, {Zone::SaveAs, true, false},
                          {Zone::Copy, true, true},     {Zone::Delete, false, false},
                          {Zone::Delete, true, false},  {Zone::Delete, true, true}};

    for (const auto& c : cases)
    {
        // One more "Keep Me" is added in each case, so the expected count is read afresh.
        addUserPreset("Keep Me", 1.0f);
        const int userPresets = manager->getNumUserPresets();

        auto* window = openDialog(c.zone);
        ASSERT_NE(window, nullptr);
        const juce::Component::SafePointer<juce::AlertWindow> dialog(window);
        if (c.answeredJustBefore)
            window->exitModalState(1);

        bar.reset();
        // The dialog is deleted at once, inside the bar's destruction.
        EXPECT_EQ(dialog, nullptr) << "the dialog closes with the bar";
        if (c.managerGoesToo)
            manager.reset();

        pump(200); // any answer still in flight arrives now
        expectNoDialog();

        if (!c.managerGoesToo)
        {
            EXPECT_EQ(manager->getNumUserPresets(), userPresets);
            EXPECT_EQ(manager->getCurrentPresetName(), "Keep Me");
        }
        else
        {
            // The next case needs a manager again.
            createManager();
        }

        // Each case opens its dialog on a new bar of design size.
        bar = std::make_unique<PresetBar>(*manager, accent);
        bar->setBounds(0, 0, 1968, 52);
    }
}

TEST_F(PresetBarActions, ExportSuggestsALegalFileInTheDocumentsFolder)
{
    const auto documents = documentsFolder();
    // The suggestion is the preset name plus ".hvpreset" in the documents folder; no preset gives
    // the bare extension.
    EXPECT_EQ(Access::suggestedExportFile(*bar, 5), documents.getChildFile("Air & Beef.hvpreset"));
    EXPECT_EQ(Access::suggestedExportFile(*bar, -1), documents.getChildFile(".hvpreset"));

    struct Case
    {
        const char* name;
        const char* fileName;
    };
    // Slashes, backslashes, colons, quotes, angle brackets and question marks are dropped, while
    // dots, "&", brackets, "~" and "%" stay; "../../x" therefore becomes "....x".
    const Case cases[] = {{"../../x", "....x.hvpreset"},
                          {"..", "...hvpreset"},
                          {"/etc/passwd", "etcpasswd.hvpreset"},
                          {"C:\\Windows\\x", "CWindowsx.hvpreset"},
                          {"Mix: \"Loud\" <final>?", "Mix Loud final.hvpreset"},
                          {"Rock & Roll (v2) ~ 100%", "Rock & Roll (v2) ~ 100%.hvpreset"}};

    for (const auto& c : cases)
    {
        addUserPreset(c.name, 0.0f);
        // The preset just added is current, so its index names it.
        const auto file = Access::suggestedExportFile(*bar, manager->getCurrentIndex());
        EXPECT_EQ(file.getParentDirectory(), documents) << c.name;
        EXPECT_EQ(file.getFileName(), c.fileName) << c.name;
    }
}

TEST_F(PresetBarActions, ExportAddsTheExtensionAndReportsFailure)
{
    manager->loadPreset(5);
    const auto documents = documentsFolder();

    struct Case
    {
        const char* typed;
        const char* written;
    };
    // Any other extension is replaced by ".hvpreset", and only the last dot counts ("take.2.final"
    // keeps "take.2"); an extension already matching in another case is kept as typed.
    const Case cases[] = {{"mix", "mix.hvpreset"},
                          {"mix.xml", "mix.hvpreset"},
                          {"MIX.HVPRESET", "MIX.HVPRESET"},
                          {"take.2.final", "take.2.hvpreset"}};

    for (const auto& c : cases)
    {
        // Removing the target first makes the parse below prove a new write.
        documents.getChildFile(c.written).deleteFile();
        Access::exportChosenFile(*bar, 5, documents.getChildFile(c.typed));
        pump(30);
        expectNoDialog();

        const auto xml = juce::XmlDocument::parse(documents.getChildFile(c.written));
        ASSERT_NE(xml, nullptr) << c.typed;
        EXPECT_TRUE(xml->hasTagName("HalvanePreset"));
        EXPECT_EQ(xml->getStringAttribute("name"), "Air & Beef");
        // The typed file itself exists only when it is the file written.
        EXPECT_FALSE(documents.getChildFile(c.typed).existsAsFile() && juce::String(c.typed) != c.written);
    }

    // Nothing chosen: nothing written, nothing said.
    const int filesBefore = documents.getNumberOfChildFiles(juce::File::findFiles);
    // An empty File stands for a chooser closed without a choice.
    Access::exportChosenFile(*bar, 5, juce::File());
    pump(30);
    expectNoDialog();
    EXPECT_EQ(documents.getNumberOfChildFiles(juce::File::findFiles), filesBefore);

    Access::exportChosenFile(*bar, 5, documents.getChildFile("no such folder/mix"));
    expectWarning("Export Failed", "Could not write preset file.");
    // A missing folder is reported and not created.
    EXPECT_FALSE(documents.getChildFile("no such folder").exists());

    // Exporting with no preset fails and leaves no file behind.
    Access::exportChosenFile(*bar, -1, documents.getChildFile("nothing"));
    expectWarning("Export Failed", "Could not write preset file.");
    EXPECT_FALSE(documents.getChildFile("nothing.hvpreset").exists());
}

TEST_F(PresetBarActions, ImportAddsAPresetOrReportsAnInvalidFile)
{
    const auto documents = documentsFolder();
    addUserPreset("Shared Mix", 5.5f);
    // Writes "shared.hvpreset" as the source for the imports below.
    Access::exportChosenFile(*bar, 10, documents.getChildFile("shared"));
    manager->deletePreset(10);
    ASSERT_EQ(manager->getNumUserPresets(), 0);

    // An import with no file chosen does nothing and shows nothing.
    Access::importChosenFile(*bar, juce::File());
    pump(30);
    expectNoDialog();
    EXPECT_EQ(manager->getNumUserPresets(), 0);

    Access::importChosenFile(*bar, documents.getChildFile("shared.hvpreset"));
    pump(30);
    expectNoDialog();
    ASSERT_EQ(manager->getNumUserPresets(), 1);
    EXPECT_EQ(manager->getCurrentPresetName(), "Shared Mix");
    // The imported preset is appended as a user preset and becomes current.
    EXPECT_EQ(manager->getCurrentIndex(), 10);

    const auto notAPreset = documents.getChildFile("notes.hvpreset");
    ASSERT_TRUE(notAPreset.replaceWithText("just some words"));
    Access::importChosenFile(*bar, notAPreset);
    // A file that does not parse as a preset adds nothing and leaves the current preset as it was.
    expectWarning("Import Failed", "The file is not a valid Halvane preset.");
    EXPECT_EQ(manager->getNumUserPresets(), 1);
    EXPECT_EQ(manager->getCurrentIndex(), 10);
}

// Drives the real choosers where JUCE uses its own dialog, as on a machine without zenity
// or kdialog; a native dialog cannot be driven from a test.
class PresetBarChoosers : public PresetBarActions
{
protected:
    void SetUp() override
    {
        // Skipped before the base SetUp, so no fixture is built for a skipped test.
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "a native file dialog is installed";
        PresetBarActions::SetUp();
    }

    juce::FileBrowserComponent* openChooser(Zone zone)
    {
        pressZone(*bar, zone);
        // Returns nullptr when the modal component is not a FileChooserDialogBox or holds no
        // browser.
        auto* dialog =
            dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
        return dialog != nullptr ? findChild<juce::FileBrowserComponent>(*dialog) : nullptr;
    }

    void press(juce::FileBrowserComponent& browser, const juce::String& buttonText)
    {
        auto* dialog = browser.findParentComponentOfClass<juce::FileChooserDialogBox>();
        ASSERT_NE(dialog, nullptr);
        auto* button = findButton(*dialog, buttonText);
        ASSERT_NE(button, nullptr) << buttonText;
        // A typed file name reaches the dialog's buttons through a message.
        ASSERT_TRUE(waitUntil([button] { return button->isEnabled(); })) << buttonText;
        button->triggerClick();
        // The chooser is closed before its result is checked.
        ASSERT_TRUE(waitUntilGone(dialog));
    }
};

TEST_F(PresetBarChoosers, ExportAndImportThroughTheChoosers)
{
    addUserPreset("../../x", 2.5f);
    auto* browser = openChooser(Zone::Export);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isSaveMode());
    // The suggestion is the sanitised name, as in ExportSuggestsALegalFileInTheDocumentsFolder.
    EXPECT_EQ(browser->getSelectedFile(0), documentsFolder().getChildFile("....x.hvpreset"));

    press(*browser, "Cancel");
    expectNoDialog();
    // Cancel writes nothing to the documents folder.
    EXPECT_EQ(documentsFolder().getNumberOfChildFiles(juce::File::findFiles), 0);

    browser = openChooser(Zone::Export);
    ASSERT_NE(browser, nullptr);
    browser->setFileName("mix");
    press(*browser, "Save");
    expectNoDialog();
    // The typed "mix" gets the extension, as with exportChosenFile.
    ASSERT_TRUE(documentsFolder().getChildFile("mix.hvpreset").existsAsFile());

    manager->deletePreset(10);
    browser = openChooser(Zone::Import);
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->isSaveMode());
    // The open chooser starts in the documents folder.
    EXPECT_EQ(browser->getRoot(), documentsFolder());
    browser->setFileName("mix.hvpreset");
    press(*browser, "Open");
    expectNoDialog();
    EXPECT_EQ(manager->getNumUserPresets(), 1);
    // The imported preset keeps its name exactly, path-like as it is.
    EXPECT_EQ(manager->getCurrentPresetName(), "../../x");

    // A chooser still open when the bar goes ends without acting.
    browser = openChooser(Zone::Import);
    ASSERT_NE(browser, nullptr);
    const juce::Component::SafePointer<juce::Component> chooserWindow(
        browser->findParentComponentOfClass<juce::FileChooserDialogBox>());
    bar.reset();
    EXPECT_EQ(chooserWindow, nullptr) << "the chooser goes with the bar";
    pump(100);
    expectNoDialog();
    // The chooser closed with the bar, so the import did not run and the count stays at one.
    EXPECT_EQ(manager->getNumUserPresets(), 1);
}

TEST_F(PresetBarActions, PressesOutsideEveryZoneDoNothing)
{
    setPlainValue(store(), "ch1_input", 2.0f);
    // Points in the gaps between zones and at the bar's edges; none may change the preset, the
    // state or the slots, or open anything.
    for (const auto& p : {juce::Point<int>(2, 20), juce::Point<int>(62, 20), juce::Point<int>(1000, 20),
                          juce::Point<int>(1510, 20), juce::Point<int>(1965, 20)})
    {
        pressAt(*bar, p.x, p.y);
        pump(20);
        expectNoDialog();
        EXPECT_EQ(manager->getCurrentIndex(), 0);
        EXPECT_EQ(input(), 2.0f);
        EXPECT_EQ(Access::activeSlot(*bar), -1);
    }
    // Values that no press produces, cast straight to Zone; the handler must ignore them without
    // opening anything.
    Access::handleZoneClick(*bar, static_cast<Zone>(12));
    Access::handleZoneClick(*bar, static_cast<Zone>(-1));
    expectNoDialog();
}
