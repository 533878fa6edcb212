#include "ui-toolkit/ToolkitRegistration.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "ui-toolkit/core/anim/LiroAnimClasses.h"
#include "ui-toolkit/core/input/LiroInputClasses.h"
#include "ui-toolkit/core/panels/LiroPanelClasses.h"
#include "ui-toolkit/core/text/LiroTextClasses.h"
#include "ui-toolkit/core/util/LiroUtilClasses.h"
#include "ui-toolkit/core/widgets/LiroWidgetClasses.h"
#include "ui-toolkit/interaction/LiroInteractionClasses.h"

namespace {
// One family per folder, each listing its own classes; a family whose classes derive from
// another folder's comes after it.
using ToolkitClassList = managed::ClassList<LiroUtilClasses, LiroWidgetClasses, LiroPanelClasses, LiroTextClasses,
                                            LiroInputClasses, LiroAnimClasses, LiroInteractionClasses>;
bool s_ToolkitClassesRegistered = false;
}  // namespace

void RegisterToolkitClasses() {
    if (s_ToolkitClassesRegistered) return;
    s_ToolkitClassesRegistered = true;
    ToolkitClassList::Register(managed::GetGameImage());
}

size_t ToolkitClassCount() { return ToolkitClassList::kCount; }
