/*
 * Carries a co-op battle from joining the room to the fight with two linked state machines. The
 * scene machine prepares the room, shows the waiting room, loads resources and enters play; the
 * game machine idles until loading ends, then builds the field and binds the characters, and later
 * spawns the boss. Each scene step that concerns the battle pushes the game machine on through
 * ChangeGame. Clients agree on the start through custom player properties, which the room's master
 * polls before it calls everyone into play. Longer work runs in coroutines and fade callbacks, so
 * the order of steps across frames matters throughout.
 */
#include "game/battle/coop/CoopFlow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Enemy.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/ResourceLoader.h"
#include "game/battle/coop/CoopCharacters.h"
#include "game/battle/coop/CoopRoom.h"
#include "game/battle/coop/CoopUI.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SoundManager.h"
#include "game/common/UI/Fade.h"
#include "game/common/UI/FadeManager.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Games::CoQuestBattle::Core {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using String = System::String;
using Vantor::Common::UI::FadeManager;

// Turns a lambda into the managed delegate that the fades and the loader take. The lambda may run
// many frames later, so those below look up a controller anew or test a captured UI object with
// IsAlive before using it.
template <class F>
System::Action* FlowAct(F f) {
    return managed::NewDelegate<System::Action>(f);
}

// A null string becomes an empty text, so callers can concatenate without a check.
std::string Utf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

// Replaces every occurrence of one text by another; an empty replacement deletes it. The searched
// text must not be empty, since an empty text is found at every position and the loop would not
// end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not found again: "a" to "aa" in "ba" gives "baa", the next search starts at 3 and
    // finds nothing.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void FlowWarn(const std::string& text) { MorvaEngine::Debug::LogWarning(String::New(text)); }

// May be null, so callers test the result before they reach for a panel.
UI::UIController* Ui() { return UI::UIController::get_Instance(); }

// The integer property of a player; false when it is absent or not an integer.
bool IntProperty(PhotonPlayer* player, const char* key, int32_t* out) {
    System::Collections::Hashtable* table = player != nullptr ? player->get_customProperties() : nullptr;
    System::Object* value = table != nullptr ? table->get_Item(String::New(key)) : nullptr;
    // The boxed class is compared exactly before unboxing, because the value was set by whichever
    // client owns the player. On false, *out keeps its old value, so callers give it a default
    // first.
    if (value == nullptr || managed::GetObjectClass(value) != managed::ClassOf<int32_t>()) return false;
    *out = managed::Unbox<int32_t>(value);
    return true;
}

// Absent, of another type and false all give false, so a player who has published nothing yet
// counts as not ready.
bool TrueProperty(PhotonPlayer* player, const char* key) {
    System::Collections::Hashtable* table = player != nullptr ? player->get_customProperties() : nullptr;
    System::Object* value = table != nullptr ? table->get_Item(String::New(key)) : nullptr;
    return value != nullptr && managed::GetObjectClass(value) == managed::ClassOf<bool>() &&
           managed::Unbox<bool>(value);
}

// The switch has no default, which lets a compiler warn when a new enumerator lacks a name here;
// the "?" covers values outside the enum. GameKeyName follows the same plan.
const char* SceneKeyName(Scene::StateType key) {
    switch (key) {
        case Scene::StateType::PhotonPrepare:
            return "PhotonPrepare";
        case Scene::StateType::WaitingRoom:
            return "WaitingRoom";
        case Scene::StateType::LoadResource:
            return "LoadResource";
        case Scene::StateType::Play:
            return "Play";
        case Scene::StateType::QuestEnd:
            return "QuestEnd";
    }
    return "?";
}

const char* GameKeyName(Game::StateType key) {
    switch (key) {
        case Game::StateType::None:
            return "None";
        case Game::StateType::Prepare:
            return "Prepare";
        case Game::StateType::Play:
            return "Play";
        case Game::StateType::QuestEnd:
            return "QuestEnd";
    }
    return "?";
}

// Does nothing without a controller or a state machine, so a fade callback that arrives after the
// scene is gone has no effect.
void ChangeScene(Scene::StateType key) {
    if (Controller* controller = Controller::get_Instance(); controller && controller->StateMachine)
        controller->StateMachine->ChangeState(key, false);
}

void ChangeGame(Game::StateType key) {
    if (GameController* game = GameController::get_Instance(); game && game->StateMachine)
        game->StateMachine->ChangeState(key, false);
}
}  // namespace

// ---- the scene controller ----

Controller::Controller() : Logger(Pinwale::Logger::Get<Controller>()) {}

// The field is assigned before Setup names the first state, because the states reach the machine
// through Owner->StateMachine.
void Controller::Start() {
    StateMachine = managed::New<Scene::SceneStateMachine>(this);
    StateMachine->Setup(Scene::StateType::PhotonPrepare);
}

// The move to Play is the fade's callback, not a step beside it. The scene's Play state starts the
// game's Play state, so the boss is not spawned until the fade has called back.
void Controller::ChangeStateToPlay() {
    FadeManager::get_Instance()->SlideIn(FlowAct([] { ChangeScene(Scene::StateType::Play); }));
}

// Lists members by name for the managed side. A renamed member needs its entry here changed as
// well, and the same goes for the other MORVA_BIND blocks.
MORVA_BIND(Controller) {
    MORVA_FIELD(mainCamera);
    MORVA_FIELD(StateMachine);
    MORVA_METHOD(Start);
    MORVA_METHOD(ChangeStateToPlay);
    MORVA_GETTER(MainCamera);
}

