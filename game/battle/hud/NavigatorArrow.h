#pragma once
// The 3-D goal arrow under the controlled character: it points to the next enemy group or the block's end
// point (the quest controller sets its direction) and its outer arrow swells and fades once a pulse.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class AnimationCurve;
class GameObject;
class MeshRenderer;
}  // namespace MorvaEngine
namespace Vantor::Managers {
class PlayablesManager;
}

class NavigatorArrow : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", NavigatorArrow, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float PulsesPerSecond = 1.33f;

    bool get_Show() const { return isShow; }
    void set_Show(bool value);
    MorvaEngine::Vector3 get_Direction();
    void set_Direction(MorvaEngine::Vector3 value);
    // Visible only while shown and a character is controlled; it follows that character.
    void Update();

    managed::Ref<Vantor::Managers::PlayablesManager> PlayablesManager;
    managed::Ref<MorvaEngine::GameObject> Arrow;
    managed::Ref<MorvaEngine::GameObject> Arrow2;
    managed::Ref<MorvaEngine::MeshRenderer> Arrow2Renderer;
    managed::Ref<MorvaEngine::AnimationCurve> TwinklePattern;
    bool isShow = false;

  private:
    void SetActive(bool active);
};
