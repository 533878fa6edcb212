/*
 * Registers the panel classes with a managed image by handing the whole job to one compile-time
 * type list, so the order of that list is the order of registration.
 */
#include "ui-toolkit/core/panels/LiroPanelClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIOrthoCamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/panels/UIStretch.h"
#include "ui-toolkit/core/panels/UIViewport.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroPanelClassesList =
    managed::ClassList<UIDrawCallClipping, UIPanelRenderQueue, UIPanelOnGeometryUpdated, UIPanelOnClippingMoved,
                       UIPanel, UIDrawCallOnRenderCallback, UIDrawCall, UIRootScaling, UIRootConstraint, UIRoot,
                       UIAnchorSide, UIAnchor, UIStretchStyle, UIStretch, UIViewport, UIOrthoCamera>;
// A type added to the list without raising kClassCount, or the reverse, stops the build here, so
// the count in the header can be relied on.
static_assert(LiroPanelClassesList::kCount == LiroPanelClasses::kClassCount,
              "LiroPanelClasses.h counts the folder's list");
}  // namespace

void LiroPanelClasses::Register(managed::Image* image) { LiroPanelClassesList::Register(image); }
