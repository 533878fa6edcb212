#pragma once
// ViewportCamera moves its camera's picture by a fraction of the screen without changing its perspective;
// VisibleJudgmentItem keeps an object's children and collider off while its renderer is out of view.

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Vantor::Common {

class ViewportCamera : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", ViewportCamera, MorvaEngine::MonoBehaviour)
  public:
    void OnPreCull();

    MorvaEngine::Vector2 viewportOffset{0.0f, 0.0f};
};

}  // namespace Vantor::Common

class VisibleJudgmentItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", VisibleJudgmentItem, MorvaEngine::MonoBehaviour)
  public:
    // Only the outermost item acts: a nested or second one removes itself.
    void Awake();
    void OnBecameVisible() { SetVisible(true); }
    void OnBecameInvisible() { SetVisible(false); }
    void OnDrawGizmosSelected() {}

  private:
    void SetVisible(bool visible);
};
