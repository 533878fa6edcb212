/*
 * Takes a team battle from its start record to the result panel. The controller checks the record
 * and starts the loader's coroutine, which calls back twice: once behind the curtain to build the
 * field, both teams and the HUD, and once after the fade-in to run the HUD animation that starts
 * the fight. A team's wipe-out then leads through a slow-motion delay to the finish request, whose
 * answer picks the result. CurrentSceneState and isResultPending keep the start and the end from
 * running twice.
 */
#include "game/battle/teambattle/TeamBattleCoreController.h"

#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/async/ReadyOperations.h"
#include "framework/core/logging/Logger.h"
#include "game/api/TeamBattleApi.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/battle/common/WarmUpCameraHold.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/TargetAndPositionInitializer.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleHooks.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SoundManager.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/menus/MenuBgController.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/team-battle-result/TeamBattleResultView.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Games::TeamBattleCore {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using String = System::String;
using Model::TeamBattleCharacterModel;
using Model::TeamBattlePlayResponse;

// Wraps a lambda as the parameterless delegate the callbacks here take. The lambdas capture plain
// pointers, so one that runs after a delay tests managed::IsAlive before it touches its object.
template <class F>
System::Action* Act(F f) {
    return managed::NewDelegate<System::Action>(f);
}

// Null gives an empty string, so a log text can be put together even when a name is missing.
std::string Utf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

// Keeps the order of first appearance and drops null, empty and repeated values: adding "a", "b",
// "a" leaves "a", "b".
void AddUnique(ResourceLoader::StringList* list, String* value) {
    if (value == nullptr || value->Length() == 0) return;
    for (String* s : *list) {
        if (s->Equals(value)) return;
    }
    list->Add(value);
}

// A null team adds nothing, and entries without a character are passed over, so the callers can
// use every model in the list without a null test.
void AppendModels(managed::Array<TeamBattleCharacterModel*>* models, managed::List<Model::CharacterModel*>* out) {
    if (models == nullptr) return;
    for (TeamBattleCharacterModel* m : *models) {
        if (m != nullptr && m->get_Character() != nullptr) out->Add(m->get_Character());
    }
}

// There is no default case, so a compiler that checks enum switches can point out a state added
// later; a value outside the enum falls through to the empty string.
const char* SceneStateName(SceneState state) {
    switch (state) {
        case SceneState::Intro:
            return "Intro";
        case SceneState::Load:
            return "Load";
        case SceneState::Effect:
            return "Effect";
        case SceneState::Battle:
            return "Battle";
        case SceneState::ResultWin:
            return "ResultWin";
        case SceneState::ResultLose:
            return "ResultLose";
    }
    return "";
}
}  // namespace

// ---- loader ----

ResourceLoader::StringList* ResourceLoader::GetCharacterResource3dIds(TeamBattlePlayResponse* record) {
    // Both sides go into one list before ids are gathered, so a character fielded by both teams is
    // named only once.
    auto* models = managed::New<managed::List<Model::CharacterModel*>>();
    AppendModels(record->PlayerTeam, models);
    AppendModels(record->EnemyTeam, models);
    auto* ids = managed::New<StringList>();
    for (Model::CharacterModel* m : *models) {
        if (auto* master = m->get_Master()) AddUnique(ids, master->get_Resource3DId());
    }
    // A second pass puts the ex attack ids behind all the base ids. Two characters with base ids a
    // and b that share the ex id x give a, b, x.
    for (Model::CharacterModel* m : *models) {
        if (auto* master = m->get_Master()) AddUnique(ids, master->get_ExAtkResource3DId());
    }
    return ids;
}

ResourceLoader::StringList* ResourceLoader::GetRequiredMaps() {
    auto* maps = managed::New<StringList>();
    std::string map = BattleMapPath;
    const std::string prefix = "Default/Prefabs/";
    // rfind from position 0 matches only at the very start, so "Default/Prefabs/X/Y" becomes "X/Y"
    // and a path without the prefix stays as it is.
    if (map.rfind(prefix, 0) == 0) map = map.substr(prefix.size());
    maps->Add(String::New(map.c_str()));
    maps->Add(String::New(Item::SoulBomb::PrefabPath));
    maps->Add(String::New(Item::SoulBomb::BoxPrefabPath));
    return maps;
}

