#pragma once
// Centring a scroll view on one of its items. UICenterOnChild sits on the object whose children are the
// items: when a drag ends it picks the child nearest the clip centre (allowing for where the remaining
// momentum would carry the content), optionally turns a short swipe into a move to the neighbouring item
// of a sorted grid, and springs the panel so that child ends in the centre. UICenterOnClick centres on
// the item that was clicked.

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
class SpringPanelOnFinished;
class UIScrollView;

// UICenterOnChild/OnCenterCallback.
class UICenterOnChildOnCenterCallback : public managed::DelegateOf<void(MorvaEngine::GameObject*)> {
    MORVA_CLASS_NAMED("", UICenterOnChildOnCenterCallback, "UICenterOnChild/OnCenterCallback",
                      System::MulticastDelegate)
};

class UICenterOnChild : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UICenterOnChild, MorvaEngine::MonoBehaviour)
  public:
    using OnCenterCallback = UICenterOnChildOnCenterCallback;

    MorvaEngine::GameObject* get_centeredObject() const { return mCenteredObject.Get(); }
    void Start() { Recenter(); }
    void OnEnable();
    void OnDisable();
    void OnValidate();
    void Recenter();
    void CenterOn(MorvaEngine::Transform* target);

    float springStrength = 8.0f;
    float nextPageThreshold = 0.0f;
    SpringPanelOnFinished* onFinished = nullptr;
    OnCenterCallback* onCenter = nullptr;

  private:
    void OnDragFinished();
    void CenterOn(MorvaEngine::Transform* target, MorvaEngine::Vector3 panelCenter);

    managed::Ref<UIScrollView> mScrollView;
    managed::Ref<MorvaEngine::GameObject> mCenteredObject;
};

class UICenterOnClick : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UICenterOnClick, MorvaEngine::MonoBehaviour)
  public:
    void OnClick();
};
