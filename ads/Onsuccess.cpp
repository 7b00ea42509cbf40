/*
 * Copies the saved TotalCash into the label at each enable; later changes show at the next one.
 */
#include "ads/Onsuccess.h"

#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void Onsuccess::onEnable() {
    if (Text* label = T.get()) label->text = std::to_string(runtime().settings().getInt(keys::TotalCash));
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Onsuccess)