MORVA_BIND(DebugGUI) {
    MORVA_FIELD(IsVisible);
    MORVA_METHOD(OnGUI);
    MORVA_METHOD(DebugSceneStateGUI);
}

}  // namespace Vantor::Games::CoQuestBattle::Core

namespace Vantor::Games::CoQuestBattle::Core::Scene {

SceneStateMachine::SceneStateMachine(Controller* owner) : SceneStateMachineBase(owner) {
    // One object per state is made here and kept in the map, so entering a state again meets the
    // same object with whatever its fields last held.
    stateMap = managed::New<StateMap>();
    stateMap->Add(StateType::PhotonPrepare, managed::New<PreparePhotonState>(owner));
    stateMap->Add(StateType::WaitingRoom, managed::New<WaitingRoomState>(owner));
    stateMap->Add(StateType::LoadResource, managed::New<LoadResourceState>(owner));
    stateMap->Add(StateType::Play, managed::New<PlayState>(owner));
}

// A key without an entry and an entry that is null are treated alike: both throw, with the state's
// name in the message. Callers therefore get a usable state or an exception, not null.
SceneState* SceneStateMachine::GetSceneState(StateType key) {
    SceneState* state = nullptr;
    if (!stateMap->TryGetValue(key, &state) || state == nullptr) {
        managed::ThrowNew<System::Exception>("SceneStateMachine.GetState() : 指定の状態が登録されていません [%s]",
                                             SceneKeyName(key));
    }
    return state;
}

void PreparePhotonState::Enter() {
    // The main camera belongs to the battle. It stays off while the waiting room shows its own
    // camera, and LoadResourceState::Enter turns it on again.
    if (Owner->mainCamera) Owner->mainCamera->set_enabled(false);
    if (UI::UIController* ui = Ui(); ui && ui->LoadingUI) ui->LoadingUI->Hide();
    Owner->StartCoroutine(PreparePhoton());
}

managed::Enumerator PreparePhotonState::PreparePhoton() {
    // Gives up one frame first. On a client that has already joined, the loop below ends at once,
    // and without this pause ChangeState would run while the machine is still inside Enter.
    co_yield nullptr;
    // No time limit: a client that never joins stays here (the flow has no failure path).
    while (PhotonController::get_Instance()->get_CurrentState() != PhotonController::State::JoinedRoom)
        co_yield nullptr;
    // Starting the battle is the master's right, so the other clients lose the button before the
    // curtain lifts.
    if (!PhotonNetwork::get_isMasterClient()) WaitingRoomController::get_Instance()->InVisibleStartButton();
    FadeManager::get_Instance()->SlideIn(nullptr);
    Owner->StateMachine->ChangeState(StateType::WaitingRoom, false);
    // Acts on a start that arrived during preparation. This has to follow ChangeState: while the
    // current state is still PhotonPrepare, MoveToResourceLoadState would merely set the flag
    // again and return. The flag is cleared first so that it is used once.
    if (Owner->StartHeard) {
        Owner->StartHeard = false;
        WaitingRoomController::MoveToResourceLoadState();
    }
}

void WaitingRoomState::Enter() {
    if (UI::UIController* ui = Ui(); ui && ui->FadeUI) ui->FadeUI->Hide();
    WaitingRoomController* room = WaitingRoomController::get_Instance();
    // Each client puts its own player in seat 0 and the others from seat 1 on, so a seat number
    // has a meaning on one client only and must not be sent to another.
    room->SpawnCharacter(PhotonNetwork::get_player(), 0);
    room->SpawnConnectedOtherCharacters();
}

void WaitingRoomState::Exit() {
    WaitingRoomController* room = WaitingRoomController::get_Instance();
    // The room's objects are switched off, not destroyed, so references to them stay usable after
    // the state is left.
    if (room->camera) room->camera->get_gameObject()->SetActive(false);
    if (room->rootGameObject) room->rootGameObject->SetActive(false);
    if (room->uiPanelGameObject) room->uiPanelGameObject->SetActive(false);
}

void LoadResourceState::Enter() {
    if (Owner->mainCamera) Owner->mainCamera->set_enabled(true);
    UI::UIController* ui = Ui();
    // The full-screen panel turns opaque before the FadeManager's curtain is removed. In the other
    // order the unfinished scene could show between the two.
    if (ui && ui->FadeUI) ui->FadeUI->set_Opacity(1);
    FadeManager::get_Instance()->Hide();
    if (ui && ui->LoadingUI) ui->LoadingUI->Show();
    Owner->StartCoroutine(ResourceLoad(CollectResource3DIds()));
}

// Gathers the models to load: one for each player with a usable "mCharacterId", then the enemy and
// the boss. Players without the property and characters without a record or a model id are passed
// over.
LoadResourceState::StringList* LoadResourceState::CollectResource3DIds() {
    auto* ids = managed::New<managed::List<int32_t>>();
    managed::Array<PhotonPlayer*>* players = PhotonNetwork::get_playerList();
    for (int32_t i = 0; i < players->Length(); ++i) {
        int32_t id = 0;
        if (IntProperty((*players)[i], "mCharacterId", &id)) ids->Add(id);
    }
    auto* list = managed::New<StringList>();
    if (auto* characters = Vantor::Model::Orvels::MCharacter::LoadByIds(ids)) {
        for (Vantor::Model::Orvels::MCharacter* c : *characters)
            if (c != nullptr && c->get_Resource3DId() != nullptr) list->Add(c->get_Resource3DId());
    }
    if (auto* enemy = Vantor::Model::Orvels::MEnemy::LoadFromPK(1))
        list->Add(String::New(Utf8(enemy->get_Resource3DId()) + "_mdl"));
    if (auto* boss = Vantor::Model::Orvels::MBoss::LoadFromPK(1001))
        list->Add(String::New(Utf8(boss->get_Resource3DId()) + "_mdl"));
    return list;
}

// Fills the loader singleton with paths and callbacks, waits for its download, then covers the
// screen and starts the battle's preparation. All handlers must be set before DownloadAndCache
// runs, since the loader calls them while it works.
managed::Enumerator LoadResourceState::ResourceLoad(StringList* resource3DIds) {
    using Loader = Vantor::Games::Common::ResourceLoader;
    using Effects = Vantor::Managers::EffectManager;
    Loader* loader = Loader::get_Instance();
    UI::UIController* ui = Ui();
    QuestBattle::UI::LoadingUI* loading = ui != nullptr ? ui->LoadingUI.Get() : nullptr;
    if (managed::IsAlive(loading)) loading->Show();
    while (ui != nullptr && ui->FadeUI && !ui->FadeUI->get_HasStarted()) co_yield nullptr;
    if (managed::IsAlive(loading)) loading->SetText(String::New("データ計算中..."));
    // Loaded before the path callbacks below, which ask EffectManager::get_Instance() for their
    // lists.
    Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(EffectManagerPath));
    auto* maps = managed::New<StringList>();
    maps->Add(Map::BundlePath());
    // The two empty lists stand for kinds of resource this battle does not request; lists are
    // passed, not null.
    loader->SetUp(resource3DIds, maps, managed::New<Loader::IntList>(), managed::New<StringList>(),
                  Vantor::Common::SoundManager::get_Instance()->GetQuestBattleBankPaths(false));
    loader->set_GetCacheResourcesEffectPathsFunc(managed::NewDelegate<Loader::PathsFunc>(
        [] { return Effects::get_Instance()->GetCoQuestBattleResourcesEffectPaths(); }));
    // One delegate answers for both caching and downloading, so the effects that are fetched and
    // those that are cached stay the same set.
    auto* abPaths = managed::NewDelegate<Loader::MotionPathsFunc>([](Loader::MotionSettingList* settings) {
        return Effects::get_Instance()->GetCoQuestBattleAssetBundleEffectPaths(settings);
    });
    loader->set_GetCacheAssetBundleEffectPathsFunc(abPaths);
    loader->set_GetDownloadAssetBundleEffectPathsFunc(abPaths);
    loader->set_OnUpdateStatusMessage(managed::NewDelegate<Pinwale::Action<String*>>([loading](String* text) {
        // The panel can be destroyed during a long download while the captured pointer still has
        // its old value, so IsAlive is asked at each message; a plain null test would not notice.
        if (managed::IsAlive(loading)) loading->SetText(text);
    }));
    LoadResourceState* self = this;
    // Combine adds this handler to those already registered; a plain assignment would drop them.
    // The damage patterns and the reflection setting are thus in place before the coroutine goes
    // on to the battle.
    loader->set_OnLoadFinish(managed::Combine(loader->get_OnLoadFinish(), FlowAct([self] {
                                                  self->LoadDamageUIPatterns();
                                                  Vantor::Common::GameConstant::SetReflection();
                                              })));
    // Yields to the loader's own coroutine and resumes when that has finished.
    co_yield Owner->StartCoroutine(loader->DownloadAndCache());
    // The loading panel and the opaque panel vanish inside the callback, behind the closed
    // curtain, and only then does preparation begin. The curtain lifts again in
    // Controller::ChangeStateToPlay, so the field and characters are set up unseen.
    FadeManager::get_Instance()->SlideOut(FlowAct([ui, loading] {
        if (managed::IsAlive(loading)) loading->Hide();
        if (managed::IsAlive(ui) && ui->FadeUI) ui->FadeUI->Hide();
        ChangeGame(Game::StateType::Prepare);
    }));
}

