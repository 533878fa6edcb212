/*
 * Runs one quest battle from scene load to result. Start reads the play's data from the scene
 * parameter and hands over to the CacheAndStart coroutine, which loads, builds the field through
 * SetUpGameLogic and opens play. From then on the managers' events drive it: kills, broken boxes,
 * the end point and the party's defeat. A block change writes a snapshot, which a later start of
 * the same play resumes. Theaters, cut-ins and pauses switch input off, and whatever ends them has
 * to switch it on again.
 */
#include "game/battle/quest/QuestBattleController.h"

#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/async/ReadyOperations.h"
#include "framework/core/logging/Logger.h"
#include "game/api/QuestBattleApi.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/battle/common/ResourceLoader.h"
#include "game/battle/common/WarmUpCameraHold.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/NavigatorArrow.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/CutInManagers.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/MapManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/FollowFriendInfo.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/MapBox.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleTutorial.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Boss.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/battle/result/QuestResultViewController.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/Game.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/Fade.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/menus/MenuBgController.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/chat/ChatController.h"
#include "game/model/CharacterModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/QuestBattle/Result/QuestResultModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestBlockObjects.h"
#include "game/model/QuestStage.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::QuestBattle {
namespace {
using Managers::BossManager;
using Managers::EnemiesManager;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Prefs = Vantor::Common::PlayerPrefsManager;
using Vantor::Common::GameConstant;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;
using Vantor::Menus::Quest::QuestRecords;
using String = System::String;

// OnDestroy does not clear this root; get_Instance filters out a destroyed controller instead.
managed::StaticRoot<QuestBattleController> s_instance{managed::StaticImage::Game};

// The boss gauge's depth while the boss cut-in shows it: the cut-in's caption's, in front of the boss the cut-in
// stands 200 units nearer the UI camera than the screen.
constexpr float kBossCutInGaugeZ = -400;
// The screen's dimming (the block change's fade, depth 50 in the gauge's panel) stands just under the gauge's widgets
// (30-33) meanwhile, so the gauge reads over it as the boss and the caption do; the gauge is made as the boss starts,
// which may be after the cut-in has begun, so the fade moves rather than the gauge's widgets.
constexpr int32_t kBossCutInFadeDepth = 29;

// Wraps a callable without arguments as an action. The callables passed in capture by value,
// because most run after the function that made them has returned.
template <class F>
System::Action* Act(F f) {
    return managed::NewDelegate<System::Action>(f);
}

// Null reads as the empty string, so callers can compare without a check of their own.
std::string Utf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }
String* Key(const char* key) { return String::New(key); }
// A null text matches nothing, not even an empty value.
bool TextIs(String* s, const char* text) { return s != nullptr && Utf8(s) == text; }

// Keeps first-seen order and drops null and empty values: adding a, b, a leaves a, b.
void AddUnique(QuestBattleController::StringList* list, String* value) {
    if (value == nullptr || value->Length() == 0) return;
    for (int32_t i = 0; i < list->Count(); ++i)
        if (list->get_Item(i)->Equals(value)) return;
    list->Add(value);
}

QuestRecords* Records() { return QuestRecords::get_Instance(); }

SoundManager* Sound() { return SoundManager::get_Instance(); }

// The quest kind of a "quest_type" text; a text naming no kind reads Main, as the API's path rule does.
Model::QuestType ParseQuestType(String* text) {
    // The comparison is exact and case-sensitive: "Weekly" gives Weekly, while "weekly" falls
    // through to Main.
    const std::string t = Utf8(text);
    if (t == "Guerrilla") return Model::QuestType::Guerrilla;
    if (t == "Weekly") return Model::QuestType::Weekly;
    if (t == "Limited") return Model::QuestType::Limited;
    return Model::QuestType::Main;
}

// The snapshot text with the play's own ids added (the keys are replaced when present).
String* Tagged(String* json, int32_t stageId, int32_t playLogId) {
    System::Object* value = managed::json::Parse(json);
    // A text that is not a JSON object comes back unchanged and so carries no ids.
    if (managed::json::KindOf(value) != managed::json::Kind::Object) return json;
    auto* object = static_cast<managed::json::JsonObject*>(value);
    object->set_Item(Key(QuestBattleController::SnapshotStageIdKey), managed::Box<int64_t>(stageId));
    object->set_Item(Key(QuestBattleController::SnapshotPlayLogIdKey), managed::Box<int64_t>(playLogId));
    return managed::json::WriteString(object);
}

// The two ids a snapshot carries: false when the text does not read or carries neither (an older snapshot).
bool SnapshotIds(String* json, int64_t& stageId, int64_t& playLogId, bool& hasIds) {
    hasIds = false;
    System::Object* value = managed::json::Parse(json);
    if (managed::json::KindOf(value) != managed::json::Kind::Object) return false;
    auto* object = static_cast<managed::json::JsonObject*>(value);
    System::Object* stage = nullptr;
    System::Object* play = nullptr;
    const bool a = object->TryGetValue(Key(QuestBattleController::SnapshotStageIdKey), &stage);
    const bool b = object->TryGetValue(Key(QuestBattleController::SnapshotPlayLogIdKey), &play);
    // Without either id the text still counts as readable, and hasIds stays false to tell the
    // caller that it is tied to no play. As soon as one key is there, both must be integers or the
    // text is refused.
    if (!a && !b) return true;
    hasIds = true;
    if (managed::json::KindOf(stage) != managed::json::Kind::Integer ||
        managed::json::KindOf(play) != managed::json::Kind::Integer)
        return false;
    stageId = managed::json::IntegerValue(stage);
    playLogId = managed::json::IntegerValue(play);
    return true;
}

// WriteSnapshot writes the records and the party's state as a pair, so they are removed as a pair;
// one alone would describe half a battle.
void DeleteSnapshot() {
    Prefs::DeleteKey(Key(Prefs::PrefsQuestRecordSnapshot));
    Prefs::DeleteKey(Key(Prefs::PrefsQuestPlayable));
    Prefs::Save();
}

// Made here rather than by local lambdas in the coroutines: a local kept across a suspension lives in the
// coroutine's frame.
Games::Common::ResourceLoader::MotionPathsFunc* BundleEffectPathsFunc() {
    using Loader = Games::Common::ResourceLoader;
    // The effect manager is looked up when the loader calls this, not when the delegate is made.
    return managed::NewDelegate<Loader::MotionPathsFunc>([](Loader::MotionSettingList* settings) {
        return Managers::EffectManager::get_Instance()->GetQuestBattleAssetBundleEffectPaths(settings);
    });
}

// Accepts null, so the controlled character and the entries of the friends' list can be passed
// unchecked.
void HaltPlayable(Characters::Playable* p) {
    if (p == nullptr) return;
    p->StopCharacter(String::Empty(), 0);
    p->SetAnimatorStateRunning(false);
}
}  // namespace

// ---- the result carrier ----

void Data::QuestBattleResult::Start() { MorvaEngine::Object::DontDestroyOnLoad(get_gameObject()); }

// ---- start, caching and set-up ----

QuestBattleController::QuestBattleController()
    : logger(Pinwale::Logger::Get<QuestBattleController>()),
      questType(String::New("Main")),
      UICenterPath(String::New(DefaultUICenterPath)) {}

