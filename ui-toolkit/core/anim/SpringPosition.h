#pragma once
// Springs: SpringPosition moves a transform to a target with a frame-rate independent spring and
// stops by itself close to it; SpringPanel moves a clipped panel and shifts its clip offset the other
// way, so the content scrolls while the visible window stays. The animated-value components copy
// their public values into a widget or panel after every update, so whatever animates those fields
// drives the widget through its own setters.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
class UIPanel;
class UIScrollView;
class UIWidget;

// SpringPosition/OnFinished.
class SpringPositionOnFinished : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", SpringPositionOnFinished, "SpringPosition/OnFinished", System::MulticastDelegate)
};
// SpringPanel/OnFinished.
class SpringPanelOnFinished : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", SpringPanelOnFinished, "SpringPanel/OnFinished", System::MulticastDelegate)
};

class SpringPosition : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpringPosition, MorvaEngine::MonoBehaviour)
  public:
    using OnFinished = SpringPositionOnFinished;
    using Vector3 = MorvaEngine::Vector3;

    // The spring whose finished notification is running.
    static SpringPosition* get_current();
    // The object's spring (added when missing) aimed at pos; a stopped one starts again.
    static SpringPosition* Begin(MorvaEngine::GameObject* go, Vector3 pos, float strength);

    void Start();
    void Update();

    Vector3 target{0.0f, 0.0f, 0.0f};
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    bool updateScrollView = false;
    OnFinished* onFinished = nullptr;
    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* callWhenFinished = nullptr;

  private:
    void NotifyListeners();

    managed::Ref<MorvaEngine::Transform> mTrans;
    float mThreshold = 0.0f;
    managed::Ref<UIScrollView> mSv;
};

class SpringPanel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", SpringPanel, MorvaEngine::MonoBehaviour)
  public:
    using OnFinished = SpringPanelOnFinished;
    using Vector3 = MorvaEngine::Vector3;

    static SpringPanel* get_current();
    static SpringPanel* Begin(MorvaEngine::GameObject* go, Vector3 pos, float strength);

    void Start();
    void Update();

    Vector3 target{0.0f, 0.0f, 0.0f};
    float strength = 10.0f;
    OnFinished* onFinished = nullptr;

  protected:
    virtual void AdvanceTowardsPosition();
    // Runs onFinished with this spring as the current one.
    void NotifyFinished();

  private:
    managed::Ref<UIPanel> mPanel;
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<UIScrollView> mDrag;
};

class AnimatedAlpha : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AnimatedAlpha, MorvaEngine::MonoBehaviour)
  public:
    void OnEnable();
    void LateUpdate();

    float alpha = 1.0f;

  private:
    managed::Ref<UIWidget> mWidget;
    managed::Ref<UIPanel> mPanel;
};

class AnimatedColor : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AnimatedColor, MorvaEngine::MonoBehaviour)
  public:
    void OnEnable();
    void LateUpdate();

    MorvaEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

  private:
    managed::Ref<UIWidget> mWidget;
};

class AnimatedWidget : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AnimatedWidget, MorvaEngine::MonoBehaviour)
  public:
    void OnEnable();
    void LateUpdate();

    float width = 1.0f;
    float height = 1.0f;

  private:
    managed::Ref<UIWidget> mWidget;
};
