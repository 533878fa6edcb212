#pragma once
// The spine of the team battle scene: it reads the start record, drives loading, builds map, teams and
// placement, wires the characters to the HUD, starts the fight, and on a side's wipe-out slows time,
// reports both sides' HP rates to the server and hands over to the cut-in and the result screen. There
// is no battle loop: characters, AI and soul bombs run in their own frame callbacks and this reacts.
// Beside it the loader that fetches what the battle needs before anything is built.
#include <cstdint>

#include "game/battle/common/ResourceLoader.h"
#include "game/battle/teambattle/Constants.h"
#include "game/common/Singletons.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/Iteration.h"

namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class Transform;
}
namespace Vantor::Model {
class TeamBattleFinishResponse;
class TeamBattlePlayResponse;
}  // namespace Vantor::Model
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Games::QuestBattle::UI {
class LoadingUI;
}
namespace Vantor::Games::TeamBattleCore::Map {
class Map;
}
namespace Vantor::Games::TeamBattleCore::Character {
class Character;
class Team;
}  // namespace Vantor::Games::TeamBattleCore::Character

namespace Vantor::Games::TeamBattleCore {

class CameraController;

enum class ResourceLoaderStateType : int32_t { Wait = 0, Loading = 1, FadeIn = 2, Completed = 3 };
MORVA_ENUM_NAMED("Vantor.Games.TeamBattleCore", ResourceLoaderStateType, "ResourceLoader/StateType", Wait, Loading,
                 FadeIn, Completed)

// The team battle's use of the shared battle loader: the scene's loader component is this subclass.
class ResourceLoader : public Common::ResourceLoader {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", ResourceLoader, Common::ResourceLoader)
  public:
    using StateType = ResourceLoaderStateType;
    using StringList = Common::ResourceLoader::StringList;
    static constexpr const char* BattleMapPath = "Default/Prefabs/Models/MAP/07_SUL/MAP_0045_SUL_03_pfb";

    // The shared loader's instance as this subclass; null (logged) when the scene holds a plain one.
    static ResourceLoader* get_TeamBattleInstance();
    // Set-up, download with the loading screen, completion, three frames, then the fade-in.
    managed::Enumerator StartLoad(Model::TeamBattlePlayResponse* record, System::Action* onCompleted,
                                  System::Action* onCompletedFadeIn);
    void Setup(Model::TeamBattlePlayResponse* record);
    // Player team then enemy team: each master's Resource3DId, then each non-empty ExAtkResource3DId;
    // first occurrences kept.
    static StringList* GetCharacterResource3dIds(Model::TeamBattlePlayResponse* record);
    static StringList* GetRequiredMaps();
    // Every model id's "_Settings/<id>": the fighters read their settings by the master's 3-D id itself
    // (CharacterFactory), so those are the texts to cache, "_mdl" or not; ids the bundles hold no setting for
    // are left out.
    StringList* Resolve3DModelPaths() override;

    StateType get_CurrentStateType() const { return CurrentStateType; }

    managed::Ref<QuestBattle::UI::LoadingUI> loading;
    StateType CurrentStateType = StateType::Wait;
};

class TeamBattleCoreController : public Vantor::Common::MonoSingleton<TeamBattleCoreController> {
    MORVA_CLASS("Vantor.Games.TeamBattleCore", TeamBattleCoreController,
                Vantor::Common::MonoSingleton<TeamBattleCoreController>)
  public:
    using Team = Character::Team;
    using TeamCharacter = Character::Character;
    using CharacterList = managed::List<TeamCharacter*>;
    static constexpr const char* PlayInfoKey = "play_info";
    static constexpr const char* EffectManagerPrefabPath = "Common/Manager/EffectManager";
    static constexpr const char* DamageUIPatternsPath = "QuestBattle/UI/DamageUIPatterns";
    static constexpr const char* ResultPrefabPath = "TeamBattle/Result/TeamBattleResult";
    static constexpr const char* BattleMapBundlePath = "Models/MAP/07_SUL/MAP_0045_SUL_03_pfb";
    static constexpr float ResultTimeScale = 0.3f;
    static constexpr float ResultWaitTime = 3.0f;
    static constexpr float ResultZoomTime = 2.0f;
    static constexpr float HudHideTime = 0.3f;