QuestBattleController* QuestBattleController::get_Instance() {
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

// Without a tutorial manager the play counts as an ordinary one.
bool QuestBattleController::get_IsTutorial() {
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    return tutorial != nullptr && tutorial->get_IsTutorial();
}

void QuestBattleController::Awake() {
    // Set before the manager prefabs load, since their start-up code may already ask for the
    // controller.
    s_instance = this;
    GameConstant::SetPrefsOptionGraphicQuality(true);
    Vantor::Common::AssetBundleLoader::CacheStart();
    // Off during the battle. The finish handlers and GotoMyPage set it to 2 when the battle is
    // over.
    MorvaEngine::QualitySettings::set_antiAliasing(0);
    MorvaEngine::Application::set_targetFrameRate(60);
    logger = Pinwale::Logger::Get<QuestBattleController>();
    using Vantor::I18n;
    // The result of this load is not kept: the cut-scene manager is later reached through its own
    // instance.
    I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/Manager/CutSceneManager"));
    if (GameObject* effects = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/Manager/EffectManager")))
        effectManager = effects->GetComponent<Managers::EffectManager>();
    I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/Manager/AttackDisplayManager"));
    I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/Manager/QuestBattleDebugWindow"));
    if (GameObject* cutIns = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/Manager/CutinEffectManager")))
        cutInEffectManager = cutIns->GetComponent<Managers::CutInEffectManager>();
    if (cutInEffectManager) cutInEffectManager->SetParent(GameObject::Find(UICenterPath));
    GameConstant::SetReflection();
    // The carrier has to exist before any finish request can be answered, as the response is
    // stored on it.
    InitializeResultGameObject();
    if (auto* backgrounds = Vantor::Menus::Common::MenuBgManager::get_Instance()) backgrounds->AllReleaseBg();
    AttackSoundManager::get_Instance()->Init();
}

void QuestBattleController::Start() {
    // Opaque from the first frame, so the field is not seen while it is being built.
    // SetUpGameLogic fades it out, or hides it once an opening theater has started.
    if (fade) fade->set_Opacity(1);
    if (fadePause) fadePause->set_Opacity(0);
    if (GameObject* arrow = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("Common/Manager/NavigatorArrow3D"))) {
        navigatorArrow = arrow->GetComponent<::NavigatorArrow>();
        if (navigatorArrow) navigatorArrow->PlayablesManager = playablesManager.Get();
        Vantor::Utils::LayersUtils::SetLayerRecursively(arrow, MORVA_LITERAL("Navi"));
    }
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
    const int32_t playLog = parameter->Get<int32_t>("play_log_id", 0);
    const int32_t stage = parameter->Get<int32_t>("stage_id", 0);
    characters = managed::As<managed::Array<Model::CharacterModel*>*>(parameter->Get<System::Object*>("characters"));
    // From here on characters is not null, which lets ReleaseBattleInputs read null as a battle
    // that never started.
    if (characters == nullptr) characters = managed::Array<Model::CharacterModel*>::New(0);
    preDroppedBoxes = parameter->Get<Model::PreDroppedBoxes>("pre_dropped_boxes", Model::PreDroppedBoxes{});
    preEnemyDroppedContents =
        managed::As<EnemyDropList*>(parameter->Get<System::Object*>("pre_enemy_dropped_contents"));
    // QuestProgressResume walks this list and the soul-piece list without a null check, so a
    // missing entry becomes an empty list.
    if (preEnemyDroppedContents == nullptr) preEnemyDroppedContents = managed::New<EnemyDropList>();
    preDroppedSoulpieces = managed::As<SoulpieceList*>(parameter->Get<System::Object*>("pre_dropped_soul_pieces"));
    if (preDroppedSoulpieces == nullptr) preDroppedSoulpieces = managed::New<SoulpieceList>();

    // The drops' master rows warmed, and the lists the effect manager shows them from.
    auto* itemIds = managed::New<IntList>();
    // Kept apart from itemIds because the soul-piece categories are looked up from the box
    // contents again further down. Each box adds its content id here, whatever its content type.
    auto* boxContentIds = managed::New<IntList>();
    if (preDroppedBoxes.Blocks != nullptr) {
        for (int32_t b = 0; b < preDroppedBoxes.Blocks->Count(); ++b) {
            auto* boxes = preDroppedBoxes.Blocks->get_Item(b).Boxes;
            for (int32_t i = 0; boxes != nullptr && i < boxes->Count(); ++i)
                boxContentIds->Add(boxes->get_Item(i).BoxParameter.ContentId);
        }
    }
    for (int32_t i = 0; i < boxContentIds->Count(); ++i) itemIds->Add(boxContentIds->get_Item(i));
    auto* dropContentIds = managed::New<IntList>();
    auto* characterIds = managed::New<IntList>();
    for (int32_t i = 0; i < preEnemyDroppedContents->Count(); ++i) {
        const Model::PreEnemyDroppedContents& drop = preEnemyDroppedContents->get_Item(i);
        // Takes each drop's id, while the two lines below sort items and characters into their own
        // lists.
        dropContentIds->Add(drop.ContentId);
        if (TextIs(drop.ContentType, "item")) itemIds->Add(drop.ContentId);
        if (TextIs(drop.ContentType, "character")) characterIds->Add(drop.ContentId);
    }
    auto* soulIds = managed::New<IntList>();
    for (int32_t i = 0; i < preDroppedSoulpieces->Count(); ++i) soulIds->Add(preDroppedSoulpieces->get_Item(i).Id);
    using Model::Orvels::MItemSoulPieceCategory;
    // The categories load first because each one names an item row, and that id has to be in
    // itemIds before the single item load below.
    MItemSoulPieceCategory::CategoryList* categories = MItemSoulPieceCategory::LoadByIds(soulIds);
    for (int32_t i = 0; categories != nullptr && i < categories->Count(); ++i)
        itemIds->Add(categories->get_Item(i)->get_MItemId());
    Model::Orvels::MItem::LoadByIds(itemIds);
    if (categories == nullptr) categories = managed::New<MItemSoulPieceCategory::CategoryList>();
    // Adds the categories found through the items of boxes and enemy drops. Nothing filters
    // duplicates, so a category already loaded for a pre-dropped soul piece can appear twice.
    for (IntList* ids : {boxContentIds, dropContentIds}) {
        MItemSoulPieceCategory::CategoryList* more = MItemSoulPieceCategory::LoadFromMItemIds(ids);
        for (int32_t i = 0; more != nullptr && i < more->Count(); ++i) categories->Add(more->get_Item(i));
    }
    if (effectManager) {
        effectManager->soulPieceCategories = categories;
        effectManager->dropCharacters = Model::Orvels::MCharacter::LoadByIds(characterIds);
    }

    auto* friendModel = managed::As<Model::MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel*>(
        parameter->Get<System::Object*>("following_friend"));
    // A friend without a leader character counts as no friend, both for the companion and for the
    // buff icons.
    const bool hasFriend = friendModel != nullptr && friendModel->get_LeaderCharacter() != nullptr;
    if (hasFriend) {
        String* name = friendModel->get_Player() != nullptr ? friendModel->get_Player()->get_Name() : String::Empty();
        followFriendInfo = managed::New<Characters::FollowFriendInfo>(name, friendModel->get_LeaderCharacter());
    }
    const bool expUp = parameter->Get<bool>("exp_up_item", false);
    auto* buffs = managed::As<IntList*>(parameter->Get<System::Object*>("used_buff_items"));
    if (buffs == nullptr) buffs = managed::New<IntList>();
    if (uiController && uiController->buffitemUI) uiController->buffitemUI->SetBuffItemsIcon(hasFriend, expUp, buffs);
    questType = parameter->Get<String*>("quest_type", String::New("Main"));
    // The default above covers a missing key, this line a key that was stored with null.
    if (questType == nullptr) questType = String::New("Main");
    const int32_t questId = parameter->Get<int32_t>("quest_id", 0);
    quest = Model::Quest::Load(ParseQuestType(questType), questId);
    // Both parts are needed to skip the theaters: a level was cleared before and the option to
    // show cleared stories is off. A first visit shows them whatever the option says.
    dontDisplayTheater = parameter->Get<bool>("has_cleared_any_level", false) &&
                         !Prefs::GetBool(Key(Prefs::PrefsOptionShowStoryCleared), false);
    // A resume, if there is one, happens inside this call and therefore before StartQuest touches
    // the records.
    QuestBattlePlaySuccess(playLog, stage);
    // Input stays off through the loading; RestartPlayController gives it back after the start or
    // after the opening theater.
    DisableUiControllers();
    Records()->StartQuest();
    if (GameObject* patterns =
            Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("QuestBattle/UI/DamageUIPatterns"))) {
        if (auto* damage = patterns->GetComponent<Utils::DamageUIPatterns>()) {
            damage->SetCameras(gameManager ? gameManager->get_MainCamera() : nullptr,
                               uiController ? uiController->CurrentUICamera.Get() : nullptr);
        }
    }
    // The component is added here, but SetUpGameLogic initializes it after the load, when the
    // block has been built.
    if (get_IsTutorial()) get_gameObject()->AddComponent<QuestBattleTutorial>();
}

void QuestBattleController::QuestBattlePlaySuccess(int32_t playLog, int32_t stage) {
    playLogId = playLog;
    stageId = stage;
    // The stage is looked up within the quest type, so questType must be set before this method is
    // called.
    Model::QuestStage* found = Model::QuestStage::GetById(stage, questType);
    if (found == nullptr) {
        // Nothing of the battle can be built without its stage.
        logger->Error(String::New(("the stage " + std::to_string(stage) + " of the play has no rows").c_str()));
        return;
    }
    questStage = found;
    questBlockSequence = questStage->GetSequence();
    actualBlock = questBlockSequence->GetCurrent();
    // The tutorial does not resume. A resume steps the block sequence forward and thins out the
    // drop lists, so it has to come before the coroutine builds the current block.
    if (Prefs::HasKey(Key(Prefs::PrefsQuestRecordSnapshot)) && !get_IsTutorial()) QuestProgressResume();
    StartCoroutine(CacheAndStart());
}

// Coroutine from the loading screen to the start of play: collect the paths, download, build the
// field, warm it up, then reveal it. Each co_yield gives frames back to the engine, so the loading
// screen stays alive and scene objects can change between the steps.
managed::Enumerator QuestBattleController::CacheAndStart() {
    if (loading) loading->Show();
    while (fade && !fade->get_HasStarted()) co_yield nullptr;
    if (loading) loading->SetText(MORVA_LITERAL("データ計算中..."));
    // Models and maps are collected for the whole stage and not just for the current block, so
    // GotoNextBlock can build later blocks without another loading step.
    StringList* models = GetCharacterResource3dIds();
    StringList* maps = GetRequiredMaps();
    auto* loader = Games::Common::ResourceLoader::get_Instance();
    loader->SetUp(models, maps, questStage->get_TheaterIds(), questStage->GetTextureVariationPathEnemyAndBoss(),
                  Sound()->GetQuestBattleBankPaths(get_IsTutorial()));
    using Loader = Games::Common::ResourceLoader;
    loader->set_GetCacheResourcesEffectPathsFunc(managed::NewDelegate<Loader::PathsFunc>(
        [] { return Managers::EffectManager::get_Instance()->GetQuestBattleResourcesEffectPaths(); }));
    loader->set_GetCacheAssetBundleEffectPathsFunc(BundleEffectPathsFunc());
    loader->set_GetDownloadAssetBundleEffectPathsFunc(BundleEffectPathsFunc());
    // The progress callbacks hold their own reference to the loading screen and test it at each
    // call, since they outlive this stretch of the coroutine.
    managed::Ref<UI::LoadingUI> screen = loading;
    loader->set_OnUpdateProgress(managed::NewDelegate<Pinwale::Action<float>>([screen](float value) {
        if (screen) screen->SetProgress(value);
    }));
    loader->set_OnUpdateStatusMessage(managed::NewDelegate<Pinwale::Action<String*>>([screen](String* text) {
        if (screen) screen->SetText(text);
    }));
    // The field build's off-screen target, made now in a light frame: made in the field build, its surfaces would
    // cost that frame milliseconds more.
    warmUpTarget = Games::Common::TakeWarmUpTarget(BattleCamera());
    // Suspends until the download coroutine has ended; the field built below uses what it cached.
    co_yield StartCoroutine(loader->DownloadAndCache());
    // The field is built and drawn once off-screen while the loading screen still covers it, and the screen goes
    // in that same frame: the driver's first draws of the field's, the party's and the enemies' shaders fall in
    // the load instead of the battle's first frames.
    SetUpGameLogic();
    MorvaEngine::RenderTexture* target = warmUpTarget.Get();
    warmUpTarget = nullptr;  // the warm-up gives it back
    // The returned mark stands for the warm-up draws. If they are already made, neither the wait
    // nor the camera hold is needed.
    if (const int64_t warmUps = WarmUpField(target); !Games::Common::WarmUpDrawsMade(warmUps)) {
        // The driver builds the field's code on its warm-up thread: until it has, the loading screen stays and the
        // battle's camera draws nothing under it, or its first draws of the field would build that code here.
        // The battle shows and hides its layers meanwhile (a theater before the action that ends during the wait
        // shows the party and the enemies again): the hold leaves the culling mask to them.
        managed::Ref<Games::Common::WarmUpCameraHold> hold = Games::Common::WarmUpCameraHold::Hold(BattleCamera());
        while (!Games::Common::WarmUpDrawsMade(warmUps)) co_yield nullptr;
        Games::Common::WarmUpCameraHold::Release(hold.Get());
    }
    if (loading) loading->Hide();
    // SetUpGameLogic has started the opening theater under this same condition, and the theater's
    // end starts the quest through CharacterTheaterHasFinished. The two conditions have to stay
    // alike, or the start cut-in and the start events would come twice or not at all.
    if (questStage->get_HasTheaterBeforeAction() && !dontDisplayTheater && CurrentBlockIndex() == 0) co_return;
    QuestBattleController* self = this;
    Vantor::Common::UI::FadeManager::get_Instance()->SlideIn(Act([self] { self->StartGameLogic(); }));
}

QuestBattleController::StringList* QuestBattleController::GetCharacterResource3dIds() {
    auto* ids = managed::New<StringList>();
    StringList* enemies = questStage->GetAllSpawnEnemyModelIds();
    for (int32_t i = 0; enemies != nullptr && i < enemies->Count(); ++i) AddUnique(ids, enemies->get_Item(i));
    // A null model or one without a master row yields null and is passed over by the loops below.
    auto master = [](Model::CharacterModel* m) { return m != nullptr ? m->get_Master() : nullptr; };
    // Three passes keep the kinds of model grouped instead of interleaved per character: for A and
    // B the order is A, B, then both EX attack models, then both EX cut-in models.
    for (int32_t i = 0; characters != nullptr && i < characters->Length(); ++i)
        if (auto* m = master((*characters)[i])) AddUnique(ids, m->get_Resource3DId());
    for (int32_t i = 0; characters != nullptr && i < characters->Length(); ++i)
        if (auto* m = master((*characters)[i])) AddUnique(ids, m->get_ExAtkResource3DId());
    for (int32_t i = 0; characters != nullptr && i < characters->Length(); ++i)
        if (auto* m = master((*characters)[i])) AddUnique(ids, m->get_ExCutinResource3DId());
    // The friend adds the base model alone, without EX attack or cut-in models.
    if (followFriendInfo != nullptr)
        if (auto* m = master(followFriendInfo->get_CharaModel())) AddUnique(ids, m->get_Resource3DId());
    return ids;
}

QuestBattleController::StringList* QuestBattleController::GetRequiredMaps() {
    auto* paths = managed::New<StringList>();
    auto* blocks = questStage->get_Blocks();
    for (int32_t b = 0; blocks != nullptr && b < blocks->Count(); ++b) {
        Model::Orvels::MQuestBlock* block = blocks->get_Item(b);
        // Blocks that share a map add its path once, as AddUnique drops repeats; a block without a
        // map prefab adds none.
        if (System::String* map = Managers::GameManager::MapPrefabPath(block)) AddUnique(paths, map);
        auto* boxes = block->get_Boxes();
        for (int32_t i = 0; boxes != nullptr && i < boxes->Count(); ++i)
            if (auto* model = boxes->get_Item(i)->get_Model()) AddUnique(paths, model->get_PrefabPath());
        // An id below 1 means no decoration, and a row that does not load is passed over as well.
        if (block->get_MMapDecorationModelId() >= 1) {
            if (auto* decoration = Model::Orvels::MMapDecorationModel::LoadFromPK(block->get_MMapDecorationModelId()))
                AddUnique(paths, decoration->get_Path());
        }
    }
    return paths;
}

// Builds the current block and connects the managers' events to this controller. It is meant to
// run once per scene: two of the events are combined with their present handlers, so a second run
// would make those two fire twice.
void QuestBattleController::SetUpGameLogic() {
    gameManager->ClearMap();
    Sound()->StopBGM();
    // The opening theater belongs to the first block, so a play resumed at a later one goes
    // straight to the field.
    if (questStage->get_HasTheaterBeforeAction() && !dontDisplayTheater && CurrentBlockIndex() == 0) {
        managed::Ref<Vantor::Common::UI::Fade> cover = fade;
        // The fade stays up until the theater reports its start, so the field does not show
        // through before the theater covers it.
        DisplayCharacterTheater(questStage->get_MCharacterTheaterIdBeforeAction(), true, Act([cover] {
                                    if (cover) cover->Hide();
                                    Vantor::Common::UI::FadeManager::get_Instance()->SlideIn(nullptr);
                                }));
    } else {
        if (fade) fade->FadeOut(1.0f);
        PlayBGM(false);
    }
    // An exception thrown in this block ends the set-up at that point; it is caught so that the
    // check below can pass it on.
    System::Exception* failure = managed::CatchManaged([&] {
        gameManager->Characters = characters;
        gameManager->FollowFriendInfo = followFriendInfo;
        gameManager->FollowPlayable = followPlayable.Get();
        gameManager->CurrentQuest = quest;
        gameManager->PreDroppedBoxes = preDroppedBoxes;
        // A resume has by now taken the collected drops out of both lists, so they are not handed
        // out a second time. The shares are worked out before BuildMap creates the block.
        enemiesManager->SetUpDroppedContents(questStage, preEnemyDroppedContents);
        enemiesManager->CalculateAverageDroppedSoulpiecesPerBlock(questStage, preDroppedSoulpieces);
        gameManager->BuildMap(questStage, actualBlock, CurrentBlockIndex());

        using PlayableEvent = Managers::PlayablesManager::PlayableEvent;
        using EnemyEvent = Pinwale::Action<Enemy*>;
        // Plain assignment replaces an earlier handler. The two all-killed events are combined
        // instead, so their other listeners stay connected.
        playablesManager->OnPlayableKilled =
            managed::NewDelegate<PlayableEvent>(this, &QuestBattleController::PlayableHasBeenKilled);
        playablesManager->OnAllPlayablesKilled = managed::Combine(
            playablesManager->OnAllPlayablesKilled,
            managed::NewDelegate<System::Action>(this, &QuestBattleController::AllPlayablesHasBeenKilled));
        enemiesManager->OnAllEnemiesKilled = managed::Combine(
            enemiesManager->OnAllEnemiesKilled,
            managed::NewDelegate<System::Action>(this, &QuestBattleController::AllEnemiesHasBeenkilled));
        enemiesManager->OnEnemyGroupKilled =
            managed::NewDelegate<System::Action>(this, &QuestBattleController::EnemyGroupHasBeenKilled);
        enemiesManager->OnEnemyKilled =
            managed::NewDelegate<EnemyEvent>(this, &QuestBattleController::EnemyHasBeenKilled);
        boxManager->OnBoxDestroyed =
            managed::NewDelegate<Pinwale::Action<Battle::MapBox*>>(this, &QuestBattleController::BoxHasBeenDestroyed);
        bossManager->OnBossFinishedFalling =
            managed::NewDelegate<EnemyEvent>(this, &QuestBattleController::BossHasFinishedFalling);
        bossManager->OnBossKilled = managed::NewDelegate<EnemyEvent>(this, &QuestBattleController::BossHasBeenKilled);
        if (uiController && uiController->OptionsUI) {
            UI::OptionsUI* options = uiController->OptionsUI.Get();
            options->OnPauseButtonPressed =
                managed::NewDelegate<System::Action>(this, &QuestBattleController::PauseGame);
            options->OnAutoplayButtonPressed =
                managed::NewDelegate<System::Action>(this, &QuestBattleController::ToggleAutoMode);
            options->OnChatButtonPressed =
                managed::NewDelegate<System::Action>(this, &QuestBattleController::DisplayChat);
        }
        eventsManager->OnEventFired =
            managed::NewDelegate<System::Action>(this, &QuestBattleController::MapEndPointHasBeenReached);
        playablesManager->FocusCameraOnPlayable(true);
        ActivateFriend();
        // The saved party state is applied here because the block has now been built. Passing true
        // lets the ordinary enemies go and leaves the bosses held for the boss cut-in.
        if (isResumeQuest) {
            UpdatePlayable();
            RestartBattle(true);
            // The music above was chosen before BuildMap. With the block built the choice is made
            // again, and for a boss block all sound is stopped first.
            PlayBGM(bossManager->get_ContainBoss());
        }
    });
    // OutputErrorLog throws, so after a failed set-up nothing below this line runs.
    if (failure != nullptr) OutputErrorLog(failure);
    Playable* controlled = Controlled();
    const Vector3 at = controlled != nullptr ? controlled->get_transform()->get_position() : Vector3{};
    // A block without enemies opens its exit at once: MapEndPointHasBeenReached lets the party
    // through only with AllEnemiesKilled set, and no kill would ever set it. Without a controlled
    // character the search starts from the origin.
    if (EnemiesManager::GetClosestEnemy(at) == nullptr) {
        if (navigatorArrow) navigatorArrow->set_Show(true);
        enemiesManager->AllEnemiesKilled = true;
    }
    Battle::CharacterElementMagnification::CacheMaster();
    if (get_IsTutorial())
        if (auto* tutorial = get_gameObject()->GetComponent<QuestBattleTutorial>())
            tutorial->Initialize(quest, questStage);
}

// Prefers the scene's own reference and falls back to the game manager's camera; a destroyed
// camera reads as null.
MorvaEngine::Camera* QuestBattleController::BattleCamera() {
    MorvaEngine::Camera* camera = mainCamera ? mainCamera.Get() : nullptr;
    if (camera == nullptr && gameManager) camera = gameManager->get_MainCamera();
    return managed::IsAlive(camera) ? camera : nullptr;
}

// Draws the built field into the target and returns a mark that CacheAndStart polls until the
// draws are made.
int64_t QuestBattleController::WarmUpField(MorvaEngine::RenderTexture* target) {
    MorvaEngine::Camera* camera = BattleCamera();
    // The characters' layers are hidden from the camera while an opening theater plays.
    int32_t hidden = 0;
    for (const char* layer : {"Playable", "Enemy"}) {
        const int32_t index = MorvaEngine::LayerMask::NameToLayer(String::New(layer));
        // Each layer index becomes one bit of the mask: indices 8 and 9 would give 256 | 512 =
        // 768. An unknown layer has a negative index and is left out, as shifting by it is
        // undefined.
        if (index >= 0) hidden |= 1 << index;
    }
    // Made ahead of both warm-up calls and marked after them, so the returned mark covers the two
    // together.
    Games::Common::BackgroundWarmUps background;
    Games::Common::WarmUpRenderers(camera, hidden, target);
    // And what the HUD's cameras show later: the pad comes into their view at the first touch.
    Games::Common::WarmUpUnseenRenderers();
    return background.Mark();
}

// The start without an opening theater. With one, CharacterTheaterHasFinished takes the same three
// steps when the theater ends.
void QuestBattleController::StartGameLogic() {
    PlayStartCutin();
    if (OnQuestStart != nullptr) OnQuestStart->Invoke();
    if (OnQuestBlockStart != nullptr) OnQuestBlockStart->Invoke();
}

void QuestBattleController::PlayStartCutin() {
    // From now on the end of a theater continues the block instead of starting the quest.
    hasPlayedStartCutIn = true;
    Playable* controlled = Controlled();
    if (controlled != nullptr && controlled->CharacterModel && controlled->CharacterModel->get_Master() != nullptr)
        Sound()->PlayQuestStartVoice(controlled->CharacterModel->get_Master()->get_CharaIdentityId());
    Sound()->PlaySe(SeEvent::CutinStart, nullptr);
    // ToggleAutoMode flips the state, so the isAutoMode test is needed: calling it with auto mode
    // on would switch it off. In a boss block this waits for the end of the boss cut-in.
    if (Prefs::GetBool(Key(Prefs::DefaultAutoModeIsTrueKey), false) && !isAutoMode && !IsBossBlock()) ToggleAutoMode();
    // A boss block gets its controls back at the end of PlayBossCutin.
    if (!IsBossBlock()) RestartPlayController();
    QuestBattleController* self = this;
    // The boss cut-in follows the start cut-in in either branch; in a block without a boss it goes
    // straight on to NextBlockStart.
    if (cutInEffectManager)
        cutInEffectManager->PlayStartCutIn(Act([self] { self->PlayBossCutin(); }));
    else
        PlayBossCutin();
}

void QuestBattleController::PlayBGM(bool isStop) {
    // Silences all sound, effects included, and not just the music.
    if (isStop) Sound()->StopAll();
    if (IsBossBlock())
        Sound()->PlayBossBGM();
    else
        Sound()->PlayQuestBGM();
}

// Releases the HUD and the enemies. With isBossOmit the bosses stay held while the others move
// again.
void QuestBattleController::RestartBattle(bool isBossOmit) {
    if (UI::UIController* hud = UI::UIController::get_Instance()) hud->UnlockUiEvent();
    EnemiesManager::UnStopAllEnemies();
    if (!isBossOmit) BossManager::UnStopAllBosses();
}

void QuestBattleController::ShiftToHasFoundTargetAll() {
    EnemiesManager::ShitfToHasFoundTargetEnemies();
    BossManager::ShitfToHasFoundTargetBosses();
}

void QuestBattleController::UnstopCharacter() {
    if (Playable* controlled = Controlled()) controlled->UnstopCharacter();
}

// Has an effect in boss blocks alone, so it can be called after each block is built.
void QuestBattleController::ActivateFriend() {
    if (IsBossBlock() && playablesManager) playablesManager->ActivateFriendPlayer();
}

// Each armed handler runs once. The field is cleared before the call, so a handler that arms the
// next one while running does not have it wiped out.
void QuestBattleController::NextBlockStart() {
    System::Action* armed = OnNextBlockStart;
    OnNextBlockStart = nullptr;
    if (armed != nullptr) armed->Invoke();
}

void QuestBattleController::InitializeResultGameObject() {
    // A carrier survives scene changes, so one left by an earlier battle has to go before the new
    // one takes the tag.
    RemoveResultGameObject();
    auto* carrier = managed::New<GameObject>(MORVA_LITERAL(Data::QuestBattleResult::TagName));
    carrier->set_tag(MORVA_LITERAL(Data::QuestBattleResult::TagName));
    questBattleResult = carrier->AddComponent<Data::QuestBattleResult>();
}

void QuestBattleController::RemoveResultGameObject() {
    auto* found = GameObject::FindGameObjectsWithTag(MORVA_LITERAL(Data::QuestBattleResult::TagName));
    for (int32_t i = 0; found != nullptr && i < found->Length(); ++i) MorvaEngine::Object::Destroy((*found)[i]);
}

// Finds the effect by its exact name: "Brn" gives Brn, while "brn", an unknown text or null gives
// none.
Battle::StateEffectType QuestBattleController::GetUseStateEffectType(String* statusName) {
    using Battle::StateEffectType;
    const std::string name = Utf8(statusName);
    const struct {
        const char* name;
        StateEffectType type;
    } members[] = {{"none", StateEffectType::none}, {"Cnf", StateEffectType::Cnf}, {"Frz", StateEffectType::Frz},
                   {"Par", StateEffectType::Par},   {"Brn", StateEffectType::Brn}, {"Psn", StateEffectType::Psn},
                   {"Spd", StateEffectType::Spd},   {"Rcv", StateEffectType::Rcv}};
    for (const auto& m : members)
        if (name == m.name) return m.type;
    return StateEffectType::none;
}

void QuestBattleController::TeamListError(String* errorCode) {
    Vantor::Common::CommonPopup::get_Instance()->Open(MORVA_LITERAL("Cannot Get Teams"),
                                                      String::Concat(MORVA_LITERAL("ErrorCode: "), errorCode),
                                                      Vantor::Common::ButtonSoundType::Default);
}

void QuestBattleController::QuestBattlePlayFail(String* error) {
    logger->Error(String::Concat(MORVA_LITERAL("Quest Battle Play Failed : "), error));
}

// Throws the exception on, so control does not return to the caller.
void QuestBattleController::OutputErrorLog(System::Exception* exception) { managed::Throw(exception); }

void QuestBattleController::OnDestroy() {
    // Ends the caching that CacheStart began in Awake.
    Vantor::Common::AssetBundleLoader::CacheStop();
    // Still set if the scene goes before CacheAndStart has passed the target to the warm-up; in
    // that case it is released here. Once it is passed on, the field is null and the warm-up gives
    // it back.
    if (warmUpTarget) MorvaEngine::RenderTexture::ReleaseTemporary(warmUpTarget.Get());
    warmUpTarget = nullptr;
    ReleaseBattleInputs();
    // Only a sound manager that exists: one made now, as the scene goes, would outlive it.
    auto* sound = managed::As<SoundManager*>(MorvaEngine::Object::FindObjectOfType(managed::TypeOf<SoundManager>()));
    if (sound != nullptr) sound->Clear(false);
}

// The play's answer as the battle took it from its screen's bag (the party's character models, the friend, the drops
// and the buffs) serves this battle alone, each battle's start writes its own: the bag lets go of it as the battle
// goes, unless it already holds the next battle's.
void QuestBattleController::ReleaseBattleInputs() {
    if (characters == nullptr) return;  // never started
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
    // Compares identity, not content. If the bag holds another array, the next play has filled it
    // and its entries must stay. The empty array that Start makes for a missing entry is not in
    // the bag either, so nothing is removed then.
    if (parameter->Get<System::Object*>("characters") != static_cast<System::Object*>(characters)) return;
    for (const char* key : {"characters", "following_friend", "pre_dropped_boxes", "pre_enemy_dropped_contents",
                            "pre_dropped_soul_pieces", "used_buff_items"})
        parameter->Remove(String::New(key));
}

// ---- blocks, bosses and the resumable progress ----

int32_t QuestBattleController::CurrentBlockIndex() {
    // Before the stage is found there is no sequence, and the first block's index 0 is given.
    return questBlockSequence != nullptr ? questBlockSequence->GetCurrentBlockIndex() : 0;
}

// The answer comes from the boss manager and not from the block sequence, so after a block change
// it should be asked once BuildMap has run.
bool QuestBattleController::IsBossBlock() {
    BossManager* bosses = bossManager ? bossManager.Get() : BossManager::get_Instance();
    return bosses != nullptr && bosses->get_ContainBoss();
}

// Without a sequence the answer is false, as in the middle of a stage.
bool QuestBattleController::IsLastBlock() {
    return questBlockSequence != nullptr && !questBlockSequence->get_HasNext();
}

// May be null, for example without a playables manager or after the character died, so callers
// test the result.
QuestBattleController::Playable* QuestBattleController::Controlled() {
    return playablesManager ? playablesManager->get_Playable() : nullptr;
}

void QuestBattleController::StopAllCharacters() {
    EnemiesManager::StopAllEnemies();
    BossManager::StopAllBosses();
}

void QuestBattleController::EnemyHasBeenKilled(Enemy* enemy) {
    using Battle::PreDroppedContentHelper;
    using GridItem = Result::GridItem::ResultPresentItemModel;
    Records()->AddDefeatedEnemie(enemy->get_EnemyModel());
    const Vector3 at = enemy->get_transform()->get_position();
    PreDroppedContentHelper::DropMoney(enemy->get_CoinsAmount(), at);
    // The visible drop and its bookkeeping are separate: the entry goes to the result's item list,
    // while the object dropped at the enemy's place is what the player sees.
    if (enemy->DropCharacter != nullptr || enemy->DropItem != nullptr) {
        const Model::PreEnemyDroppedContents drop = enemy->get_PreEnemyDroppedContents();
        auto* entry = managed::New<GridItem>();
        entry->Amount = drop.Amount;
        entry->ContentId = drop.ContentId;
        entry->ContentType = Model::QuestBattle::Result::Reward::GetContentType(drop.ContentType);
        Records()->AddTempDroppedItems(entry);
        // This DropId is what QuestProgressResume later matches to take the drop out of the list.
        Records()->AddItem(drop.DropId);
        // A character comes before an item: with both set, just the present box appears.
        if (enemy->DropCharacter != nullptr)
            PreDroppedContentHelper::DropPresentBox(enemy->DropCharacter, at);
        else
            PreDroppedContentHelper::DropItem(enemy->DropItem, at);
    }
    // Comes in addition to the item or character above, so one enemy can leave coins, a drop and a
    // soul piece.
    if (Battle::DropSoulpiece* piece = enemy->DropSoulpiece) {
        auto* entry = managed::New<GridItem>();
        entry->Amount = piece->get_Amount();
        // A piece without a category is entered with content id 0.
        entry->ContentId =
            piece->get_ItemSoulPieceCategory() != nullptr ? piece->get_ItemSoulPieceCategory()->get_MItemId() : 0;
        entry->ContentType = Model::RewardContentType::Item;
        Records()->AddTempDroppedItems(entry);
        Records()->AddDroppedSoulPieces(piece->get_ItemSoulPieceCategory());
        PreDroppedContentHelper::InstantiateSoulpiece(piece, at);
    }
}

// Shows the arrow when the current group has not found a target yet; NavigatorArrowRoutine then
// decides anew by distance in each update.
void QuestBattleController::EnemyGroupHasBeenKilled() {
    EnemyGroupController* group = enemiesManager->get_CurrentGroup();
    if (group != nullptr && !group->HasFoundTarget && navigatorArrow) navigatorArrow->set_Show(true);
}

void QuestBattleController::BoxHasBeenDestroyed(Battle::MapBox* box) {
    const Model::BlockBox drawn = box->get_PreDroppedBox();
    // Contents that are not presentable get no entry in the result list. The sound, the
    // destroyed-box record and the soul piece below do not depend on this.
    if (drawn.BoxParameter.get_IsPresentable()) {
        auto* entry = managed::New<Result::GridItem::ResultPresentItemModel>();
        entry->Amount = drawn.BoxParameter.Amount;
        entry->ContentId = drawn.BoxParameter.ContentId;
        entry->ContentType = Model::QuestBattle::Result::Reward::GetContentType(drawn.BoxParameter.DropContentType);
        Records()->AddTempDroppedItems(entry);
    }
    AttackSoundManager::get_Instance()->PlayBreakBox(box->ModelId);
    Records()->AddDestroyedBox(drawn.BlockName, drawn.BoxName);
    if (Battle::DropSoulpiece* piece = box->get_DropSoulpiece())
        Battle::PreDroppedContentHelper::InstantiateSoulpiece(piece, box->get_transform()->get_position());
}

void QuestBattleController::MapEndPointHasBeenReached() {
    // The exit does nothing while enemies are left; blocks without enemies have this flag set when
    // they are built.
    if (!enemiesManager->AllEnemiesKilled) return;
    if (navigatorArrow) navigatorArrow->set_Show(false);
    if (Playable* controlled = Controlled()) controlled->StopCharacter(MORVA_LITERAL("Idle"), 0.5f);
    if (uiController) uiController->DestroyDamageUI();
    QuestBattleController* self = this;
    // The old block is torn down when the fade has covered the screen, so the change is not seen.
    // Without a fade it happens at once.
    if (fade)
        fade->FadeIn(Act([self] { self->GotoNextBlock(); }), 0.5f);
    else
        GotoNextBlock();
}

void QuestBattleController::GotoNextBlock() {
    // The end point of a last block without a boss leads nowhere.
    if (!questBlockSequence->get_HasNext()) return;
    Sound()->PlaySe(SeEvent::StopSeUiSoulAbsorb01, nullptr);
    // The records step forward before the snapshot is written, so the saved text names the block
    // being entered and not the one just left.
    Records()->MoveNextBlock();
    // Comes before WriteSnapshot, so whatever the soul skills change on the party is part of the
    // saved state.
    playablesManager->NextBlockInvokeSoulSkills();
    WriteSnapshot();
    gameManager->ClearMap();
    // GetNext advances the sequence, so CurrentBlockIndex in the next line already gives the new
    // block's index.
    Model::Orvels::MQuestBlock* next = questBlockSequence->GetNext();
    gameManager->BuildMap(questStage, next, CurrentBlockIndex());
    // Releases the character that was stopped at the end point after half a second. In a boss
    // block the end of the cut-in does this.
    if (!IsBossBlock()) Invoke(MORVA_LITERAL("UnstopCharacter"), 0.5f);
    Playable* controlled = Controlled();
    if (controlled != nullptr) {
        Managers::PlayablesManager::PlayableList* friends = playablesManager->GetFriendsPlayable();
        for (int32_t i = 0; friends != nullptr && i < friends->Count(); ++i) {
            Playable* pal = friends->get_Item(i);
            if (pal == nullptr) continue;
            Vector3 offset{};
            // Friends are placed around the controlled character by their AI's offset: with the
            // character at (10, 0, 5) and an offset of (1, 0, -1) the friend stands at (11, 0, 4).
            // Without a FriendsAI the offset is zero and both share one spot.
            if (auto* ai = pal->GetComponent<Characters::FriendsAI>()) offset = ai->GetCharacterPositionOffset();
            pal->get_transform()->set_position(controlled->get_transform()->get_position() + offset);
            pal->get_transform()->set_eulerAngles(controlled->get_transform()->get_eulerAngles());
        }
    }
    const Vector3 at = controlled != nullptr ? controlled->get_transform()->get_position() : Vector3{};
    // As in SetUpGameLogic, a block without enemies has its exit open from the start.
    if (EnemiesManager::GetClosestEnemy(at) == nullptr) {
        if (navigatorArrow) navigatorArrow->set_Show(true);
        enemiesManager->AllEnemiesKilled = true;
    }
    // Raised when the map stands and the party is in place, so listeners see the finished block.
    if (OnQuestBlockStart != nullptr) OnQuestBlockStart->Invoke();
    if (fade) fade->FadeOut(1.0f);
    ActivateFriend();
    PlayBossCutin();
}

void QuestBattleController::WriteSnapshot() {
    // One save for both texts, each tied to this play: a snapshot never resumes another stage's play.
    Prefs::SetBinaryString(Key(Prefs::PrefsQuestRecordSnapshot), Tagged(Records()->ToJson(), stageId, playLogId));
    Prefs::SetBinaryString(Key(Prefs::PrefsQuestPlayable), Tagged(playablesManager->ToJson(), stageId, playLogId));
    Prefs::Save();
}

// Shows the boss cut-in and then starts the fight; without a boss the block starts at once. Input,
// enemies, bosses and sound are all stopped first, and the finished action below gives them back.
void QuestBattleController::PlayBossCutin() {
    if (!IsBossBlock()) {
        NextBlockStart();
        return;
    }
    DisableUiControllers();
    if (Playable* controlled = Controlled()) controlled->StopCharacter(MORVA_LITERAL("Idle"), 0.5f);
    StopAllCharacters();
    Sound()->StopAll();
    Sound()->PlayBossBGM();
    managed::Ref<MorvaEngine::Transform> gauge = bossGaugeTransform;
    const Vector3 home = gauge ? gauge->get_localPosition() : Vector3{};
    // The dimming is found on the fade's own object. Without it the depth 0 below is not used,
    // because place tests the reference.
    managed::Ref<UIWidget> dimming(fade ? fade->GetComponent<UIWidget>() : nullptr);
    const int32_t dimmingDepth = dimming ? dimming->get_depth() : 0;
    auto place = [gauge, dimming, dimmingDepth](Vector3 p) {
        // One position drives both: at z = -400 the dimming drops to depth 29, at any other z it
        // gets its own depth back. The exact comparison holds because the very same constant was
        // passed in.
        if (dimming) dimming->set_depth(p.z == kBossCutInGaugeZ ? kBossCutInFadeDepth : dimmingDepth);
        if (gauge) gauge->set_localPosition(p);
    };
    // Under the caption meanwhile, as near the UI camera as the caption and drawn over the screen's dimming: the boss
    // stands 200 units in front of the dimming and would cover a gauge left in the dimming's plane.
    place(Vector3{home.x, -50, kBossCutInGaugeZ});
    // Real time: a pause does not hold the gauge's return. The gauge hides for the rest of the cut-in, unless the
    // cut-in has already ended (one shorter than the delay): the end showed it for the boss block, where hiding it
    // now would leave the boss without a gauge to the block's end. The gauge's place says which came first.
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(Act([gauge, place, home] {
                                                     if (!gauge || gauge->get_localPosition().z != kBossCutInGaugeZ)
                                                         return;
                                                     gauge->get_gameObject()->SetActive(false);
                                                     place(home);
                                                 }),
                                                 2.0f);
    QuestBattleController* self = this;
    auto finished = Act([self, place, home, gauge] {
        // Moving the gauge home also disarms the delayed action above. If the cut-in ends after
        // 1.5 seconds, the z is no longer -400 when the timer fires at 2 seconds, and the gauge
        // stays visible.
        place(home);
        Model::QuestStage* stage = self->questStage;
        if (stage->get_HasTheaterBeforeBoss1() && !self->dontDisplayTheater && self->IsLastBlock()) {
            // Hidden under the story, as it is once the delay has run.
            if (gauge) gauge->get_gameObject()->SetActive(false);
            // The theater's end takes over the remaining steps, so this path returns without
            // giving back control or releasing the enemies.
            self->DisplayCharacterTheater(stage->get_MCharacterTheaterIdBeforeBoss1(), false, nullptr);
            return;
        }
        if (gauge) gauge->get_gameObject()->SetActive(true);
        // Auto mode, held back for a boss block in PlayStartCutin, comes on here.
        if (Prefs::GetBool(Key(Prefs::DefaultAutoModeIsTrueKey), false) && !self->isAutoMode) self->ToggleAutoMode();
        self->RestartPlayController();
        // Undoes StopAllCharacters. The target shift in the next line sets the released enemies
        // and bosses on the party.
        self->RestartBattle();
        self->ShiftToHasFoundTargetAll();
        if (self->OnBossCutinEffectFinished != nullptr) self->OnBossCutinEffectFinished->Invoke();
        self->NextBlockStart();
    });
    if (cutInEffectManager)
        cutInEffectManager->PlayBossBattleCutIn(finished);
    else
        finished->Invoke();
}

void QuestBattleController::BossHasBeenKilled(Enemy* boss) {
    Sound()->PlaySe(SeEvent::StopSeUiSoulAbsorb01, nullptr);
    if (auto* questBoss = managed::As<Characters::Boss*>(boss)) Records()->AddDefeatedBoss(questBoss->get_BossModel());
    // Holds the HUD's events while the kill is handled; unless the quest is over they are released
    // at the end of this method.
    if (uiController) uiController->LockUiEvent(false);
    // Drops a queued character change, and below it the auto mode's queued EX, so nothing reserved
    // before the kill starts after it.
    playablesManager->DeleteCharacterReserve();
    if (Playable* controlled = Controlled())
        if (auto* ai = controlled->get_AutoModeAI()) ai->DeleteExReserve();
    // A block can hold several bosses, so one kill is not the end of the fight. With two bosses,
    // the first kill gives allDead false and the second gives true.
    const bool allDead = bossManager->get_AllBossesHasBeenKilled();
    const bool last = IsLastBlock();
    // With the timing "DIE" this theater plays at a kill that leaves another boss alive, in the
    // last block. Other timings are left to BossHasFinishedFalling.
    if (!allDead && questStage->get_HasTheaterBeforeBoss2() && !dontDisplayTheater &&
        TextIs(questStage->get_Boss2TheaterPlayTiming(), "DIE") && last) {
        playablesManager->SetLockPlayers(true);
        StopAllCharacters();
        DisplayCharacterTheater(questStage->get_MCharacterTheaterIdBeforeBoss2(), false, nullptr);
    }
    // The body is put aside at the moment of death when a theater is timed to that moment;
    // otherwise this waits until the boss has fallen.
    if (allDead && (TextIs(questStage->get_Boss2TheaterPlayTiming(), "DIE") ||
                    TextIs(questStage->get_ResultTheaterPlayTiming(), "DIE")))
        CheckDestroyableBossBody(boss);
    if (allDead && last) {
        // Set ahead of the steps below because other code reads it: PlayerController stops moving
        // the character, the arrow hides, and control is reported as gone.
        IsFinishedQuest = true;
        playablesManager->AllInputLock();
        DisableUiControllers();
        playablesManager->QuestFinishe();
        Records()->SetQuestBattleSnapshotTime();
        if (OnQuestFinish != nullptr) OnQuestFinish->Invoke();
        EnemiesManager::DestroyAllEnemies();
        StartCoroutine(FinishQuest());
        // Returns with the HUD's events still locked; the theater or the result step unlocks them
        // later.
        return;
    }
    if (uiController) uiController->UnlockUiEvent();
    if (Managers::MapManager* map = Managers::MapManager::get_Instance()) map->ResetBossAreaColliders();
}

void QuestBattleController::BossHasFinishedFalling(Enemy* boss) {
    if (bossManager->get_AllBossesHasBeenKilled()) CheckDestroyableBossBody(boss);
    if (uiController) uiController->UnlockUiEvent();
    const String* timing = questStage->get_Boss2TheaterPlayTiming();
    // An empty timing puts the boss-2 theater after the fall instead of at the death. A null
    // timing matches neither place.
    if (bossManager->get_ContainBoss() && questStage->get_HasTheaterBeforeBoss2() && !dontDisplayTheater &&
        timing != nullptr && timing->Length() == 0 && IsLastBlock()) {
        playablesManager->SetLockPlayers(true);
        StopAllCharacters();
        DisplayCharacterTheater(questStage->get_MCharacterTheaterIdBeforeBoss2(), false, nullptr);
    }
}

// Moves the body out of sight to (9999, 0, 9999) instead of destroying it, so FinishQuest can go
// on reading its death animation. With theaters switched off the body stays where it fell.
void QuestBattleController::CheckDestroyableBossBody(Enemy* boss) {
    Model::Orvels::MQuestBlock* block = questBlockSequence->GetCurrent();
    if (boss != nullptr && block != nullptr && block->get_IsBossDestroyable() && !dontDisplayTheater)
        boss->get_transform()->set_position(Vector3{9999, 0, 9999});
}

void QuestBattleController::PlayableHasBeenKilled(Playable*) {
    StopAllCharacters();
    // With somebody left, the switch to the next character follows after the wait. With nobody
    // left, AllPlayablesHasBeenKilled carries on.
    if (playablesManager->ContainAlivePlayable())
        Invoke(MORVA_LITERAL("SwitchToNextAvailableCharacter"), GameConstant::SwitchToNextCharacterWaitTime);
}

void QuestBattleController::SwitchToNextAvailableCharacter() {
    if (uiController) uiController->SwitchToAvailableCharacter();
    if (PlayerController* player = PlayerController::get_Instance()) player->IsEnabled = true;
    if (UI::UIController* hud = UI::UIController::get_Instance()) hud->IsEnabled = true;
    // The enemies stopped at the character's death stay still for two more seconds after the
    // switch.
    Invoke(MORVA_LITERAL("RestartBattle"), 2.0f);
}

// Puts the block sequence, the drop lists and the party back to the saved block. Each early return
// leaves the sequence at its first block, so the play then starts from the beginning.
void QuestBattleController::QuestProgressResume() {
    logger->Info(MORVA_LITERAL("QuestProgressResume"));
    String* snapshot = Prefs::GetBinaryString(Key(Prefs::PrefsQuestRecordSnapshot), String::Empty());
    if (snapshot == nullptr || snapshot->Length() == 0) {
        logger->Info(MORVA_LITERAL("snapshot is empty"));
        return;
    }
    // A snapshot resumes only its own play and a block the stage has; any other is dropped and the play
    // starts at its first block. One written before the ids were stored resumes as it stands.
    int64_t snapStage = 0;
    int64_t snapPlay = 0;
    bool hasIds = false;
    const bool readable = SnapshotIds(snapshot, snapStage, snapPlay, hasIds);
    // For example, ids 12 and 700 resume only if this play has stage 12 and play log 700; a
    // difference in either one drops the snapshot.
    if (!readable || (hasIds && (snapStage != stageId || snapPlay != playLogId))) {
        logger->Warn(MORVA_LITERAL("the snapshot belongs to another play; the stage starts at its first block"));
        DeleteSnapshot();
        return;
    }
    QuestRecords* records = Records()->CreateFromJson(snapshot);
    const int32_t index = records->get_CurrentBlockIndex();
    logger->Info(String::New(("resume index:" + std::to_string(index)).c_str()));
    if (index < 0 || index >= questBlockSequence->GetCurrentStageBlockCount()) {
        logger->Warn(MORVA_LITERAL("the snapshot's block is not in the stage; the stage starts at its first block"));
        // The records were already filled from the text to learn the index, so they have to be
        // reset along with the deleted snapshot.
        Records()->Reset();
        DeleteSnapshot();
        return;
    }
    // The sequence stands at its first block here, so a saved index of 2 takes two GetNext calls.
    for (int32_t i = 0; i < index; ++i) {
        questBlockSequence->GetNext();
        logger->Info(MORVA_LITERAL("next block"));
    }
    actualBlock = questBlockSequence->GetCurrent();
    IntList* items = records->get_GetItems();
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i) {
        for (int32_t k = 0; k < preEnemyDroppedContents->Count(); ++k) {
            // Removes one drop for each collected id: if two drops share a DropId and one was
            // collected, the other stays. The break also ends the scan after RemoveAt has shifted
            // the list.
            if (preEnemyDroppedContents->get_Item(k).DropId == items->get_Item(i)) {
                preEnemyDroppedContents->RemoveAt(k);
                break;
            }
        }
    }
    IntList* pieces = records->get_DroppedSoulPiecesList();
    for (int32_t i = 0; pieces != nullptr && i < pieces->Count(); ++i) {
        for (int32_t k = 0; k < preDroppedSoulpieces->Count(); ++k) {
            // The same one-for-one removal: with pieces 3, 3, 5 and a collected list of 3, 3, just
            // the 5 is left to drop.
            if (preDroppedSoulpieces->get_Item(k).Id == pieces->get_Item(i)) {
                preDroppedSoulpieces->RemoveAt(k);
                break;
            }
        }
    }
    // The first half of restoring the party. UpdatePlayable reads the same text again when the
    // block has been built.
    playablesManager->Resume(Prefs::GetBinaryString(Key(Prefs::PrefsQuestPlayable), String::Empty()));
    isResumeQuest = true;
    // Makes the end of a later theater continue the block instead of starting the quest over.
    hasPlayedStartCutIn = true;
}

