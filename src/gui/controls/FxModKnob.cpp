/*
 * Builds the depth knob of one modulation slot and tracks which source drives it. The source index
 * lives in sourceSelector (0 means an empty slot), and depthKnob holds the depth; setAttachments
 * can bind either one to a tree parameter. Every change of the index runs updateModTargetDisp,
 * which recolours depthKnob and the owning QoModulatableKnob. A source is set from the right-click
 * menu, from a drop of one of acceptedSources, or by the attachment. Menu and drop writes go
 * through pickSource or clearSlot, which wrap them in drag notifications.
 */
#include "gui/controls/FxModKnob.h"

#include "gui/controls/QoModulatableKnob.h"

#include <cmath>
#include <utility>

namespace
{
constexpr int emptySlotColour = 42;
constexpr int macroColour = 44;
constexpr int firstUnitColour = 33;

// Menu item ids: 1 clears the slot, and ids 2..9 pick source id - 1, so "Mod Unit 1" is source 1
// and "Macro 1" is source 5.
enum MenuItem
{
    clearItem = 1, // then one item per source 1..8
    lastItem = 9
};

bool isPopupClick (const juce::MouseEvent& e)
{
    // Ctrl-click counts as a popup click too, so a one-button mouse can still open the menu.
    return e.mods.isPopupMenu() || e.mods.isCtrlDown();
}
} // namespace

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // The flag is held until mouseUp, so the drag and release of a popup click never reach the
    // slider and cannot change its value.
    inPopupClick = isPopupClick (e);
    if (! inPopupClick)
    {
        juce::Slider::mouseDown (e);
        return;
    }
    // Without an FxModKnob parent, a popup click does nothing.
    if (auto* slot = findParentComponentOfClass<FxModKnob>())
        slot->openPopupMenu (e);
}

void FxModKnob::PopupSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! inPopupClick)
        juce::Slider::mouseDrag (e);
}

void FxModKnob::PopupSlider::mouseUp (const juce::MouseEvent& e)
{
    // Clears the flag and swallows this release when it ends a popup click.
    if (std::exchange (inPopupClick, false))
        return;
    juce::Slider::mouseUp (e);
}

double FxModKnob::PopupSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // Values within 0.005 of 0.5 land exactly on 0.5.
    if (attemptedValue > (double) 0.495f && attemptedValue < (double) 0.505f)
        return 0.5;
    return attemptedValue;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    // modColours[i] holds the colour of source i + 1, the mod units.
    for (size_t i = 0; i < modColours.size(); ++i)
        modColours[i] = colorTheme->getColour (firstUnitColour + (int) i);

    addAndMakeVisible (depthKnob);
    depthKnob.setName ("Mod");
    depthKnob.setTooltip ("Mod Depth  :  mod depth of this param, right click/drag&drop to assign mod source");
    depthKnob.setLookAndFeel (&modKnobLook.get());
    depthKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    depthKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    depthKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    depthKnob.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    // The parameters' ranges, so an unattached slot (the hidden pages') behaves like an attached one.
    depthKnob.setRange (-1.0, 1.0, 0.0);
    depthKnob.setValue (0.0, juce::dontSendNotification);
    depthKnob.setColour (juce::Slider::backgroundColourId, colorTheme->getColour (2));
    depthKnob.setColour (juce::Slider::rotarySliderOutlineColourId, colorTheme->getColour (19).brighter (0.15f));
    depthKnob.setColour (juce::Slider::trackColourId, juce::Colours::skyblue);
    depthKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    depthKnob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
    depthKnob.setTextValueSuffix ("");

    // Whole steps only, so the selector holds a source index.
    sourceSelector.setRange (0.0, (double) (numSources - 1), 1.0);
    // Attachment updates and menu or drop writes all recolour the knob through this callback.
    sourceSelector.onValueChange = [this] { updateModTargetDisp(); };

    setOpaque (true);
    // Without this call, the knob would show no source colours until the first change.
    updateModTargetDisp();
}

