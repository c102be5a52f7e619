#include "gui/editor/QoMainMenuHandler.h"

#include "gui/editor/PanelLayout.h"
#include "gui/editor/PresetFiles.h"
#include "platform/QoFiles.h"
#include "platform/QoUtf8.h"

namespace
{
// Full paths ignoring case; equal ones by exact comparison, so the order never depends on
// the order the file system lists them in.
void sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const int c = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        return c != 0 ? c < 0 : a.getFullPathName().compare (b.getFullPathName()) < 0;
    });
}

// A name that is not well-formed UTF-8 is no preset or folder of ours: it would go into the
// menu, the state and the settings as bytes no reader accepts back.
void dropNamesThatAreNotUtf8 (juce::Array<juce::File>& files)
{
    files.removeIf ([] (const juce::File& f) { return ! qo::utf8::isValid (f.getFullPathName()); });
}
} // namespace

QoMainMenuHandler::QoMainMenuHandler()
{
    homeLink.setURL (juce::URL ("https://zarvelle.example/"));
    manualLink.setURL (juce::URL ("https://zarvelle.example/tarnix-free/manual"));
    contactLink.setURL (juce::URL ("https://zarvelle.example/contact"));
}

QoMainMenuHandler::~QoMainMenuHandler() = default;

void QoMainMenuHandler::menuItemSelected (int) {}

juce::PopupMenu QoMainMenuHandler::buildPluginMenu (bool cornerResizerOn)
{
    juce::PopupMenu resize;
    for (int id = cmdScaleFirst; id <= cmdScaleLast; ++id)
        resize.addItem (id, juce::String (50 + 10 * (id - cmdScaleFirst)) + "%");

    juce::PopupMenu menu;
    menu.addItem (cmdCopyPreset, "Copy Preset to Clipboard");
    menu.addItem (cmdPastePreset, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (cmdInitialize, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (cmdSetPresetFolder, "Set Preset Folder Location");
    menu.addItem (cmdOpenPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (cmdCornerResizer, "Use Corner Resizer", true, cornerResizerOn);
    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();
    menu.addItem (cmdResetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (cmdVisitHome, "Visit Zarvelle");
    menu.addItem (cmdManualPage, "Go to Manual Page");
    menu.addItem (cmdBugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (cmdAbout, "About");
    return menu;
}

juce::PopupMenu::Options QoMainMenuHandler::menuOptions (int editorWidth, juce::Point<float> mouse, int maxColumns,
                                                         juce::Component* target)
{
    const auto at = mouse.roundToInt();
    return juce::PopupMenu::Options()
        .withMinimumWidth (panellayout::part (editorWidth, 0.2f))
        .withStandardItemHeight (panellayout::part (editorWidth, 0.024f))
        .withMaximumNumColumns (maxColumns)
        .withTargetComponent (target)
        .withTargetScreenArea ({ at.x, at.y, 0, 0 });
}

void QoMainMenuHandler::showMenu (juce::PopupMenu menu, juce::PopupMenu::Options options, juce::Component& target)
{
    // The handler is a base of the target (the editor): while the target lives, so does it.
    juce::Component::SafePointer<juce::Component> alive (&target);
    menu.showMenuAsync (options, [this, alive] (int result) {
        if (alive != nullptr && result > 0)
            menuItemSelected (result);
    });
}

void QoMainMenuHandler::openMyPluginMenu (juce::Button& menuButton, juce::Component& target, bool cornerResizerOn)
{
    const int width = target.getWidth();
    const auto mouse = juce::Desktop::getMousePosition().toFloat();
    showMenu (buildPluginMenu (cornerResizerOn), menuOptions (width, mouse, 16, &target), target);
    menuButton.setState (juce::Button::buttonNormal);
}

void QoMainMenuHandler::openMyPresetMenu (juce::Button& presetButton, juce::String& folder,
                                          juce::String& currentPath, juce::Component& target)
{
    // Only an absolute folder text names a folder; anything else shows no menu, as an empty one.
    if (juce::File::isAbsolutePath (folder))
    {
        const int width = target.getWidth();
        const auto mouse = juce::Desktop::getMousePosition().toFloat();
        presetFiles.clear();
        juce::PopupMenu menu;
        addFilesToMenu (&menu, folder, currentPath);
        showMenu (std::move (menu), menuOptions (width, mouse, 8, &target), target);
    }
    presetButton.setState (juce::Button::buttonNormal);
    target.repaint();
}

void QoMainMenuHandler::addFilesToMenu (juce::PopupMenu* menu, juce::String& folder, juce::String& currentPath)
{
    if (menu == nullptr || ! juce::File::isAbsolutePath (folder))
        return;

    folder = juce::File::addTrailingSeparator (folder);
    const juce::File root (folder);

    auto addItems = [&] (juce::PopupMenu& into, juce::Array<juce::File> files) {
        // JUCE's directory walk matches the pattern ignoring case; "P.ZIP" is no preset here,
        // as it is not for a drop or a save as. Nor is a pipe or device of that name.
        dropNamesThatAreNotUtf8 (files);
        files.removeIf ([this] (const juce::File& f) {
            return ! f.getFileName().matchesWildcard (presetWildcard, false) || ! qo::files::isRegularFile (f);
        });
        sortByPath (files);
        int tick = -1;
        for (int i = 0; i < files.size() && tick < 0; ++i)
            if (files.getReference (i).getFullPathName().equalsIgnoreCase (currentPath))
                tick = i;
        for (int i = 0; i < files.size(); ++i)
        {
            const auto& file = files.getReference (i);
            into.addItem (presetFiles.size() + 1, file.getFileNameWithoutExtension(), true, i == tick);
            presetFiles.add (file.getFullPathName());
        }
    };

    // Links are listed but never walked into: followed links can loop without end
    // ("loop -> ." or chains of links back to a parent).
    auto folders = root.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, true, "*",
                                        juce::File::FollowSymlinks::no);
    dropNamesThatAreNotUtf8 (folders);
    sortByPath (folders);
    for (const auto& sub : folders)
    {
        juce::PopupMenu subMenu;
        addItems (subMenu, sub.findChildFiles (juce::File::findFiles, false, presetWildcard,
                                               juce::File::FollowSymlinks::no));
        menu->addSubMenu (sub.getFileName(), subMenu);
    }

    addItems (*menu, root.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                          presetWildcard, juce::File::FollowSymlinks::no));
}

int QoMainMenuHandler::presetSelectArrow (bool next, juce::String& currentPath, juce::String& folder)
{
    presetFiles.clear();
    juce::PopupMenu scratch;
    addFilesToMenu (&scratch, folder, currentPath);
    const int n = presetFiles.size();

    if (currentPath.isEmpty())
        return next ? 1 : n;
    if (n == 0)
        return 0;

    const int e = presetFiles.indexOf (currentPath, false);
    if (e < 0)
        return 1;
    if (next)
        return e < n - 1 ? e + 2 : 1;
    return e > 0 ? e : n;
}