void QuestBattleController::UpdatePlayable() {
    String* text = Prefs::GetBinaryString(Key(Prefs::PrefsQuestPlayable), String::Empty());
    // Without a saved text the party stays as the map build made it.
    if (text == nullptr || text->Length() == 0) return;
    // Both snapshot keys stay until the next block change replaces them or the quest ends, so a crash while
    // the block loads resumes the same block again.
    playablesManager->UpdatePlayableFromJson(text);
}

// ---- finish, failure, continue and pause ----

void QuestBattleController::CleanUp() {
    Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum{4});
    // Comes after the resources are let go, so their assets can count as unused; the collection
    // then clears the managed side.
    MorvaEngine::Resources::UnloadUnusedAssets();
    System::GC::Collect();
}

// Coroutine from the last boss's death to the result view. The finish request runs beside the
// closing scene, and the view opens when both are done.
managed::Enumerator QuestBattleController::FinishQuest() {
    Records()->FinishQuest(true);
    if (uiController) uiController->Hide();
    HaltPlayable(Controlled());
    if (auto* friends = playablesManager->GetFriendsPlayable())
        for (int32_t i = 0; i < friends->Count(); ++i) HaltPlayable(friends->get_Item(i));
    // The timing picks one of two places for the result theater: "DIE" plays it at once in place
    // of the slow motion, an empty text plays it after the boss has fallen.
    const bool resultTheater = questStage->get_HasTheaterResult() && !dontDisplayTheater;
    String* timing = questStage->get_ResultTheaterPlayTiming();
    if (resultTheater && TextIs(timing, "DIE")) {
        logger->Info(MORVA_LITERAL("DIE"));
        DisplayCharacterTheater(questStage->get_MCharacterTheaterIdResult(), false, nullptr);
        while (characterTheater && characterTheater->get_IsPlaying()) co_yield nullptr;
    } else {
        MorvaEngine::Time::set_timeScale(SlowTimeScale);
        // WaitForSeconds counts scaled time, so the product makes the wait last SlowTime in real
        // seconds. If SlowTime were 3 and the scale 0.2, the wait would be 0.6 scaled seconds,
        // which take 3 real ones.
        co_yield managed::New<MorvaEngine::WaitForSeconds>(SlowTime * SlowTimeScale);
        MorvaEngine::Time::set_timeScale(1);
    }
    // Kept until the slow motion is over, where a stall from the collection would be easy to see.
    CleanUp();
    co_yield nullptr;
    // Cleared before the request goes out: done afterwards it could erase an answer that had
    // already come, and the wait at the end would not finish.
    requestFinished = false;
    QuestBattleController* self = this;
    ResultRequest(true, Act([self] { self->requestFinished = true; }));
    if (resultTheater && timing != nullptr && timing->Length() == 0) {
        // The theater waits until the boss's death animation has reached 1. Without a boss, or
        // once it is destroyed, the wait ends at once.
        Enemy* boss = bossManager->GetCurrentBoss();
        logger->Info(String::New(("FALL " + (boss != nullptr ? Utf8(boss->get_name()) : std::string()) + " " +
                                  std::to_string(boss != nullptr ? boss->DeadAnimationProgress : 0.0f))
                                     .c_str()));
        while (boss != nullptr && managed::IsAlive(boss) && boss->DeadAnimationProgress < 1.0f) co_yield nullptr;
        DisplayCharacterTheater(questStage->get_MCharacterTheaterIdResult(), false, nullptr);
        while (characterTheater && characterTheater->get_IsPlaying()) co_yield nullptr;
    } else {
        logger->Info(MORVA_LITERAL("NO CHARACTER THEATER"));
        co_yield managed::New<MorvaEngine::WaitForSeconds>(2.0f);
    }
    Sound()->PlayClearBGM();
    while (!requestFinished) co_yield nullptr;
    StageFinishSuccessCutIn();
}

