#include "modes/EventsPlayButton.h"

#include "modes/MenuHooks.h"
#include "modes/PlayRequest.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void EventsPlayButton::onButtonClick() {
    PlayRequest::level = runtime().random().range(kFirstLevel, kLastLevel + 1);
    runtime().settings().setInt(keys::SelectedPlayer, 0);
    MenuHooks::call(MenuHooks::get().loadGamePlay);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventsPlayButton)
