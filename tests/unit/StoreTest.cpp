// The bus store: its labels, its camera follower, its button's adverts and
// reports, its screen beside the menu's store panel, and the level's paint
// of the chosen bus.

#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "menu/SmoothCamera2D.h"
#include "menu/StoreManager.h"
#include "menu/StoreScreenLink.h"
#include "menu/busselection.h"
#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {
namespace {

TEST(StoreLabels, PrintCoinsInGeneralFormat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0, "0"},          {100, "100"},        {20000, "20000"},           {1234.5f, "1234.5"},
        {-1, "-1"},        {9999999, "9999999"}, {10000000, "1E+07"},       {12345678, "1.234568E+07"},
        {0.25f, "0.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreManager::formatCoins(c.value), c.text) << c.value;
}

TEST(StoreCamera, ViewPointsSpanTheViewAtTheirDepth) {
    const Quat facingNorth;  // forward +z, right +x, up +y
    const Vec3 centre = SmoothCamera2D::viewportToWorld({0, 2, 0}, facingNorth, 90, 2, 0.5f, 0.5f, 10);
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 2, 1e-4);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // A 90 degree view is as high as it is deep; the aspect widens it.
    const Vec3 corner = SmoothCamera2D::viewportToWorld({0, 2, 0}, facingNorth, 90, 2, 1, 1, 10);
    EXPECT_NEAR(corner.x, 20, 1e-3);
    EXPECT_NEAR(corner.y, 12, 1e-3);
}

TEST(StoreCamera, SmoothDampArrivesWithoutOvershoot) {
    Vec3 position{0, 0, 0};
    Vec3 velocity;
    const Vec3 goal{10, 0, 0};
    float furthest = 0;
    for (int i = 0; i < 600; ++i) {
        position = SmoothCamera2D::smoothDamp(position, goal, velocity, 0.3f, 1.0f / 60);
        furthest = std::max(furthest, position.x);
    }
    EXPECT_NEAR(position.x, 10, 1e-3);
    EXPECT_LE(furthest, 10.0f);
}

// The follower holds the bus on show at 55 % of the view's width, 62 % for
// bus 2, wherever the camera started.
TEST(StoreCamera, FramesTheBusOnShow) {
    for (const int bus : {1, 2}) {
        testkit::GameSession game;
        game.run("prefs int Ind " + std::to_string(bus));
        game.run("load Menu");
        game.frames(1);
        game.run("show StoreCam");
        game.run("call StoreManager.delay");
        game.seconds(5);
        auto* follower = game.runtime().findComponent<SmoothCamera2D>();
        ASSERT_NE(follower, nullptr);
        ASSERT_TRUE(follower->target);
        EXPECT_EQ(follower->target->name(), bus == 2 ? "bus2" : "bus1");
        const float expectedX = bus == 2 ? SmoothCamera2D::kViewXBus2 : SmoothCamera2D::kViewX;
        EXPECT_FLOAT_EQ(follower->x, expectedX);
        const Transform& cam = follower->transform();
        const auto& device = game.runtime().device();
        const float aspect = static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight);
        const Vec3 seen = SmoothCamera2D::viewportToWorld(cam.position(), cam.rotation(),
                                                          follower->object().get<Camera>()->fieldOfView, aspect,
                                                          expectedX, follower->y, follower->z);
        EXPECT_LT(distance(seen, follower->target->transform().position()), 0.01f) << "bus " << bus;
    }
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// Every press of the buy-or-choose button asks for the gameplay
// interstitial; a purchase is reported to attribution with its token.
TEST(StoreButton, AsksForTheGameplayInterstitialAndReportsAPurchase) {
    testkit::GameSession game;
    game.run("prefs int TotalCash 5000");
    game.run("prefs int Ind 1");
    game.enterMenuPastTheGate();
    auto& sdk = game.runtime().sdk();
    sdk.mediation.stockInterstitial(true);
    game.frames(2);
    game.run("show Busselection");
    game.run("click Busselection/BuyButton");
    game.expect("prefs PlayerLock1 == 1");
    EXPECT_EQ(sdk.mediation.onScreenKind(), MediationNetwork::OnScreenKind::Interstitial);
    const auto& records = sdk.attribution.journal().records();
    ASSERT_FALSE(records.empty());
    EXPECT_NE(records.back().dump().find("use_coins_to_buy_skin"), std::string::npos) << records.back().dump();
    EXPECT_NE(records.back().dump().find("b7k2qs"), std::string::npos) << records.back().dump();
    const auto& design = sdk.analytics.journal().records();
    ASSERT_FALSE(design.empty());
    EXPECT_EQ(design.back().value("design", ""), "use_coins_to_buy_skin");

    // With ads removed the press asks for nothing.
    sdk.mediation.closeAd();
    game.frames(2);
    game.run("prefs int RemoveAds 1");
    game.run("click Busselection/NextButton");
    EXPECT_FALSE(sdk.mediation.adOnScreen());
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// The store screen comes up and goes with the menu's store panel, and is
// otherwise left as the bus-selection routes set it.
TEST(StoreScreen, ComesAndGoesWithTheMenusStorePanel) {
    testkit::GameSession game;
    game.run("load Menu");
    game.frames(1);
    game.expect("exists Busselection/Home == false");
    game.expect("shown Busselection == false");
    game.run("call MenuManager.OnclickStore");
    game.frames(1);
    game.expect("shown StorePanel == true");
    game.expect("shown Busselection == true");
    game.expect("shown StoreObjects == true");
    // Choosing a bus hides the screen while the panel is still up.
    game.run("hide Busselection");
    game.frames(2);
    game.expect("shown Busselection == false");
    game.run("show Busselection");
    game.run("click Busselection/Back");
    game.frames(1);
    game.expect("shown StorePanel == false");
    game.expect("shown Busselection == false");

    // The bus selection before a level shows it without the panel.
    game.run("show Busselection");
    game.frames(3);
    game.expect("shown Busselection == true");
}

}  // namespace
}  // namespace busrun

namespace busrun {
namespace {

// The level paints the chosen bus with the colour its store entry lists.
TEST(BusPaint, PaintsTheChosenBusInItsColour) {
    testkit::GameSession game;
    game.run("play 1 bus=3");
    Object& coach = game.runner().resolve("Buses/Coach");
    auto* paint = coach.get<busselection>();
    ASSERT_NE(paint, nullptr);
    ASSERT_EQ(paint->Colors.size(), 13u);
    paint->Colors[3] = {0.1f, 0.2f, 0.3f, 1};
    game.frames(2);
    game.expect("shown Buses/Coach == true");
    EXPECT_EQ(coach.findChild("Body")->get<Shape>()->color, (Color{0.1f, 0.2f, 0.3f, 1}));
}

}  // namespace
}  // namespace busrun