// Sends the finish request and calls finished when it succeeds. A failed request does not call it:
// QuestBattleFinishFail leaves the scene instead, so the waiting coroutine is not released.
void QuestBattleController::ResultRequest(bool cleared, System::Action* finished) {
    QuestBattleController* self = this;
    auto* onSuccess = managed::NewDelegate<Pinwale::Action<Model::QuestBattleFinishResponse*>>(
        [self, finished](Model::QuestBattleFinishResponse* response) {
            // Raises the waiting coroutine's flag before the response is stored. That order is
            // harmless because the coroutine looks at the flag on a later frame, when both are
            // done.
            if (finished != nullptr) finished->Invoke();
            self->QuestBattleFinishSuccess(response);
        });
    // The tutorial manager has its own finish call, which takes neither the cleared flag nor the
    // quest type.
    if (get_IsTutorial()) {
        Vantor::Managers::TutorialManager::get_Instance()->EndQuest(
            playLogId, onSuccess, Records()->get_DefeatedEnemies(), Records()->get_DefeatedBosses(),
            Records()->get_QuestBattleClearedTime());
        return;
    }
    ResultBaseRequest(cleared, onSuccess);
}

// Shared by the ordinary finish and by giving up, which differ in their success handler. Kills and
// time are read from the records at the moment of the call.
void QuestBattleController::ResultBaseRequest(bool cleared,
                                              Pinwale::Action<Model::QuestBattleFinishResponse*>* onSuccess) {
    auto* api = managed::New<Vantor::Common::Api::QuestBattleApi>();
    api->GetQuestBattleFinish(onSuccess,
                              managed::NewDelegate<Vantor::Common::Api::QuestBattleApi::ErrorCallback>(
                                  this, &QuestBattleController::QuestBattleFinishFail),
                              playLogId, cleared, Records()->get_DefeatedEnemies(), Records()->get_DefeatedBosses(),
                              Records()->get_QuestBattleClearedTime(), questType, false);
}

