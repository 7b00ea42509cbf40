#pragma once
// The bus's extra cameras: each press of the camera button shows the next
// one, wrapping round to the main camera. The in-cab camera (index 1) makes
// the window glass see-through and puts the vehicle camera in its in-cab
// (wheel) mode, which brings up the in-cab picture; the other cameras put it
// back in its third-person mode.

#include <vector>

#include "platform/Camera.h"
#include "platform/Reflect.h"

namespace busrun {

class Camera_Manager : public Behaviour<Camera_Manager> {
public:
    static constexpr const char* kClassName = "Camera_Manager";

    std::vector<Ref<Camera>> player_Cameras;
    // The camera to show next.
    static inline int camera_NO = 1;
    Ref<Object> PlayerG;

    void switch_camera();

    void start() override;

    static void describe(Describe<Camera_Manager>& d) {
        d.field("player_Cameras", &Camera_Manager::player_Cameras)
         .field("camera_NO", &camera_NO)
         .field("PlayerG", &Camera_Manager::PlayerG)
         .operation("switch_camera", &Camera_Manager::switch_camera)
         .operation("takeMainCamera", &Camera_Manager::takeMainCamera);
    }

    // Puts the main camera in the first slot (0.3 s after start).
    void takeMainCamera();

private:
    void applyGlass(int shownCamera) const;
    void showViewOf(int shownCamera) const;
};

}  // namespace busrun
