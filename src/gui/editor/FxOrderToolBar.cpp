#include "gui/editor/FxOrderToolBar.h"

#include "gui/editor/Tarnix_SecOrderPanel.h"

#include <BinaryData.h>

FxOrderToolBar::FxOrderToolBar (Tarnix_SecOrderPanel& ownerPanel, const juce::String& initialOrder)
    : orderText (initialOrder),
      owner (ownerPanel)
{
    addAndMakeVisible (toolbar);
    // The toolbar's own background paints nothing with this look; the strip fills behind it.
    toolbar.setLookAndFeel (&itemFactory.buttonLook.get());

    // An older form carried one blank after the colon.
    if (orderText.startsWith ("TB: "))
        orderText = "TB:" + orderText.substring (4);
    restoreOrder (orderText);

    toolbar.setEditingActive (true);
    toolbar.setVertical (false);
    toolbar.setStyle (juce::Toolbar::textOnly);
    toolbar.addMouseListener (this, true);

    stopTimer();
    setOpaque (true);
}

FxOrderToolBar::~FxOrderToolBar()
{
    stopTimer();
    cancelPendingUpdate();
    toolbar.removeMouseListener (this);
    // Only the toolbar's own look is let go: the process-wide default belongs to the editors.
    toolbar.setLookAndFeel (nullptr);
}

void FxOrderToolBar::restoreOrder (const juce::String& text)
{
    if (! text.startsWith ("TB:"))
        return;
    // Only ids the factory lists make items. The toolbar builds its spacers for -2 and -3 without
    // asking the factory, and asserts on id 0 (a token that is not a number), so both are left out here.
    juce::Array<int> listed;
    itemFactory.getAllToolbarItemIds (listed);
    juce::String order ("TB:");
    for (const auto& token : juce::StringArray::fromTokens (firstSixIds (text).substring (3), false))
        if (listed.contains (token.getIntValue()))
            order << (order.length() > 3 ? " " : "") << token;
    toolbar.restoreFromString (itemFactory, order);
}

juce::String FxOrderToolBar::firstSixIds (const juce::String& text)
{
    // The record reads six ids and every text we write has six; a huge stored text must not
    // build one item per token. Empty tokens make no item and are skipped. The prefix is
    // dropped unseen, as the toolbar's own parser does.
    juce::String result ("TB:");
    if (text.length() < 3)
        return result;
    auto p = text.getCharPointer() + 3;
    const auto isSeparator = [] (juce::juce_wchar c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    for (int found = 0; found < 6 && ! p.isEmpty();)
    {
        while (! p.isEmpty() && isSeparator (*p))
            ++p;
        const auto start = p;
        while (! p.isEmpty() && ! isSeparator (*p))
            ++p;
        if (p != start)
            result << (found++ > 0 ? " " : "") << juce::String (start, p);
    }
    return result;
}

void FxOrderToolBar::paint (juce::Graphics& g)
{
    g.fillAll (colourTheme->getColour (11));
}

void FxOrderToolBar::resized()
{
    toolbar.setBounds (getLocalBounds());
}

void FxOrderToolBar::mouseUp (const juce::MouseEvent&)
{
    // After a drag this release drops the item; the write waits until the toolbar has settled.
    startTimer (1);
}

void FxOrderToolBar::timerCallback()
{
    stopTimer();
    orderText = toolbar.toString();
    owner.writeOrder (orderText);
}

//==============================================================================
juce::String FxOrderToolBar::DemoToolbarItemFactory::labelFor (int itemId)
{
    switch (itemId)
    {
        case 1: return "DELAY";
        case 2: return "AMP";
        case 3: return "WS";
        case 4: return "EQ";
        case 5: return "FX1";
        case 6: return "FX2";
        default: return {};
    }
}

void FxOrderToolBar::DemoToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.add (1, 2, 3, 4, 5, 6, separatorBarId);
}

void FxOrderToolBar::DemoToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids.add (1, 2, 3, 4, 5, 6);
}

juce::ToolbarItemComponent* FxOrderToolBar::DemoToolbarItemFactory::createItem (int itemId)
{
    if (itemId >= 1 && itemId <= 6)
        return createButtonFromZipFileSVG (itemId, labelFor (itemId));
    return nullptr;
}

juce::ToolbarItemComponent* FxOrderToolBar::DemoToolbarItemFactory::createButtonFromZipFileSVG (
    int itemId, const juce::String& label)
{
    // The text-only style never shows the icon, but a toolbar button needs one.
    auto image = juce::Drawable::createFromImageData (BinaryData::order_item_svg, BinaryData::order_item_svgSize);
    auto* button = new CustomToolbarButton (itemId, label, std::move (image));
    button->setLookAndFeel (&buttonLook.get());
    button->setColour (juce::Toolbar::backgroundColourId, colourTheme->getColour (11));
    button->setColour (juce::Toolbar::labelTextColourId, colourTheme->getColour (3));
    button->setTooltip ("Process Order  :  you can change its order with drag&drop");
    return button;
}

FxOrderToolBar::DemoToolbarItemFactory::CustomToolbarButton::CustomToolbarButton (
    int id, const juce::String& label, std::unique_ptr<juce::Drawable> image)
    : juce::ToolbarButton (id, label, std::move (image), nullptr)
{
}

FxOrderToolBar::DemoToolbarItemFactory::CustomToolbarButton::~CustomToolbarButton()
{
    setLookAndFeel (nullptr);
}

bool FxOrderToolBar::DemoToolbarItemFactory::CustomToolbarButton::getToolbarItemSizes (int, bool isToolbarVertical,
                                                                                      int& preferredSize,
                                                                                      int& minSize, int& maxSize)
{
    if (isToolbarVertical)
        return false;
    preferredSize = 100;
    minSize = 20;
    maxSize = 500;
    return true;
}
