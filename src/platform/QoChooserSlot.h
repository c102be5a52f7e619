#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Holds its owner's one file chooser. Linux's external choosers (zenity) move the process's
// working directory, which belongs to the host; one deleted before it answers (replaced by a
// second chooser, or its owner gone) is killed without calling back. The host's directory is
// put back whenever a pending chooser goes: answered, replaced or deleted. It is recorded when
// no chooser of any slot is pending (the directory is the whole process's, and an open chooser
// elsewhere has already moved it). Message thread only.
class QoChooserSlot
{
public:
    QoChooserSlot() = default;
    ~QoChooserSlot();

    // Lets the chooser held before go, then launches this one; the callback runs with the
    // host's directory already back and the windows below the closed chooser being repainted.
    void launch (std::unique_ptr<juce::FileChooser> chooser, int flags,
                 std::function<void (const juce::FileChooser&)> callback);

    // Deletes the held chooser (a pending one is killed) and puts the directory back.
    void reset();

    juce::FileChooser* get() const noexcept { return chooser.get(); }

private:
    void restoreWorkingDirectory();

    std::unique_ptr<juce::FileChooser> chooser;
    bool pending = false;

    JUCE_DECLARE_NON_COPYABLE (QoChooserSlot)
};