void QuestBattleController::QuestBattleFinishSuccess(Model::QuestBattleFinishResponse* response) {
    MorvaEngine::QualitySettings::set_antiAliasing(2);
    // Kept on the carrier, from where StageFinishSuccessCutIn reads it.
    if (questBattleResult) questBattleResult->QuestBattleFinishResponse = response;
    // Done after the answer has come, so until then the stored progress is not given up.
    Vantor::Common::Game::RemoveQuestResumeData(true);
}

void QuestBattleController::QuestBattleFinishFail(Vantor::Common::HTTPResponseWrapper* error) {
    MorvaEngine::QualitySettings::set_antiAliasing(2);
    MorvaEngine::Time::set_timeScale(1);
    logger->Error(String::Concat(MORVA_LITERAL("Quest Battle Finish Failed : "),
                                 error != nullptr ? error->get_ErrorText() : String::Empty()));
    // Without an answer there is no result to show, so the player goes back to the main screen.
    GotoMyPage();
}

void QuestBattleController::GotoMyPage() {
    if (gameManager) gameManager->ClearMap();
    MorvaEngine::Time::set_timeScale(1);
    MorvaEngine::QualitySettings::set_antiAliasing(2);
    // No result view follows on this path, and the carrier would otherwise survive the scene
    // change.
    RemoveResultGameObject();
    SceneManager::get_Instance()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
}

