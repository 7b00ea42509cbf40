// The seasonal event's screens and pictures: the progress bar's fill across
// its three steps, and the event picture fetched from a server.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "LoopbackServer.h"
#include "modes/EventUIProgresBar.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"

namespace busrun {
namespace {

struct FillCase {
    int points, s1, s2, s3;
    float fill;
};

TEST(EventProgressFill, GrowsAcrossTheThreeStepsAndFillsTheBarAtTheLast) {
    const FillCase cases[] = {
        // The step thresholds themselves, one short of the last, and past it.
        {0, 100, 250, 500, 0.0f},
        {100, 100, 250, 500, 0.2f},
        {250, 100, 250, 500, 0.535f},
        {499, 100, 250, 500, 0.535f + 0.365f * 249.0f / 250.0f},
        {500, 100, 250, 500, 1.0f},
        {900, 100, 250, 500, 1.0f},
        // Thresholds that do not rise: a segment without width counts as
        // reached and nothing divides by zero.
        {0, 0, 250, 500, 0.2f},
        {0, 0, 0, 0, 1.0f},
        {100, 100, 100, 500, 0.2f},
        {300, 100, 300, 300, 1.0f},
    };
    for (const FillCase& c : cases) {
        const float f = EventUIProgresBar::FillLength(c.points, c.s1, c.s2, c.s3);
        EXPECT_FLOAT_EQ(f, c.fill) << c.points << " points, steps " << c.s1 << " " << c.s2 << " " << c.s3;
    }
    // Just below the last step the bar is short of 0.9.
    EXPECT_LT(EventUIProgresBar::FillLength(499, 100, 250, 500), 0.9f);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string eventWithPicture(const std::string& address) {
    return R"({"Live_Ops_Event_Info":[{"Actual_event":"Frost","Event_start_date":"01/12/2026","Event_end_date":"01/03/2027",)"
           R"("Event_title":"Frost","Step_1_needed_currency_event":"100","Step_2_needed_currency_event":"250",)"
           R"("Step_3_needed_currency_event":"500","Event_skin_img":")" +
           address + R"("}]})";
}

// The first bytes of a PNG file that says it is 20000 pixels a side.
std::string hugePictureHeader() {
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    return std::string(reinterpret_cast<const char*>(header), sizeof header) + std::string(4096, '\0');
}

class EventPicture : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/frost.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(picture, "image/png");
        });
        server.server.Get("/words.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("not a picture at all", "image/png");
        });
        server.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(hugePictureHeader(), "image/png");
        });
        server.start();
    }

    // Boots into the menu with the event picture at that path of the
    // server; the start popup comes up over the menu.
    void bootWith(const std::string& path) {
        game.runtime().clock().setLocalNow(*DateTime::parseIso("2026-12-25T10:00:00"));
        game.run("prefs int FirstTimeDailyRewardEver 1");
        game.run("prefs text DateInitialized \"12/25/2026 9:00:00 AM\"");
        game.run("remote value QXR417_Live_Ops_Event_Name Frost");
        const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + path;
        game.run("remote value QXR417_Live_Ops_Event_Info " + nlohmann::json(eventWithPicture(address)).dump());
        game.enterMenuPastTheGate();
        game.expect("visible m_Start == true");
        // The answer comes on a later frame.
        for (int i = 0; i < kAnswerFrames && !answered(); ++i) game.frames(1);
    }
    bool answered() {
        const std::string all = game.value("log-all").dump();
        return all.find("Error downloading image") != std::string::npos || all.find("Texture download failed") != std::string::npos ||
               game.value("Image.hasPicture@m_Start/EventImage") == true;
    }
    static constexpr int kAnswerFrames = 300;

    void expectRefused(const std::string& path) {
        bootWith(path);
        const std::string all = game.value("log-all").dump();
        EXPECT_NE(all.find("Texture download failed. Error: "), std::string::npos) << all;
        game.expect("Image.hasPicture@m_Start/EventImage == false");
    }

    std::string picture = fileText(std::string(BUSRUN_ASSET_DIR) + "/remote/winter_rush.png");
    testkit::LoopbackServer server;
    testkit::GameSession game;
};

TEST_F(EventPicture, AServedPictureShowsOnTheEventScreens) {
    bootWith("/frost.png");
    game.expect("Image.hasPicture@m_Start/EventImage == true");
    game.expect("Image.hasPicture@m_RoundPopup/EventImage == true");
    game.expect("Image.hasPicture@m_ProgresBar/EventImage == true");
}

TEST_F(EventPicture, AFailedDownloadLeavesTheScreensTheirOwnPicture) {
    bootWith("/missing.png");
    const std::string all = game.value("log-all").dump();
    EXPECT_NE(all.find("Error downloading image: "), std::string::npos) << all;
    game.expect("Image.hasPicture@m_Start/EventImage == false");
    game.expect("Image.sprite@m_Start/EventImage == \"event_picture\"");
}

TEST_F(EventPicture, AnAnswerThatIsNoPictureIsRefused) { expectRefused("/words.png"); }

TEST_F(EventPicture, APictureTooLargeIsCutOffAndRefused) { expectRefused("/huge.png"); }

}  // namespace
}  // namespace busrun