FxModKnob::~FxModKnob()
{
    // Attachments go before the sliders they listen to.
    sourceAttachment.reset();
    depthAttachment.reset();
    // Clears the pointer to modKnobLook before this knob goes away.
    depthKnob.setLookAndFeel (nullptr);
}

void FxModKnob::paint (juce::Graphics& g)
{
    g.fillAll (bgColour);
}

void FxModKnob::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
}

void FxModKnob::resized()
{
    resize_guiBounds();
    depthKnob.setBounds (guiBounds);
}

int FxModKnob::currentSource() const
{
    const auto value = sourceSelector.getValue();
    // A non-finite value is read as the empty slot. Other values are clamped, then truncated, so
    // 3.7 gives 3.
    if (! std::isfinite (value))
        return 0;
    return (int) juce::jlimit (0.0, (double) (numSources - 1), value);
}

void FxModKnob::updateModTargetDisp()
{
    const int source = currentSource();

    depthKnob.setTextValueSuffix ("");
    depthKnob.setTextValueSuffix (sourceLabels[(size_t) source]);
    depthKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    juce::Colour sourceColour;
    // Sources 1..4 take their own unit colour. Sources 5 and up share the macro colour, and 0 is
    // drawn as an empty slot.
    if (source >= 1 && source <= 4)
    {
        sourceColour = modColours[(size_t) (source - 1)];
        depthKnob.setColour (juce::Slider::trackColourId, sourceColour);
        depthKnob.setColour (juce::Slider::textBoxTextColourId, sourceColour.brighter (0.35f));
        depthKnob.setColour (juce::Slider::textBoxBackgroundColourId, textBgColour);
    }
    else if (source >= 5)
    {
        sourceColour = colorTheme->getColour (macroColour);
        depthKnob.setColour (juce::Slider::trackColourId, sourceColour);
        depthKnob.setColour (juce::Slider::textBoxTextColourId, sourceColour);
        depthKnob.setColour (juce::Slider::textBoxBackgroundColourId, textBgColour);
    }
    else
    {
        // Only recolours: the depth is cleared by the user's "Clear" alone, never by showing an
        // empty slot (which would write to the host when an editor opens).
        sourceColour = colorTheme->getColour (emptySlotColour);
        depthKnob.setColour (juce::Slider::trackColourId, sourceColour);
        depthKnob.setColour (juce::Slider::textBoxTextColourId, sourceColour);
        depthKnob.setColour (juce::Slider::textBoxBackgroundColourId, bgColour);
        depthKnob.setMouseCursor (juce::MouseCursor::NormalCursor);
    }

    // Slot 0 marks the owner knob's text-box outline, and slot 1 marks its track, so two slots
    // show at once on one knob.
    if (auto* owner = findParentComponentOfClass<QoModulatableKnob>())
    {
        if (slotIndex == 0)
            owner->knob.setColour (juce::Slider::textBoxOutlineColourId, sourceColour);
        else if (slotIndex == 1)
            owner->knob.setColour (juce::Slider::trackColourId, sourceColour);
    }

    depthKnob.repaint();
}

void FxModKnob::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String sourceId, juce::String depthId)
{
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // The old attachment is dropped first, even when the new id has no parameter; the slider then
    // stays unattached with its constructor range.
    depthAttachment.reset();
    if (tree.getParameter (depthId) != nullptr)
        depthAttachment = std::make_unique<Attachment> (tree, depthId, depthKnob);

    sourceAttachment.reset();
    if (tree.getParameter (sourceId) != nullptr)
        sourceAttachment = std::make_unique<Attachment> (tree, sourceId, sourceSelector);

    // The attachment may have loaded a new source value, so the colours are refreshed.
    updateModTargetDisp();
}

void FxModKnob::pickSource (int source)
{
    // A drag notification makes the write one gesture and one undo step of its own.
    const juce::Slider::ScopedDragNotification gesture (sourceSelector);
    sourceSelector.setValue ((double) juce::jlimit (0, numSources - 1, source), juce::sendNotificationSync);
}

