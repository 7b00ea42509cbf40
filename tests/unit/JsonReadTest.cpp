// Every reader of JSON from outside the game (settings files, command-line
// values, script words) refuses text nested without end, too large, with
// numbers no double holds, of the wrong type or cut off, with a message
// that names the source and the place, and never crashes.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "platform/JsonRead.h"
#include "platform/Reflect.h"
#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/AppOpenNetwork.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {
namespace {

// Sends broken JSON through readJson and the settings and script readers built on outside text,
// and checks the messages that come back. Each reader is wrapped as a function from text to
// message, so one table of bad texts runs against all of them. Whole documents and single values
// are worded differently, and the test picks the expected wording by the reader's name. This
// helper makes the deep input: as many opening brackets as asked for, then as many closing ones.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonRead, TakesSixtyFourLevelsAndRefusesTheSixtyFifthBeforeBuildingAnything) {
    JsonReadFailure failure;
    EXPECT_TRUE(readJson(nested(64), "probe", failure)) << failure.message;
    EXPECT_FALSE(readJson(nested(65), "probe", failure));
    // The 65th bracket is the one refused: columns count from 1 and bytes from 0, hence column 65
    // and byte 64.
    EXPECT_EQ(failure.message, "probe: nested deeper than 64 levels at line 1, column 65 (byte 64)");
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(readJson("[\"" + std::string(1000, '[') + "\\\"[\"]", "probe", failure)) << failure.message;
    // The text is 8 bytes long, one over the limit of 7 passed here, while the depth limit stays
    // the usual one.
    EXPECT_FALSE(readJson(R"({"a": 1})", "probe", failure, {kJsonMaxDepth, 7}));
    EXPECT_EQ(failure.message, "probe: is 8 bytes, more than the 7 a JSON document may have");
}

// A reader under test: the message it gives for a text, empty when it takes it.
struct Reader {
    // More than a label: the test looks for "key=value", "word" and "file" in it to decide what to
    // expect. A renamed or new reader must keep to these words.
    const char* name;
    std::function<std::string(const std::string& text)> read;
};

// The folder and the file writer are captured by value, because the returned readers are called
// after this function has ended.
std::vector<Reader> readers(const std::filesystem::path& folder) {
    const auto inFile = [folder](const std::string& text) {
        const auto file = folder / "settings.json";
        // Truncates, so a short text does not keep the tail of a longer one from the case before;
        // the stream closes before the path is returned.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    };
    return {
        {"the ad network settings text", [](const std::string& t) { return parseAdNetworkSettings(t, "--ads-file").error; }},
        {"the ad network settings file", [inFile](const std::string& t) { return loadAdNetworkSettings(inFile(t)).error; }},
        {"an ad network key=value", [](const std::string& t) {
             AdNetworkSettings s;
             return applyAdNetworkSetting(s, "seed=" + t);
         }},
        {"an app-open key=value", [](const std::string& t) {
             AppOpenNetworkSettings s;
             return s.apply("expirySeconds=" + t);
         }},
        {"a script word for a whole number", [](const std::string& t) {
             // This reader reports by throwing, so the exception's text becomes the message and a
             // normal return gives an empty one.
             try {
                 reflect::fromWord<int>(t, nullptr);
                 return std::string();
             } catch (const ReflectError& e) {
                 return std::string(e.what());
             }
         }},
    };
}

struct Case {
    const char* what;
    std::string text;
    // What the message holds, for a document (a file's text) and for a
    // single value (key=value, a script word).
    const char* documentSays;
    const char* valueSays;
};

TEST(JsonRead, EveryReaderOfOutsideTextSaysWhatIsWrongAndWhere) {
    testkit::TempFolder folder("busrun-json");
    // The places can be worked out by hand. In the 100,000 level case the object is level 1 and
    // its array starts at byte 9; 63 brackets fit, so the 64th, at byte 9 + 63 = 72, is refused in
    // column 73. The number 1e400 is beyond the range of a double and fills bytes 9 to 13, and the
    // place given is the byte after it, 14.
    const Case cases[] = {
        {"65 levels deep", nested(65), "nested deeper than 64 levels at line 1, column 65 (byte 64)",
         "nested deeper than 64 levels at line 1, column 65 (byte 64)"},
        {"100,000 levels deep", "{\"seed\": " + nested(100000) + "}", "nested deeper than 64 levels at line 1, column 73 (byte 72)",
         "nested deeper than 64 levels"},
        {"a number no double holds", R"({"seed": 1e400})", "not valid JSON at line 1, column 15 (byte 14): number overflow parsing '1e400'",
         "number overflow parsing '1e400'"},
        {"a bare number no double holds", "1e400", "number overflow parsing '1e400'", "number overflow parsing '1e400'"},
        {"the wrong type", R"({"seed": "nine"})", "seed: expected a whole number", "expected"},
        {"cut off", R"({"seed": 9, "videoSeconds": )", "not valid JSON at line 1, column 29", "expected"},
        {"not UTF-8", "{\"country\": \"\xc3\x28\"}", "not valid JSON at line 1", "\\xC3("},
        {"on the third line", "{\n\"seed\": 1,\n\"seed\" 2}", "not valid JSON at line 3, column 9 (byte 21)", "expected"},
    };
    for (const Reader& reader : readers(folder.path())) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
            // Readers of a single value see the whole text as that value, so their messages are
            // held against valueSays.
            const bool value = std::string(reader.name).find("key=value") != std::string::npos ||
                               std::string(reader.name).find("word") != std::string::npos;
            const std::string message = reader.read(c.text);
            EXPECT_NE(message.find(value ? c.valueSays : c.documentSays), std::string::npos) << message;
            // A reader that is given a path must name the file as well, besides saying what is
            // wrong.
            if (std::string(reader.name).find("file") != std::string::npos) {
                EXPECT_NE(message.find("settings.json"), std::string::npos) << message;
            }
        }
    }
}

TEST(JsonRead, TheAdNetworksFileNamesItselfAndThePlace) {
    testkit::TempFolder folder("busrun-json");
    const auto file = folder.path() / "ad_networks.json";
    // The prefix before the inner value is 14 bytes here, so the bracket that goes too deep is at
    // byte 14 + 63 = 77. In the second text the number starts at byte 23 and ends before byte 28.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"mediation\": " + nested(60000) + "}", "ad_networks.json: nested deeper than 64 levels at line 1, column 78 (byte 77)"},
        {R"({"mediation": {"seed": 1e400}})", "ad_networks.json: not valid JSON at line 1, column 29 (byte 28): number overflow parsing '1e400'"},
    };
    for (const auto& [text, says] : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        const SdkSettingsRead read = loadSdkSettings(file);
        EXPECT_NE(read.error.find(says), std::string::npos) << read.error;
        // A failed read must leave the default seed in place, not a half-read value.
        EXPECT_EQ(read.settings.mediation.seed, AdNetworkSettings{}.seed);
    }
}

}  // namespace
}  // namespace busrun