ResourceLoader::StringList* ResourceLoader::Resolve3DModelPaths() {
    auto* paths = managed::New<StringList>();
    StringList* ids = get_CharacterResource3dIds();
    // The null test sits in the loop condition, so a missing id list yields an empty path list and
    // not a null one.
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        if (String::IsNullOrEmpty(ids->get_Item(i))) continue;
        String* path = String::Concat(MORVA_LITERAL("_Settings/"), ids->get_Item(i));
        // A model without a setting in the bundles is left out here; its fighter is left out when it is made.
        String* typed = Vantor::Common::ResourceManagerBridge::ResolveAssetPathByType(
            Vantor::Common::ResourceManagerBridge::get_StringType(), path);
        // The typed path serves only for the lookup in the asset map; what goes into the list is
        // the plain "_Settings/" path.
        if (Model::Orvels::MAssetMap::LoadByName(typed) != nullptr) paths->Add(path);
    }
    return paths;
}

// The cast gives null when the current loader is of another kind or there is none. A caller has to
// handle that: LoadResources leaves the scene.
ResourceLoader* ResourceLoader::get_TeamBattleInstance() {
    auto* loader = managed::As<ResourceLoader*>(Common::ResourceLoader::get_Instance());
    if (loader == nullptr) {
        Pinwale::Logger::Get<ResourceLoader>()->Error(
            MORVA_LITERAL("the scene's battle loader is not the team battle's; nothing is loaded"));
    }
    return loader;
}

// Runs at the head of every StartLoad, also after a Restart, so it puts the state back to Wait and
// hides a panel that an earlier load may have left showing.
void ResourceLoader::Setup(TeamBattlePlayResponse* record) {
    CurrentStateType = StateType::Wait;
    if (loading) loading->Hide();
    SetUp(GetCharacterResource3dIds(record), GetRequiredMaps(), managed::New<IntList>(), managed::New<StringList>(),
          Vantor::Common::SoundManager::get_Instance()->GetTeamBattleBankPaths());
    using Effects = Vantor::Managers::EffectManager;
    // The effect paths are handed over as delegates and not as lists, so they are asked for only
    // when the loader invokes them; the two asset bundle ones also need the motion settings passed
    // in at that moment.
    set_GetCacheResourcesEffectPathsFunc(
        managed::NewDelegate<PathsFunc>([] { return Effects::get_Instance()->GetTeamBattleResourcesEffectPaths(); }));
    set_GetCacheAssetBundleEffectPathsFunc(managed::NewDelegate<MotionPathsFunc>([](MotionSettingList* settings) {
        return Effects::get_Instance()->GetCacheTeamBattleAssetBundleEffectPaths(settings);
    }));
    set_GetDownloadAssetBundleEffectPathsFunc(managed::NewDelegate<MotionPathsFunc>([](MotionSettingList* settings) {
        return Effects::get_Instance()->GetDownloadTeamBattleAssetBundleEffectPaths(settings);
    }));
    ResourceLoader* self = this;
    // The panel is tested on each call, so a load without a loading panel still runs and merely
    // shows no progress.
    set_OnUpdateProgress(managed::NewDelegate<Pinwale::Action<float>>([self](float percent) {
        if (self->loading) self->loading->SetProgress(percent);
    }));
    set_OnUpdateStatusMessage(managed::NewDelegate<Pinwale::Action<String*>>([self](String* text) {
        if (self->loading) self->loading->SetText(text);
    }));
}

