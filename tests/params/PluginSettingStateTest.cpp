#include "params/PluginSettingState.h"
#include "platform/ScopedHomeFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <limits>
#include <utility>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace pluginsettingstatetest
{
namespace
{
using KeyValues = std::vector<std::pair<const char*, const char*>>;

// A settings document as the framework's XML properties format writes it.
std::string props (const KeyValues& values)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
    for (const auto& [name, val] : values)
        xml += std::string ("  <VALUE name=\"") + name + "\" val=\"" + val + "\"/>\n";
    return xml + "</PROPERTIES>\n";
}

const char* const tenKeys[] = { "presetLocation", "presetLocation_fxunit", "presetLocation_ws",
                                "presetLocation_steplfo", "presetLocation_mpe", "openglonoff",
                                "window_width", "window_height", "window_scalefactor", "resize_rightcorner" };

class PluginSettingStateTest : public ::testing::Test
{
protected:
    qo::test::ScopedHomeFolder scopedHome;
    const juce::File& home = scopedHome.home;

    void SetUp() override { ASSERT_TRUE (scopedHome.created); }

    // Paths written out here rather than taken from the code under test.
    juce::File settingsFile() const { return home.getChildFile (".config/Zarvelle/Tarnix free.ini"); }
    juce::String presetBase() const { return home.getFullPathName() + "/.local/share/Audio/Presets/Zarvelle"; }

    void writeSettings (const std::string& content) const
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (content.data(), content.size()));
    }

    // The saved file as (name, value) pairs in file order.
    std::vector<std::pair<juce::String, juce::String>> savedValues() const
    {
        std::vector<std::pair<juce::String, juce::String>> values;
        auto xml = juce::parseXML (settingsFile());
        if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
            return values;
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values.emplace_back (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
        return values;
    }

    static std::string fileBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }

    // The names in the settings file's folder, sorted, joined by '|'.
    juce::String folderEntries() const
    {
        juce::StringArray names;
        for (const auto& entry : settingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        names.sort (false);
        return names.joinIntoString ("|");
    }

    juce::String savedValue (const char* key) const
    {
        for (const auto& [name, val] : savedValues())
            if (name == key)
                return val;
        return "<absent>";
    }
};

struct ReadCase
{
    const char* what;
    std::optional<std::string> file;  // nullopt: no settings file at all
    float scale;
    int width;
    int height;
    const char* presetLocation;  // nullptr: the default preset root
    bool opengl;
    bool cornerResizer;
};
} // namespace