    TeamBattleCoreController();
    // The registered controller while it lives, else null; never makes one (characters and teams ask it).
    static TeamBattleCoreController* get_Existing();
    bool OnInitialize() override;
    void OnFinalize() override;

    void Initialize();
    void Restart();
    void RestartScene() { Restart(); }
    void LoadResources();
    void OnCompletedLoadResources();
    void InitializeResources();
    void InitializeUi(Model::TeamBattlePlayResponse* record);
    void OnCompletedFadeIn();
    void StartAnimationUi();
    void StartGameCore();
    void OnTeamDead(Team* team, TeamCharacter* character);
    void ResultGameCore(Team* team, TeamCharacter* character);
    void RequestFinishBattle();
    void OnSucceedRequestFinishBattle(Model::TeamBattleFinishResponse* response);
    void AppearResultPanel(Model::TeamBattleFinishResponse* response);
    void FinalizeResources();
    void FinishScene();
    void ForceStopAllCharacter();
    void BroadcastSkillCutInStart(TeamCharacter* character);
    void BroadcastSkillCutInEnd(TeamCharacter* character);
    CharacterList* FindAliveTargets(bool isMine);
    // Draws the field just built once off-screen, on the GL driver's warm-up thread where the device has one, as
    // `battleCamera` draws it and as the other cameras draw what is hidden now (the soul bombs' boxes): the mark
    // WarmUpDrawsMade waits for (0 when made at once).
    static int64_t WarmUpField(MorvaEngine::Camera* battleCamera);

    // Read again at each use: the debug menu's record, else the scene parameter's "play_info".
    Model::TeamBattlePlayResponse* GetResponseData();
    // The play's record serves this battle alone (each battle's start stores its own): as the battle goes
    // (OnFinalize), the screen's bag lets go of the record the battle read, unless it already holds the next one.
    void ReleasePlayRecord();
    // Null for a record the battle can be built from, else what is wrong with it.
    static System::String* CheckStartRecord(Model::TeamBattlePlayResponse* record);
    CameraController* get_MainCamera() const { return cameraController.Get(); }
    bool get_IsWin() const { return CurrentSceneState == SceneState::ResultWin; }
    SceneState get_CurrentSceneState() const { return CurrentSceneState; }
    int32_t get_BattleId() const { return BattleId; }
    Map::Map* get_FieldMap() const { return FieldMap.Get(); }
    Team* get_MyTeam() const { return MyTeam.Get(); }
    Team* get_OpponentTeam() const { return OpponentTeam.Get(); }
    bool get_IsExSkillCutIn() const { return IsExSkillCutIn; }
    TeamCharacter* get_UsedExSkillCharacter() const { return UsedExSkillCharacter.Get(); }
    bool get_ForcePlayCharacterSoundOnlyLeader() const { return ForcePlayCharacterSoundOnlyLeader; }
    void set_ForcePlayCharacterSoundOnlyLeader(bool v) { ForcePlayCharacterSoundOnlyLeader = v; }
    // Whether a wipe-out was taken: the result is pending from then until the answer.
    bool get_IsResultPending() const { return isResultPending; }

    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> characterTheater;
    managed::Ref<CameraController> cameraController;
    Pinwale::ILogger* logger = nullptr;
    SceneState CurrentSceneState = SceneState::Intro;
    int32_t BattleId = 0;
    managed::Ref<Map::Map> FieldMap;
    managed::Ref<Team> MyTeam;
    managed::Ref<Team> OpponentTeam;
    bool IsExSkillCutIn = false;
    managed::Ref<TeamCharacter> UsedExSkillCharacter;
    bool ForcePlayCharacterSoundOnlyLeader = false;

  private:
    System::String* Tagged(const char* text);
    void FreeMemory();
    bool isResultPending = false;
    managed::Ptr<Model::TeamBattlePlayResponse> playRecord;  // the bag's record as last read
};

}  // namespace Vantor::Games::TeamBattleCore
