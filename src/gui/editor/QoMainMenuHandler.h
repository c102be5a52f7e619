#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in menu and the preset menu of the preset bar. Scans the preset folder into the
// preset menu, keeps the files found so a menu id can be turned back into a file, finds the
// previous and next preset for the arrows, and hands every chosen id to menuItemSelected.
// A base of the editor; message thread only.
class QoMainMenuHandler
{
public:
    QoMainMenuHandler();
    virtual ~QoMainMenuHandler();

    virtual void menuItemSelected (int id);

    // Shows the plug-in menu at the mouse; `target` is the editor, which outlives the menu's
    // result only while it exists.
    void openMyPluginMenu (juce::Button& menuButton, juce::Component& target, bool cornerResizerOn);
    // Shows the preset menu of `folder` at the mouse; an empty folder text shows nothing.
    void openMyPresetMenu (juce::Button& presetButton, juce::String& folder, juce::String& currentPath,
                           juce::Component& target);

    // Adds every preset archive below `folder` to `menu` and to presetFiles; `folder` gets a
    // trailing separator. Only absolute folder texts are scanned; a file or folder whose name
    // is not well-formed UTF-8 is left out.
    void addFilesToMenu (juce::PopupMenu* menu, juce::String& folder, juce::String& currentPath);
    // Menu id of the next or previous preset after a fresh scan (see the arrows' rules).
    int presetSelectArrow (bool next, juce::String& currentPath, juce::String& folder);

    static juce::PopupMenu buildPluginMenu (bool cornerResizerOn);
    // Minimum width and item height from the editor's width, a zero-size area at the mouse.
    static juce::PopupMenu::Options menuOptions (int editorWidth, juce::Point<float> mouse, int maxColumns,
                                                 juce::Component* target);

    juce::StringArray presetFiles;
    juce::HyperlinkButton homeLink;
    juce::HyperlinkButton manualLink;
    juce::HyperlinkButton contactLink;
    juce::String presetWildcard { "*.zip" };

    enum CommandIds
    {
        cmdOverwrite = 100000001,
        cmdSaveAs = 100000002,
        cmdInitialize = 100000003,
        cmdSetPresetFolder = 100000006,
        cmdOpenPresetFolder = 100000007,
        cmdVisitHome = 100000008,
        cmdManualPage = 100000009,
        cmdBugReport = 100000010,
        cmdAbout = 100000013,
        cmdResetWindowSize = 100000014,
        cmdCopyPreset = 100000015,
        cmdPastePreset = 100000016,
        cmdCornerResizer = 100000018,
        cmdScaleFirst = 100000019, // "50%"
        cmdScaleLast = 100000034   // "200%"
    };

private:
    void showMenu (juce::PopupMenu menu, juce::PopupMenu::Options options, juce::Component& target);

    JUCE_DECLARE_NON_COPYABLE (QoMainMenuHandler)
};
