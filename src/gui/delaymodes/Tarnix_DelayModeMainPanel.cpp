#include "gui/delaymodes/Tarnix_DelayModeMainPanel.h"

// Holds the mode strip, a tabbed component with the Simple page, a Mix label and knob, and a
// private slider bound to delaymode. The constructor builds and styles these. setAttachments binds
// the strip, the Simple page and the private slider; after that, each change of the private slider
// picks the tab index. Layout gives the whole area to the tabs with a tab bar of depth zero.
Tarnix_DelayModeMainPanel::Tarnix_DelayModeMainPanel()
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (delayModeButton);

    // The page is a member, so the tab must not delete it. An insert index of -1 appends the tab.
    tabs.addTab ("SIMPLE", theme (3), &simpleDelayPanel, false, -1);
    tabs.setOutline (0);
    addAndMakeVisible (tabs);
    tabs.setLookAndFeel (&tabbedLook.get());

    auto& bar = tabs.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, theme (3).darker (1.8f));
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, theme (3).withAlpha ((juce::uint8) 0x80));
    for (int i = 0; i < bar.getNumTabs(); ++i)
    {
        auto* tab = bar.getTabButton (i);
        tab->setColour (juce::TextButton::buttonColourId, theme (3).darker (0.9f));
        // With the one tab the loop runs once, for mode 0. The jlimit keeps any tab index inside
        // the strip's button range.
        const int mode = juce::jlimit (0, DelayModeButton::numModes - 1, i);
        // Runs the strip's click path; with a tab bar of depth 0 no tab can be clicked.
        tab->onClick = [this, mode] { delayModeButton.getButton (mode).setToggleState (true, juce::sendNotification); };
    }

    addAndMakeVisible (mixLabel);
    mixLabel.setText ("Mix", juce::dontSendNotification);
    mixLabel.setEditable (false);
    mixLabel.setJustificationType (juce::Justification::centred);
    mixLabel.setOpaque (true);
    mixLabel.setColour (juce::Label::backgroundColourId, theme (3));
    mixLabel.setColour (juce::Label::textColourId, theme (13));

    // Kept unattached: no control uses `delaymix`.
    addAndMakeVisible (mixSlider);
    mixSlider.setLookAndFeel (&mixSliderLook.get());
    mixSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    mixSlider.setRotaryParameters (3.2986722f, 9.2676983f, true);
    mixSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    mixSlider.setColour (juce::Slider::backgroundColourId, theme (3));
    mixSlider.setColour (juce::Slider::rotarySliderOutlineColourId, theme (9).brighter (0.15f));
    mixSlider.setColour (juce::Slider::trackColourId, theme (0));
    mixSlider.setColour (juce::Slider::thumbColourId, theme (0));
    mixSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));

    setOpaque (true);
}

Tarnix_DelayModeMainPanel::~Tarnix_DelayModeMainPanel()
{
    // The attachment and the callback are dropped first so that a parameter change during teardown
    // cannot reach the tabs. The looks are then detached.
    delayModeAttachment.reset();
    delayModeSlider.onValueChange = nullptr;
    tabs.setLookAndFeel (nullptr);
    mixSlider.setLookAndFeel (nullptr);
}

void Tarnix_DelayModeMainPanel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    delayModeButton.setAttachments (apvts, "delaymode");
    simpleDelayPanel.setAttachments (apvts);

    // Dropping any earlier attachment first means none stays bound when the tree lacks the id.
    delayModeAttachment.reset();
    if (apvts.getParameter ("delaymode") != nullptr)
        delayModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            apvts, "delaymode", delayModeSlider);

    // A tab index past the only tab leaves the area empty.
    delayModeSlider.onValueChange = [this] {
        const double v = delayModeSlider.getValue();
        // v = 2.6 gives 2, 9 gives 6, -3 gives -1 and NaN gives 0.
        const int k = std::isfinite (v) ? (int) juce::jlimit (-1.0, 6.0, v) : 0;
        tabs.getTabbedButtonBar().setCurrentTabIndex (k, true);
    };
    // The attachment was created before onValueChange was set, so its first value never reached
    // the callback. This line picks the starting tab from the strip's index instead.
    tabs.getTabbedButtonBar().setCurrentTabIndex (delayModeButton.getCurrentIndex(), true);
}

void Tarnix_DelayModeMainPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    tabArea = guiBounds;
    // Depth 0 hides the tab bar; it is applied again on each layout pass.
    tabs.setTabBarDepth (0);
}

void Tarnix_DelayModeMainPanel::resized()
{
    resize_guiBounds();
    tabs.setBounds (tabArea);
}

void Tarnix_DelayModeMainPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3).darker (1.8f));
}
