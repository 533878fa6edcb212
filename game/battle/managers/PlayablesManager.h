#pragma once
// The party's manager in a quest battle: the controlled character, the party and friends, the party's
// EX-bomb stock and the progress snapshot that lets an interrupted quest resume with the same party state.
// Creating, switching and focusing the characters comes with the map builder.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/managers/BaseCharaManager.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
class ILogger;
}
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Games::QuestBattle::Battle {
class BombStock;
}
namespace Vantor::Games::QuestBattle::Characters {
class FollowFriendInfo;
class Playable;
}  // namespace Vantor::Games::QuestBattle::Characters
namespace MorvaEngine {
class Shader;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Games::QuestBattle::UI {
class UIController;
}
namespace Vantor::Model {
class CharacterModel;
}
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Managers {

class PlayablesManager : public BaseCharaManager {
    MORVA_CLASS("Vantor.Managers", PlayablesManager, BaseCharaManager)
  public:
    using Playable = Games::QuestBattle::Characters::Playable;
    using PlayableList = System::Collections::Generic::List<Playable*>;
    using PlayableEvent = Pinwale::Action<Playable*>;
    using FriendInfoList = System::Collections::Generic::List<Games::QuestBattle::Characters::FollowFriendInfo*>;
    using Vector3 = MorvaEngine::Vector3;

    static constexpr const char* FriendNamePrefabPath = "QuestBattle/UI/FriendName";
    static constexpr const char* PlayableChangeEffectPrefabPath = "Effects/Game/Common/Battle/FX_CMN/FX_CMN_010";
    static constexpr const char* ResurrectionEffectPrefabPath = "Effects/Game/Common/Battle/FX_CMN/FX_CMN_011";
    static constexpr const char* KeyPlayableIndex = "playable_index";
    static constexpr const char* KeyBombStockNum = "bomb_stock_num";
    static constexpr const char* KeyPlayable = "playable";
    static constexpr int32_t MaxBombStock = 3;
    static constexpr const char* BlockStartHealingEffectPath = "Effects/Game/Common/Battle/FX_SOE/FX_SOE_001";

    static PlayablesManager* get_Instance();
    // The logger, the instance and the bomb stock: the controller's resume runs in its Start, which may come
    // before this manager's, so the stock exists from Awake (it reads the EX count set before the scene).
    void Awake();

    Playable* get_Playable() const { return playable.Get(); }
    // Raises OnPlayableChanged with the new character (null too).
    void set_Playable(Playable* value) {
        playable = value;
        if (OnPlayableChanged != nullptr) OnPlayableChanged->Invoke(value);
    }
    Games::QuestBattle::Battle::BombStock* get_BombStock() const { return BombStock.Get(); }
    PlayableList* GetFriendsPlayable() const { return friends.Get(); }
    int32_t get_PlayableIndex() const { return playableIndex; }

    // The snapshot text: "playable_index", "bomb_stock_num" and each party character's entries by index.
    System::String* ToJson();
    // The index (0 when it is outside the party) and the bomb count (held to 0..3) of a snapshot; a text
    // that does not read changes nothing.
    PlayablesManager* Resume(System::String* json);
    // Each party character's entries back; a key that is no party index is skipped.
    PlayablesManager* UpdatePlayableFromJson(System::String* json);

    // First block: the party made, bound to the HUD and the controlled one placed; later blocks only place
    // it. Either way it stands back from the start point by the offset of its facing.
    void InstantiatePlayables(managed::Array<Model::CharacterModel*>* characters, MorvaEngine::Vector3 position,
                              float angleY);
    // First block: each friend made with its name tag, slot and AI, kept inactive, its status after the
    // party's (indices from 3); later blocks place the friends beside the controlled character.
    void InstantiateFriends(FriendInfoList* infos);
    // The friends placed beside the controlled character, shown with their name tags (a boss block).
    void ActivateFriendPlayer();
    // The block-start healing of the soul skills, applied now (before the snapshot is written) and shown
    // when the next block starts.
    void NextBlockInvokeSoulSkills();
    // The party character at the index controlled (raising OnPlayableChanged from the setter and again at the
    // end) where the previous one stood; the others start their change cool time.
    void ChangePlayable(int32_t index, bool playSe);
    void ChangePlayable(int32_t index) { ChangePlayable(index, true); }
    void SwitchToSubCharacter1();
    void SwitchToSubCharacter2();
    // A reservation is kept for a second, waits while the controlled character cannot attack and while the
    // target is dead or cooling down.
    void SwitchCharacterReserveExecute();
    void DeleteCharacterReserve();
    void Start();
    void Update();
    void UpdateCoolTimeRoutine();
    void ChargeCharacterChangeCoolTime(Playable* changed);
    void FocusCameraOnPlayable(bool ignoreLayers);
    void FocusCameraOnPlayable() { FocusCameraOnPlayable(false); }
    Playable* GetEnablePlayable();
    PlayableList* GetPlayableTargetsList();
    bool ContainAlivePlayable();
    void PlayableHasBeenKilled();
    void RecoveryAllCharacters(bool friendRecover);
    void RecoveryAllCharacters() { RecoveryAllCharacters(false); }
    // Locked: the controlled character and the friends stop in "Idle"; unlocked: they are released.
    void SetLockPlayers(bool isLock);
    void AllInputLock();
    // Every party character's and friend's status effect ends.
    void QuestFinishe();

    // Party-wide operations nothing in the battle calls: each walks the party and then the friends.
    void SetPlayersHp1();
    void SetPlayrsUltraPowerUp(float rate);
    void SetPlayersUltraPowerDown();
    void SetPlayersUltraDefenceUp();
    static void SetPlayerWalkSpeedRate(float rate);
    void SetPlayersMultiDash(int32_t number);
    void SetPlayersExLimitBreak();
    void SetClearPowerUps();

    inline static managed::StaticRoot<PlayablesManager> Instance{managed::StaticImage::Game};
    PlayableEvent* OnPlayableChanged = nullptr;
    PlayableEvent* OnPlayableKilled = nullptr;
    System::Action* OnAllPlayablesKilled = nullptr;
    managed::Ref<Games::QuestBattle::UI::UIController> uiController;
    managed::Ref<MorvaEngine::Transform> friendNameParentTrans;
    managed::Ref<MorvaEngine::Shader> ToonShader;
    managed::Ref<MorvaEngine::Shader> ToonShaderMovie;
    managed::Ref<Playable> playable;
    managed::Ptr<Games::QuestBattle::Battle::BombStock> BombStock;
    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<PlayableList> playables;
    managed::Ptr<PlayableList> friends;
    bool isLockPlayers = false;
    int32_t playableIndex = 0;
    int32_t charaChangeReserveToIndex = 0;
    float charaChangeReserveStartTime = 0;

  private:
    template <class F>
    void EachCharacter(F&& fn);
    void Place(MorvaEngine::Vector3 position, float angleY);
    void PlaceFriends();
};

}  // namespace Vantor::Managers