TEST_F (PluginSettingStateTest, ReadsFixtureFiles)
{
    const std::string binaryJunk ("\x00\xff\xfe\x13\x37\x00\x80<PROPERTIES>", 19);
    // A good key first, then a nest of 100 levels: plain tags, or tags JUCE's parser makes from
    // over-long forms ("C0 BC b C0 BE" is <b>).
    std::string overlongNest = "<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"3\"/>";
    std::string deepNest = overlongNest;
    for (int i = 0; i < 100; ++i)
    {
        overlongNest += "\xc0\xbc" "b" "\xc0\xbe";
        deepNest += "<b>";
    }
    for (int i = 0; i < 100; ++i)
    {
        overlongNest += "\xc0\xbc" "/b" "\xc0\xbe";
        deepNest += "</b>";
    }
    overlongNest += "</PROPERTIES>";
    deepNest += "</PROPERTIES>";
    const ReadCase cases[] = {
        { "no file: defaults", std::nullopt, 1.0f, 1100, 670, nullptr, false, true },
        { "empty set: defaults", props ({}), 1.0f, 1100, 670, nullptr, false, true },
        { "scale above range", props ({ { "window_scalefactor", "12" } }), 8.0f, 1100, 670, nullptr, false, true },
        { "scale below range", props ({ { "window_scalefactor", "0.1" } }), 0.4f, 1100, 670, nullptr, false, true },
        { "scale in range", props ({ { "window_scalefactor", "1.5" } }), 1.5f, 1100, 670, nullptr, false, true },
        { "scale range ends", props ({ { "window_scalefactor", "8" } }), 8.0f, 1100, 670, nullptr, false, true },
        { "non-numeric scale reads as 0", props ({ { "window_scalefactor", "big" } }), 0.4f, 1100, 670, nullptr, false, true },
        { "nan scale reads as 0", props ({ { "window_scalefactor", "nan" } }), 0.4f, 1100, 670, nullptr, false, true },
        { "inf scale reads as 0", props ({ { "window_scalefactor", "inf" } }), 0.4f, 1100, 670, nullptr, false, true },
        { "-inf scale reads as 0", props ({ { "window_scalefactor", "-inf" } }), 0.4f, 1100, 670, nullptr, false, true },
        { "overflowing scale reads as 0", props ({ { "window_scalefactor", "1e999" } }), 0.4f, 1100, 670, nullptr, false, true },
        { "default width keeps default height", props ({ { "window_width", "1100" }, { "window_height", "500" } }), 1.0f, 1100, 670, nullptr, false, true },
        { "other width takes the pair", props ({ { "window_width", "1200" }, { "window_height", "500" } }), 1.0f, 1200, 500, nullptr, false, true },
        { "zero width taken as stored", props ({ { "window_width", "0" } }), 1.0f, 0, 670, nullptr, false, true },
        { "non-numeric width reads as 0", props ({ { "window_width", "wide" }, { "window_height", "300" } }), 1.0f, 0, 300, nullptr, false, true },
        { "empty preset location stays empty", props ({ { "presetLocation", "" } }), 1.0f, 1100, 670, "", false, true },
        { "stored preset location", props ({ { "presetLocation", "/srv/my presets" } }), 1.0f, 1100, 670, "/srv/my presets", false, true },
        { "switches", props ({ { "openglonoff", "1" }, { "resize_rightcorner", "0" } }), 1.0f, 1100, 670, nullptr, true, false },
        { "non-zero and non-numeric switches", props ({ { "openglonoff", "2" }, { "resize_rightcorner", "on" } }), 1.0f, 1100, 670, nullptr, true, false },
        { "not XML", std::string ("window_scalefactor=3\n"), 1.0f, 1100, 670, nullptr, false, true },
        { "truncated XML", props ({ { "window_scalefactor", "3" } }).substr (0, 80), 1.0f, 1100, 670, nullptr, false, true },
        { "foreign root", std::string ("<OTHER><VALUE name=\"window_scalefactor\" val=\"3\"/></OTHER>"), 1.0f, 1100, 670, nullptr, false, true },
        { "binary junk", binaryJunk, 1.0f, 1100, 670, nullptr, false, true },
        { "empty file", std::string(), 1.0f, 1100, 670, nullptr, false, true },
        // Read as absent: JUCE's reader would take these bytes as they are or guess another encoding.
        { "over-long '<' in a value", props ({ { "window_scalefactor", "3" }, { "presetLocation", "/srv/\xc0\xbc" } }),
          1.0f, 1100, 670, nullptr, false, true },
        { "surrogate in a value", props ({ { "window_scalefactor", "3" }, { "presetLocation", "/srv/\xed\xa0\x80" } }),
          1.0f, 1100, 670, nullptr, false, true },
        { "Windows-1252 byte in a value", props ({ { "window_scalefactor", "3" }, { "presetLocation", "/srv/caf\xe9" } }),
          1.0f, 1100, 670, nullptr, false, true },
        { "nest of over-long forms", overlongNest, 1.0f, 1100, 670, nullptr, false, true },
        { "nested too deeply", deepNest, 1.0f, 1100, 670, nullptr, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settingsFile().deleteFile();
        if (c.file)
            writeSettings (*c.file);

        PluginSettingState settings;
        settings.readSettingFile();

        EXPECT_FLOAT_EQ (settings.window_scalefactor, c.scale);
        EXPECT_EQ (settings.window_width, c.width);
        EXPECT_EQ (settings.window_height, c.height);
        EXPECT_EQ (settings.presetLocation.toString(),
                   c.presetLocation != nullptr ? juce::String (c.presetLocation) : presetBase() + "/Tarnix_free");
        EXPECT_EQ (settings.openglonoff, c.opengl);
        EXPECT_EQ (settings.resize_rightcorner, c.cornerResizer);
    }
}

TEST_F (PluginSettingStateTest, ConstructionValuesAndFolderKeys)
{
    {
        PluginSettingState fresh;
        EXPECT_TRUE (fresh.presetLocation.toString().isEmpty());  // filled by the read
        EXPECT_EQ (fresh.presetNameValue.toString(), juce::String ("Preset"));
        EXPECT_EQ (fresh.stateRootTag, juce::String ("TARNIXFREE"));
        EXPECT_TRUE (fresh.initialRestore);
        EXPECT_FALSE (fresh.stateLoading);
        EXPECT_FALSE (fresh.playHeadPassed);
        EXPECT_TRUE (fresh.currentPresetPath.isEmpty());
        EXPECT_TRUE (fresh.lastSaveFolder.isEmpty());
        EXPECT_EQ (fresh.presetLocation_fxunit, presetBase() + "/Tarnix_FxUnit");
        EXPECT_EQ (fresh.presetLocation_ws, presetBase() + "/Pellor");
        EXPECT_EQ (fresh.presetLocation_steplfo, presetBase() + "/Mirrat");
        EXPECT_EQ (fresh.presetLocation_mpe, presetBase() + "/Ostune");
    }

    writeSettings (props ({ { "presetLocation_ws", "/x/ws" }, { "presetLocation_mpe", "" } }));
    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_EQ (settings.presetLocation_ws, juce::String ("/x/ws"));
    EXPECT_EQ (settings.presetLocation_mpe, juce::String());
    EXPECT_EQ (settings.presetLocation_fxunit, presetBase() + "/Tarnix_FxUnit");
    EXPECT_EQ (settings.presetLocation_steplfo, presetBase() + "/Mirrat");
}

// A stored folder longer than any real path (counted in bytes: two per 'é') is no folder: the
// key's default is kept, so the settings file written back stays small.
TEST_F (PluginSettingStateTest, FolderPathsLongerThanAnyRealOneAreNotKept)
{
    const auto longest = "/" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 2047) + "x";
    ASSERT_EQ (longest.getNumBytesAsUTF8(), (size_t) PluginSettingState::maxPathBytes);
    const auto tooLong = longest + "x";
    struct Case
    {
        const char* key;
        juce::String PluginSettingState::*folder; // nullptr: the presetLocation value
        const char* defaultFolder;
    };
    const Case cases[] = {
        { "presetLocation", nullptr, "/Tarnix_free" },
        { "presetLocation_fxunit", &PluginSettingState::presetLocation_fxunit, "/Tarnix_FxUnit" },
        { "presetLocation_ws", &PluginSettingState::presetLocation_ws, "/Pellor" },
        { "presetLocation_steplfo", &PluginSettingState::presetLocation_steplfo, "/Mirrat" },
        { "presetLocation_mpe", &PluginSettingState::presetLocation_mpe, "/Ostune" },
    };
    for (const auto& c : cases)
    {
        for (const auto& stored : { longest, tooLong })
        {
            const bool kept = stored == longest;
            SCOPED_TRACE (std::string (c.key) + (kept ? " at the bound" : " one byte longer"));
            const auto xml = std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"")
                             + c.key + "\" val=\"" + stored.toStdString() + "\"/>\n</PROPERTIES>\n";
            writeSettings (xml);
            PluginSettingState settings;
            settings.readSettingFile();
            const auto read = c.folder != nullptr ? settings.*(c.folder) : settings.presetLocation.toString();
            EXPECT_EQ (read, kept ? stored : presetBase() + c.defaultFolder);
        }
    }
}