// A coroutine with a fixed order: load, onCompleted, warm-up draws, fade-in, onCompletedFadeIn.
// onCompleted has to come before the warm-up because it builds the field that the warm-up draws,
// and all of it happens before the curtain opens.
managed::Enumerator ResourceLoader::StartLoad(TeamBattlePlayResponse* record, System::Action* onCompleted,
                                              System::Action* onCompletedFadeIn) {
    Setup(record);
    CurrentStateType = StateType::Loading;
    if (loading) loading->Show();
    // The coroutine stays here until the nested download has ended, so nothing below runs with
    // resources still on their way.
    co_yield StartCoroutine(DownloadAndCache());
    if (loading) loading->Hide();
    if (onCompleted != nullptr) onCompleted->Invoke();
    // The field the completion built is drawn once off-screen in the next frame, while the scene change's curtain
    // still covers it: the driver builds its code on its warm-up thread, and until it has, the battle camera draws
    // nothing (its first draws of the field would build that code here) and the fade-in waits. The camera is held
    // from the build's own frame on, whose work is the game's; the hold leaves the culling mask to the battle.
    TeamBattleCoreController* controller = TeamBattleCoreController::get_Existing();
    // The controller and its camera may both be missing; the camera is then null, and WarmUpField
    // skips the draw through it.
    CameraController* cameraController = controller != nullptr ? controller->get_MainCamera() : nullptr;
    managed::Ref<MorvaEngine::Camera> camera =
        cameraController != nullptr ? cameraController->get_LookAtCamera() : nullptr;
    // Stays null on a device without render textures, which is why the release further down is
    // conditional.
    managed::Ref<Games::Common::WarmUpCameraHold> hold;
    // A device without render textures (the null device) has no driver code to build.
    if (MorvaEngine::SystemInfo::get_supportsRenderTextures())
        hold = Games::Common::WarmUpCameraHold::Hold(camera.Get());
    co_yield nullptr;
    // The returned mark stands for the draws queued up to this point; the loop below lets one
    // frame pass at a time until WarmUpDrawsMade reports that mark as done.
    const int64_t warmUps = TeamBattleCoreController::WarmUpField(camera.Get());
    co_yield nullptr;
    co_yield nullptr;
    while (!Games::Common::WarmUpDrawsMade(warmUps)) co_yield nullptr;
    // The hold has to end before the fade-in starts, or the curtain would open on a camera that
    // draws nothing.
    if (hold) Games::Common::WarmUpCameraHold::Release(hold.Get());
    CurrentStateType = StateType::FadeIn;
    ResourceLoader* self = this;
    // The state becomes Completed before the caller's callback is invoked, so code reached from
    // that callback already sees a finished load.
    Vantor::Common::UI::FadeManager::get_Instance()->FadeIn(Act([self, onCompletedFadeIn] {
        self->CurrentStateType = StateType::Completed;
        if (onCompletedFadeIn != nullptr) onCompletedFadeIn->Invoke();
    }));
}

MORVA_BIND(ResourceLoader) {
    MORVA_FIELD(loading);
    MORVA_FIELD(CurrentStateType);
    MORVA_METHOD(Setup);
    MORVA_METHOD(GetCharacterResource3dIds);
    MORVA_METHOD(GetRequiredMaps);
    MORVA_METHOD(Resolve3DModelPaths, managed::MethodAttr::Virtual);
    MORVA_GETTER(CurrentStateType);
}

// ---- controller ----

TeamBattleCoreController::TeamBattleCoreController() : logger(Pinwale::Logger::Get<TeamBattleCoreController>()) {}

// The stored reference can outlast the object it points to, so a destroyed controller is reported
// as null, just like one that was never there.
TeamBattleCoreController* TeamBattleCoreController::get_Existing() {
    TeamBattleCoreController* current = mInstance.Get();
    return current != nullptr && managed::IsAlive(current) ? current : nullptr;
}

// Puts the object's name in front of a log text: for an object named "Core", "x" becomes "[Core]
// x".
String* TeamBattleCoreController::Tagged(const char* text) {
    return String::New(("[" + Utf8(get_gameObject()->get_name()) + "] " + text).c_str());
}

bool TeamBattleCoreController::OnInitialize() {
    Initialize();
    return false;
}

// Reads the record afresh on each call. A battle opened from the debug menu gets its record from
// the hooks and leaves playRecord alone; otherwise the scene parameter supplies it. The result can
// be null, which CheckStartRecord reports before anything else uses the record.
TeamBattlePlayResponse* TeamBattleCoreController::GetResponseData() {
    if (Hooks::FromDebugMenuScene()) return Hooks::DebugResponseData();
    Model::SceneParameter* parameter =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::TeamBattleCore);
    TeamBattlePlayResponse* record =
        parameter != nullptr ? parameter->Get<TeamBattlePlayResponse*>(PlayInfoKey) : nullptr;
    // Remembers which record this battle used, so that ReleasePlayRecord can recognise it later. A
    // null read does not wipe out the one remembered before.
    if (record != nullptr) playRecord = record;
    return record;
}