void LoadResourceState::LoadDamageUIPatterns() {
    // The prefab is loaded before get_Instance is asked for the patterns. Without a UIController
    // the patterns still get the main camera, with null for the UI camera.
    Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(DamageUIPatternsPath));
    if (auto* patterns = QuestBattle::Utils::DamageUIPatterns::get_Instance()) {
        UI::UIController* ui = Ui();
        patterns->SetCameras(Owner->get_MainCamera(), ui != nullptr ? ui->get_UICamera() : nullptr);
    }
}

// Holds no battle logic of its own: it passes the step on to the game machine, whose Play state
// does the work.
void PlayState::Enter() { ChangeGame(Game::StateType::Play); }

// ---- the waiting room ----

WaitingRoomController::WaitingRoomController() {
    playables = managed::Array<Playable*>::New(SeatCount);
    characterPositions = managed::New<managed::List<Vector3>>();
    // Entry n is where seat n stands. SpawnCharacter checks a seat against SeatCount alone and
    // then indexes this list, so the list needs at least SeatCount entries.
    characterPositions->Add(Vector3{0.25f, 0, -0.5f});
    characterPositions->Add(Vector3{1.3f, 0, -2.8f});
    characterPositions->Add(Vector3{-0.75f, 0, -2});
    characterPositions->Add(Vector3{-1.75f, 0, -3});
}

