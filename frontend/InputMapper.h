#pragma once
// Keyboard, mouse and gamepad, fed to the game through the same operations
// a test uses: the bus's driving input, the dashboard buttons, the camera
// button and the device back key.
//   arrows or WASD  drive and steer      Space  brake
//   E  engine       R  gear              H  horn       C  camera
//   Esc  back key
// Gamepad: right trigger throttle, left trigger brake, left stick steers
// (and tilts in the tilt mode), A engine, B gear, Y camera, X horn, Back is
// the back key. In the tilt mode without a gamepad the mouse's horizontal
// position is the tilt, except while it holds a pedal (then the tilt is
// level). On screen: the held Gas and Brake pedals of every mode, the held
// arrows of the buttons mode, the dragged wheel of the wheel mode.

#include <SDL.h>

namespace busrun {

class Runtime;

class InputMapper {
public:
    InputMapper();
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // One SDL event; true when it was a game key.
    bool handle(const SDL_Event& e, Runtime& runtime);
    // Once per frame, before the game's frame: the held keys and axes.
    void apply(Runtime& runtime, int windowWidth);

private:
    void openPad(int index);
    void pressKey(SDL_Keycode key, Runtime& runtime);
    SDL_GameController* pad_ = nullptr;
};

}  // namespace busrun