// Does nothing for a battle that never read a record from the scene parameter, such as one started
// from the debug menu.
void TeamBattleCoreController::ReleasePlayRecord() {
    if (playRecord == nullptr) return;
    Model::SceneParameter* parameter =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::TeamBattleCore);
    // The entry is removed only while it is still this battle's own record; a newer one stored
    // under the same key stays for the battle it belongs to.
    if (parameter->Get<TeamBattlePlayResponse*>(PlayInfoKey) == playRecord.Get())
        parameter->Remove(MORVA_LITERAL(PlayInfoKey));
    playRecord = nullptr;
}

// Returns null for a usable record and otherwise a text naming the first fault found.
// InitializeResources reads the record without null tests, so it relies on this check having
// passed.
String* TeamBattleCoreController::CheckStartRecord(TeamBattlePlayResponse* record) {
    if (record == nullptr) return MORVA_LITERAL("no start record");
    if (record->Player == nullptr) return MORVA_LITERAL("the start record has no player");
    if (record->Enemy == nullptr) return MORVA_LITERAL("the start record has no opponent");
    struct Side {
        const char* name;
        managed::Array<TeamBattleCharacterModel*>* team;
        managed::Array<int32_t>* tactics;
    };
    for (const Side& side : {Side{"player", record->PlayerTeam, record->PlayerBattleTactics},
                             Side{"enemy", record->EnemyTeam, record->EnemyBattleTactics}}) {
        // A missing array counts as zero characters, so it is refused with the same message as an
        // empty one.
        const int32_t count = side.team != nullptr ? side.team->Length() : 0;
        if (count < 1 || count > Character::Team::CharacterMax) {
            // The message spells out the limit as 3, so it has to be changed together with
            // CharacterMax.
            return String::New((std::string("the ") + side.name + " team holds " + std::to_string(count) +
                                " characters (1 to 3 expected)")
                                   .c_str());
        }
        for (TeamBattleCharacterModel* m : *side.team) {
            if (m == nullptr || m->get_Character() == nullptr) {
                return String::New((std::string("the ") + side.name + " team names an unknown character").c_str());
            }
        }
        // There must be exactly one tactics entry per character. An enemy team of 3 with 2 entries
        // gives "the enemy tactics hold 2 entries for 3 characters".
        const int32_t tactics = side.tactics != nullptr ? side.tactics->Length() : 0;
        if (tactics != count) {
            return String::New((std::string("the ") + side.name + " tactics hold " + std::to_string(tactics) +
                                " entries for " + std::to_string(count) + " characters")
                                   .c_str());
        }
    }
    return nullptr;
}

// The entry for a first start and for Restart alike, so it resets the state itself. The record is
// checked before any loading begins, and a faulty one leads straight out of the scene.
void TeamBattleCoreController::Initialize() {
    CurrentSceneState = SceneState::Intro;
    // Without this reset a restarted battle would refuse its own wipe-out in ResultGameCore and
    // never reach a result.
    isResultPending = false;
    Vantor::Common::GameConstant::SetReflection();
    QuestBattle::Battle::CharacterElementMagnification::CacheMaster();
    Common::Character::CharacterUtility::ClearCompletedLoadAnimationClipList();
    // Comes ahead of LoadResources, whose effect path delegates go to the EffectManager's
    // instance.
    I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(EffectManagerPrefabPath));
    if (String* fault = CheckStartRecord(GetResponseData())) {
        logger->Error(Tagged(("Initialize : " + Utf8(fault) + "; leaving the battle.").c_str()));
        FinishScene();
        return;
    }
    LoadResources();
    ForcePlayCharacterSoundOnlyLeader = false;
    if (auto* backgrounds = Vantor::Menus::Common::MenuBgManager::get_Instance()) backgrounds->AllReleaseBg();
}

// Destroys the map and both teams and then goes through the whole start again. The start record is
// still at hand because only OnFinalize releases it.
void TeamBattleCoreController::Restart() {
    FinalizeResources();
    Initialize();
}

// Passes the loader two callbacks for two moments: the first builds the battle while the curtain
// is closed, the second runs when the fade-in is over.
void TeamBattleCoreController::LoadResources() {
    CurrentSceneState = SceneState::Load;
    ResourceLoader* loader = ResourceLoader::get_TeamBattleInstance();
    if (loader == nullptr) {
        FinishScene();
        return;
    }
    StartCoroutine(loader->StartLoad(GetResponseData(), Act([self = this] { self->OnCompletedLoadResources(); }),
                                     Act([self = this] { self->OnCompletedFadeIn(); })));
}