// Starts loading a player's character for a seat and places it when the load calls back, so the
// character may not exist yet when this returns. A player without a usable character id, or a seat
// out of range, gets a warning and no character.
void WaitingRoomController::SpawnCharacter(PhotonPlayer* player, int32_t seat) {
    int32_t characterId = 0;
    if (!IntProperty(player, "mCharacterId", &characterId)) {
        FlowWarn("WaitingRoomController: player " + std::to_string(player != nullptr ? player->get_ID() : -1) +
                 " has no integer \"mCharacterId\" and gets no seat");
        return;
    }
    if (seat < 0 || seat >= SeatCount) {
        FlowWarn("WaitingRoomController: seat " + std::to_string(seat) + " does not exist");
        return;
    }
    WaitingRoomController* self = this;
    LoadCharacter(characterId, player, managed::NewDelegate<PlayableAction>([self, player, seat](Playable* playable) {
                      if (playable == nullptr) return;
                      // The position is set before AddStatusView, which derives the label's place
                      // from where the character stands.
                      playable->get_transform()->set_position(self->characterPositions->get_Item(seat));
                      (*self->playables)[seat] = playable;
                      self->AddStatusView(playable, player);
                      playable->SetSecondIdleAnimation(true);
                  }));
}

void WaitingRoomController::SpawnConnectedOtherCharacters() {
    managed::Array<PhotonPlayer*>* others = PhotonNetwork::get_otherPlayers();
    // The buffer of a std::vector is ordinary memory to a garbage collector; the special allocator
    // is there so that the managed pointers in it are taken into account.
    std::vector<PhotonPlayer*, managed::GcAllocator<PhotonPlayer*>> sorted;
    for (int32_t i = 0; i < others->Length(); ++i) sorted.push_back((*others)[i]);
    // Seats follow the room ids, not the order in which Photon lists the players: ids 5, 2 and 3
    // are sorted to 2, 3 and 5 and take seats 1, 2 and 3.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](PhotonPlayer* a, PhotonPlayer* b) { return a->get_ID() < b->get_ID(); });
    for (size_t n = 0; n < sorted.size(); ++n) SpawnCharacter(sorted[n], int32_t(n + 1));
}

// Photon adds the newcomer to its list before this call, so the length already counts them: the
// first arrival sees one other player and takes seat 1, the second takes seat 2.
void WaitingRoomController::OnPhotonPlayerConnected(PhotonPlayer* player) {
    SpawnCharacter(player, PhotonNetwork::get_otherPlayers()->Length());
}

void WaitingRoomController::LoadCharacter(int32_t characterId, PhotonPlayer* player, PlayableAction* onFinish) {
    Vantor::Model::Orvels::MCharacter* record = Vantor::Model::Orvels::MCharacter::LoadFromPK(characterId);
    // Without a record onFinish is not called, so a caller cannot count on hearing back from each
    // request.
    if (record == nullptr) {
        FlowWarn("WaitingRoomController: character " + std::to_string(characterId) + " has no master record");
        return;
    }
    String* asset = String::New("_Settings/" + Utf8(record->get_Resource3DId()));
    Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
        asset, static_cast<Pellings::LifeTimeEnum>(4),
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [record, player, onFinish](String*, bool) {
                // The playable is made whatever the cache reports.
                Playable* playable = Playable::Create(record, player);
                if (onFinish != nullptr) onFinish->Invoke(playable);
            }));
}

void WaitingRoomController::AddStatusView(Playable* playable, PhotonPlayer* player) {
    Vector3 position = playable->get_transform()->get_position();
    // The label hangs at the upper edge of the mesh's bounds; a character without a renderer gets
    // it at the height of its own position.
    float top = position.y;
    if (playable->meshRenderer) top = playable->meshRenderer->get_bounds().get_max().y;
    const Vector3 anchor{position.x, top, position.z};
    UI::UIController* ui = Ui();
    // The room and the interface have different cameras. The anchor goes through the room camera
    // to a screen point and from there through the UI camera into the interface's space. If one of
    // the cameras is missing, the anchor is used unchanged.
    Vector3 world = anchor;
    if (camera && ui != nullptr && ui->UICamera)
        world = ui->UICamera->ScreenToWorldPoint(camera->WorldToScreenPoint(anchor));
    GameObject* label = Vantor::Managers::EffectManager::I18nLoadGameObject(MORVA_LITERAL(StatusPrefabPath));
    if (label == nullptr) return;
    Transform* t = label->get_transform();
    // The parent comes first, because a change of parent alters the local values. Scale and local
    // position are then reset, and the world position is written last, since resetting the local
    // position afterwards would undo it.
    t->set_parent(CharacterStatus.Get());
    t->set_localScale(Vector3{1, 1, 1});
    t->set_localPosition(Vector3{0, 0, 0});
    t->set_position(world);
    if (auto* text = label->GetComponentInChildren<UILabel>()) {
        std::string name = Utf8(player != nullptr ? player->get_name() : nullptr);
        // Each client builds the labels itself, so the mark depends on who is master when the
        // label is made and is not updated here later.
        if (player != nullptr && player->get_isMasterClient()) name += "\n(Host)";
        text->set_text(String::New(name));
    }
}

