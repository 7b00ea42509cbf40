#pragma once
// What every screen of the seasonal event has: the event's title, a way to
// open it and a way to close it that tells whoever listens. The screens hold
// no rules of the event; they show what they are given and report their
// buttons.

#include <string>

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace busrun {

class EventUIBase : public Component {
public:
    Event<> OnCloseWindow;
    Ref<Text> m_EventTitle;

    virtual void SetEventTitle(std::string title);
    virtual void Show();
    virtual void CloseWindow();

    // The base's fields and operations, for each screen's own description.
    template <class T>
    static void describeScreen(Describe<T>& d) {
        d.template field<Ref<Text>>("m_EventTitle", &T::m_EventTitle)
            .operation("SetEventTitle", static_cast<void (T::*)(std::string)>(&EventUIBase::SetEventTitle))
            .operation("Show", static_cast<void (T::*)()>(&EventUIBase::Show))
            .operation("CloseWindow", static_cast<void (T::*)()>(&EventUIBase::CloseWindow));
    }
};

}  // namespace busrun
