// What a newcomer reads and runs first tells the truth: the headless demo
// that ./scripts/play runs without a display passes the privacy gate as a
// player does and reaches the menu, the buses it names are the Bus Store's,
// and the commands in the README and the picture scripts run a build that a
// preset makes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"

namespace busrun {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HeadlessDemo, ReachesTheMenuAndNamesTheBusesAsTheStoreDoes) {
    testkit::TempFolder folder("busrun-demo");
    const std::string demo = std::string(BUSRUN_ASSET_DIR) + "/demo/drive-through.txt";
    const std::string command = std::string(BUSRUN_EXE) + " --headless --data-dir " + (folder.path() / "data").string() +
                                " --script " + demo + " > " + (folder.path() / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(folder.path() / "out.txt");
    const std::string out = readAll(folder.path() / "out.txt");

    const auto handOver = out.find("hands over to the menu");
    ASSERT_NE(handOver, std::string::npos) << out;
    EXPECT_EQ(out.find(R"({"expr":"scene","value":)", handOver), out.find(R"({"expr":"scene","value":"Menu"})", handOver))
        << out;

    const auto buses = nlohmann::json::parse(readAll(std::string(BUSRUN_ASSET_DIR) + "/store/buses.json"));
    const std::regex named(R"(the ([A-Z][A-Za-z ]+) \(bus (\d+))");
    int seen = 0;
    for (std::sregex_iterator m(out.begin(), out.end(), named), end; m != end; ++m, ++seen) {
        const auto k = static_cast<std::size_t>(std::stoi((*m)[2]));
        const auto& list = buses.at("buses");
        ASSERT_LT(k, list.size());
        EXPECT_EQ((*m)[1].str(), list.at(k).at("name").get<std::string>()) << (*m)[0];
    }
    EXPECT_GT(seen, 0) << "the demo names the bus it drives";
}

TEST(Documentation, CommandsRunTheGameThatAPresetBuilds) {
    const std::filesystem::path top = std::filesystem::path(BUSRUN_ASSET_DIR).parent_path();
    const auto presets = nlohmann::json::parse(readAll(top / "CMakePresets.json"));
    std::set<std::string> built;
    for (const auto& p : presets.at("configurePresets"))
        if (!p.value("hidden", false)) built.insert(p.at("name").get<std::string>());
    std::vector<std::filesystem::path> docs = {top / "README.md"};
    for (const auto& entry : std::filesystem::directory_iterator(top / "docs" / "screenshots"))
        if (entry.path().extension() == ".txt") docs.push_back(entry.path());
    const std::regex binary(R"(build/([A-Za-z0-9_-]+)/busrun)");
    int seen = 0;
    for (const auto& doc : docs) {
        const std::string text = readAll(doc);
        for (std::sregex_iterator m(text.begin(), text.end(), binary), end; m != end; ++m, ++seen)
            EXPECT_TRUE(built.count((*m)[1].str())) << doc.filename() << ": " << (*m)[0] << " is built by no preset";
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace busrun