void QuestBattleController::StageFinishSuccessCutIn() {
    MorvaEngine::Time::set_timeScale(1);
    if (uiController) uiController->UnlockUiEvent();
    GameObject* view = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("QuestBattle/UI/QuestResultViewsUI"));
    auto* controller = view != nullptr ? view->GetComponent<Result::QuestResultViewController>() : nullptr;
    if (controller == nullptr) {
        logger->Error(MORVA_LITERAL("the result view does not load"));
        return;
    }
    Model::QuestBattleFinishResponse* response =
        questBattleResult ? questBattleResult->QuestBattleFinishResponse : nullptr;
    String* next = response != nullptr ? response->get_NextStageNumber() : nullptr;
    // Cleared first, so each early return below leaves the view without an extra step.
    controller->AllClearAction = nullptr;
    // Each of these ends it here: no response, a further stage to play, a repeated clear, or a
    // quest type other than Main.
    if (response == nullptr || (next != nullptr && next->Length() > 0) || !response->get_IsFirstClear() ||
        !TextIs(questType, "Main"))
        return;
    // The last stage of the main story cleared for the first time: its theater over the result view.
    managed::Ref<Vantor::Menus::CharacterTheater::CharacterTheaterController> theater = characterTheater;
    managed::Ref<Result::QuestResultViewController> resultView = controller;
    // The action below captures the logger, the theater and the view instead of this controller,
    // so it does not depend on the controller when the view calls it.
    Pinwale::ILogger* log = logger;
    controller->AllClearAction = Act([log, theater, resultView] {
        auto finished = [resultView] {
            if (resultView) resultView->OnFinishedTheater();
        };
        const int32_t theaterId = AllClearTheaterId();
        // Without a theater to play, the result still goes on to its exit buttons.
        if (!theater || theaterId <= 0) {
            log->Error(MORVA_LITERAL("the all-clear theater cannot be played"));
            finished();
            return;
        }
        theater->AddBaseDepth(3000);
        theater->set_UseCameraDepth(System::Collections::Generic::Nullable<float>(40.0f));
        theater->OnFinished = Act(finished);
        if (System::Exception* failure =
                managed::CatchManaged([&] { theater->Play(theaterId, false, false, nullptr); })) {
            log->Error(System::String::Concat(MORVA_LITERAL("the all-clear theater failed: "), failure->get_Message()));
            // The handler is removed before the view is told directly; a theater that failed
            // halfway could otherwise report its end a second time.
            theater->OnFinished = nullptr;
            finished();
        }
    });
}

// Gives 0 when the constant cannot be read, which the caller treats as no theater.
int32_t QuestBattleController::AllClearTheaterId() {
    int32_t id = 0;
    return Vantor::Common::TryMasterConstantInt("quest.result.all_clear_theater_id", id) ? id : 0;
}

// Handles the party's defeat: input goes off, the records close the quest as not cleared, and the
// battle is held until the continue screen opens.
void QuestBattleController::AllPlayablesHasBeenKilled() {
    Vantor::Common::Game::RemoveQuestResumeData(true);
    if (PlayerController* player = PlayerController::get_Instance()) player->IsEnabled = false;
    if (UI::UIController* hud = UI::UIController::get_Instance()) hud->IsEnabled = false;
    Records()->FinishQuest(false);
    StopAllCharacters();
    if (uiController) uiController->LockUiEvent(false);
    // The HUD lock set above lasts for these 2.5 seconds; NextSceneContinue lifts it before it
    // opens the screen.
    Invoke(MORVA_LITERAL("NextSceneContinue"), 2.5f);
}

