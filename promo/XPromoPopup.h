#pragma once
// The cross-promotion popup after a completed level: hidden until its
// campaign's picture has arrived, then up for at least preventCloseTime
// seconds of game time (a tap outside does nothing before), and closing
// itself closeTime seconds after that. The store button opens the
// campaign's link at any time. Closing continues the game once: to the
// menu after Home or in the event mode, else to the next level. A picture
// that never comes (the download failed) continues the game at once, so the
// level is never left waiting. The popup belongs to the level it continues:
// if that level goes first, the popup goes with it.

#include <string>

#include "platform/Reflect.h"
#include "platform/Ref.h"
#include "promo/PromoCampaigns.h"

namespace busrun {

class GameManagerU;
class Image;
class Text;

class XPromoPopup : public Behaviour<XPromoPopup> {
public:
    static constexpr const char* kClassName = "XPromoPopup";
    static constexpr float kDefaultPreventCloseTime = 2;
    static constexpr float kDefaultCloseTime = 5;

    Ref<Image> bgImage;
    Ref<Text> buttonText;
    // The object that shows: hidden until the picture is in.
    Ref<Object> panel;
    float preventCloseTime = kDefaultPreventCloseTime;
    float closeTime = kDefaultCloseTime;
    XPromoCampaign xPromoCampaign;
    bool canBeClosed = false;

    // The campaign shown: its label goes on the button.
    void SetCampaign(const XPromoCampaign& campaign);
    // The picture is in: the popup shows and its timers start.
    void Show();
    // The picture will not come: the game goes on without the popup.
    void PictureFailed();

    void OpenURL();
    void TapOutside();

    bool shownUp() const { return shown_; }
    double shownFor() const { return shownFor_; }

    void update() override;

    static void describe(Describe<XPromoPopup>& d);

private:
    void closeAndContinue();
    // Whether the level the popup was made for is still there; when it is
    // not, the popup is destroyed.
    bool levelStillThere();

    bool shown_ = false;
    bool closed_ = false;
    double shownFor_ = 0;
    Ref<GameManagerU> level_;
    bool madeInLevel_ = false;
};

}  // namespace busrun
