/*
 * Defines the numeric layer table and adds a layer's offset to the panels under an object. Callers
 * pick a depth from the table and pass it to AddBaseDepth through the shared instance, which
 * itself holds no data. Since the shift is relative, the panels keep their order among themselves.
 */
#include "game/common/UI/DepthManager.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace Vantor::Common::UI {

int32_t DepthManager::DepthScene = 0;
int32_t DepthManager::DepthMenuHeader = 5;
int32_t DepthManager::DepthPopupBackMask = 100;
int32_t DepthManager::DepthLoginBonusMask = 195;
// Panels lifted by this offset keep their own small depths on top of it, so those depths must stay
// below 90 to remain under the drag item at 290 and the front mask at 300.
int32_t DepthManager::DepthPopup = 200;
int32_t DepthManager::DepthDragDropItem = 290;
int32_t DepthManager::DepthPopupFrontMask = 300;
int32_t DepthManager::DepthPopupHeader = 400;
int32_t DepthManager::DepthWebViewPopup = 500;
int32_t DepthManager::DepthCommonPopup = 510;
int32_t DepthManager::DepthLoading = 600;
int32_t DepthManager::DepthFade = 700;

namespace {
managed::StaticRoot<DepthManager> s_depthManager{managed::StaticImage::Game};
}

// Created on first use and then held by the static root, so later calls return the same object.
DepthManager* DepthManager::get_Instance() {
    if (s_depthManager.Get() == nullptr) s_depthManager = managed::New<DepthManager>();
    return s_depthManager.Get();
}

// Adds rather than assigns: panels at 0 and 3 shifted by 200 end at 200 and 203. Calling it twice
// on the same tree shifts it twice, so lift each tree once.
void DepthManager::AddBaseDepth(MorvaEngine::GameObject* baseObject, int32_t depth) {
    managed::Ref<MorvaEngine::GameObject> root(baseObject);
    auto* panels = root->GetComponentsInChildren<UIPanel>(true);
    for (int32_t i = 0; i < panels->Length(); ++i) {
        UIPanel* panel = (*panels)[i];
        panel->set_depth(panel->get_depth() + depth);
    }
}

MORVA_BIND(DepthManager) {
    using namespace managed;
    // The fields are plain mutable statics in C++, but are exposed to managed code as init-only.
    constexpr uint32_t kConst = FieldAttr::Public | FieldAttr::InitOnly;
    MORVA_STATIC_FIELD(DepthScene, kConst);
    MORVA_STATIC_FIELD(DepthMenuHeader, kConst);
    MORVA_STATIC_FIELD(DepthPopupBackMask, kConst);
    MORVA_STATIC_FIELD(DepthLoginBonusMask, kConst);
    MORVA_STATIC_FIELD(DepthPopup, kConst);
    MORVA_STATIC_FIELD(DepthDragDropItem, kConst);
    MORVA_STATIC_FIELD(DepthPopupFrontMask, kConst);
    MORVA_STATIC_FIELD(DepthPopupHeader, kConst);
    MORVA_STATIC_FIELD(DepthWebViewPopup, kConst);
    MORVA_STATIC_FIELD(DepthCommonPopup, kConst);
    MORVA_STATIC_FIELD(DepthLoading, kConst);
    MORVA_STATIC_FIELD(DepthFade, kConst);
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(AddBaseDepth).Params("baseObject, depth");
}

}  // namespace Vantor::Common::UI