void TeamBattleCoreController::OnCompletedLoadResources() {
    // The teams and the map have to exist before the HUD is set up, since the HUD hook is given
    // this controller to work from.
    InitializeResources();
    InitializeUi(GetResponseData());
    Vantor::Common::SoundManager::get_Instance()->PlayBattleBGM();
    // The opening shot: the camera looks at the field's origin from StartDistance until
    // StartGameCore switches it to Battle mode.
    if (CameraController* camera = get_MainCamera()) {
        camera->set_Mode(LookAtMode::LookAt);
        camera->lookAtPoint = Vector3{0, 0, 0};
        camera->targetDistance = camera->StartDistance;
    }
}

// Builds the battle in order of dependence: map, both teams, then the placement that needs the two
// teams, then the soul bombs whose events the teams listen to. Each team reports its defeat to the
// same handler, OnTeamDead.
void TeamBattleCoreController::InitializeResources() {
    TeamBattlePlayResponse* record = GetResponseData();
    // Kept in a field because the finish request sends it back long after this method has
    // returned.
    BattleId = record->BattleId;
    FieldMap = Map::Map::Create(MORVA_LITERAL(BattleMapBundlePath), true);
    MyTeam = Character::TeamFactory::Create(managed::New<Team::SetupData>(record, true), get_transform());
    MyTeam->add_OnDead(managed::NewDelegate<Team::DeadEvent>(this, &TeamBattleCoreController::OnTeamDead));
    OpponentTeam =
        Character::TeamFactory::Create(managed::New<Team::SetupData>(GetResponseData(), false), get_transform());
    OpponentTeam->add_OnDead(managed::NewDelegate<Team::DeadEvent>(this, &TeamBattleCoreController::OnTeamDead));
    auto* placement = managed::New<Character::TargetAndPositionInitializer>(MyTeam.Get(), OpponentTeam.Get());
    // The default positions are applied first; the step that decides targets and positions then
    // works from fighters already standing on the field.
    placement->ApplyDefaultPosition();
    placement->DesideTargetAndPosition();
    SoulBombsManager* bombs = SoulBombsManager::get_Instance();
    bombs->Setup();
    using Bomb = Item::SoulBomb;
    bombs->add_OnAppearSoulBomb(
        managed::NewDelegate<SoulBombsManager::AppearEvent>([](Bomb* b) { Hooks::OnGlobalAiAppearSoulBomb(b); }));
    // Each bomb's disappearance is told to both teams and to the AI hook, together with the
    // character passed along with it; its appearance goes to the AI hook alone.
    bombs->add_OnDisappearSoulBomb(
        managed::NewDelegate<SoulBombsManager::DisappearEvent>(MyTeam.Get(), &Team::OnDisappearSoulBomb));
    bombs->add_OnDisappearSoulBomb(
        managed::NewDelegate<SoulBombsManager::DisappearEvent>(OpponentTeam.Get(), &Team::OnDisappearSoulBomb));
    bombs->add_OnDisappearSoulBomb(managed::NewDelegate<SoulBombsManager::DisappearEvent>(
        [](Bomb* b, TeamCharacter* c) { Hooks::OnGlobalAiDisappearSoulBomb(b, c); }));
    I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(DamageUIPatternsPath));
    if (auto* patterns = QuestBattle::Utils::DamageUIPatterns::get_Instance()) {
        CameraController* camera = get_MainCamera();
        // A missing battle camera is passed on as null, so the damage numbers still receive the UI
        // camera.
        patterns->SetCameras(camera != nullptr ? camera->get_LookAtCamera() : nullptr, Hooks::UiCamera());
    }
}

void TeamBattleCoreController::InitializeUi(TeamBattlePlayResponse* record) { Hooks::SetupHud(this, record); }

void TeamBattleCoreController::OnCompletedFadeIn() {
    if (characterTheater) characterTheater->SetAllPanelActive(false);
    StartAnimationUi();
}

// The fight does not begin here: StartGameCore runs when the HUD animation reports its end, and
// until then the state stays at Effect.
void TeamBattleCoreController::StartAnimationUi() {
    CurrentSceneState = SceneState::Effect;
    Hooks::StartHudAnimation(Act([self = this] { self->StartGameCore(); }));
}

