// The live-ops events document of the remote values, given to the events
// service as the fetch gives it: the first line names the current event,
// the rest is the document. Then every question the menu asks of the event
// is asked, and the event is started, ended and collected.

#include "fuzz/FuzzLines.h"
#include "fuzz/FuzzSupport.h"
#include "modes/LiveOpsEventsManager.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const auto [current, document] = fuzz::nameAndDocument(fuzz::text(data, size));
    Runtime runtime;
    LiveOpsEventsManager* manager = nullptr;
    runtime.registerScene({"Events", 0, {}, [&manager](Scene& s) {
        Object& o = s.create("Events");
        o.setActive(false);
        manager = &o.add<LiveOpsEventsManager>();
        manager->m_Debug = false;
        o.setActive(true);
    }});
    runtime.loadSceneNow(*runtime.sceneInfo("Events"));
    manager->SetCurrentEventName(current);
    manager->SetLiveOpsEventsData(document);
    (void)manager->liveOpsEventsData.toJson().dump();
    if (manager->ShouldEventBegin() && !manager->EventHasStarted()) manager->ShowStartedPopup();
    if (manager->DidEventEnd()) manager->EndEvent();
    (void)manager->EventHasEnded();
    manager->CollectEvent();
    manager->ResetResult();
    runtime.frame(1.0f / 60);
    return 0;
}
