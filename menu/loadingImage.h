#pragma once
// A loading bar that fills in 6 seconds of game time.

#include "platform/Reflect.h"
#include "platform/ui/Image.h"

namespace busrun {

class loadingImage : public Behaviour<loadingImage> {
public:
    static constexpr const char* kClassName = "loadingImage";
    static inline Ref<loadingImage> instance;
    Ref<Image> LoadingImage;

    // Loads the scene after the current one in build order.
    void LoadNextLevel();

    void start() override;
    void update() override;

    static void describe(Describe<loadingImage>& d) {
        d.field("instance", &instance).field("LoadingImage", &loadingImage::LoadingImage).operation("LoadNextLevel", &loadingImage::LoadNextLevel);
    }
};

}  // namespace busrun
