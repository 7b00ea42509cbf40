// The headless demo that ./scripts/play runs without a display tells the
// truth: it passes the privacy gate as a player does and reaches the menu,
// and the buses it names are the Bus Store's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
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

}  // namespace
}  // namespace busrun
