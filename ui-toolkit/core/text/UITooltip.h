#pragma once
// UITooltip: the one tooltip window of a UI. Components show it through the class-wide ShowText near the
// pointer; it fades (with squared alpha) and optionally slides and scales in, sizes its background
// around the text, stays on the screen, and fades out once the pointer leaves the object it was shown for.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

class UILabel;
class UISprite;
class UIWidget;
namespace MorvaEngine {
class Camera;
class GameObject;
class Transform;
}  // namespace MorvaEngine

class UITooltip : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UITooltip, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;

    static bool get_isVisible();
    static void ShowText(System::String* text);
    static void Show(System::String* text) { ShowText(text); }
    static void Hide();

    // Engine callbacks.
    void Awake();
    void OnDestroy();
    virtual void Start();
    virtual void Update();
    virtual void SetAlpha(float val);
    virtual void SetText(System::String* tooltipText);

    managed::Ref<MorvaEngine::Camera> uiCamera;
    managed::Ref<UILabel> text;
    managed::Ref<UISprite> background;
    float appearSpeed = 10.0f;
    bool scalingTransitions = true;

    // Read by tests.
    float get_currentVisibility() const { return mCurrent; }
    Vector3 get_restingPosition() const { return mPos; }
    Vector3 get_size() const { return mSize; }

  protected:
    static managed::StaticRoot<UITooltip> mInstance;
    managed::Ref<MorvaEngine::GameObject> mHover;
    managed::Ref<MorvaEngine::Transform> mTrans;
    float mTarget = 0.0f;
    float mCurrent = 0.0f;
    Vector3 mPos{0.0f, 0.0f, 0.0f};
    Vector3 mSize{0.0f, 0.0f, 0.0f};
    managed::Array<UIWidget*>* mWidgets = nullptr;
};