void FxModKnob::clearSlot()
{
    // Both writes begin before the tree records either, so they undo together.
    const juce::Slider::ScopedDragNotification sourceGesture (sourceSelector);
    const juce::Slider::ScopedDragNotification depthGesture (depthKnob);
    sourceSelector.setValue (0.0, juce::sendNotificationSync);
    depthKnob.setValue (0.0, juce::sendNotificationSync);
}

std::function<void (int)> FxModKnob::makeMenuResultHandler()
{
    // The SafePointer turns a menu that closes after this slot was deleted into a no-op. Ids
    // outside 1..9 are ignored, including 0, which a dismissed menu returns.
    return [slot = juce::Component::SafePointer<FxModKnob> (this)] (int result)
    {
        if (slot == nullptr || result < clearItem || result > lastItem)
            return;
        if (result == clearItem)
            slot->clearSlot();
        else
            slot->pickSource (result - 1);
    };
}

void FxModKnob::openPopupMenu (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    juce::PopupMenu menu;
    menu.addItem (1, "Clear");
    menu.addItem (2, "Mod Unit 1");
    menu.addItem (3, "Mod Unit 2");
    menu.addItem (4, "Mod Unit 3");
    menu.addItem (5, "Mod Unit 4");
    menu.addItem (6, "Macro 1");
    menu.addItem (7, "Macro 2");
    menu.addItem (8, "Macro 3");
    menu.addItem (9, "Macro 4");

    // Item height and minimum width scale with the slot's size; a 20 px slot gives 20 px items and
    // a menu at least 60 px wide.
    const int w = guiBounds.getWidth();
    // Inside the editor when there is one; an unparented slot leaves the menu on the desktop.
    auto* top = getParentComponent() != nullptr ? getTopLevelComponent() : nullptr;
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withMinimumWidth ((int) (3.0f * (float) w))
                            .withStandardItemHeight (w)
                            .withMaximumNumColumns (8)
                            .withTargetComponent (&depthKnob)
                            .withParentComponent (top),
                        makeMenuResultHandler());
}

bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && acceptedSources.contains (details.description.toString());
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    // Position i in acceptedSources is source i + 1, so 0..3 take the mod unit colours and the
    // rest take the macro colour, matching updateModTargetDisp.
    const int i = acceptedSources.indexOf (details.description.toString());
    if (i < 0)
        return;
    const auto c = i < 4 ? colorTheme->getColour (firstUnitColour + i) : colorTheme->getColour (macroColour);
    depthKnob.setColour (juce::Slider::backgroundColourId, c.brighter (0.3f));
    depthKnob.repaint();
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    // Only an accepted drag had changed the background, so only that one is undone.
    if (! acceptedSources.contains (details.description.toString()))
        return;
    depthKnob.setColour (juce::Slider::backgroundColourId, bgColour);
    depthKnob.repaint();
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    const int i = acceptedSources.indexOf (details.description.toString());
    // The enabled check repeats isInterestedInDragSource, because the slot may be disabled during
    // the drag.
    if (i < 0 || ! isEnabled())
        return;
    pickSource (i + 1);
    // Called directly as well, so the colours are up to date even when pickSource leaves the value
    // unchanged and no callback fires.
    updateModTargetDisp();
    depthKnob.setColour (juce::Slider::backgroundColourId, bgColour);
    depthKnob.repaint();
}

bool FxModKnob::shouldDrawDragImageWhenOver()
{
    return true;
}

void FxModKnob::setKnobColour (juce::Colour c)
{
    // bgColour is also the empty slot's text background and the colour restored after a drag, so
    // the display is rebuilt.
    bgColour = c;
    depthKnob.setColour (juce::Slider::backgroundColourId, c);
    updateModTargetDisp();
    repaint();
}

void FxModKnob::setSlotOutlineColour (juce::Colour c)
{
    outlineColour = c;
    depthKnob.setColour (juce::Slider::rotarySliderOutlineColourId, c);
    depthKnob.repaint();
}
