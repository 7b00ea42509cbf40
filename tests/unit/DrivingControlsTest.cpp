// The driving controls of the level: the engine and gear buttons, the
// steering modes, the stop button, the camera switcher with the window
// glass, the in-cab picture and the objects that follow the bus.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "level/Camera_Manager.h"
#include "level/GearButton.h"
#include "modes/GameModeManager.h"
#include "platform/Shape.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {
namespace {

// Each test is a game session of its own: script commands, expectations and simulated time are
// called straight from the test body. Drive comes first, since bus() looks for the bus of a
// started level. Results are read through expect or from the live components.
class DrivingControls : public ::testing::Test, public testkit::GameSession {
protected:
    // Starts a level and leaves the briefing, as a player does.
    void drive(int level, int bus = 1) {
        // The frames give the new level, and then the closed briefing, a chance to update before
        // the next command.
        run("play " + std::to_string(level) + " story bus=" + std::to_string(bus));
        frames(1);
        run("click levelDescriptionPanel/OK");
        frames(1);
    }
    // The bus is looked up by its tag at each call and not kept, so after a second drive() the
    // same call gives the new level's bus.
    VehicleController& bus() {
        Object* o = runtime().findWithTag("Player");
        EXPECT_NE(o, nullptr);
        return *o->get<VehicleController>();
    }
};

TEST_F(DrivingControls, TheEngineButtonStartsTheLevelOnceAndTogglesTheEngine) {
    drive(5);
    int started = 0;
    // Subscribed before the first click, so a start raised by that click is counted. The counter
    // is declared earlier and therefore outlives the subscription that refers to it.
    const Subscription counting = GameModeManager::Instance->OnGameStated.subscribe([&] { ++started; });
    expect("shown enginePanel == true");

    run("click engineButton");
    EXPECT_EQ(started, 1);
    expect("EngineStartButton.isAlreadyClicked == true");
    expect("shown enginePanel == false");
    expect("Image.sprite@engineButton == \"engine_on\"");
    EXPECT_TRUE(bus().engineStarting);

    // A press during the start sequence changes nothing.
    seconds(0.5);
    run("click engineButton");
    // This makes 1.1 seconds since the first click. Had the second press counted, the engine would
    // not be running now.
    seconds(0.6);
    EXPECT_TRUE(bus().engineRunning) << "running after a second, as if not pressed again";
    // At 2.1 seconds the start sequence is over. The other tests wait 2.2 seconds after the engine
    // button for the same reason.
    seconds(1.0);
    EXPECT_FALSE(bus().engineStarting);

    // The next press stops it; the level does not start again.
    run("call GameManagerU.OnClickOK");  // the hint is shown once more
    run("click engineButton");
    EXPECT_FALSE(bus().engineRunning);
    EXPECT_EQ(bus().fuelInput, 0.0f);
    // The press hid the hint again but raised no second start: hiding the panel goes with each
    // press here, starting the level with the first one.
    EXPECT_EQ(started, 1);
    expect("shown enginePanel == false");
    expect("Image.sprite@engineButton == \"engine_off\"");
}

TEST_F(DrivingControls, TheTimerPanelComesWithTheEngineFromLevelTwentyOne) {
    // Levels 20 and 21 are the two sides of the limit. All three run in one session, so level 30
    // also checks that the panel shown in level 21 is hidden again before the engine starts.
    for (const auto& [level, shown] : {std::pair{20, false}, std::pair{21, true}, std::pair{30, true}}) {
        drive(level);
        expect("shown TimerPanel == false");
        run("click engineButton");
        expect("shown TimerPanel == " + std::string(shown ? "true" : "false"));
    }
}

TEST_F(DrivingControls, TheGearButtonFlipsBetweenFirstAndReverse) {
    drive(2);
    // The flag is static and outlives a level, so an earlier test in the same process could leave
    // it set. Cleared, the first click has to select reverse.
    GearButton::reverse = false;
    run("click engineButton");
    seconds(2.2);
    run("click gareButton");
    expect("Image.sprite@gareButton == \"gear_reverse\"");
    // The picture changes with the click, while the gear is read a second later, when the shift
    // has had time to finish.
    seconds(1);
    EXPECT_EQ(bus().currentGear(), -1);
    run("drive throttle=0.6");
    seconds(3);
    // The speed is signed, negative when the bus rolls backwards. The margin of 2 km/h keeps a
    // slight drift from passing as driving.
    EXPECT_LT(bus().forwardSpeedKmh(), -2.0f) << "reverse moves the bus backwards";
    // The bus is braked before the next gear click, so the change to first gear is not made at
    // reverse speed.
    run("drive throttle=0 brake=1");
    seconds(3);
    run("click gareButton");
    expect("Image.sprite@gareButton == \"gear_forward\"");
    seconds(1);
    EXPECT_EQ(bus().currentGear(), 0);
    run("call GameManagerU.SetGearValuetoReverse");
    expect("prefs gearValue == 1");
}

TEST_F(DrivingControls, SteeringModesAreSavedAndTheNextLevelStartsWithButtons) {
    struct Mode { const char* name; int tilt, steer, buttons; const char* horn; bool accelerometer, wheel; };
    // In each row one of the three saved values is 1 and the others are 0. Button mode has both
    // input flags false.
    const Mode modes[] = {
        {"steer", 0, 1, 0, "HornButtonWheel", false, true},
        {"tilt", 1, 0, 0, "HornButtonTilt", true, false},
        {"button", 0, 0, 1, "HornButtonButtons", false, false},
    };
    drive(3);
    // The modes follow one another without a new level, so each change must also clear what the
    // last one set: going from steer to tilt has to switch the steering wheel input off.
    for (const Mode& m : modes) {
        run("click SteeringMenu/control");
        expect("Animator.bools@SteeringMenu == {\"onOff\": true}");
        frames(1);  // the menu opens
        run(std::string("click SteeringMenu/Modes/Mode_") + m.name);
        expect("Animator.bools@SteeringMenu == {\"onOff\": false}");
        expect("prefs tiltMode == " + std::to_string(m.tilt));
        expect("prefs SteerMode == " + std::to_string(m.steer));
        expect("prefs ButtonMode == " + std::to_string(m.buttons));
        for (const char* horn : {"HornButtonWheel", "HornButtonButtons", "HornButtonTilt"})
            expect(std::string("active ") + horn + " == " + (std::string(horn) == m.horn ? "true" : "false"));
        EXPECT_EQ(bus().useAccelerometerForSteering, m.accelerometer) << m.name;
        EXPECT_EQ(bus().useSteeringWheelForSteering, m.wheel) << m.name;
    }
    // The loop ended in button mode, which is also what a new level starts with. Saving tilt first
    // makes the reset in level 4 visible.
    run("call GameManagerU.ButtonsControl tilt");
    run("call GameManagerU.ButtonsControl nonsense");  // does nothing
    expect("prefs tiltMode == 1");
    drive(4);
    expect("prefs tiltMode == 0");
    expect("prefs ButtonMode == 1");
    expect("active HornButtonButtons == true");
    EXPECT_FALSE(bus().useAccelerometerForSteering);
}

TEST_F(DrivingControls, TheStopButtonTakesAllSpeedAway) {
    drive(2);
    run("click engineButton");
    seconds(2.2);
    run("drive throttle=1");
    seconds(6);
    // The bus must really be moving here, or the stop below would prove nothing.
    EXPECT_GT(bus().speedKmh(), 15.0f);
    run("drive throttle=0");
    run("click StopBusButton");
    // No driving time is stepped after the click, so the speed is gone through the button and not
    // through rolling out.
    EXPECT_NEAR(bus().object().get<Rigidbody>()->velocity().length(), 0.0f, 1e-4f);
}

TEST_F(DrivingControls, CamerasCycleOneTwoZeroAndOnlyTheInCabViewSeesThroughTheGlass) {
    // bus1's glass is its material 2; bus2's is material 1.
    for (const auto& [busIndex, slot] : {std::pair{1, 2u}, std::pair{2, 1u}}) {
        drive(2, busIndex);
        seconds(0.5);  // the switcher and the camera list find the bus
        auto* cameras = bus().object().get<Camera_Manager>();
        ASSERT_NE(cameras, nullptr);
        // The main camera, the driver's seat and the roof: a cycle of three.
        ASSERT_EQ(cameras->player_Cameras.size(), 3u);
        const auto* rig = runtime().findComponent<VehicleCamera>();
        ASSERT_NE(rig, nullptr);
        // Gives the index of the first enabled camera, or -1 when none is enabled, which would
        // show up in the recorded order.
        const auto shown = [&] {
            for (std::size_t i = 0; i < cameras->player_Cameras.size(); ++i)
                if (cameras->player_Cameras[i]->enabled()) return static_cast<int>(i);
            return -1;
        };
        const Shape* glass = cameras->PlayerG->get<Shape>();
        std::vector<int> order;
        std::vector<std::string> glassShaders;
        std::vector<VehicleCamera::Mode> views;
        // Five presses from camera 0 go once round the three cameras and two further, so the wrap
        // to 0 and a second visit to the in-cab camera are both seen.
        for (int press = 0; press < 5; ++press) {
            run("click CameraButton");
            order.push_back(shown());
            glassShaders.push_back(glass->materialShaders[slot]);
            views.push_back(rig->mode());
        }
        EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));
        using Mode = VehicleCamera::Mode;
        EXPECT_EQ(views, (std::vector<Mode>{Mode::Wheel, Mode::ThirdPerson, Mode::ThirdPerson, Mode::Wheel, Mode::ThirdPerson}))
            << "the vehicle camera is in its in-cab mode only while the in-cab camera shows";
        EXPECT_EQ(glassShaders, (std::vector<std::string>{"Transparent/Diffuse", "Legacy Shaders/Diffuse",
                                                          "Legacy Shaders/Diffuse", "Transparent/Diffuse",
                                                          "Legacy Shaders/Diffuse"}));
        // The glass is in slot 1 or 2, so 3 - slot is the other of the two: 1 for bus 1 and 2 for
        // bus 2.
        EXPECT_EQ(glass->materialShaders[3 - slot], "Legacy Shaders/Diffuse") << "the other slot is not the glass";
    }
    // Other buses keep their glass as it is.
    drive(2, 4);
    seconds(0.5);
    // One press leads to the camera that turned the glass transparent on buses 1 and 2.
    run("click CameraButton");
    const auto* cameras = bus().object().get<Camera_Manager>();
    for (const auto& shader : cameras->PlayerG->get<Shape>()->materialShaders) EXPECT_EQ(shader, "Legacy Shaders/Diffuse");
}

