#pragma once
// Screen-shape adaptation for a layout 640 virtual pixels high and 960 (4:3) to 1136 (16:9) wide:
// FixedAspectCamera letterboxes or pillarboxes its camera outside that range and converts screen points
// to virtual ones; StageAspectCamera gives its camera the left half to 0.6 of the screen; the scroll-view
// camera and the scale controller shrink to 0.88 on screens narrower than 3:2.
// AnimatorFinishedEventBridge lets a clip's event report the end of an animation, then removes the object.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
}
namespace MorvaEngine {
class Camera;
class GameObject;
}  // namespace MorvaEngine

class FixedAspectCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", FixedAspectCamera, MorvaEngine::MonoBehaviour)
  public:
    using Vector2 = MorvaEngine::Vector2;
    // Aspect changes smaller than this are ignored.
    static constexpr float kAspectTolerance = 1.0f / 512.0f;

    void Start();
    void Update();
    void SetViewPort(float currentScreenAspect);
    Vector2 NormalizeScreenPoint(Vector2 screenPoint);
    Vector2 Rebase(Vector2 point, Vector2 newBase);
    Vector2 NormalizeAndRebase(Vector2 screenPoint, Vector2 newBase);
    float get_VirtualScreenWidth() const { return virtualScreenWidth; }
    float get_Factor() const { return factor; }

    float maxWidth = 1.778125f;
    float minWidth = 1.333333f;

  private:
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    Vector2 oInScreen{0.0f, 0.0f};
    float factor = 0.0f;
    float virtualScreenWidth = 0.0f;
    float screenWidthToHeightCache = 0.0f;
    managed::Ref<MorvaEngine::Camera> mCamera;
};

class StageAspectCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", StageAspectCamera, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();
    void SetViewPort(float currentScreenAspect);

    float maxWidth = 1.778125f;
    float minWidth = 1.333333f;

  private:
    float screenWidthToHeightCache = 0.0f;
    managed::Ref<MorvaEngine::Camera> mCamera;
};

class FixedAspectScrollViewCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", FixedAspectScrollViewCamera, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float ScaleRate = 0.88f;
    static constexpr float AspectThreshold = 1.5f;

    void Start();
    void Update() {}
    void SetAspectScale();

    float y = 0.0f;
    float h = 1.0f;

  private:
    float oldScreenWidth = 0.0f;
    float oldScreenHeight = 0.0f;
    managed::Ref<MorvaEngine::Camera> camera;
};

class AspectScaleController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AspectScaleController, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float ScaleRate = 0.88f;
    static constexpr float AspectThreshold = 1.5f;

    void Awake();
    void Start();
    void Update() {}
    void SetAspectScale();

    managed::Ref<MorvaEngine::GameObject> target;

  private:
    float oldScreenWidth = 0.0f;
    float oldScreenHeight = 0.0f;
};

// Kept for the prefabs that carry it: it does nothing.
class AdvancedFieldController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", AdvancedFieldController, MorvaEngine::MonoBehaviour)
  public:
    void Start() {}
    void Update() {}
    void OnDrawGizmos() {}
};

namespace Vantor::Common {

class AnimatorFinishedEventBridge : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", AnimatorFinishedEventBridge, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(System::Action* finishedAction) { finished = finishedAction; }
    // Called by the clip's animation event.
    void Finished();

    bool forceDestroy = true;
    System::Action* finished = nullptr;
};

}  // namespace Vantor::Common
