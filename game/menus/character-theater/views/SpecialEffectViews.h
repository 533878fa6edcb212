#pragma once
// Prepared effect objects of the theater screen switched on and off: six full-screen effects scaled to cover
// the screen, and the rank-up effect (an icon with a main effect, and separate sub effects) at a character's
// position. Showing an effect that is already on restarts it: off for the rest of the frame, on after its end.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace MorvaEngine
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Menus::CharacterTheater {

enum class FullScreenSpecialEffectType : int32_t {
    Slashing1 = 1,
    Slashing2 = 2,
    Slashing3 = 3,
    Arousal = 4,
    ArousalYellow = 5,
    ArousalPurple = 6
};
MORVA_ENUM("Vantor.Menus.CharacterTheater", FullScreenSpecialEffectType, Slashing1, Slashing2, Slashing3, Arousal,
           ArousalYellow, ArousalPurple)

enum class RankUpMainEffect : int32_t { UpTo1st = 0, UpTo2nd = 1 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", RankUpMainEffect, UpTo1st, UpTo2nd)
enum class RankUpSubEffect : int32_t { UpTo1st = 0, UpTo2nd = 1 };
MORVA_ENUM("Vantor.Menus.CharacterTheater", RankUpSubEffect, UpTo1st, UpTo2nd)

class FullScreenSpecialEffectView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", FullScreenSpecialEffectView, MorvaEngine::MonoBehaviour)
  public:
    using GameObject = MorvaEngine::GameObject;

    // The size in UI units the effects were made for.
    static constexpr float BaseResourceWidth = 1160.0f;
    static constexpr float BaseResourceHeight = 650.0f;

    static FullScreenSpecialEffectView* get_Instance() { return instance.Get(); }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    MorvaEngine::Coroutine* Show(FullScreenSpecialEffectType type);
    void Hide();
    // The uniform scale at which the effects cover the whole screen.
    float GetScale() const;

    managed::Array<GameObject*>* effects = nullptr;  // element k - 1 is the effect of type k

  private:
    managed::Enumerator ShowImpl(FullScreenSpecialEffectType type);
    inline static managed::StaticRoot<FullScreenSpecialEffectView> instance{};
};

class RankUpView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", RankUpView, MorvaEngine::MonoBehaviour)
  public:
    using GameObject = MorvaEngine::GameObject;
    using Coroutine = MorvaEngine::Coroutine;

    static RankUpView* get_Instance() { return instance.Get(); }

    void Awake();
    // The class's instance lets go of this view as it is destroyed, unless a newer view has taken its place.
    void OnDestroy();
    void Start();
    // x in UI units, usually a character position's.
    Coroutine* ShowEffect(int32_t x, RankUpMainEffect main);
    Coroutine* ShowEffect(int32_t x, RankUpSubEffect sub);
    void Hide() { InactiveAllEffect(); }
    void InactiveAllEffect();

    managed::Ref<MorvaEngine::SpriteRenderer> icon;
    managed::Ref<MorvaEngine::SpriteRenderer> iconAdd;
    managed::Array<MorvaEngine::Sprite*>* icons = nullptr;
    managed::Ref<GameObject> mainEffect;
    managed::Array<GameObject*>* subEffects = nullptr;

  private:
    managed::Enumerator PlayEffect(int32_t x, GameObject* effect);
    inline static managed::StaticRoot<RankUpView> instance{};
};

}  // namespace Vantor::Menus::CharacterTheater