void WaitingRoomController::InVisibleStartButton() {
    if (StartButton) StartButton->SetActive(false);
}

// Moves this client by a direct call, then passes the same step on to the room.
void WaitingRoomController::OnClickGameStart() {
    PhotonController* room = PhotonController::get_Instance();
    room->ChangeStateToResourceLoad(nullptr);
    room->RPCChangeStateToResourceLoad();
}

void WaitingRoomController::MoveToResourceLoadState() {
    // A start heard while the scene still prepares would be undone by the preparation's own curtain and its move
    // to the waiting room (the load's cover lifted, or the load left for the waiting room): the preparation acts
    // on it once the waiting room stands.
    Controller* controller = Controller::get_Instance();
    if (controller != nullptr && controller->StateMachine && controller->StateMachine->CurrentState &&
        controller->StateMachine->get_CurrentStateType() == StateType::PhotonPrepare) {
        if (!controller->StartHeard)
            MorvaEngine::Debug::Log(MORVA_LITERAL(
                "co-op: the room's master started while the scene prepared; the load follows the waiting room"));
        // Records the start instead of acting on it; PreparePhotonState::PreparePhoton reads the
        // flag. The message above is logged for the first start only, though further ones may
        // arrive.
        controller->StartHeard = true;
        return;
    }
    // The scene changes in the callback, behind the closed curtain, so the waiting room is
    // switched off out of sight.
    FadeManager::get_Instance()->SlideOut(FlowAct([] { ChangeScene(StateType::LoadResource); }));
}

MORVA_BIND(SceneState) {}
MORVA_BIND(PreparePhotonState) { MORVA_METHOD(PreparePhoton); }
MORVA_BIND(WaitingRoomState) {}
MORVA_BIND(LoadResourceState) {
    MORVA_METHOD(ResourceLoad);
    MORVA_METHOD(LoadDamageUIPatterns);
}
MORVA_BIND(PlayState) {}
MORVA_BIND(SceneStateMachine) {
    MORVA_FIELD(stateMap);
    MORVA_METHOD(GetSceneState);
}
MORVA_BIND(WaitingRoomController) {
    MORVA_FIELD(camera);
    MORVA_FIELD(CharacterStatus);
    MORVA_FIELD(StartButton);
    MORVA_FIELD(rootGameObject);
    MORVA_FIELD(uiPanelGameObject);
    MORVA_FIELD(playables);
    MORVA_FIELD(characterPositions);
    MORVA_METHOD(SpawnCharacter);
    MORVA_METHOD(SpawnConnectedOtherCharacters);
    MORVA_METHOD(LoadCharacter);
    MORVA_METHOD(AddStatusView);
    MORVA_METHOD(InVisibleStartButton);
    MORVA_METHOD(OnClickGameStart);
    MORVA_METHOD(OnPhotonPlayerConnected);
    MORVA_METHOD(MoveToResourceLoadState);
    MORVA_GETTER(Camera);
    MORVA_GETTER(RootGameObject);
    MORVA_GETTER(UIPanelGameObject);
    MORVA_GETTER(Playables);
}

}  // namespace Vantor::Games::CoQuestBattle::Core::Scene