TEST_F (PluginSettingStateTest, SettingsPathThatIsAFolderGivesDefaults)
{
    ASSERT_TRUE (settingsFile().createDirectory());
    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_FLOAT_EQ (settings.window_scalefactor, 1.0f);
    EXPECT_EQ (settings.window_width, 1100);
    settings.updateAndSaveSettingFile();  // cannot write over a folder; must not fail
    EXPECT_TRUE (settingsFile().isDirectory());
}

// A folder in the file's place cannot be read by anyone, root included (file permissions would
// not bind root, which CI runs as). Saving over it fails quietly and leaves it alone.
TEST_F (PluginSettingStateTest, UnreadableFileGivesDefaults)
{
    ASSERT_TRUE (settingsFile().createDirectory());
    ASSERT_TRUE (settingsFile().getChildFile ("window_scalefactor").replaceWithText ("3"));
    {
        PluginSettingState settings;
        settings.readSettingFile();
        EXPECT_FLOAT_EQ (settings.window_scalefactor, 1.0f);
        settings.updateAndSaveSettingFile();
    }
    EXPECT_TRUE (settingsFile().isDirectory());
    settingsFile().deleteRecursively();
}

TEST_F (PluginSettingStateTest, NothingIsWrittenBeforeTheFirstSave)
{
    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_FALSE (settingsFile().exists());

    // Without a read there are no file options yet: saving does nothing.
    PluginSettingState unread;
    unread.updateAndSaveSettingFile();
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (PluginSettingStateTest, SaveWritesTheTenKeysInOrder)
{
    {
        PluginSettingState settings;
        settings.readSettingFile();
        settings.updateAndSaveSettingFile();  // also creates the missing "Zarvelle" folder
    }

    const auto values = savedValues();
    ASSERT_EQ (values.size(), std::size (tenKeys));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ (values[i].first, juce::String (tenKeys[i]));

    EXPECT_EQ (savedValue ("presetLocation"), presetBase() + "/Tarnix_free");
    EXPECT_EQ (savedValue ("presetLocation_fxunit"), presetBase() + "/Tarnix_FxUnit");
    EXPECT_EQ (savedValue ("presetLocation_ws"), presetBase() + "/Pellor");
    EXPECT_EQ (savedValue ("presetLocation_steplfo"), presetBase() + "/Mirrat");
    EXPECT_EQ (savedValue ("presetLocation_mpe"), presetBase() + "/Ostune");
    EXPECT_EQ (savedValue ("openglonoff"), juce::String ("0"));
    EXPECT_EQ (savedValue ("window_width"), juce::String ("1100"));
    EXPECT_EQ (savedValue ("window_height"), juce::String ("670"));
    EXPECT_DOUBLE_EQ (savedValue ("window_scalefactor").getDoubleValue(), 1.0);
    EXPECT_EQ (savedValue ("resize_rightcorner"), juce::String ("1"));
}

TEST_F (PluginSettingStateTest, SaveWritesNothingWhenNothingChanged)
{
    PluginSettingState settings;
    settings.readSettingFile();
    settings.updateAndSaveSettingFile();
    ASSERT_TRUE (settingsFile().existsAsFile());

    // Gone from disk, the file is only written back when a value changes.
    ASSERT_TRUE (settingsFile().deleteFile());
    settings.updateAndSaveSettingFile();
    EXPECT_FALSE (settingsFile().exists());

    settings.window_scalefactor = 1.5f;
    settings.updateAndSaveSettingFile();
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_DOUBLE_EQ (savedValue ("window_scalefactor").getDoubleValue(), 1.5);
}

TEST_F (PluginSettingStateTest, CompleteUnchangedFileIsLeftByteForByte)
{
    const auto base = presetBase().toStdString();
    const std::string content = props ({ { "presetLocation", "/srv/presets" },
                                         { "presetLocation_fxunit", "/srv/fx" },
                                         { "presetLocation_ws", "/srv/ws" },
                                         { "presetLocation_steplfo", "/srv/slfo" },
                                         { "presetLocation_mpe", "/srv/mpe" },
                                         { "openglonoff", "1" },
                                         { "window_width", "1200" },
                                         { "window_height", "500" },
                                         { "window_scalefactor", "1.5" },
                                         { "resize_rightcorner", "0" } })
                                + "<!-- kept -->\n";
    writeSettings (content);

    {
        PluginSettingState settings;
        settings.readSettingFile();
        settings.updateAndSaveSettingFile();
    }

    EXPECT_EQ (settingsFile().loadFileAsString().toStdString(), content);
}

TEST_F (PluginSettingStateTest, StoredSizeRulesOnSave)
{
    struct Row
    {
        const char* what;
        KeyValues stored;
        const char* width;
        const char* height;
    };
    const Row rows[] = {
        { "default width: height back to 670", { { "window_width", "1100" }, { "window_height", "500" } }, "1100", "670" },
        { "other width: pair kept", { { "window_width", "1200" }, { "window_height", "500" } }, "1200", "500" },
        { "zero width: defaults", { { "window_width", "0" }, { "window_height", "500" } }, "1100", "670" },
        { "negative width: defaults", { { "window_width", "-5" }, { "window_height", "500" } }, "1100", "670" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        writeSettings (props (row.stored));
        {
            PluginSettingState settings;
            settings.readSettingFile();
            settings.updateAndSaveSettingFile();
        }
        EXPECT_EQ (savedValue ("window_width"), juce::String (row.width));
        EXPECT_EQ (savedValue ("window_height"), juce::String (row.height));
    }
}

TEST_F (PluginSettingStateTest, UnreadableFileIsReplacedByACompleteOne)
{
    writeSettings ("<PROPERTIES><VALUE name=");
    {
        PluginSettingState settings;
        settings.readSettingFile();
        settings.updateAndSaveSettingFile();
    }
    EXPECT_EQ (savedValues().size(), std::size (tenKeys));
}

// A file read as absent is left byte for byte while no setting changes; the first change
// replaces it with a complete file of ours, which later changes then update.
TEST_F (PluginSettingStateTest, RefusedFileIsReplacedOnlyWhenASettingChanges)
{
    const auto refused = props ({ { "window_scalefactor", "3" }, { "presetLocation", "/srv/\xe0\x80\xbc" } });
    writeSettings (refused);
    {
        PluginSettingState settings;
        settings.readSettingFile();
        EXPECT_FLOAT_EQ (settings.window_scalefactor, 1.0f);
    }
    EXPECT_EQ (fileBytes (settingsFile()), refused) << "read and let go";
    EXPECT_EQ (folderEntries(), "Tarnix free.ini") << "nothing kept aside before a change";

    {
        PluginSettingState settings;
        settings.readSettingFile();
        settings.window_scalefactor = 1.5f;
        settings.updateAndSaveSettingFile();
        EXPECT_EQ (savedValues().size(), std::size (tenKeys));
        EXPECT_EQ (savedValue ("window_scalefactor"), "1.5");
        EXPECT_EQ (savedValue ("presetLocation"), presetBase() + "/Tarnix_free");

        settings.window_width = 1200;
        settings.updateAndSaveSettingFile();
        EXPECT_EQ (savedValue ("window_width"), "1200");
        EXPECT_EQ (savedValue ("window_scalefactor"), "1.5");
    }
    EXPECT_EQ (folderEntries(), "Tarnix free.ini|Tarnix free.ini.refused-1") << "no temporary left";
    EXPECT_EQ (fileBytes (settingsFile().getSiblingFile ("Tarnix free.ini.refused-1")), refused);

    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_FLOAT_EQ (settings.window_scalefactor, 1.5f);
    EXPECT_EQ (settings.window_width, 1200);
}

TEST_F (PluginSettingStateTest, SavedValuesReadBackTheSame)
{
    {
        PluginSettingState settings;
        settings.readSettingFile();
        settings.window_scalefactor = 1.1f;  // not exact in binary: the text must round-trip
        settings.window_width = 1234;
        settings.window_height = 567;
        settings.resize_rightcorner = false;
        settings.openglonoff = true;
        settings.presetLocation = "/srv/presets/with \"quotes\" & <angles>";
        settings.presetLocation_steplfo = "/srv/steps";
        settings.updateAndSaveSettingFile();
    }

    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_EQ (settings.window_scalefactor, 1.1f);
    EXPECT_EQ (settings.window_width, 1234);
    EXPECT_EQ (settings.window_height, 567);
    EXPECT_FALSE (settings.resize_rightcorner);
    EXPECT_TRUE (settings.openglonoff);
    EXPECT_EQ (settings.presetLocation.toString(), juce::String ("/srv/presets/with \"quotes\" & <angles>"));
    EXPECT_EQ (settings.presetLocation_steplfo, juce::String ("/srv/steps"));
}

TEST_F (PluginSettingStateTest, FailedSaveChangesNothingAndIsRetried)
{
    // A plain file where the ".config" folder should be: the save cannot create its folder.
    auto blocker = home.getChildFile (".config");
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    PluginSettingState settings;
    settings.readSettingFile();
    settings.window_scalefactor = 2.0f;
    settings.updateAndSaveSettingFile();
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_FLOAT_EQ (settings.window_scalefactor, 2.0f);

    ASSERT_TRUE (blocker.deleteFile());
    settings.updateAndSaveSettingFile();  // nothing changed since, but the set still needs writing
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_DOUBLE_EQ (savedValue ("window_scalefactor").getDoubleValue(), 2.0);
}

TEST_F (PluginSettingStateTest, NonFiniteScaleIsNeverSaved)
{
    PluginSettingState settings;
    settings.readSettingFile();
    settings.window_scalefactor = std::numeric_limits<float>::quiet_NaN();
    settings.updateAndSaveSettingFile();
    EXPECT_DOUBLE_EQ (savedValue ("window_scalefactor").getDoubleValue(), (double) 0.4f);
}

// A dismissed chooser, or a path that is not well-formed UTF-8, changes nothing.
TEST_F (PluginSettingStateTest, CancelledFolderChooserKeepsThePresetFolder)
{
    writeSettings (props ({ { "presetLocation", "/srv/my presets" } }));
    PluginSettingState settings;
    settings.readSettingFile();
    const auto before = settingsFile().loadFileAsString();

    settings.applyPresetFolderChoice (juce::File());
    const std::string overlong = "/srv/over\xc0\xaflong";
    settings.applyPresetFolderChoice (
        juce::File (juce::String (juce::CharPointer_UTF8 (overlong.data()), juce::CharPointer_UTF8 (overlong.data() + overlong.size()))));

    EXPECT_EQ (settings.presetLocation.toString(), juce::String ("/srv/my presets"));
    EXPECT_EQ (settingsFile().loadFileAsString(), before);  // nothing saved either

    // A fresh instance still finds the user's folder.
    PluginSettingState next;
    next.readSettingFile();
    EXPECT_EQ (next.presetLocation.toString(), juce::String ("/srv/my presets"));
}

TEST_F (PluginSettingStateTest, ChosenFolderIsStoredAndSaved)
{
    PluginSettingState settings;
    settings.readSettingFile();
    auto chosen = home.getChildFile ("chosen presets");
    ASSERT_TRUE (chosen.createDirectory());

    settings.applyPresetFolderChoice (chosen);

    EXPECT_EQ (settings.presetLocation.toString(), chosen.getFullPathName());
    EXPECT_EQ (savedValue ("presetLocation"), chosen.getFullPathName());
    EXPECT_EQ (savedValues().size(), std::size (tenKeys));
}

TEST_F (PluginSettingStateTest, FolderChooserStartsAtTheParentOfThePresetFolder)
{
    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_EQ (settings.getFolderChooserStartLocation().getFullPathName(), presetBase());

    settings.presetLocation = "/srv/a/b";
    EXPECT_EQ (settings.getFolderChooserStartLocation().getFullPathName(), juce::String ("/srv/a"));

    // An empty or relative text has no parent to start from.
    settings.presetLocation = "";
    EXPECT_EQ (settings.getFolderChooserStartLocation(), juce::File());
    settings.presetLocation = "relative/folder";
    EXPECT_EQ (settings.getFolderChooserStartLocation(), juce::File());
}

// JUCE's writer makes an entity of every non-ASCII character of a value. A data home 14 folders of
// 120 'é' deep gives five folder paths of about 1,700 entities each (each path within 4096 bytes):
// the file written is read back, and the scale kept in it with it.
TEST_F (PluginSettingStateTest, DeepNonAsciiDataHomeIsReadBack)
{
    auto dataHome = home;
    for (int i = 0; i < 14; ++i)
        dataHome = dataHome.getChildFile (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 120));
    qo::test::ScopedEnv data ("XDG_DATA_HOME", dataHome.getFullPathName().toStdString());
    const auto base = dataHome.getFullPathName() + "/Audio/Presets/Zarvelle";
    {
        PluginSettingState settings;
        settings.readSettingFile();
        ASSERT_EQ (settings.presetLocation_fxunit, base + "/Tarnix_FxUnit");
        ASSERT_LE (settings.presetLocation_fxunit.getNumBytesAsUTF8(), (size_t) PluginSettingState::maxPathBytes);
        settings.window_scalefactor = 1.5f;
        settings.updateAndSaveSettingFile();
    }
    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_FLOAT_EQ (settings.window_scalefactor, 1.5f);
    EXPECT_EQ (settings.presetLocation.toString(), base + "/Tarnix_free");
    EXPECT_EQ (settings.presetLocation_mpe, base + "/Ostune");
}

// The most the file can be asked to hold: five folders of maxPathBytes, every byte written as
// an entity of 6 bytes ('"' becomes &quot;) or of 4 ("\x01" becomes &#1;).
TEST_F (PluginSettingStateTest, FoldersAtTheBoundWrittenAsEntitiesAreReadBack)
{
    for (const char* byte : { "\"", "\x01" })
    {
        SCOPED_TRACE ((int) byte[0]);
        settingsFile().deleteFile();
        const auto folder = [byte] (char last) {
            return "/" + juce::String::repeatedString (byte, PluginSettingState::maxPathBytes - 2) + juce::String::charToString (last);
        };
        {
            PluginSettingState settings;
            settings.readSettingFile();
            settings.presetLocation = folder ('a');
            settings.presetLocation_fxunit = folder ('b');
            settings.presetLocation_ws = folder ('c');
            settings.presetLocation_steplfo = folder ('d');
            settings.presetLocation_mpe = folder ('e');
            ASSERT_EQ (settings.presetLocation_mpe.getNumBytesAsUTF8(), (size_t) PluginSettingState::maxPathBytes);
            settings.updateAndSaveSettingFile();
        }
        PluginSettingState settings;
        settings.readSettingFile();
        EXPECT_EQ (settings.presetLocation.toString(), folder ('a'));
        EXPECT_EQ (settings.presetLocation_fxunit, folder ('b'));
        EXPECT_EQ (settings.presetLocation_ws, folder ('c'));
        EXPECT_EQ (settings.presetLocation_steplfo, folder ('d'));
        EXPECT_EQ (settings.presetLocation_mpe, folder ('e'));
    }
}

// What the file holds after a save passes its reader whatever was read before: a key of no use
// to us is not written back, nor a folder the file cannot keep (a value JUCE's writer would
// store as nested elements, a relative path, or a default folder longer than any real one).
TEST_F (PluginSettingStateTest, OnlyWhatTheFileCanKeepIsWritten)
{
    const auto nest = juce::String::repeatedString ("&lt;a&gt;", 40) + juce::String::repeatedString ("&lt;/a&gt;", 40);
    writeSettings (props ({ { "presetLocation_ws", nest.toRawUTF8() },
                            { "presetLocation_steplfo", "relative/steps" },
                            { "someone_elses", "/srv/x" },
                            { "window_width", "1200" } }));
    auto longHome = home;
    while (longHome.getFullPathName().getNumBytesAsUTF8() < (size_t) PluginSettingState::maxPathBytes)
        longHome = longHome.getChildFile (juce::String::repeatedString ("d", 200));
    qo::test::ScopedEnv data ("XDG_DATA_HOME", longHome.getFullPathName().toStdString());
    {
        PluginSettingState settings;
        settings.readSettingFile();
        EXPECT_EQ (settings.window_width, 1200);
        EXPECT_EQ (settings.presetLocation_ws, longHome.getFullPathName() + "/Audio/Presets/Zarvelle/Pellor");
        EXPECT_EQ (settings.presetLocation_steplfo, longHome.getFullPathName() + "/Audio/Presets/Zarvelle/Mirrat");
        settings.presetLocation_mpe = "/srv/mpe";
        settings.updateAndSaveSettingFile();
    }
    juce::StringArray names;
    for (const auto& [name, value] : savedValues())
        names.add (name);
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (" "), "openglonoff presetLocation_mpe resize_rightcorner window_height window_scalefactor window_width");

    PluginSettingState settings;
    settings.readSettingFile();
    EXPECT_EQ (settings.window_width, 1200);
    EXPECT_EQ (settings.presetLocation_mpe, juce::String ("/srv/mpe"));
}

