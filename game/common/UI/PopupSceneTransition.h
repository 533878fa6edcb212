#pragma once
// Vantor.Common.UI.PopupSceneTransition: added by the scene manager to every popup screen it opens; frames
// the popup in and out with the animation of its PopupInfo type and reports the end to the manager after a
// short real-time wait (so the report also comes while the game's time scale is 0). The popup's rest
// scale and side positions are taken at its first animation and kept for its life.

#include "game/common/Scenes.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
template <class... A>
class Action;
}
class UIPanel;

namespace Vantor::Common {
class BasePopupScene;
}

namespace Vantor::Common::UI {

class PopupSceneTransition : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", PopupSceneTransition, MorvaEngine::MonoBehaviour)
  public:
    using CompleteHandler = Pinwale::Action<PopupSceneTransition*>;
    static constexpr float CompleteWaitTime = 0.1f;
    static constexpr float SideOffset = 1000.0f;

    void Initialize(Scenes scene, PopupInfo info);
    void FrameIn(CompleteHandler* onComplete);
    void FrameOut(CompleteHandler* onComplete);

    Scenes get_Scene() const { return scene_; }
    PopupInfo get_Info() const { return info_; }
    System::String* get_Tag() const { return tag_.Get(); }
    void set_Tag(System::String* value) { tag_ = value; }

  private:
    void StoreOriginalParams(MorvaEngine::GameObject* containerL, MorvaEngine::GameObject* containerR);
    void SetScale(float scale);
    void SetAlpha(float value);
    void OnCompleteTransition();
    managed::Enumerator WaitForComplete(float waitTime);
    void SideIn();
    void SideOut();

    managed::Ptr<CompleteHandler> completeHandler;
    managed::Ref<BasePopupScene> popupSceneScript;
    MorvaEngine::Vector3 scaleOrg{1.0f, 1.0f, 1.0f};
    MorvaEngine::Vector3 sideLPosOrg{};
    MorvaEngine::Vector3 sideRPosOrg{};
    bool isSetOrgParams = false;
    managed::Ref<UIPanel> panel;
    Scenes scene_ = Scenes::None;
    PopupInfo info_{};
    managed::Ptr<System::String> tag_;
};

}  // namespace Vantor::Common::UI
