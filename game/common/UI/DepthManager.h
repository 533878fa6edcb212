#pragma once
// Vantor.Common.UI.DepthManager: the fixed drawing depths of the client's layers, from the screen at the
// back to the transition curtain in front, and the shift that lifts a whole object tree onto a layer.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {
class GameObject;
}

namespace Vantor::Common::UI {

class DepthManager : public System::Object {
    MORVA_CLASS("Vantor.Common.UI", DepthManager, System::Object)
  public:
    static int32_t DepthScene;           // 0
    static int32_t DepthMenuHeader;      // 5: the header while no popup shows it
    static int32_t DepthPopupBackMask;   // 100: a popup showing the header puts it just above
    static int32_t DepthLoginBonusMask;  // 195
    static int32_t DepthPopup;           // 200: added to every panel of a popup screen
    static int32_t DepthDragDropItem;    // 290
    static int32_t DepthPopupFrontMask;  // 300
    static int32_t DepthPopupHeader;     // 400
    static int32_t DepthWebViewPopup;    // 500: added to every panel of the web view's popup
    static int32_t DepthCommonPopup;     // 510
    static int32_t DepthLoading;         // 600
    static int32_t DepthFade;            // 700: the transition curtain

    static DepthManager* get_Instance();
    // Adds depth to every panel of the object and its descendants, inactive ones included, so a part
    // shown later is on the same layer.
    void AddBaseDepth(MorvaEngine::GameObject* baseObject, int32_t depth);

    // managed::New needs a reachable constructor; game code goes through Instance.
    DepthManager() = default;
};

}  // namespace Vantor::Common::UI