// A file that is refused (here one Latin-1 byte, which JUCE used to read) is kept under the
// first free name beside the settings file before ours replaces it; a name already taken is
// never written over.
TEST_F (PluginSettingStateTest, RefusedFileIsKeptUnderAFreeNameBeforeItIsReplaced)
{
    const auto earlier = settingsFile().getSiblingFile ("Tarnix free.ini.refused-1");
    const auto handWritten = props ({ { "window_scalefactor", "3" }, { "presetLocation", "/srv/caf\xe9" } });
    const auto secondHandWritten = props ({ { "window_width", "\xff" } });
    writeSettings (handWritten);
    ASSERT_TRUE (earlier.replaceWithText ("kept before"));

    for (const auto& [content, keptAs] : { std::pair { handWritten, "Tarnix free.ini.refused-2" },
                                           std::pair { secondHandWritten, "Tarnix free.ini.refused-3" } })
    {
        SCOPED_TRACE (keptAs);
        writeSettings (content);
        {
            PluginSettingState settings;
            settings.readSettingFile();
            EXPECT_FLOAT_EQ (settings.window_scalefactor, 1.0f);
            settings.window_scalefactor = 1.5f;
            settings.updateAndSaveSettingFile();
        }
        EXPECT_EQ (fileBytes (settingsFile().getSiblingFile (keptAs)), content);
        EXPECT_EQ (savedValue ("window_scalefactor"), "1.5");
    }
    EXPECT_EQ (fileBytes (earlier), "kept before");
    EXPECT_EQ (folderEntries(), "Tarnix free.ini|Tarnix free.ini.refused-1|Tarnix free.ini.refused-2|Tarnix free.ini.refused-3");
}

