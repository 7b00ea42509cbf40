// The on-screen driving controls reach the bus as the keyboard does: held
// pedals in every mode, held arrows in the buttons mode, the dragged wheel in
// the wheel mode, which springs back to straight ahead when let go. The
// camera key presses the camera button.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "GameSession.h"
#include "frontend/InputMapper.h"
#include "level/Camera_Manager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {
namespace {

class OnScreenDriving : public ::testing::Test, public testkit::GameSession {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mapper = std::make_unique<InputMapper>();
        run("play 2");
        frames(1);
        run("click levelDescriptionPanel/OK");
        frames(1);
    }
    void TearDown() override {
        mapper.reset();
        SDL_Quit();
    }
    VehicleInput applied() {
        mapper->apply(runtime(), 1280);
        return runtime().findWithTag("Player")->get<VehicleController>()->input;
    }
    std::unique_ptr<InputMapper> mapper;
};

TEST_F(OnScreenDriving, HeldPedalsAndArrowsDriveInTheButtonsMode) {
    expect("shown Pedals/PedalAccelerate == true");
    expect("shown WheelControls/SteeringWheel == false");
    struct Case { const char* control; float throttle, brake, steer; };
    for (const Case& c : {Case{"PedalAccelerate", 1, 0, 0}, Case{"PedalBrake", 0, 1, 0}, Case{"SteerLeft", 0, 0, -1},
                          Case{"SteerRight", 0, 0, 1}}) {
        Button* b = runtime().find(c.control)->get<Button>();
        b->held = true;
        const VehicleInput in = applied();
        EXPECT_EQ(in.throttle, c.throttle) << c.control;
        EXPECT_EQ(in.brake, c.brake) << c.control;
        EXPECT_EQ(in.steer, c.steer) << c.control;
        b->held = false;
        const VehicleInput after = applied();
        EXPECT_EQ(after.throttle + after.brake + after.steer, 0.0f) << c.control << " let go";
    }
}

TEST_F(OnScreenDriving, TheWheelSteersWhileDraggedAndSpringsBack) {
    run("click SteeringMenu/control");
    frames(1);
    run("click SteeringMenu/Modes/Mode_steer");
    frames(1);  // the wheel mode's controls come with its horn
    expect("shown WheelControls/SteeringWheel == true");
    expect("shown ButtonControls/SteerLeft == false");
    Scrollbar* wheel = runtime().find("SteeringWheel")->get<Scrollbar>();
    wheel->held = true;
    wheel->setValue(0.9f);
    EXPECT_NEAR(applied().steer, 0.8f, 1e-5);
    wheel->held = false;
    for (int i = 0; i < 20; ++i) applied();
    EXPECT_NEAR(wheel->value(), 0.5f, 1e-5);
    EXPECT_NEAR(applied().steer, 0.0f, 1e-5);
}

// Gas and Brake drive in every mode. In the tilt mode without a gamepad the
// mouse is the tilt, except while it holds a pedal.
TEST_F(OnScreenDriving, ThePedalsDriveInEveryModeAndAHeldPedalLevelsTheTilt) {
    for (const char* mode : {"steer", "tilt", "button"}) {
        run("call GameManagerU.ButtonsControl " + std::string(mode));
        frames(1);
        expect("shown Pedals/PedalAccelerate == true");
        expect("shown Pedals/PedalBrake == true");
        for (const char* pedal : {"PedalAccelerate", "PedalBrake"}) {
            Button* b = runtime().find(pedal)->get<Button>();
            b->held = true;
            const VehicleInput in = applied();
            EXPECT_EQ(in.throttle + in.brake, 1.0f) << mode << " " << pedal;
            EXPECT_EQ(in.tilt, 0.0f) << mode << " " << pedal;
            b->held = false;
        }
        // The pointer of the dummy video driver rests at the left edge.
        EXPECT_EQ(applied().tilt, -1.0f) << mode << " let go";
    }
}

TEST_F(OnScreenDriving, TheCameraKeyPressesTheCameraButton) {
    seconds(0.5);  // the camera list and the switcher find the bus
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_c;
    const std::pair<const char*, bool> presses[] = {{"in-cab", true}, {"roof", false}, {"behind", false}, {"in-cab", true}};
    for (const auto& [view, inCab] : presses) {
        EXPECT_TRUE(mapper->handle(key, runtime()));
        frames(1);
        expect(std::string("visible InteriorImage == ") + (inCab ? "true" : "false"));
    }
}

TEST_F(OnScreenDriving, KeysReachNoButtonUnderThePauseScreen) {
    seconds(0.5);
    run("click enginePanel/OK");
    run("click GamePlayPanel/PauseButton");
    frames(1);
    expect("visible PausePanel == true");
    const int cameraBefore = Camera_Manager::camera_NO;
    for (SDL_Keycode k : {SDLK_c, SDLK_e}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = k;
        mapper->handle(key, runtime());
        frames(1);
    }
    EXPECT_EQ(Camera_Manager::camera_NO, cameraBefore) << "C went through the pause screen";
    EXPECT_FALSE(runtime().findWithTag("Player")->get<VehicleController>()->engineRunning)
        << "E went through the pause screen";
}

}  // namespace
}  // namespace busrun
