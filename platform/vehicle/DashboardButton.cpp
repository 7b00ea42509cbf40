/*
 * Looks up dashboard buttons by type among the runtime's components, and describes the class for
 * use by name.
 */
#include "platform/vehicle/DashboardButton.h"

#include "platform/Runtime.h"

namespace busrun {

std::vector<DashboardButton*> DashboardButton::ofType(const Runtime& runtime, Type type) {
    std::vector<DashboardButton*> found;
    for (Component* c : runtime.componentsOfClass(kClassName))
        if (auto* b = dynamic_cast<DashboardButton*>(c); b && b->type == type) found.push_back(b);
    return found;
}

void DashboardButton::describe(Describe<DashboardButton>& d) {
    d.field("type", &DashboardButton::type).operation("press", &DashboardButton::press);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DashboardButton)
