/*
 * Declares the components that make up one slot. CharacterUI wraps the thumbnail component, which
 * in turn refers to the sparkle and the status mark, each a separate behaviour with its own game
 * object and render queue. The appear animation is declared as a frame tween and a gauge tween
 * with their own update and completion handlers, and the caller's callback is kept in a field
 * meanwhile. The battle reaches the thumbnail through handlers for HP, death and hits.
 */
#pragma once
// One character's slot on a team panel of the team battle's HUD: the thumbnail with its frame and HP gauge
// (faded in at the battle start), a sparkle that plays briefly when the side is strengthened, a shake on
// hits, grey on death, and the mark of a running status effect.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
}
namespace Pinwale {
// A different type from System::Action above: this one carries arguments and serves the click
// handlers, while the plain one reports that an animation has ended.
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
class ParticleSystem;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
namespace Vantor::Games::Common::Character::Status {
// Declared with its underlying type so that it can be passed by value without its header. The type
// given here has to match the one in the definition.
enum class StatusEffectType : int32_t;
}
namespace Vantor::Games::TeamBattleCore::Character {
class Character;
}
class UIProgressBar;
class UISprite;
class UIWidget;

namespace Vantor::Games::TeamBattleCore::UI {

class CharacterSetupInfo;

class CharacterThumbnailEffectUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", CharacterThumbnailEffectUI, MorvaEngine::MonoBehaviour)
  public:
    enum class State : int32_t { Stop = 0, Delay = 1, Play = 2 };

    void Awake() { Setup(); }
    void Setup();
    void Play(float delay);
    void Update();

    managed::Ref<MorvaEngine::GameObject> effectGameObject;
    managed::Ref<MorvaEngine::ParticleSystem> emitter;
    float autoStopTime = 0.5f;
    // Lower than the status mark's 3900, so the sparkle is drawn before the mark.
    int32_t renderQueue = 3800;
    State state = State::Stop;
    float timer = 0.0f;
    float delayTime = 0.0f;
};

class CharacterStatusEffectUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", CharacterStatusEffectUI, MorvaEngine::MonoBehaviour)
  public:
    void StartStatusEffect(Common::Character::Status::StatusEffectType type);
    void FinishStatusEffect();

    int32_t renderQueue = 3900;
    managed::Ref<MorvaEngine::GameObject> statusEffectGameObject;
};

class CharacterThumbnailUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", CharacterThumbnailUI, MorvaEngine::MonoBehaviour)
  public:
    using ClickHandler = Pinwale::Action<Model::CharacterModel*>;
    using Vector3 = MorvaEngine::Vector3;
    static constexpr float GrayoutTime = 0.1f;
    static constexpr float GrayoutValue = 0.3f;
    static constexpr float ShakeTime = 0.2f;
    // A strong hit's value is 2.5 times the normal one, 0.05 against 0.02.
    static constexpr float StrongShake = 0.05f;
    static constexpr float NormalShake = 0.02f;

    void Setup(CharacterSetupInfo* info);
    void SetActive(bool flag);
    void AddOnClickThumbnail(ClickHandler* handler);
    void RemoveOnClickThumbnail(ClickHandler* handler);
    void ClearOnClickThumbnail();

    // An inactive slot reports at once, so a panel's counter still reaches its slot count.
    void StartAppearFrameAnimation(System::Action* callback, float frameTime, float gaugeTime);
    void OnUpdateAppearFrameTween(float value);
    void OnCompleteAppearFrameTween();
    void OnUpdateFillGaugeTween(float value);
    void OnCompleteFillGaugeTween();

    // Both values are integers, so a gauge ratio needs a float conversion first: 50 / 200 in
    // integers is 0, not 0.25.
    void UpdateHp(int32_t hp, int32_t hpMax);
    void OnDeadCharacter(Character::Character* character);
    void OnUpdateGrayoutTween(float value);
    void OnCollidedAttackCharacter(Character::Character* character, bool strong);
    void PlayStatusUpEffect(float delay);

    CharacterStatusEffectUI* get_StatusEffect() const { return statusEffect.Get(); }

    managed::Ref<UIWidget> widget;
    // Written from the global namespace, because a plain Common in this namespace finds
    // Vantor::Games::Common first, as the status effect type above does.
    managed::Ref<::Vantor::Common::CharacterThumbnailHolder> thumbnailHolder;
    Vector3 thumbnailScale{1.0f, 1.0f, 1.0f};
    managed::Ref<CharacterThumbnailEffectUI> thumbnailEffect;
    managed::Ref<UISprite> battleFrame;
    managed::Ref<UIProgressBar> hpGauge;
    managed::Ref<CharacterStatusEffectUI> statusEffect;
    float appearFrameTime = 0.2f;
    float fillGaugeTime = 0.4f;
    // Holds the caller's callback beyond the start call, since the tweens end in later frames.
    managed::Ptr<System::Action> onCompletedAnimation;

  private:
    MorvaEngine::GameObject* ThumbnailObject();
};

class CharacterUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", CharacterUI, MorvaEngine::MonoBehaviour)
  public:
    void Setup(CharacterSetupInfo* info);
    void SetActive(bool flag);
    void PlayStatusUpEffect(float delay);
    // The frame's appear animation; a hidden slot reports at once.
    void StartAppearThumbnailFrameAnimation(System::Action* callback, float frameTime, float gaugeTime);

    CharacterThumbnailUI* get_Thumbnail() const { return thumbnail.Get(); }

    managed::Ref<CharacterThumbnailUI> thumbnail;
};

// The enum is nested, so its registered name is spelled out with its outer class and a slash. An
// enumerator added to State needs adding to this list too.
MORVA_ENUM_NAMED("Vantor.Games.TeamBattleCore.UI", CharacterThumbnailEffectUI::State,
                 "CharacterThumbnailEffectUI/State", Stop, Delay, Play)

}  // namespace Vantor::Games::TeamBattleCore::UI
