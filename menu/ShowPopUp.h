/*
 * Each call to the handler adds one to a counter and hides no panel itself. The counter, two
 * object references and the handler are published by name through describe.
 */
#pragma once
// Counts the presses of a popup's close button.

#include "platform/Reflect.h"

namespace busrun {

class ShowPopUp : public Behaviour<ShowPopUp> {
public:
    static constexpr const char* kClassName = "ShowPopUp";
    int CrossCount = 0;
    Ref<Object> privacyPnl;
    Ref<Object> RemoveAds;

    void CloseRemoveAdsPanel() { ++CrossCount; }

    static void describe(Describe<ShowPopUp>& d) {
        d.field("CrossCount", &ShowPopUp::CrossCount).field("privacyPnl", &ShowPopUp::privacyPnl)
         .field("RemoveAds", &ShowPopUp::RemoveAds).operation("CloseRemoveAdsPanel", &ShowPopUp::CloseRemoveAdsPanel);
    }
};

}  // namespace busrun