namespace Vantor::Games::CoQuestBattle::Core::Game {

GameStateMachine::GameStateMachine(GameController* owner) : GameStateMachineBase(owner) {
    stateMap = managed::New<StateMap>();
    // The idle state, in which the game machine waits until the resource load's last callback
    // sends it to Prepare.
    stateMap->Add(StateType::None, managed::New<StateNone>(owner));
    stateMap->Add(StateType::Prepare, managed::New<PrepareState>(owner));
    stateMap->Add(StateType::Play, managed::New<PlayState>(owner));
}

GameState* GameStateMachine::GetGameState(StateType key) {
    GameState* state = nullptr;
    if (!stateMap->TryGetValue(key, &state) || state == nullptr)
        managed::ThrowNew<System::Exception>("GameStateMachine.GetState() : 指定の状態が登録されていません [%s]",
                                             GameKeyName(key));
    return state;
}

void PrepareState::Enter() {
    // The order matters from here on: the field is made, then the local character is bound and
    // announced, then the gauges are added, and only then does the client begin to wait for the
    // others.
    SetupMap();
    SpwanLocalCharacter();
    // Every player's character gets its hit-point gauge for the battle, as each enemy gets one when made.
    if (Owner->characterContainer) {
        for (Characters::Playable* playable : *Owner->characterContainer->get_MapObjects())
            if (managed::IsAlive(playable) && !playable->StatusGaugeUI) playable->AddStatusView();
    }
    // Runs on the master too: AllPlayersReady goes through the whole player list, so the master
    // must report itself ready like anyone else. The second wait, for all reports, is the master's
    // alone.
    Owner->StartCoroutine(WaitOtherClient());
    if (PhotonNetwork::get_isMasterClient()) Owner->StartCoroutine(WaitForReady());
}

// Asks for the night version of the field. FieldMap becomes null when the field does not load,
// which Map::Create reports.
void PrepareState::SetupMap() { Owner->FieldMap = Map::Create(Map::BundlePath(), true); }

void PrepareState::SpwanLocalCharacter() {
    Characters::Playable* mine = Owner->characterContainer ? Owner->characterContainer->get_MyPlayable() : nullptr;
    // Leaving early means that no view id goes out, and the other clients wait for that id before
    // they report ready.
    if (mine == nullptr) {
        Controller::get_Instance()->Logger->Error(MORVA_LITERAL("PrepareState: the local player has no character"));
        return;
    }
    // Must come before the last line, which sends the id this view receives. The other clients use
    // that id to bind their copy of the character.
    mine->AddPhotonView();
    if (UI::AttackUI* attack = UI::AttackUI::get_Instance()) {
        attack->RepositionAttackButton(mine);
        attack->SetCoolTimeToHeavyAttack(mine);
    }
    Characters::PlayableController::get_Instance()->SetUp(mine);
    PhotonController::get_Instance()->SendPlayablePhotonViewId(mine->PhotonView->get_viewID());
}

// Checks once a frame whether all characters here have their network view, then publishes that
// this client is ready. A destroyed character counts as unbound and keeps the wait going; an empty
// container passes at once.
managed::Enumerator PrepareState::WaitOtherClient() {
    CharacterContainer::PlayableList* playables = Owner->characterContainer->get_MapObjects();
    co_yield nullptr;
    for (;;) {
        bool all = true;
        for (Characters::Playable* p : *playables) all = all && managed::IsAlive(p) && p->get_HasSetupedPhotonView();
        if (all) break;
        co_yield nullptr;
    }
    auto* properties = managed::New<System::Collections::Hashtable>();
    // The key and the type must match what AllPlayersReady looks for: a boxed bool, since
    // TrueProperty refuses other types. Photon merges the table into the player's properties, so
    // "mCharacterId" stays.
    properties->set_Item(MORVA_LITERAL("readyToStart"), managed::Box(true));
    PhotonNetwork::get_player()->SetCustomProperties(properties);
}

bool PrepareState::AllPlayersReady() {
    managed::Array<PhotonPlayer*>* players = PhotonNetwork::get_playerList();
    for (int32_t i = 0; i < players->Length(); ++i)
        if (!TrueProperty((*players)[i], "readyToStart")) return false;
    return true;
}

// Reads readiness from the replicated properties each frame instead of counting messages. A player
// who leaves drops out of the player list and no longer holds up the start.
managed::Enumerator PrepareState::WaitForReady() {
    co_yield nullptr;
    while (!AllPlayersReady()) co_yield nullptr;
    PhotonController::get_Instance()->RPCChangeStateToPlay();
}

void PlayState::Enter() {
    // The master alone spawns; the other clients build their copy when TestSpawnBoss announces it.
    // The two numbers are the keys of the boss record and of its AI record.
    if (PhotonNetwork::get_isMasterClient()) TestSpawnBoss(1001, 1001);
}

Vantor::Games::Common::Character::Status::EnemyMaster* PlayState::EnemyMasterOf(int32_t enemyId) {
    auto* record = Vantor::Model::Orvels::MEnemy::LoadFromPK(enemyId);
    return record != nullptr ? managed::New<Vantor::Games::Common::Character::Status::EnemyMaster>(record) : nullptr;
}

Vantor::Games::Common::Character::Status::EnemyMaster* PlayState::BossMasterOf(int32_t bossId, int32_t bossAiId) {
    auto* boss = Vantor::Model::Orvels::MBoss::LoadFromPK(bossId);
    auto* ai = Vantor::Model::Orvels::MBossAi::LoadFromPK(bossAiId);
    // A boss needs both records, and lacking one gives null. CreateBoss accepts that null and
    // turns it into a warning.
    if (boss == nullptr || ai == nullptr) return nullptr;
    return managed::New<Vantor::Games::Common::Character::Status::EnemyMaster>(boss, ai);
}

// Makes an enemy with its status and gauge but without view, position or AI, which TestSpawnEnemy
// adds on the spawning client. Missing data gives a warning and null, so callers check the result.
Characters::Enemy* PlayState::CreateEnemy(int32_t enemyId,
                                          Vantor::Games::Common::Character::Status::EnemyMaster* master) {
    auto* record = Vantor::Model::Orvels::MEnemy::LoadFromPK(enemyId);
    if (record == nullptr || master == nullptr) {
        FlowWarn("PlayState: enemy " + std::to_string(enemyId) + " has no master record");
        return nullptr;
    }
    auto* status = managed::New<Vantor::Games::Common::Character::Status::CharacterStatus>(record, 1);
    // Replaces the hit points that the status took from its record, so a new enemy starts at 200
    // of 200.
    status->set_HpMax(Characters::Enemy::SpawnHp);
    status->set_Hp(Characters::Enemy::SpawnHp);
    Characters::Enemy* enemy = Characters::Enemy::Create(master, status);
    return enemy != nullptr ? enemy->AddStatusGaugeUI() : nullptr;
}

Characters::Enemy* PlayState::CreateBoss(int32_t bossId,
                                         Vantor::Games::Common::Character::Status::EnemyMaster* master) {
    auto* record = Vantor::Model::Orvels::MBoss::LoadFromPK(bossId);
    if (record == nullptr || master == nullptr) {
        FlowWarn("PlayState: boss " + std::to_string(bossId) + " has no master records");
        return nullptr;
    }
    // The record is joined by an explicit element type here, unlike the status of an ordinary
    // enemy, which is made from the record and a number alone.
    auto* status = managed::New<Vantor::Games::Common::Character::Status::CharacterStatus>(
        record, Vantor::Common::CharacterElementType::Atk, 1);
    status->set_HpMax(Characters::Enemy::SpawnHp);
    status->set_Hp(Characters::Enemy::SpawnHp);
    Characters::Enemy* boss = Characters::Enemy::Create(master, status);
    return boss != nullptr ? boss->AddStatusGaugeUI() : nullptr;
}

Characters::Enemy* PlayState::TestSpawnEnemy(int32_t enemyId) {
    auto* master = EnemyMasterOf(enemyId);
    Characters::Enemy* enemy = CreateEnemy(enemyId, master);
    if (enemy == nullptr) return nullptr;
    // The view is added first because the announcement below sends its id.
    enemy->AddPhotonView();
    enemy->get_transform()->set_position(Vector3{0, 0, 3});
    enemy->AddAI(managed::New<Characters::AI::EnemyAI>(enemy, master));
    // Read back after being set, so the other clients are told the place where the enemy really
    // stands.
    const Vector3 p = enemy->get_transform()->get_position();
    PhotonController::get_Instance()->SpawnEnemyOnNetWork(enemy->PhotonView->get_viewID(), enemyId, p.x, p.y, p.z);
    return enemy;
}

Characters::Enemy* PlayState::TestSpawnBoss(int32_t bossId, int32_t bossAiId) {
    auto* master = BossMasterOf(bossId, bossAiId);
    Characters::Enemy* boss = CreateBoss(bossId, master);
    if (boss == nullptr) return nullptr;
    boss->AddPhotonView();
    boss->get_transform()->set_position(Vector3{0, 0, 5});
    boss->AddAI(managed::New<Characters::AI::EnemyAI>(boss, master));
    const Vector3 p = boss->get_transform()->get_position();
    // Both ids travel with the call, because building the boss's master data takes both records,
    // as BossMasterOf shows.
    PhotonController::get_Instance()->SpawnBossOnNetWork(boss->PhotonView->get_viewID(), bossId, bossAiId, p.x, p.y,
                                                         p.z);
    return boss;
}

MORVA_BIND(GameState) {}
MORVA_BIND(StateNone) {}
MORVA_BIND(PrepareState) {
    MORVA_METHOD(SetupMap);
    MORVA_METHOD(SpwanLocalCharacter);
    MORVA_METHOD(WaitOtherClient);
    MORVA_METHOD(WaitForReady);
}
MORVA_BIND(PlayState) {
    MORVA_METHOD(TestSpawnBoss);
    MORVA_METHOD(TestSpawnEnemy);
}
MORVA_BIND(GameStateMachine) {
    MORVA_FIELD(stateMap);
    MORVA_METHOD(GetGameState);
}

}  // namespace Vantor::Games::CoQuestBattle::Core::Game