// The file is checked again before each write over it. One replaced by hand while the plug-in
// runs and still readable is written over, the settings in memory winning, as JUCE does; one the
// reader refuses now (a closing quote lost in the edit) is kept aside first, as one refused at
// start, and ours takes its place.
TEST_F (PluginSettingStateTest, AFileRefusedAfterStartIsKeptAsideBeforeItIsWrittenOver)
{
    writeSettings (props ({ { "window_scalefactor", "2" } }));
    PluginSettingState settings;
    settings.readSettingFile();
    settings.window_scalefactor = 1.5f;
    settings.updateAndSaveSettingFile();
    ASSERT_EQ (savedValue ("window_scalefactor"), "1.5");

    writeSettings (props ({ { "window_scalefactor", "3" }, { "window_width", "1300" } }));
    settings.window_scalefactor = 1.25f;
    settings.updateAndSaveSettingFile();
    EXPECT_EQ (savedValue ("window_scalefactor"), "1.25");
    EXPECT_EQ (savedValue ("window_width"), "1100") << "the settings in memory win";
    EXPECT_EQ (folderEntries(), "Tarnix free.ini");

    // The edit as meant, then with its closing quote lost.
    const auto edit = props ({ { "presetLocation", "/home/someone/My Presets" }, { "window_scalefactor", "3" } });
    auto lostQuote = edit;
    lostQuote.erase (lostQuote.find ("Presets\"") + 7, 1);
    ASSERT_NE (lostQuote.find ("val=\"/home/someone/My Presets/>"), std::string::npos);
    writeSettings (lostQuote);
    settings.window_scalefactor = 1.75f;
    settings.updateAndSaveSettingFile();
    EXPECT_EQ (fileBytes (settingsFile().getSiblingFile ("Tarnix free.ini.refused-1")), lostQuote);
    EXPECT_EQ (savedValues().size(), std::size (tenKeys));
    EXPECT_EQ (savedValue ("window_scalefactor"), "1.75");

    // The file is ours again: later changes go into it, and nothing more is kept aside.
    settings.window_scalefactor = 2.0f;
    settings.updateAndSaveSettingFile();
    EXPECT_EQ (savedValue ("window_scalefactor"), "2.0");
    EXPECT_EQ (folderEntries(), "Tarnix free.ini|Tarnix free.ini.refused-1");
}

// The file's reader has bounds of its own: 256 KiB in all (ours holds at most about 120 KiB).
TEST_F (PluginSettingStateTest, FileIsReadUpToItsOwnSizeBound)
{
    constexpr size_t bound = 256 * 1024;
    for (const size_t extra : { 0u, 1u })
    {
        SCOPED_TRACE (extra);
        const auto start = props ({ { "window_scalefactor", "3" } });
        const std::string end = "<!---->";
        writeSettings (start + std::string (bound - start.size() - end.size() + extra, ' ') + end);
        ASSERT_EQ (settingsFile().getSize(), (juce::int64) (bound + extra));
        PluginSettingState settings;
        settings.readSettingFile();
        EXPECT_FLOAT_EQ (settings.window_scalefactor, extra == 0 ? 3.0f : 1.0f);
    }
}
} // namespace pluginsettingstatetest