// Opens the continue or the pause scene over the battle. The controller and the drops so far go
// into the scene's parameter, which has to be stored before the scene is entered.
void QuestBattleController::OpenPopupScene(int32_t sceneId) {
    const auto scene = Scenes(sceneId);
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(scene);
    parameter->Set<System::Object*>("quest_battle_controller", this);
    parameter->Set<System::Object*>("temp_dropped_items", Records()->GetTempDroppedItems());
    parameter->Set<System::Object*>("dropped_soul_pieces", Records()->get_DroppedSoulPiecesList());
    SceneManager::get_Instance()->StoreParameter(scene, parameter);
    SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true);
}

void QuestBattleController::NextSceneContinue() {
    if (uiController) uiController->UnlockUiEvent();
    OpenPopupScene(int32_t(Scenes::QuestBattleContinue));
}

void QuestBattleController::ContinueRequest() {
    QuestBattleController* self = this;
    auto* api = managed::New<Vantor::Common::Api::QuestBattleApi>();
    api->RequestContinue(
        managed::NewDelegate<Vantor::Common::Api::QuestBattleApi::ContinueCallback>(
            [self](Model::QuestBattleContinueResponse*) {
                self->logger->Info(MORVA_LITERAL(">> success: "));
                // Leaves the continue screen first, so the recovery below plays in the battle.
                SceneManager::get_Instance()->BackScene();
                self->ContinueSuccess();
            }),
        managed::NewDelegate<Vantor::Common::Api::QuestBattleApi::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                self->logger->Error(String::Concat(MORVA_LITERAL(">> error: "),
                                                   error != nullptr ? error->get_ErrorText() : String::Empty()));
                SceneManager::get_Instance()->BackScene();
                // Opens the continue screen anew after an error, so the player can choose again.
                self->NextSceneContinue();
            }),
        playLogId, questType);
}

void QuestBattleController::ContinueSuccess() {
    if (playablesManager) playablesManager->RecoveryAllCharacters();
    // The party recovers at once, while the enemies stay held for three more seconds.
    Invoke(MORVA_LITERAL("RestartBattle"), 3.0f);
    Sound()->StopAll();
    // All sound was stopped in the line above, so PlayBGM is not asked to stop it again.
    PlayBGM(false);
    Sound()->PlaySe(SeEvent::Continue, nullptr);
}

void QuestBattleController::ContinueFailed() {
    IsFinishedQuest = true;
    if (uiController) uiController->Hide();
    // StageFailed ends in an Invoke delay, which counts scaled time and would not run out at scale
    // 0.
    MorvaEngine::Time::set_timeScale(1);
    StartCoroutine(StageFailed());
}

// Uses the same flag as FinishQuest, without a theater: the request is answered first, then the
// failed cut-in plays, and the result view follows three seconds later.
managed::Enumerator QuestBattleController::StageFailed() {
    CleanUp();
    co_yield nullptr;
    requestFinished = false;
    QuestBattleController* self = this;
    ResultRequest(false, Act([self] { self->requestFinished = true; }));
    while (!requestFinished) co_yield nullptr;
    StageFinishFailedCutInOnly();
    Invoke(MORVA_LITERAL("StageFinishFailedCutIn"), 3.0f);
}

void QuestBattleController::StageFinishFailedCutInOnly() {
    if (cutInEffectManager) cutInEffectManager->PlayStageFailedCutIn(nullptr);
    Sound()->PlayStageFailedBGM();
}

void QuestBattleController::StageFinishFailedCutIn() {
    MorvaEngine::Time::set_timeScale(1);
    GameObject* view = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL("QuestBattle/UI/QuestResultViewsUI"));
    if (view != nullptr)
        view->SendMessage(MORVA_LITERAL("SetFailedMode"));
    else
        logger->Error(MORVA_LITERAL("the result view does not load"));
}

void QuestBattleController::ResultGiveUpRequest() {
    // The request reads its figures from the records, so resetting them first keeps this battle's
    // kills and time out of a play that was given up.
    Records()->Reset();
    ResultBaseRequest(false, managed::NewDelegate<Pinwale::Action<Model::QuestBattleFinishResponse*>>(
                                 this, &QuestBattleController::QuestBattleGiveUpFinishSuccess));
}

// Goes straight to the main screen and opens no result view, although the response is kept on the
// carrier.
void QuestBattleController::QuestBattleGiveUpFinishSuccess(Model::QuestBattleFinishResponse* response) {
    MorvaEngine::QualitySettings::set_antiAliasing(2);
    MorvaEngine::Time::set_timeScale(1);
    Vantor::Common::Game::RemoveQuestResumeData(true);
    if (questBattleResult) questBattleResult->QuestBattleFinishResponse = response;
    SceneManager::get_Instance()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
}

// Works as a toggle: the first call pauses, the next one resumes. After the quest has finished, a
// call can no longer pause and takes the resuming branch.
void QuestBattleController::PauseGame() {
    if (isPaused || IsFinishedQuest) {
        isPaused = false;
        if (fadePause) fadePause->set_Opacity(0);
        MorvaEngine::Time::set_timeScale(1);
        ActivateUiControllers();
        return;
    }
    isPaused = true;
    if (fadePause) fadePause->set_Opacity(0.5f);
    // At scale 0 everything that counts scaled time stands still, including the delayed Invoke
    // calls.
    MorvaEngine::Time::set_timeScale(0);
    DisableUiControllers();
    // ClosingChat goes back one scene, so it has to come before the pause scene opens, or it could
    // close that one instead.
    ClosingChat();
    OpenPopupScene(int32_t(Scenes::QuestBattlePause));
}

void QuestBattleController::PauseRoutine(bool toBackground) {
    // PauseGame toggles, so a second call must not reach it during a pause. The playerController
    // test takes care of that: pausing has set its IsEnabled to false. A theater or cut-in, which
    // also disables it, is not paused either.
    if (!isPaused || toBackground) {
        if (playerController && playerController->IsEnabled && !get_IsTutorial()) PauseGame();
    }
    // The music follows the app's state whether or not the battle was paused above.
    if (SoundManager* sound = Sound()) {
        if (toBackground)
            sound->PauseBGM();
        else
            sound->ResumeBGM();
    }
}

// ---- story theaters, input switches and the navigator arrow ----

void QuestBattleController::SetCulling(bool show) {
    // Without a scene camera the layers stay as they are; unlike BattleCamera, this does not fall
    // back to the game manager's camera.
    if (!mainCamera) return;
    using Vantor::Utils::LayersUtils;
    for (const char* layer : {"Playable", "Enemy"}) {
        if (show)
            LayersUtils::LayerCullingShow(mainCamera.Get(), String::New(layer));
        else
            LayersUtils::LayerCullingHide(mainCamera.Get(), String::New(layer));
    }
}

// Common entry for the story theaters: clears the screen, hides the characters, plays, and chooses
// by theater and mode what happens at the end. onStarted may be null and is called when the
// theater begins.
void QuestBattleController::DisplayCharacterTheater(int32_t theaterId, bool fillScreen, System::Action* onStarted) {
    ClosingChat();
    if (uiController) uiController->UnlockUiEvent();
    DisableUiControllers();
    SetCulling(false);
    if (!characterTheater) {
        // No theater player in the scene: the battle goes on as after the theater.
        logger->Error(MORVA_LITERAL("no character theater in the scene; the theater is skipped"));
        if (onStarted != nullptr) onStarted->Invoke();
        // The result theater is the one after which the battle does not go on, so it brings back
        // neither the music nor the controls.
        CharacterTheaterHasFinished(theaterId != questStage->get_MCharacterTheaterIdResult());
        if (theaterId != questStage->get_MCharacterTheaterIdResult()) RestartPlayController();
        return;
    }
    managed::Ref<MorvaEngine::Transform> gauge = bossGaugeTransform;
    characterTheater->Play(theaterId, true, fillScreen, Act([gauge, onStarted] {
                               // Hidden when the theater has really begun;
                               // CharacterTheaterHasFinished shows it again.
                               if (gauge) gauge->get_gameObject()->SetActive(false);
                               if (onStarted != nullptr) onStarted->Invoke();
                           }));
    QuestBattleController* self = this;
    Managers::CutSceneManager* cutScenes = Managers::CutSceneManager::get_Instance();
    const int32_t resultId = questStage->get_MCharacterTheaterIdResult();
    // A cut scene is put between the boss-2 theater and the fight if the cut-scene manager holds
    // one for that place. Without it the theater's end is handled like any other.
    if (theaterId == questStage->get_MCharacterTheaterIdBeforeBoss2() && cutScenes != nullptr &&
        cutScenes->ContainCutsceneAfterCharacterTheaterBoss1) {
        characterTheater->OnFinished = Act([self, cutScenes] {
            self->logger->Info(MORVA_LITERAL("START PLAY CUTIN"));
            self->SetCulling(true);
            // Set before Play, so a cut scene that ends at once still reports its end.
            cutScenes->OnCutSceneFinished = Act([self] {
                self->CharacterTheaterHasFinishedPlayBGM();
                // The player gets control back with the battle (the cut scene's end restores nothing else).
                self->RestartPlayController();
            });
            cutScenes->Play();
        });
    } else if (get_IsTutorial()) {
        characterTheater->OnFinished = Act([self, theaterId, resultId] {
            if (auto* tutorial = self->get_gameObject()->GetComponent<QuestBattleTutorial>())
                tutorial->CharacterTheaterFinished();
            // In the tutorial the controls return after each theater but the result's, while the
            // music restarts after that one too.
            if (theaterId != resultId) self->RestartPlayController();
            self->CharacterTheaterHasFinished(true);
        });
    } else {
        characterTheater->OnFinished = Act([self, theaterId] { self->StoryTheaterFinished(theaterId); });
    }
}

void QuestBattleController::StoryTheaterFinished(int32_t theaterId) {
    if (theaterId == questStage->get_MCharacterTheaterIdResult()) {
        // FinishQuest waits on the theater itself and goes on from there, so no control is handed
        // back here.
        CharacterTheaterHasFinished(false);
        return;
    }
    CharacterTheaterHasFinished(true);
    RestartPlayController();
    // The boss-1 theater stands in for the rest of the boss cut-in's end: without the shift the block's enemies
    // never take the party as their target, and the boss fight stalls.
    if (theaterId == questStage->get_MCharacterTheaterIdBeforeBoss1()) ShiftToHasFoundTargetAll();
}

void QuestBattleController::CharacterTheaterHasFinished(bool playBgm) {
    SetCulling(true);
    if (playBgm) PlayBGM(false);
    if (bossGaugeTransform) bossGaugeTransform->get_gameObject()->SetActive(true);
    // A theater that ends before the start cut-in was the opening one, so the quest still has to
    // begin. Any later theater interrupted a running block, which just continues.
    if (hasPlayedStartCutIn) {
        NextBlockStart();
    } else {
        PlayStartCutin();
        if (OnQuestStart != nullptr) OnQuestStart->Invoke();
        if (OnQuestBlockStart != nullptr) OnQuestBlockStart->Invoke();
    }
    RestartBattle();
}

// Counterpart of ActivateUiControllers. Both have to cover the same parts, or something switched
// off here stays dead after a pause or theater.
void QuestBattleController::DisableUiControllers() {
    if (inputController) inputController->set_IsEnabled(false);
    if (playerController) playerController->IsEnabled = false;
    if (uiController) uiController->IsEnabled = false;
    if (characterStatusUi) characterStatusUi->SetActive(false);
    if (uiController) uiController->Hide();
}

