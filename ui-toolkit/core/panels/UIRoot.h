#pragma once
// UIRoot: the top of a UI hierarchy. It decides how many virtual units the screen is high (the active
// height) and scales its transform so that height fills an orthographic camera of size 1, so every
// size below it is in virtual units; it reports units per screen pixel and broadcasts messages to
// every UI object.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

// UIRoot/Scaling.
enum class UIRootScaling : int32_t { Flexible = 0, Constrained = 1, ConstrainedOnMobiles = 2 };
MORVA_ENUM_NAMED("", UIRootScaling, "UIRoot/Scaling", Flexible, Constrained, ConstrainedOnMobiles)
// UIRoot/Constraint: from fitWidth and fitHeight.
enum class UIRootConstraint : int32_t { Fit = 0, Fill = 1, FitWidth = 2, FitHeight = 3 };
MORVA_ENUM_NAMED("", UIRootConstraint, "UIRoot/Constraint", Fit, Fill, FitWidth, FitHeight)

class UIRoot : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIRoot, MorvaEngine::MonoBehaviour)
  public:
    using Scaling = UIRootScaling;
    using Constraint = UIRootConstraint;

    // Every enabled root, in the order they were enabled.
    static managed::List<UIRoot*>* get_list();

    Constraint get_constraint() const;
    Scaling get_activeScaling() const {
        return scalingStyle == Scaling::ConstrainedOnMobiles ? Scaling::Constrained : scalingStyle;
    }
    int32_t get_activeHeight();
    float get_pixelSizeAdjustment();
    float GetPixelSizeAdjustment(int32_t height);
    // 1 without a root above go.
    static float GetPixelSizeAdjustment(MorvaEngine::GameObject* go);
    static void Broadcast(System::String* funcName);
    // A null parameter sends nothing.
    static void Broadcast(System::String* funcName, System::Object* param);

    virtual void Awake();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void Start();
    void Update();

    Scaling scalingStyle = Scaling::Flexible;
    int32_t manualWidth = 1280;
    int32_t manualHeight = 720;
    int32_t minimumHeight = 320;
    int32_t maximumHeight = 1536;
    bool fitWidth = false;
    bool fitHeight = true;
    bool adjustByDPI = false;
    bool shrinkPortraitUI = false;

  private:
    managed::Ref<MorvaEngine::Transform> mTrans;
};
