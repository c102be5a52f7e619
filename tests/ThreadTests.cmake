# Label "threads": the tests that start threads of their own (JUCE's shared timer thread aside),
# which CI runs under ThreadSanitizer (ctest -L threads). Each test is told by CTest whether it
# carries the label (TARNIX_THREAD_LABEL=1 or 0); tests/ThreadLabelCheck.cpp watches the threads it
# starts and fails it when the label and what it does disagree, so this list cannot drift.
# One regular expression per entry, matched against "Suite.Test"; a whole suite only when every test
# in it starts threads.
set(TARNIX_THREAD_TESTS
    # Each opens an editor or a master strip: the meter unit's "Meter Thread" and the level lamp's workers.
    "^EditorLifecycle[.]"
    "^HiddenDelayPages[.]"
    "^InOutRndPanelPictures[.]"
    "^PresetCommandsTest[.]"
    "^TarnixAudioProcessorEditor[.]"
    "^Tarnix_DelayModeMainPanel[.]"
    "^Tarnix_InOutRndPanel[.]"
    "^Tarnix_MainPanel[.]"
    "^ModulatableKnobAttachment[.]DestroyedWithAPendingUpdateOrMenuResult$"
    "^SoundPanels[.]PowerButtonsFollowTheirParametersAndGateTheKnobs$"
    "^Tarnix_MenuPanelTest[.](ButtonsReachTheEditorAndTheUndoManager|ConfirmationSendsItsCommandOnceAndCloses)$"
    "^Tarnix_MenuPanelTest[.](MenusOpenOnScreenAndTheButtonsReturnToNormal|ClosingTheEditorWithTheConfirmationOpenIsSafe)$"
    "^Tarnix_RndPanel[.](DiceChangesTheParametersOfItsSection|ASecondPressInsideTheHoldDoesNothing)$"
    "^Tarnix_SecOrderPanel[.]InTheMainPanelItGetsBoundsAndNoParent$"
    # Threads of the test's own, writing or reading beside the message thread.
    "^HostStateThread[.]"
    "^StateRoundTrip[.](EveryAcceptedStateSavedWhileParkedLoadsBack|NamesAndOrderListsOfEscapedCharacters)$"
    "^HostStateBridgeTest[.](EightInstances|ASaveThatCannotWait|ASaveWhileARestoreIsParked)"
    "^MessageThreadStallTest[.]"
    "^QoLevelMeterUnit[.]"
    "^QoLevelMeterUnitThreads[.]"
    "^ThreadLabelCheck[.]"
    "^ModulatableKnobAttachment[.]AValueSetOnAnotherThreadArrivesThroughTheMessageLoop$"
    "^MpeData[.]ReaderNeverSeesATornTable$"
    "^QoMod_MpeEngine[.]NewCurvesArriveWholeBetweenBlocks$"
    "^Tarnix_SecOrderPanel[.]AChangeOffTheMessageThreadWaitsForIt$"
    "^DialogRepaintTest[.]"
    # A watchdog beside a read that might block on a pipe.
    "^PresetFilesTest[.]ReadsOnlyRegularFilesAndLinksToThem$"
    "^QoMainMenuHandlerTest[.]PipesAndDevicesAreNotPresets$"
    # Each parse on a thread of its own, whose stack use is measured.
    "^QoSafeXml[.]NoAcceptedTextParsesDeeperThanTheLimit$"
)
list(JOIN TARNIX_THREAD_TESTS "|" TARNIX_THREAD_TESTS_REGEX)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/tarnix_thread_labels.cmake"
    "foreach(t IN LISTS tarnix_tests_TESTS)\n"
    "  if(t MATCHES \"${TARNIX_THREAD_TESTS_REGEX}\")\n"
    "    set_tests_properties(\"\${t}\" PROPERTIES LABELS threads ENVIRONMENT TARNIX_THREAD_LABEL=1)\n"
    "  else()\n"
    "    set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT TARNIX_THREAD_LABEL=0)\n"
    "  endif()\n"
    "endforeach()\n")
# Read after the discovered tests, which define tarnix_tests_TESTS.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/tarnix_thread_labels.cmake")
