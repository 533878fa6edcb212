#pragma once
// The player's commands to the controlled character of a quest battle: the pad's direction, the held attack
// button, flicks as dashes (one that cannot start yet is kept for a short while), the heavy-attack buttons by
// their cool times and the EX button paid from the party's bomb stock.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace Vantor::Managers {
class PlayablesManager;
}
namespace Vantor::Games::QuestBattle::Cameras {
class FollowPlayable;
}
namespace Vantor::Games::QuestBattle::Characters {
class Playable;
}
namespace Vantor::Games::QuestBattle::UI {
class ChargeExButton;
class UIController;
class VirtualPadState;
}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::QuestBattle {
class InputController;

class PlayerController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle", PlayerController, MorvaEngine::MonoBehaviour)
  public:
    static PlayerController* get_Instance();

    void Awake();
    void Start();
    void Update();
    void FixedUpdate();

    // The playables manager's change: null releases the character.
    void PlayableHasChanged(Characters::Playable* character);
    void PlayableIsDead();
    void HeavyAttack(System::String* attackName, int32_t buttonNumber);
    void ExtraAttack(UI::ChargeExButton* button);
    void OnFlick(MorvaEngine::Vector2 flick);
    void VirtualPadHasBeenReleased(UI::VirtualPadState*) {}
    void CheckEXCancel();
    void CheckInputSpeedFlick();
    void TrackUserInput();
    // True when the EX skill started and one unit of the stock was used.
    bool ExRoutine();

    inline static managed::StaticRoot<PlayerController> s_instance{managed::StaticImage::Game};
    bool IsEnabled = false;
    managed::Ref<Managers::PlayablesManager> playablesManager;
    managed::Ref<UI::UIController> uiController;
    managed::Ref<QuestBattle::InputController> inputController;
    managed::Ref<Characters::Playable> playable;
    managed::Ref<Cameras::FollowPlayable> followPlayable;
    MorvaEngine::Vector3 beforeMousePos{0, 0, 0};
    bool isRunnedUpdate = false;
    float reserveFlickTime = -9999.0f;
    MorvaEngine::Vector3 reserveFlickDir{0, 0, 0};

  private:
    bool IsControllableOnQuest() const;
    // The scene's playables manager (the scene reference, else the instance); null without one.
    Managers::PlayablesManager* Manager() const;
};

}  // namespace Vantor::Games::QuestBattle
