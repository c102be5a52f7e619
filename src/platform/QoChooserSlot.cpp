#include "platform/QoChooserSlot.h"

#include "platform/QoWindows.h"

namespace
{
// Shared by every slot of every plug-in instance in the process, on the message thread.
int pendingChoosers = 0;
juce::File hostWorkingDirectory;
} // namespace

QoChooserSlot::~QoChooserSlot()
{
    reset();
}

void QoChooserSlot::launch (std::unique_ptr<juce::FileChooser> newChooser, int flags,
                            std::function<void (const juce::FileChooser&)> callback)
{
    reset();
    if (newChooser == nullptr)
        return;

    if (pendingChoosers++ == 0)
        hostWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    pending = true;
    chooser = std::move (newChooser);
    // The slot owns the chooser, so the callback cannot outlive it.
    chooser->launchAsync (flags, [this, callback = std::move (callback)] (const juce::FileChooser& done) {
        restoreWorkingDirectory();
        // An external chooser (zenity) is another program's window: no peer of ours goes.
        qo::windows::repaintAll();
        if (callback)
            callback (done);
    });
}

void QoChooserSlot::reset()
{
    chooser.reset();
    restoreWorkingDirectory();
}

void QoChooserSlot::restoreWorkingDirectory()
{
    if (! pending)
        return;
    pending = false;
    --pendingChoosers;
    hostWorkingDirectory.setAsCurrentWorkingDirectory();
}