void TeamBattleCoreController::StartGameCore() {
    // A second call would add every fighter to the camera's targets again and restart both teams
    // and the bomb interval, so it is only logged.
    if (CurrentSceneState == SceneState::Battle) {
        logger->Warn(Tagged("StartGameCore : already called start game core methods."));
        return;
    }
    CurrentSceneState = SceneState::Battle;
    // All fighters of both sides become camera targets before the camera enters Battle mode, so
    // that mode has its full set to follow from its first frame.
    if (CameraController* camera = get_MainCamera()) {
        for (TeamCharacter* c : *MyTeam->get_Characters()) camera->AddTarget(c->get_transform());
        for (TeamCharacter* c : *OpponentTeam->get_Characters()) camera->AddTarget(c->get_transform());
    }
    MyTeam->StartBattle();
    OpponentTeam->StartBattle();
    if (CameraController* camera = get_MainCamera()) {
        camera->set_Mode(LookAtMode::Battle);
        camera->targetDistance = camera->BattleDistance;
    }
    SoulBombsManager::get_Instance()->StartAppearIntervalRepeat();
    Hooks::NameLabelsStartBattle();
    logger->Debug(Tagged(": TeamBattleCoreController.StartGameCore()"));
}

// Serves both teams; the team given tells the log which side fell, while the result itself is
// worked out from the HP rates of both.
void TeamBattleCoreController::OnTeamDead(Team* team, TeamCharacter* character) {
    ResultGameCore(team, character);
    logger->Debug(Tagged(
        ("OnTeamDead : team=[" + Utf8(team != nullptr ? team->get_gameObject()->get_name() : nullptr) + "]").c_str()));
}

void TeamBattleCoreController::ResultGameCore(Team*, TeamCharacter* character) {
    // One wipe-out per battle: a second one inside the slow motion would send a second finish request.
    if (CurrentSceneState > SceneState::Battle || isResultPending) {
        // The test above compares by enum order, so the result states must stay behind Battle in
        // SceneState. The state remains Battle until the finish response arrives, and for that
        // stretch the message says "Battle (result pending)".
        logger->Warn(String::New(("ResultGameCore() : current state is " +
                                  std::string(isResultPending && CurrentSceneState <= SceneState::Battle
                                                  ? "Battle (result pending)"
                                                  : SceneStateName(CurrentSceneState)))
                                     .c_str()));
        return;
    }
    isResultPending = true;
    // The rates are worked out at the moment of the wipe-out; RequestFinishBattle only reads them
    // once the delay has passed.
    MyTeam->CalclateHpRate();
    OpponentTeam->CalclateHpRate();
    // A dead fighter's object is removed after a while only if IsDisappear still holds. Clearing
    // it keeps the last one to fall in the scene for the zoom that follows.
    if (character != nullptr) character->set_IsDisappear(false);
    if (CameraController* camera = get_MainCamera(); camera != nullptr && character != nullptr) {
        camera->StartZoom(character->get_transform(), nullptr, ResultZoomTime);
    }
    Hooks::ClearThumbnailClicks();
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(ResultWaitTime, Act([self = this] {
                                                     // The scene can be left during the wait, so the
                                                     // controller may be gone by the time this runs.
                                                     if (!managed::IsAlive(self)) return;
                                                     // Normal speed comes back before the finish request,
                                                     // so the slow motion does not reach into the result
                                                     // cut-in.
                                                     MorvaEngine::Time::set_timeScale(1.0f);
                                                     self->RequestFinishBattle();
                                                 }));
    MorvaEngine::Time::set_timeScale(ResultTimeScale);
    logger->Debug(Tagged(": TeamBattleCoreController.ResultGameCore()"));
}

void TeamBattleCoreController::FreeMemory() {
    // The effects are killed before the unload, because assets that are still in use would not be
    // released by it.
    Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::QuestEffect);
    MorvaEngine::Resources::UnloadUnusedAssets();
    managed::Collect();
}

