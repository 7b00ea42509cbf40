// The cross-promotion popup: its campaign records read from the remote
// documents, the picture address rule, and the popup after a completed
// level with its picture served from a real loopback server: hidden until
// the picture is in, its two times, and the game going on exactly once.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <atomic>
#include <string>
#include <vector>

#include "GameSession.h"
#include "level/ServiceHooks.h"
#include "modes/GameModeManager.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/PromoCampaigns.h"
#include "promo/PromoPicture.h"
#include "promo/XPromoPopup.h"
#include "promo/XpromoManager.h"
#include "tests/unit/LoopbackServer.h"

namespace busrun {
namespace {

using testkit::LoopbackServer;

std::string smallPng() {
    const std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    std::string png;
    stbi_write_png_to_func([](void* into, void* data, int size) { static_cast<std::string*>(into)->append(static_cast<char*>(data), size); },
                           &png, 4, 4, 4, rgba.data(), 4 * 4);
    return png;
}

TEST(PromoCampaigns, DocumentsAreReadByMemberNameAndRefusedWhenUnsafe) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t campaigns;
        bool refused;
        std::string firstLabel;
    };
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Case cases[] = {
        {"two campaigns", R"({"xpromo_campaigns":[{"campaign_name":"A","buttonText":"Go"},{"campaign_name":"B"}]})", 2, false, "Go"},
        {"unknown and wrongly typed members", R"({"xpromo_campaigns":[{"campaign_name":"A","buttonText":7,"extra":1}]})", 1, false, ""},
        {"entries that are not objects", R"({"xpromo_campaigns":[3,"x",{"campaign_name":"A"}]})", 1, false, ""},
        {"no list", R"({"other":[]})", 0, false, ""},
        {"a list that is not one", R"({"xpromo_campaigns":{"campaign_name":"A"}})", 0, false, ""},
        {"not JSON", "{\"xpromo_campaigns\": [", 0, true, ""},
        {"a root that is not an object", "[1,2]", 0, true, ""},
        {"too deep", "{\"xpromo_campaigns\":" + deep + "}", 0, true, ""},
        {"too long", std::string(promo::kMaxDocumentBytes + 1, ' '), 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const XPromoCampaignsData data = promo::readPopupCampaigns(c.text, error);
        EXPECT_EQ(data.xpromo_campaigns.size(), c.campaigns);
        EXPECT_EQ(!error.empty(), c.refused) << error;
        if (!data.xpromo_campaigns.empty()) {
            EXPECT_EQ(data.xpromo_campaigns[0].buttonText, c.firstLabel);
        }
    }
    std::string error;
    const CrossPromoCampaignsData icons =
        promo::readIconCampaigns(R"({"xpromo_campaigns_icon":[{"campaign_name":"I","store_url":"https://s","promoImage_url":"p"}]})", error);
    ASSERT_EQ(icons.xpromo_campaigns_icon.size(), 1u);
    EXPECT_EQ(icons.xpromo_campaigns_icon[0].store_url, "https://s");
}

// Label and link come from the first entry of the name, the picture from the last.
TEST(PromoCampaigns, TheLastEntryOfANameGivesThePictureTheFirstTheRest) {
    const std::vector<XPromoCampaign> list = {
        {"A", "https://first", "pic-1", "First"}, {"B", "https://b", "pic-b", "B"}, {"A", "https://second", "pic-2", "Second"}};
    struct Case {
        const char* name;
        const char* picture;
        const char* link;  // nullptr: no campaign
    };
    const Case cases[] = {{"A", "pic-2", "https://first"}, {"B", "pic-b", "https://b"}, {"C", "", nullptr}, {"", "", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(promo::pictureAddress(list, c.name), c.picture);
        const XPromoCampaign* first = promo::firstNamed(list, c.name);
        if (!c.link) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->store_url, c.link);
    }
}

// A picture shipped with the game is named by its file: it is fetched from
// the shipped folder as a file:// address that any folder name survives;
// web addresses and names that would leave the folder are fetched as given.
TEST(PromoPicture, ShippedPicturesAreFilesOfTheShippedFolder) {
    struct Case {
        const char* address;
        const char* folder;
        const char* fetched;
    };
    const Case cases[] = {
        {"tram_town.png", "/games/bus run/promo", "file:///games/bus%20run/promo/tram_town.png"},
        {"sub/ferry.png", "/a%b", "file:///a%25b/sub/ferry.png"},
        {"https://cdn.example/p.png", "/a", "https://cdn.example/p.png"},
        {"../secrets.png", "/a", "../secrets.png"},
        {"/etc/picture.png", "/a", "/etc/picture.png"},
        {"url", "", "url"},
        {"", "/a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(promo::fetchedAddress(c.address, c.folder), c.fetched);
    }
}

class CrossPromotionPopup : public testing::Test {
protected:
    void SetUp() override {
        saved_ = ServiceHooks::get();
        const std::string png = smallPng();
        loopback.server.Get("/pic.png", [png](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
        loopback.server.Get("/late.png", [this, png](const httplib::Request&, httplib::Response& r) {
            while (!releaseLate && !loopback.released()) loopback.holdFor(0.01);
            r.set_content(png, "image/png");
        });
        loopback.server.Get("/gone.png", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        loopback.start();
    }
    void TearDown() override {
        releaseLate = true;
        ServiceHooks::get() = saved_;
    }

    // A completed level with the campaign in force whose picture is at path.
    void completeLevelWithCampaign(const std::string& path) {
        game_.run("play 4");
        game_.frames(1);
        XpromoManager* manager = XpromoManager::instance.get();
        ASSERT_NE(manager, nullptr);
        manager->SetCurrentCampain("VRN1");
        manager->SetXPromoData(R"({"xpromo_campaigns":[{"campaign_name":"VRN1","store_url":"https://store.example/x",)"
                               R"("promoImage_url":")" + loopback.url(path) + R"(","buttonText":"Play it"}]})");
        game_.run("call GameManagerU.showlevelComplete");
    }
    XPromoPopup* popup() { return XpromoManager::instance ? XpromoManager::instance->currentPopup.get() : nullptr; }
    bool waitForPopupShown() {
        return testkit::pumpUntil([this] { game_.frames(1); }, [this] { return popup() && popup()->shownUp(); });
    }
    int levelToPlay() { return game_.value("LevelSelectionDemo.currentLevel").get<int>(); }

    LoopbackServer loopback;
    std::atomic<bool> releaseLate{false};
    testkit::GameSession game_;

private:
    ServiceHooks saved_;
};

// Without a tap the popup closes itself after both times, to the next level
// after Next and to the menu after Home or in the event mode; the store
// button goes the same way at once.
TEST_F(CrossPromotionPopup, ClosingContinuesToTheNextLevelOrTheMenu) {
    struct Case {
        const char* button;
        bool eventMode;
        bool store;
        const char* sceneAfter;
    };
    const Case cases[] = {{"Next", false, false, "GamePlay"}, {"Home", false, false, "Menu"}, {"Next", false, true, "GamePlay"},
                          {"Home", false, true, "Menu"},      {"Next", true, true, "Menu"},    {"Next", true, false, "Menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.eventMode ? " in the event mode" : "") + (c.store ? " then store" : " then wait"));
        completeLevelWithCampaign("/pic.png");
        game_.run(std::string("click levelCompletePanel/") + c.button);
        ASSERT_TRUE(waitForPopupShown());
        // An event level's popup (its completion screen leads elsewhere).
        GameModeManager::Instance->m_gameMode = c.eventMode ? GameMode::EVENT_MODE : GameMode::STORY_MODE;
        XPromoPopup& shown = *popup();
        EXPECT_EQ(shown.buttonText->text, "Play it");
        EXPECT_TRUE(shown.bgImage->hasPicture());
        const std::size_t linksBefore = game_.runtime().links().opened().size();
        if (c.store) {
            shown.OpenURL();
            ASSERT_EQ(game_.runtime().links().opened().size(), linksBefore + 1);
            EXPECT_EQ(game_.runtime().links().opened().back(), "https://store.example/x");
        } else {
            game_.seconds(shown.preventCloseTime + shown.closeTime - 0.5);
            EXPECT_NE(popup(), nullptr) << "closed before its time";
            game_.seconds(1);
        }
        game_.frames(1);
        EXPECT_EQ(popup(), nullptr);
        game_.seconds(6);
        EXPECT_EQ(game_.value("scene"), c.sceneAfter);
        if (std::string(c.sceneAfter) == "GamePlay") {
            EXPECT_EQ(levelToPlay(), 5);
        }
    }
}

// A tap outside does nothing before preventCloseTime, and closes after it.
TEST_F(CrossPromotionPopup, ATapOutsideClosesOnlyAfterThePreventTime) {
    completeLevelWithCampaign("/pic.png");
    game_.run("click levelCompletePanel/Next");
    ASSERT_TRUE(waitForPopupShown());
    XPromoPopup* shown = popup();
    game_.seconds(shown->preventCloseTime / 2);
    game_.run("click XPromoPopup/Outside");
    EXPECT_EQ(popup(), shown);
    EXPECT_FALSE(shown->canBeClosed);
    game_.seconds(shown->preventCloseTime / 2 + 0.1);
    EXPECT_TRUE(shown->canBeClosed);
    game_.run("click XPromoPopup/Outside");
    game_.frames(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(levelToPlay(), 5);
}

// A picture that comes late keeps the level waiting behind a hidden popup;
// once it is in, closing continues the game, and only once.
TEST_F(CrossPromotionPopup, ALatePictureStillContinuesTheGameOnce) {
    completeLevelWithCampaign("/late.png");
    game_.run("click levelCompletePanel/Next");
    game_.seconds(2);
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->shownUp());
    game_.expect("visible XPromoPopup == false");
    EXPECT_EQ(levelToPlay(), 4);
    releaseLate = true;
    ASSERT_TRUE(waitForPopupShown());
    game_.expect("visible XPromoPopup/Frame/Picture == true");
    XPromoPopup* shown = popup();
    game_.seconds(shown->preventCloseTime + 0.1);
    shown->OpenURL();
    EXPECT_EQ(levelToPlay(), 5);
    game_.seconds(10);
    EXPECT_EQ(levelToPlay(), 5);
    EXPECT_EQ(game_.value("scene"), "GamePlay");
}

// A picture that fails never shows the popup and the level goes on by itself.
TEST_F(CrossPromotionPopup, AFailedPictureLeavesTheLevelGoingOn) {
    completeLevelWithCampaign("/gone.png");
    game_.run("click levelCompletePanel/Home");
    ASSERT_TRUE(testkit::pumpUntil([this] { game_.frames(1); }, [this] { return popup() == nullptr; }));
    game_.seconds(6);
    EXPECT_EQ(game_.value("scene"), "Menu");
    EXPECT_NE(game_.value("log-all").dump().find("Error downloading image: "), std::string::npos);
}

// Until a campaign is in force the level asks and goes on by itself.
TEST_F(CrossPromotionPopup, NoCampaignNoPopup) {
    game_.run("play 4");
    game_.frames(1);
    game_.run("call GameManagerU.showlevelComplete");
    game_.run("click levelCompletePanel/Next");
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(levelToPlay(), 5);
}

}  // namespace
}  // namespace busrun