namespace Vantor::Games::CoQuestBattle::Core {

// Returns a new list in order of room id and leaves the container's own order alone. Without a
// container the list is empty.
CharacterContainer::PlayableList* CharacterContainer::get_SortedPlayables() {
    auto* sorted = managed::New<PlayableList>();
    std::vector<Characters::Playable*, managed::GcAllocator<Characters::Playable*>> items;
    if (mapObjects)
        for (Characters::Playable* p : *mapObjects) items.push_back(p);
    // A character without a player sorts as 0, ahead of the players, whose ids Photon counts from
    // 1. Equal ids keep their order because the sort is stable.
    auto id = [](Characters::Playable* p) { return p->get_Player() != nullptr ? p->get_Player()->get_ID() : 0; };
    std::stable_sort(items.begin(), items.end(),
                     [&](Characters::Playable* a, Characters::Playable* b) { return id(a) < id(b); });
    for (Characters::Playable* p : items) sorted->Add(p);
    return sorted;
}

Characters::Playable* CharacterContainer::get_MyPlayable() {
    if (!mapObjects) return nullptr;
    // Destroyed characters can remain in the list, hence the test before get_IsLocal is called.
    for (Characters::Playable* p : *mapObjects)
        if (managed::IsAlive(p) && p->get_IsLocal()) return p;
    return nullptr;
}

MORVA_BIND(CharacterContainer) {
    MORVA_GETTER(SortedPlayables);
    MORVA_GETTER(MyPlayable);
}

bool GameController::OnInitialize() {
    StateMachine = managed::New<Game::GameStateMachine>(this);
    StateMachine->Setup(Game::StateType::None);
    return false;
}

// Binds the copy of another player's character once that player's view id has arrived. The match
// goes by room id, so it does not depend on both sides holding the same player object.
void GameController::SetupOtherPlayablePhotonView(PhotonPlayer* player, int32_t viewId) {
    Characters::Playable* found = nullptr;
    if (characterContainer && characterContainer->mapObjects && player != nullptr) {
        for (Characters::Playable* p : *characterContainer->mapObjects)
            if (managed::IsAlive(p) && p->get_Player() != nullptr && p->get_Player()->get_ID() == player->get_ID())
                found = p;
    }
    if (found == nullptr) {
        Controller::get_Instance()->Logger->Error(MORVA_LITERAL("Playable not found"));
        return;
    }
    if (found->get_HasSetupedPhotonView()) {
        // A second binding would put two views on one character.
        FlowWarn("GameController: player " + std::to_string(player->get_ID()) + "'s character is bound already");
        return;
    }
    // From here on get_HasSetupedPhotonView should hold for this character, which is what
    // WaitOtherClient polls for.
    found->AddPhotonView(viewId);
}

MORVA_BIND(GameController) {
    MORVA_FIELD(enemyContainer);
    MORVA_FIELD(characterContainer);
    MORVA_FIELD(FieldMap);
    MORVA_FIELD(StateMachine);
    MORVA_METHOD(SetupOtherPlayablePhotonView);
    MORVA_GETTER(EnemyContainer);
    MORVA_GETTER(CharacterContainer);
}

// ---- the field ----

String* Map::BundlePath() { return String::New(Replaced(TestPrefabPath, "Default/Prefabs/", "")); }

Map* Map::Create(String* path, bool isNighttime) {
    GameObject* go = Vantor::Common::AssetBundleLoader::LoadGameObject(path, nullptr, Pellings::CategoryEnum::Default,
                                                                       Pellings::LifeTimeEnum::Immediate);
    if (go == nullptr) {
        FlowWarn("Map: the field " + Utf8(path) + " did not load");
        return nullptr;
    }
    // The component goes on the object that ReAttachShader returns, which can be a child of the
    // loaded one. Setup later looks for "MAP" and the lights directly below that object.
    GameObject* target = ReAttachShader(go);
    auto* map = target->AddComponent<Map>();
    map->Setup(isNighttime);
    return map;
}

GameObject* Map::ReAttachShader(GameObject* gameObject) {
    GameObject* current = gameObject;
    // The engine adds "(Clone)" to the name of an instance. For "pfb_a(Clone)" this looks for a
    // child "pfb_a" and goes on with it; without such a child the object itself is used.
    if (Transform* inner =
            gameObject->get_transform()->Find(String::New(Replaced(Utf8(gameObject->get_name()), "(Clone)", ""))))
        current = inner->get_gameObject();
    Transform* mapChild = current->get_transform()->Find(MORVA_LITERAL("MAP"));
    auto* renderer = mapChild != nullptr ? mapChild->GetComponent<MorvaEngine::Renderer>() : nullptr;
    // These are the shared materials, so a new shader reaches everything that uses them and no
    // copies are made. Without the child or its renderer the shaders stay as they are and the
    // object is still returned.
    managed::Array<MorvaEngine::Material*>* materials = renderer != nullptr ? renderer->get_sharedMaterials() : nullptr;
    if (materials != nullptr) {
        for (MorvaEngine::Material* material : *materials) {
            if (material == nullptr || material->get_shader() == nullptr) continue;
            // Bundle materials point at the bundle's shaders; the build's shader of that name replaces them.
            if (MorvaEngine::Shader* local = MorvaEngine::Shader::Find(material->get_shader()->get_name()))
                material->set_shader(local);
        }
    }
    return current;
}

void Map::Setup(bool night) {
    if (auto* layers = Vantor::Games::Common::LayerManager::get_Instance())
        Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), layers->get_LayerMap());
    // The suffix has to go before SetupRealTimeLight runs, because that function builds the names
    // of the lights from this name.
    get_gameObject()->set_name(String::New(Replaced(Utf8(get_gameObject()->get_name()), "(Clone)", "")));
    Transform* mapChild = get_transform()->Find(MORVA_LITERAL("MAP"));
    mapGameObject = mapChild != nullptr ? mapChild->get_gameObject() : nullptr;
    SetupRealTimeLight(night);
}

