// Content files that are damaged or hostile (nested without end, numbers
// beyond what the game can carry, counts that would exhaust memory) stop
// the game with a message naming the file and the field, never a crash, a
// hang or a wrapped number. Each case runs the game on a copy of the
// content with one file changed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"

namespace busrun {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The brackets balance, as in [[[]]] for a depth of 3, so the text is valid JSON and its depth is
// the one thing to refuse.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The exit status and everything the game printed, with normal and error output in one text.
struct Outcome {
    int status;
    std::string output;
};

// Runs `script` on a copy of the content in which `file` reads `text`.
Outcome runWith(const std::string& file, const std::string& text, const std::string& script) {
    testkit::TempFolder folder("busrun-content");
    const fs::path assets = folder.path() / "assets";
    // Recursive, because the content lies in subfolders such as levels and town. The game needs
    // all of it, and only the one file written next differs from the original.
    fs::copy(BUSRUN_ASSET_DIR, assets, fs::copy_options::recursive);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the game starts. Binary keeps bytes such as 0xFF as they are.
    std::ofstream(assets / file, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(folder.path() / "script.txt") << script;
    const fs::path out = folder.path() / "out.txt";
    // The variable in front of the command points this one run at the copied content, and the data
    // folder lies in the temporary folder too, so no run sees what another saved. 2>&1 must follow
    // the redirection to the file, or error messages would not land in it.
    const std::string command = "BUSRUN_ASSETS=" + assets.string() + " " + BUSRUN_EXE + " --headless --data-dir " +
                                (folder.path() / "data").string() + " --script " + (folder.path() / "script.txt").string() +
                                " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    // A crash cannot pass for the expected status 2: either the shell was itself killed, which
    // gives -1, or it reports 128 plus the signal, such as 139 for signal 11. The output is read
    // here, while the folder still exists.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out)};
}

// The file with one change made to its document.
std::string changed(const std::string& file, const std::function<void(json&)>& change) {
    // Parses the original afresh on each call, so one case's change never reaches another. Text
    // that a json value cannot hold, such as 1e400 or a cut-off document, is written out by hand
    // in its case instead.
    json doc = json::parse(readAll(fs::path(BUSRUN_ASSET_DIR) / file));
    // The non-const operator[] adds a key that is missing, so a change that names a field wrongly
    // does not fail here; it shows up later, when the expected message does not appear.
    change(doc);
    return doc.dump();
}

// One damaged file: what names the case in a failure, file is relative to the content folder, text
// replaces the whole file, and message is a part of the output to look for.
struct Case {
    const char* what;
    std::string file;
    std::string text;
    const char* message;
};

TEST(BadContent, StopsTheGameWithTheFileAndFieldNamed) {
    const std::string level = "levels/level02.json";
    const std::string town = "town/town.json";
    // Several numbers sit just past an integer type, to show that the range is checked before any
    // narrowing: 2147483648 is one more than a signed 32-bit integer holds, and 4294967296 cut to
    // 32 bits would be 0, a price within the allowed range. Depth 65 is the first beyond the limit
    // of 64, and columns count from one, so the bracket that goes too deep is at column 65. The
    // cut-off file has 20 characters and is reported at column 21, just past its end.
    const Case cases[] = {
        // Nesting and numbers the JSON reader refuses, in every kind of content file.
        {"gameplay nested 100,000 deep", "levels/gameplay.json", nested(100000), "levels/gameplay.json: nested deeper than 64 levels at line 1, column 65"},
        {"buses nested 65 deep", "store/buses.json", nested(65), "store/buses.json: nested deeper than 64 levels"},
        {"a level nested 65 deep", level, nested(65), "level02.json: nested deeper than 64 levels"},
        {"the town nested 100,000 deep", town, nested(100000), "town/town.json: nested deeper than 64 levels"},
        {"bet stakes nested 100,000 deep", "bet_stakes.json", nested(100000), "bet_stakes.json: nested deeper than 64 levels"},
        {"a number no double holds", level, R"({"route": [[1e400, 0]]})", "level02.json: not valid JSON at line 1, column 18 (byte 17): number overflow parsing '1e400'"},
        {"a cut-off file", "store/buses.json", R"({"buses": [{"name": )", "store/buses.json: not valid JSON at line 1, column 21"},
        {"not text at all", town, std::string("\xff\xfe{", 3), "town/town.json: not valid JSON at line 1, column 2 (byte 1): syntax error while parsing value - invalid literal; last read: '\\xFF'"},
        // Numbers out of the range the loader allows.
        {"passengers beyond 32 bits", level, changed(level, [](json& d) { d["stops"][0]["passengers"] = 2147483648u; }),
         "levels/level02.json: stops[0].passengers must be from 0 to 40, not 2147483648"},
        {"50 million passengers", level, changed(level, [](json& d) { d["finalStop"]["passengers"] = 50000000; }),
         "levels/level02.json: finalStop.passengers must be from 0 to 40, not 50000000"},
        {"passengers as a fraction", level, changed(level, [](json& d) { d["stops"][0]["passengers"] = 2.5; }),
         "stops[0].passengers must be a whole number"},
        {"a speed limit of 1e30", level, changed(level, [](json& d) { d["speedLimits"][0]["kmh"] = 1e30; }),
         "levels/level02.json: speedLimits[0].kmh must be from 5 to 200"},
        {"a junction at z = 4294967296", town, changed(town, [](json& d) { d["junctions"][0]["at"][1] = 4294967296.0; }),
         "town/town.json: junctions[0].at must be [x, z] with each number from -5000 to 5000"},
        {"a traffic car at 1e30 m/s", town, changed(town, [](json& d) { d["traffic"]["cars"][0]["speed"] = 1e30; }),
         "town/town.json: traffic.cars[0].speed must be from 0 to 70"},
        {"road markings a millimetre apart", town, changed(town, [](json& d) { d["road"]["marking"]["dash"] = 0.001; }),
         "town/town.json: road.marking.dash must be from 0.5 to 100"},
        {"a colour as a text", town, changed(town, [](json& d) { d["road"]["asphalt"] = "grey"; }),
         "town/town.json: road.asphalt must be [r, g, b]"},
        {"a bus 1e300 long", "levels/gameplay.json", changed("levels/gameplay.json", [](json& d) { d["buses"][0]["length"] = 1e300; }),
         "levels/gameplay.json: buses[0].length must be from 6 to 25"},
        {"a start marker far away", "levels/gameplay.json",
         changed("levels/gameplay.json", [](json& d) { d["startMarkers"][0]["position"][2] = -1e300; }),
         "levels/gameplay.json: startMarkers[0].position[2] must be from -5000 to 5000"},
        {"a bus price beyond the wallet", "store/buses.json", changed("store/buses.json", [](json& d) { d["buses"][1]["price"] = 1e12; }),
         "store/buses.json: buses[1].price must be from -1 to 10000000"},
        {"a stake beyond 32 bits", "bet_stakes.json", changed("bet_stakes.json", [](json& d) { d["prices"][0] = 4294967296u; }),
         "bet_stakes.json: prices[0] must be from -1 to 10000000, not 4294967296"},
        {"a stake as a text", "bet_stakes.json", changed("bet_stakes.json", [](json& d) { d["rewards"][2] = "lots"; }),
         "bet_stakes.json: rewards[2] must be a whole number"},
    };
    for (const Case& c : cases) {
        // Puts the name of the case into each failure below, since all cases share the same two
        // checks.
        SCOPED_TRACE(c.what);
        const Outcome o = runWith(c.file, c.text, "play 2 story bus=0\nframes 30\nload Menu\nframes 30\n");
        EXPECT_EQ(o.status, 2) << o.output;
        // Looks for a part of the output, so a message in the table may leave out the start of the
        // path or the offending value.
        EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    }
}

}  // namespace
}  // namespace busrun