// Both sides, the bombs, the name labels and the camera are stopped first, so nothing goes on
// fighting while memory is freed and the answer is awaited. The request carries the battle id and
// the two HP rates, the player's ahead of the opponent's.
void TeamBattleCoreController::RequestFinishBattle() {
    MyTeam->EndBattle();
    OpponentTeam->EndBattle();
    SoulBombsManager::get_Instance()->EndBattle();
    Hooks::NameLabelsEndBattle();
    if (CameraController* camera = get_MainCamera()) camera->set_Mode(LookAtMode::None);
    FreeMemory();
    managed::New<Vantor::Common::Api::TeamBattleApi>()->RequestFinishBattle(
        managed::NewDelegate<Vantor::Common::Api::TeamBattleApi::Callback<Model::TeamBattleFinishResponse>>(
            this, &TeamBattleCoreController::OnSucceedRequestFinishBattle),
        nullptr, BattleId, MyTeam->get_ResultHpRate(), OpponentTeam->get_ResultHpRate());
    logger->Debug(Tagged(": TeamBattleCoreController.RequestFinishBattle()"));
}

// Win or loss is taken from the response and not from which team was wiped out here. The result
// panel appears only after the cut-in has ended.
void TeamBattleCoreController::OnSucceedRequestFinishBattle(Model::TeamBattleFinishResponse* response) {
    const bool win = response->get_IsWin();
    CurrentSceneState = win ? SceneState::ResultWin : SceneState::ResultLose;
    Hooks::HideHud(HudHideTime);
    Hooks::PlayResultCutIn(get_transform(), win, Act([self = this, response] {
                               // The cut-in takes time, and the controller may have been destroyed
                               // before it ends.
                               if (managed::IsAlive(self)) self->AppearResultPanel(response);
                           }));
}

void TeamBattleCoreController::AppearResultPanel(Model::TeamBattleFinishResponse* response) {
    auto* go = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(ResultPrefabPath));
    if (go == nullptr) {
        logger->Error(Tagged("AppearResultPanel : the result panel could not be loaded."));
        return;
    }
    auto* view = go->GetComponent<TeamBattleResult::TeamBattleResultView>();
    if (view != nullptr) view->Prepare(response, characterTheater.Get());
    // The panel hangs under the hook's parent when there is one and otherwise under the controller
    // itself, so it shows up in either case.
    MorvaEngine::Transform* parent = Hooks::ResultParent();
    // With false the panel keeps its local values under the new parent; scale and position are
    // then set outright, so it sits at the parent's origin at full size.
    go->get_transform()->SetParent(parent != nullptr ? parent : get_transform(), false);
    go->get_transform()->set_localScale(Vector3{1, 1, 1});
    go->get_transform()->set_localPosition(Vector3{0, 0, 0});
}

// Each reference is dropped along with its object, so a second call, or one made before the battle
// was built, finds nothing to destroy.
void TeamBattleCoreController::FinalizeResources() {
    if (FieldMap) MorvaEngine::Object::Destroy(FieldMap->get_gameObject());
    FieldMap = nullptr;
    if (MyTeam) MorvaEngine::Object::Destroy(MyTeam->get_gameObject());
    MyTeam = nullptr;
    if (OpponentTeam) MorvaEngine::Object::Destroy(OpponentTeam->get_gameObject());
    OpponentTeam = nullptr;
}

void TeamBattleCoreController::OnFinalize() {
    // The record is let go before FreeMemory, so that the collection there can already reclaim it.
    ReleasePlayRecord();
    FreeMemory();
    Vantor::Common::SoundManager::get_Instance()->Clear(false);
}

// The way out for a battle that cannot start as well. One opened from the debug menu goes back
// there; any other goes to the prepare scene.
void TeamBattleCoreController::FinishScene() {
    if (Hooks::FromDebugMenuScene()) {
        Hooks::FinishToDebugMenu();
        return;
    }
    Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::TeamBattlePrepare, nullptr, nullptr,
                                                            false);
}

// Either team can be missing before the load has completed or after FinalizeResources, hence the
// two separate tests.
void TeamBattleCoreController::ForceStopAllCharacter() {
    if (MyTeam) MyTeam->ForceStopCharacters();
    if (OpponentTeam) OpponentTeam->ForceStopCharacters();
}

// Only one cut-in runs at a time: while one is on, a second start is ignored. The character using
// the skill is taken out of the battle camera's targets until BroadcastSkillCutInEnd puts it back.
void TeamBattleCoreController::BroadcastSkillCutInStart(TeamCharacter* character) {
    if (IsExSkillCutIn) return;
    IsExSkillCutIn = true;
    UsedExSkillCharacter = character;
    if (CameraController* camera = get_MainCamera(); camera != nullptr && character != nullptr) {
        camera->RemoveTarget(character->get_transform());
    }
}