TEST_F(DrivingControls, TheInCabPictureFollowsTheCameraMode) {
    drive(2);
    auto* rig = runtime().findComponent<VehicleCamera>();
    ASSERT_NE(rig, nullptr);
    struct Step { VehicleCamera::Mode mode; bool before, after; };
    // Each row starts from the picture the row before it left. Fixed comes once with the picture
    // on and once with it off, to show that it keeps either state.
    const Step steps[] = {
        {VehicleCamera::Mode::Wheel, false, true},
        {VehicleCamera::Mode::Fixed, true, true},       // left as it was
        {VehicleCamera::Mode::ThirdPerson, true, false},
        {VehicleCamera::Mode::Fixed, false, false},
        {VehicleCamera::Mode::Hood, false, false},
    };
    for (const Step& s : steps) {
        expect(std::string("active InteriorImage == ") + (s.before ? "true" : "false"));
        rig->setMode(s.mode);
        frames(1);
        expect(std::string("active InteriorImage == ") + (s.after ? "true" : "false"));
    }
}

TEST_F(DrivingControls, TheMinimapAndTheMarkerFollowTheBusAtTheirOwnHeight) {
    drive(2);
    run("click engineButton");
    seconds(2.2);
    // Throttle and steering together change both position and heading, so a follower that stayed
    // at its starting place or angle would be noticed.
    run("drive throttle=1 steer=0.5");
    seconds(4);
    // Positions are read as x, height, z. The followers must match the bus in 0 and 2, while 1
    // stays their own.
    const auto busAt = value("position tag:Player");
    const double busYaw = value("rotation tag:Player")[1].get<double>();
    for (const char* follower : {"MiniMapCamera", "BusMarker"}) {
        const auto at = value(std::string("position ") + follower);
        EXPECT_NEAR(at[0].get<double>(), busAt[0].get<double>(), 0.05) << follower;
        EXPECT_NEAR(at[2].get<double>(), busAt[2].get<double>(), 0.05) << follower;
        EXPECT_GT(at[1].get<double>(), 20.0) << follower << " keeps its height";
    }
    const auto map = value("rotation MiniMapCamera");
    EXPECT_NEAR(map[0].get<double>(), 90, 0.1) << "looks straight down";
    EXPECT_NEAR(map[1].get<double>(), busYaw, 0.5);
    EXPECT_NEAR(value("rotation BusMarker")[1].get<double>(), busYaw, 0.5);
}

}  // namespace
}  // namespace busrun
