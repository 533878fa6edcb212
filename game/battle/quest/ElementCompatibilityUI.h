#pragma once
// The HUD's element-compatibility effects around the controlled character's element icon: a favoured or
// disfavoured hit flashes one of four prepared effects for half a second (one at a time), the resting effect
// otherwise.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
class ILogger;
}
namespace Vantor::Common {
enum class CharacterElementType : int32_t;
}

namespace Vantor::Games::QuestBattle {

class ElementCompatibilityUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", ElementCompatibilityUI, MorvaEngine::MonoBehaviour)
  public:
    using ElementType = ::Vantor::Common::CharacterElementType;
    static constexpr float effectTime = 0.5f;

    ElementCompatibilityUI();
    // Null outside a battle scene.
    static ElementCompatibilityUI* get_Instance();
    // The instance, or NullReferenceException (a HUD without its element panel is a scene set-up error).
    static ElementCompatibilityUI* get_InstanceChecked();

    void Awake();
    void Update();
    // Ignored while another effect plays.
    void EmitEffect(MorvaEngine::GameObject* effect);
    void SetEffectPrefabParent(ElementType playerElementType);
    void SetEffectParent(ElementType playerElementType);
    MorvaEngine::Transform* GetElementParentTransform(ElementType elementType);
    void Show();
    void Hide();
    // A player character's hit on an enemy: effect 1 when favoured, 2 when disfavoured.
    void EmitAttackEffect(int32_t attackerElement, int32_t targetElement);
    // An enemy's hit on a player character: effect 3 when the attacker is favoured, 4 when disfavoured.
    void EmitDamageEffect(int32_t victimElement, int32_t attackerElement);

    // The element an attacker of this element is favoured (advantage) or disfavoured against; 0 for none.
    static int32_t AdvantageOf(int32_t attackerElement);
    static int32_t DisadvantageOf(int32_t attackerElement);

    inline static managed::StaticRoot<ElementCompatibilityUI> s_instance{managed::StaticImage::Game};
    System::Collections::Generic::List<MorvaEngine::Transform*>* elementTransforms = nullptr;
    System::Collections::Generic::List<MorvaEngine::GameObject*>* uiQAT = nullptr;
    Pinwale::ILogger* logger = nullptr;
    managed::Ref<MorvaEngine::GameObject> currentEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> defaultEffectPrefab;
    float effectProgressTime = 0;
    bool playingEffect = false;

  private:
    void EmitEntry(int32_t index);
};

}  // namespace Vantor::Games::QuestBattle