void TeamBattleCoreController::BroadcastSkillCutInEnd(TeamCharacter* character) {
    if (!IsExSkillCutIn) return;
    // Only the character that started the cut-in can end it. Any other gets a warning, which says
    // that the starting and the ending character differ, and the cut-in stays on.
    if (UsedExSkillCharacter.Get() != character) {
        logger->Warn(MORVA_LITERAL("発動したキャラクターと終了したキャラクターが違います"));
        return;
    }
    IsExSkillCutIn = false;
    UsedExSkillCharacter = nullptr;
    if (CameraController* camera = get_MainCamera(); camera != nullptr && character != nullptr) {
        camera->AddTarget(character->get_transform());
    }
}

TeamBattleCoreController::CharacterList* TeamBattleCoreController::FindAliveTargets(bool isMine) {
    // isMine describes the side that is asking: true looks for the living fighters of the
    // opponent's team, false for those of the player's.
    Team* side = isMine ? OpponentTeam.Get() : MyTeam.Get();
    // A team not yet built or already destroyed gives an empty list, so a search for targets
    // simply finds none.
    if (side == nullptr || !managed::IsAlive(side)) return managed::New<CharacterList>();
    return side->FindAlives();
}

// Draws the field off-screen ahead of its first showing and returns the mark that StartLoad waits
// on. The background object is made first so that both warm-ups below fall within its lifetime.
int64_t TeamBattleCoreController::WarmUpField(MorvaEngine::Camera* battleCamera) {
    Games::Common::BackgroundWarmUps background;
    if (managed::IsAlive(battleCamera)) Games::Common::WarmUpRenderers(battleCamera, 0);
    // And what the cameras show later: the soul bombs' boxes, hidden until they appear.
    Games::Common::WarmUpUnseenRenderers();
    // The mark is taken after both warm-ups have been issued, so waiting for it covers the hidden
    // renderers as well as the visible ones.
    return background.Mark();
}

MORVA_BIND(TeamBattleCoreController) {
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(cameraController);
    MORVA_FIELD(CurrentSceneState);
    MORVA_FIELD(BattleId);
    MORVA_FIELD(FieldMap);
    MORVA_FIELD(MyTeam);
    MORVA_FIELD(OpponentTeam);
    MORVA_FIELD(IsExSkillCutIn);
    MORVA_FIELD(UsedExSkillCharacter);
    MORVA_FIELD(ForcePlayCharacterSoundOnlyLeader);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Restart);
    MORVA_METHOD(RestartScene);
    MORVA_METHOD(LoadResources);
    MORVA_METHOD(OnCompletedLoadResources);
    MORVA_METHOD(InitializeResources);
    MORVA_METHOD(InitializeUi);
    MORVA_METHOD(OnCompletedFadeIn);
    MORVA_METHOD(StartAnimationUi);
    MORVA_METHOD(StartGameCore);
    MORVA_METHOD(OnTeamDead);
    MORVA_METHOD(ResultGameCore);
    MORVA_METHOD(RequestFinishBattle);
    MORVA_METHOD(OnSucceedRequestFinishBattle);
    MORVA_METHOD(AppearResultPanel);
    MORVA_METHOD(FinalizeResources);
    MORVA_METHOD(FinishScene);
    MORVA_METHOD(ForceStopAllCharacter);
    MORVA_METHOD(BroadcastSkillCutInStart);
    MORVA_METHOD(BroadcastSkillCutInEnd);
    MORVA_METHOD(FindAliveTargets);
    MORVA_METHOD(GetResponseData);
    MORVA_GETTER(MainCamera);
    MORVA_GETTER(IsWin);
    MORVA_GETTER(CurrentSceneState);
    MORVA_GETTER(BattleId);
    MORVA_GETTER(FieldMap);
    MORVA_GETTER(MyTeam);
    MORVA_GETTER(OpponentTeam);
    MORVA_GETTER(IsExSkillCutIn);
    MORVA_GETTER(UsedExSkillCharacter);
    MORVA_PROPERTY(ForcePlayCharacterSoundOnlyLeader);
}

}  // namespace Vantor::Games::TeamBattleCore