void Map::SetupRealTimeLight(bool night) {
    const std::string name = Utf8(get_gameObject()->get_name());
    // The light's name is the field's with "pfb" exchanged: for "pfb_a" the day light is
    // "D_RealtimeLight_a" and the night light "N_RealtimeLight_a". Renaming a field prefab means
    // renaming its lights.
    Transform* day = get_transform()->Find(String::New(Replaced(name, "pfb", "D_RealtimeLight")));
    Transform* nightLight = get_transform()->Find(String::New(Replaced(name, "pfb", "N_RealtimeLight")));
    // Stored before the check, so the chosen time of day is known even when a light is missing. In
    // that case neither light is switched and realtimeLight keeps its value.
    isNighttime = night;
    if (day == nullptr || nightLight == nullptr) {
        Controller::get_Instance()->Logger->Error(String::New("Map: " + name + " lacks its day or night light"));
        return;
    }
    // One light goes on and the other off, whatever the prefab had active, so day and night light
    // do not shine together.
    day->get_gameObject()->SetActive(!night);
    nightLight->get_gameObject()->SetActive(night);
    realtimeLight = (night ? nightLight : day)->GetComponent<MorvaEngine::Light>();
}

MORVA_BIND(Map) {
    MORVA_FIELD(mapGameObject);
    MORVA_FIELD(realtimeLight);
    MORVA_FIELD(isNighttime);
    MORVA_METHOD(Create);
    MORVA_METHOD(ReAttachShader);
    MORVA_METHOD(Setup);
    MORVA_METHOD(SetupRealTimeLight);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetupCollider);
}

}  // namespace Vantor::Games::CoQuestBattle::Core