void QuestBattleController::ActivateUiControllers() {
    if (inputController) inputController->set_IsEnabled(true);
    if (playerController) playerController->IsEnabled = true;
    if (uiController) uiController->IsEnabled = true;
    if (characterStatusUi) characterStatusUi->SetActive(true);
    if (uiController) uiController->Show();
}

// Gives back both halves of control: the input parts, and the character that StopCharacter had
// halted.
void QuestBattleController::RestartPlayController() {
    ActivateUiControllers();
    UnstopCharacter();
}

void QuestBattleController::ToggleAutoMode() {
    isAutoMode = !isAutoMode;
    // Saved, so the next battle's start switches auto mode on again by itself.
    Prefs::SetBool(Key(Prefs::DefaultAutoModeIsTrueKey), isAutoMode);
    if (Playable* controlled = Controlled())
        if (auto* ai = controlled->get_AutoModeAI()) ai->set_IsEnabled(isAutoMode);
    if (uiController && uiController->OptionsUI && uiController->OptionsUI->AutoModeButton)
        uiController->OptionsUI->AutoModeButton->set_IsAutoMode(isAutoMode);
    // Counts each switch to auto mode, the one made by the saved setting at the start included;
    // switching it off is not counted.
    if (isAutoMode) Records()->IncrementAutoModeCount();
}

void QuestBattleController::DisplayChat() {
    // Tells the chat that it was opened from the battle, before its scene is entered.
    if (auto* chat = Vantor::Menus::Chat::ChatController::get_Instance())
        chat->set_AccessOriginScene(Scenes::QuestBattle);
    SceneManager::get_Instance()->NextScene(Scenes::Chat, nullptr, nullptr, true);
}

void QuestBattleController::ClosingChat() {
    auto* chat = Vantor::Menus::Chat::ChatController::get_Instance();
    // BackScene leaves whichever scene is on top, so it is called only while the chat is open.
    if (chat != nullptr && chat->get_IsOpend()) SceneManager::get_Instance()->BackScene();
}

void QuestBattleController::Update() {
    // Pauses and theaters do not count towards the clear time. The time added below is scaled, so
    // slow motion counts for less than it lasts.
    if (isPaused || (characterTheater && characterTheater->get_IsPlaying())) return;
    Records()->UpdateQuestBattleClearedTime(MorvaEngine::Time::get_deltaTime());
    NavigatorArrowRoutine();
}

void QuestBattleController::NavigatorArrowRoutine() {
    if (!navigatorArrow) return;
    // A boss block needs no guide, and a finished quest has nowhere left to go.
    if (IsBossBlock() || IsFinishedQuest) {
        navigatorArrow->set_Show(false);
        return;
    }
    Playable* controlled = Controlled();
    const Vector3 player = controlled != nullptr ? controlled->get_transform()->get_position() : Vector3{};
    Vector3 target{};
    if (enemiesManager && enemiesManager->get_CurrentGroup() != nullptr) {
        if (GameObject* closest = EnemiesManager::GetClosestEnemy(player))
            target = closest->get_transform()->get_position();
    }
    // With all enemies dead the exit replaces the closest enemy as the target. Without an exit box
    // there is nothing to point at, and the arrow hides.
    if (enemiesManager && enemiesManager->AllEnemiesKilled) {
        GameObject* end = eventsManager ? eventsManager->get_MainEventBox() : nullptr;
        if (end == nullptr) {
            navigatorArrow->set_Show(false);
            return;
        }
        target = end->get_transform()->get_position();
    }
    // Points from the target to the player. With the player at the origin and a target at (0, 0,
    // 5), d is (0, 0, -5) and the yaw below comes out as 180, so the sign matters to the arrow's
    // model.
    const Vector3 d = player - target;
    const bool show = d.get_magnitude() > GameConstant::NavigatorArrowShowDistance;
    navigatorArrow->set_Show(show);
    if (show) {
        // Just the turn around the vertical axis is kept, so a target higher or lower than the
        // player does not tilt the arrow.
        const float yaw = MorvaEngine::Quaternion::LookRotation(d).get_eulerAngles().y;
        navigatorArrow->set_Direction(Vector3{0, yaw, 0});
    }
}

// ---- what the characters consult ----

void QuestBattleController::SetLockForEx() {
    // The lock is a flag and not a counter: locking twice logs an error, and a single unlock then
    // frees it.
    if (isExLock) logger->Error(MORVA_LITERAL("既にExロック設定されています。"));
    isExLock = true;
}

void QuestBattleController::SetUnlockForEx() {
    if (!isExLock) logger->Error(MORVA_LITERAL("既にExロック解除されています。"));
    isExLock = false;
}

// Pausing is not considered here, because PauseGame switches the input parts off by itself.
bool QuestBattleController::get_IsControllableOnQuest() {
    if (characterTheater && characterTheater->get_IsPlaying()) return false;
    return !IsFinishedQuest;
}

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(Vantor::Games::QuestBattle::Data::QuestBattleResult) {
    MORVA_FIELD(QuestBattleFinishResponse);
    MORVA_METHOD(Start);
}

// Invoke calls several of these methods by a text name, such as UnstopCharacter,
// SwitchToNextAvailableCharacter, NextSceneContinue and StageFinishFailedCutIn. Renaming one means
// changing its text at the call as well as its entry here.
MORVA_BIND(Vantor::Games::QuestBattle::QuestBattleController) {
    MORVA_FIELD(OnQuestStart);
    MORVA_FIELD(OnQuestBlockStart);
    MORVA_FIELD(OnNextBlockStart);
    MORVA_FIELD(OnBossCutinEffectFinished);
    MORVA_FIELD(OnQuestFinish);
    MORVA_FIELD(IsFinishedQuest);
    MORVA_FIELD(gameManager);
    MORVA_FIELD(resourcesManager);
    MORVA_FIELD(playablesManager);
    MORVA_FIELD(enemiesManager);
    MORVA_FIELD(bossManager);
    MORVA_FIELD(eventsManager);
    MORVA_FIELD(boxManager);
    MORVA_FIELD(playerController);
    MORVA_FIELD(characterStatusUi);
    MORVA_FIELD(uiController);
    MORVA_FIELD(inputController);
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(fade);
    MORVA_FIELD(fadePause);
    MORVA_FIELD(navigationArrow);
    MORVA_FIELD(followPlayable);
    MORVA_FIELD(loading);
    MORVA_FIELD(mainCamera);
    MORVA_FIELD(bossGaugeTransform);
    MORVA_FIELD(effectManager);
    MORVA_FIELD(cutInEffectManager);
    MORVA_FIELD(navigatorArrow);
    MORVA_FIELD(questBattleResult);
    MORVA_FIELD(logger);
    MORVA_FIELD(isAutoMode);
    MORVA_FIELD(isPaused);
    MORVA_FIELD(hasPlayedStartCutIn);
    MORVA_FIELD(quest);
    MORVA_FIELD(questStage);
    MORVA_FIELD(actualBlock);
    MORVA_FIELD(questBlockSequence);
    MORVA_FIELD(characters);
    MORVA_FIELD(followFriendInfo);
    MORVA_FIELD(preDroppedBoxes);
    MORVA_FIELD(preEnemyDroppedContents);
    MORVA_FIELD(preDroppedSoulpieces);
    MORVA_FIELD(playLogId);
    MORVA_FIELD(stageId);
    MORVA_FIELD(dontDisplayTheater);
    MORVA_FIELD(isResumeQuest);
    MORVA_FIELD(questType);
    MORVA_FIELD(UICenterPath);
    MORVA_FIELD(requestFinished);
    MORVA_FIELD(isExLock, managed::FieldAttr::Private);
    MORVA_CTOR();
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Update);
    MORVA_METHOD(QuestBattlePlaySuccess);
    MORVA_METHOD(GetCharacterResource3dIds);
    MORVA_METHOD(GetRequiredMaps);
    MORVA_METHOD(SetUpGameLogic);
    MORVA_METHOD(StartGameLogic);
    MORVA_METHOD(PlayStartCutin);
    // Both forms are registered: the delayed Invoke calls pass no argument, while a resumed battle
    // uses the one with isBossOmit.
    MORVA_OVERLOAD(RestartBattle, (void(bool))).Params("isBossOmit");
    MORVA_OVERLOAD(RestartBattle, (void()));
    MORVA_METHOD(ShiftToHasFoundTargetAll);
    MORVA_METHOD(UnstopCharacter);
    MORVA_METHOD(PlayBGM);
    MORVA_METHOD(ActivateFriend);
    MORVA_METHOD(NextBlockStart);
    MORVA_METHOD(InitializeResultGameObject);
    MORVA_METHOD(RemoveResultGameObject);
    MORVA_METHOD(GetUseStateEffectType);
    MORVA_METHOD(TeamListError);
    MORVA_METHOD(QuestBattlePlayFail);
    MORVA_METHOD(EnemyHasBeenKilled);
    MORVA_METHOD(EnemyGroupHasBeenKilled);
    MORVA_METHOD(AllEnemiesHasBeenkilled);
    MORVA_METHOD(BoxHasBeenDestroyed);
    MORVA_METHOD(MapEndPointHasBeenReached);
    MORVA_METHOD(GotoNextBlock);
    MORVA_METHOD(PlayBossCutin);
    MORVA_METHOD(BossHasBeenKilled);
    MORVA_METHOD(BossHasFinishedFalling);
    MORVA_METHOD(CheckDestroyableBossBody);
    MORVA_METHOD(PlayableHasBeenKilled);
    MORVA_METHOD(SwitchToNextAvailableCharacter);
    MORVA_METHOD(QuestProgressResume);
    MORVA_METHOD(UpdatePlayable);
    MORVA_METHOD(WriteSnapshot);
    MORVA_METHOD(ResultRequest);
    MORVA_METHOD(QuestBattleFinishSuccess);
    MORVA_METHOD(QuestBattleFinishFail);
    MORVA_METHOD(StageFinishSuccessCutIn);
    MORVA_METHOD(AllPlayablesHasBeenKilled);
    MORVA_METHOD(NextSceneContinue);
    MORVA_METHOD(ContinueRequest);
    MORVA_METHOD(ContinueSuccess);
    MORVA_METHOD(ContinueFailed);
    MORVA_METHOD(StageFinishFailedCutInOnly);
    MORVA_METHOD(StageFinishFailedCutIn);
    MORVA_METHOD(GiveUp);
    MORVA_METHOD(ResultGiveUpRequest);
    MORVA_METHOD(QuestBattleGiveUpFinishSuccess);
    MORVA_METHOD(GotoMyPage);
    MORVA_METHOD(PauseGame);
    MORVA_METHOD(PauseRoutine);
    MORVA_METHOD(OnApplicationPause);
    MORVA_METHOD(OnApplicationFocus);
    MORVA_METHOD(DisplayCharacterTheater);
    MORVA_METHOD(CharacterTheaterHasFinished);
    MORVA_METHOD(StoryTheaterFinished);
    MORVA_METHOD(CharacterTheaterHasFinishedPlayBGM);
    MORVA_METHOD(CharacterTheaterHasFinishedNoPlayBGM);
    MORVA_METHOD(DisableUiControllers);
    MORVA_METHOD(ActivateUiControllers);
    MORVA_METHOD(RestartPlayController);
    MORVA_METHOD(ToggleAutoMode);
    MORVA_METHOD(DisplayChat);
    MORVA_METHOD(ClosingChat);
    MORVA_METHOD(NavigatorArrowRoutine);
    MORVA_GETTER(IsExLock);
    MORVA_METHOD(SetLockForEx);
    MORVA_METHOD(SetUnlockForEx);
    MORVA_GETTER(IsControllableOnQuest);
    MORVA_GETTER(IsPaused);
    MORVA_GETTER(IsTutorial);
}
