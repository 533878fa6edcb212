/*
 * Leads a new player through the tutorial as a chain of steps held in currentStep. The End methods
 * mark the end of a part: they set the next step, send a request through TutorialApi or change the
 * scene, as the part needs. The chain runs from signup to a first quest, then gacha, team edit, a
 * second quest and the end, and the answers to requests arrive in callbacks. Both quests share the
 * same code, so the step must be set before a quest is played. Further helpers switch off input,
 * place guide arrows and lay a dark cover over the screen.
 */
#include "game/common/TutorialManager.h"

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/DebugFacade.h"
#include "game/api/PlayerApis.h"
#include "game/common/Ad.h"
#include "game/common/ButtonController.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/model/CharacterModel.h"
#include "game/model/GachaModels.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Managers {

using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace {
managed::StaticRoot<TutorialManager> s_tutorialManager{managed::StaticImage::Game};

// The scene changes of this class all go through here, so they share the same last three
// arguments.
void NextTutorialScene(Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }
}  // namespace

// Creates the manager on first use. Its currentStep lives only in this object; after a restart
// EndInitialize takes the step from the player's stored status.
TutorialManager* TutorialManager::get_Instance() {
    if (s_tutorialManager.Get() == nullptr) s_tutorialManager = managed::New<TutorialManager>();
    return s_tutorialManager.Get();
}

// Drops the manager together with its step; the next get_Instance makes a new one.
void TutorialManager::ResetForTests() { s_tutorialManager = nullptr; }

// Decided by the player's user type, not by currentStep: setting the step to TutorialEnd does not
// change this answer. Without a player it is false.
bool TutorialManager::get_IsTutorial() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    return player != nullptr && player->get_UserType() == 0;
}

// With no player loaded this gives the TOP_DL tag, since get_IsTutorial is then false.
System::String* TutorialManager::get_DownloadTag() {
    return get_IsTutorial() ? MORVA_LITERAL("TUTORIAL_DL") : MORVA_LITERAL("TOP_DL");
}

// Entry point once the player data is there. The stored status is compared by number, so the order
// of the TutorialStep values matters: anything above Signup is resumed, while Signup itself, a
// lower value or a missing player starts with signup.
void TutorialManager::EndInitialize() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    const TutorialStep status = player != nullptr ? TutorialStep(player->get_TutorialStatus()) : TutorialStep::None;
    if (int32_t(status) > int32_t(TutorialStep::Signup)) {
        currentStep = status;
        ResumeTutorial();
    } else {
        currentStep = TutorialStep::Signup;
        NextTutorialScene(Scenes::Signup);
    }
}

// Only the first quest is started again directly. Every other step, the second quest included,
// continues from MyPage.
void TutorialManager::ResumeTutorial() {
    if (currentStep == TutorialStep::Quest1_1) {
        PlayQuest();
    } else {
        NextTutorialScene(Scenes::MyPage);
    }
}

// The step is set first because FinishQuest later reads it to tell the first quest from the
// second. The stage select parameter is filled here although the quest starts at once, without
// passing through that scene.
void TutorialManager::EndSignup() {
    currentStep = TutorialStep::Quest1_1;
    PrepareStageSelect();
    PlayQuest();
}

// Fills the stage select scene's parameter from master data, using the first main quest with story
// number 1. Without such a quest nothing is stored.
void TutorialManager::PrepareStageSelect() {
    using namespace Model::Orvels;
    MMainQuest* quest = nullptr;
    managed::ForEach<MMainQuest*>(MMainQuest::LoadAll(MORVA_LITERAL("story_number = 1"))->GetEnumerator(),
                                  [&](MMainQuest* q) {
                                      quest = q;
                                      // Returning false ends the iteration, so quest keeps the
                                      // first record and is not overwritten by later ones.
                                      return false;  // the first record only
                                  });
    if (quest == nullptr) return;
    MQuestStage* stage = MQuestStage::LoadFromPK(quest->get_MQuestStageIdNormal());
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    parameter->Set<System::String*>("quest_title", I18n::GetMessage(quest->get_Title(), nullptr));
    auto* args = managed::New<System::Collections::Generic::Dictionary<System::String*, System::String*>>();
    // The message text takes the story number as a string argument named stage; for this quest it
    // is "1".
    args->set_Item(MORVA_LITERAL("stage"), managed::corlib::FormatString(u"{0}", quest->get_StoryNumber()));
    parameter->Set<System::String*>("quest_progression", I18n::GetMessage(MORVA_LITERAL("ui_quest_stage"), args));
    // Without a stage record the title and progression are still stored, but the element and
    // mission keys are not set here.
    if (stage != nullptr) {
        // The sprite name is built from the element's number: 3 gives ch_element_3_m.
        parameter->Set<System::String*>("quest_stage_element_sprite_name",
                                        managed::corlib::FormatString(u"ch_element_{0}_m", stage->get_StageElement()));
        const int32_t missions[] = {stage->get_MStageMissionId1(), stage->get_MStageMissionId2(),
                                    stage->get_MStageMissionId3()};
        const char* const keys[] = {"stage_mission1_text", "stage_mission2_text", "stage_mission3_text"};
        // The two arrays run in parallel, so ids and keys must keep the same order. A missing
        // mission still gets an empty text, which leaves its key with a value.
        for (int i = 0; i < 3; ++i) {
            MStageMission* mission = MStageMission::LoadFromPK(missions[i]);
            parameter->Set<System::String*>(
                keys[i], mission != nullptr ? mission->GetStageMissionText() : System::String::Empty());
        }
    }
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageSelect, parameter);
}

// Asks the server for the battle data and returns; StartQuest continues when the answer arrives.
// No failure callback is passed. Both quests start here, so the request itself does not name the
// step.
void TutorialManager::PlayQuest() {
    TutorialManager* self = this;
    auto* api = managed::New<Vantor::Common::Api::TutorialApi>();
    api->GetQuestBattlePlay(managed::NewDelegate<Pinwale::Action<Model::QuestBattlePlayResponse*>>(
                                [self](Model::QuestBattlePlayResponse* response) { self->StartQuest(response); }),
                            nullptr);
}

// Copies the server's answer into the battle scene's parameter and the shared User values, then
// changes the scene. The keys are plain strings which the reader of the parameter has to match
// exactly, so renaming one means changing both sides.
void TutorialManager::StartQuest(Model::QuestBattlePlayResponse* response) {
    using Model::CharacterModel;
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestBattle);
    parameter->Set<int32_t>("play_log_id", response->get_PlayLogId());
    parameter->Set<int32_t>("quest_id", response->get_QuestId());
    parameter->Set<int32_t>("stage_id", response->get_StageId());
    Model::QuestBattlePlayResponse::CharacterArray* characters = response->get_PlayerCharacters();
    // Applies only to a party of exactly one. An empty, missing or larger party passes unchanged,
    // and so does the single character when the guest cannot be created.
    if (characters != nullptr && characters->Length() == 1) {
        // The first quest is played by two: the guest leads, the player's one character follows.
        if (CharacterModel* guest = CreateTutorialICG()) {
            auto* both = managed::Array<CharacterModel*>::New(2);
            both->Get()[0] = guest;
            both->Get()[1] = characters->Get()[0];
            characters = both;
        }
    }
    parameter->Set<System::Object*>("characters", characters);
    parameter->Set<System::Object*>("following_friend", response->get_FollowingFriend());
    parameter->Set<Model::PreDroppedBoxes>("pre_dropped_boxes", response->get_PreDroppedBoxes());
    parameter->Set<System::Object*>("pre_enemy_dropped_contents", response->get_PreEnemyDroppedContents());
    parameter->Set<System::Object*>("pre_dropped_soul_pieces", response->get_PreDroppedSoulpieces());
    parameter->Set<System::Object*>("used_buff_items", response->get_UseBuffItems());
    parameter->Set<bool>("exp_up_item", response->get_UseExpUpItem());
    parameter->Set<System::String*>("quest_type", MORVA_LITERAL("Main"));

    // These values go to User rather than into the parameter, and are set before the scene change
    // so that the battle starts with them.
    Vantor::Common::User::set_CanUseExCount(response->get_CanUseExCount());
    Vantor::Common::User::set_PlayerAttackDamageRate(response->get_PlayerAttackDamageRate());
    Vantor::Common::User::set_EnemyAttackDamageRate(response->get_EnemyAttackDamageRate());
    ::Debug::Log(managed::corlib::FormatString(u"攻防補正値をサーバーから取得{0}/{1}",
                                               response->get_PlayerAttackDamageRate(),
                                               response->get_EnemyAttackDamageRate()));

    // Stored before the change of scene, so that the parameter is in place when the battle scene
    // starts.
    scenes->StoreParameter(Scenes::QuestBattle, parameter);
    NextTutorialScene(Scenes::QuestBattle);
}

// Builds the guest from master data alone; the server's answer does not contain it. Returns null
// when the master row is missing, and StartQuest then keeps the party as it came.
Model::CharacterModel* TutorialManager::CreateTutorialICG() {
    Model::Orvels::MCharacter* master = Model::Orvels::MCharacter::LoadFromPK(GuestCharacterId);
    if (master == nullptr) return nullptr;  // the load has reported the missing row
    auto* guest = managed::New<Model::CharacterModel>(master, 1);
    guest->set_TeamIndex(0);
    guest->set_CharacterIndex(1);
    guest->set_IsMainTeam(true);
    guest->set_Visible(true);
    guest->set_Exp(0);
    // The correction values are filled from the master's initial ones, so the guest fights with
    // its base stats.
    guest->set_CorrectionHp(master->get_InitHp());
    guest->set_CorrectionSp(master->get_InitSp());
    guest->set_CorrectionAtk(master->get_InitAtk());
    guest->set_CorrectionDef(master->get_InitDef());
    guest->set_CorrectionCrt(master->get_InitCrt());
    guest->set_Speed(master->get_Speed());
    return guest;
}

// Public entry for the battle scene's report; the work is in the private FinishQuest.
void TutorialManager::EndQuest(int32_t playLogId, FinishedCallback* onFinished, EnemyList* defeatedEnemies,
                               BossList* defeatedBosses, float clearTime) {
    FinishQuest(playLogId, onFinished, defeatedEnemies, defeatedBosses, clearTime);
}

// Sends the battle result and moves the tutorial on only when the server accepts it. onFinished
// may be null, in which case the success path goes to MyPage by itself.
void TutorialManager::FinishQuest(int32_t playLogId, FinishedCallback* onFinished, EnemyList* defeatedEnemies,
                                  BossList* defeatedBosses, float clearTime) {
    TutorialManager* self = this;
    auto* success = managed::NewDelegate<FinishedCallback>([self, onFinished](Model::QuestBattleFinishResponse* r) {
        // Tells the two quests apart by the step: at Quest1_1 or below the gacha part comes next,
        // above it, as at Quest1_2, the tutorial's end. It is set before onFinished runs, so the
        // callback already sees the new step.
        self->currentStep = int32_t(self->currentStep) <= int32_t(TutorialStep::Quest1_1)
                                ? TutorialStep::MyPageToGacha
                                : TutorialStep::MyPageToTutorialEnd;
        MorvaEngine::QualitySettings::set_antiAliasing(2);
        if (onFinished != nullptr) {
            // A caller that passes a callback takes over the change of scene; none is started
            // here.
            onFinished->Invoke(r);
        } else {
            NextTutorialScene(Scenes::MyPage);
        }
    });
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [](Vantor::Common::HTTPResponseWrapper*) {
            // On failure the step stays as it was and the game returns to Intro. The time scale is
            // put back to 1 so that a slowed or stopped battle does not carry over into the next
            // scene.
            MorvaEngine::QualitySettings::set_antiAliasing(2);
            MorvaEngine::Time::set_timeScale(1);
            NextTutorialScene(Scenes::Intro);
        });
    auto* api = managed::New<Vantor::Common::Api::TutorialApi>();
    api->GetQuestBattleFinish(success, failure, playLogId, defeatedEnemies, defeatedBosses, clearTime);
}

void TutorialManager::EndMyPageToGacha() { currentStep = TutorialStep::Shop; }
// Plays the tutorial gacha and hands the outcome to the view model, as draw infos in GachaResult
// or as a text in FailedMessage. gachaId is not sent; it only serves to build the draw infos. The
// step does not change here: EndShopToCharacterDetail moves it on.
void TutorialManager::EndShop(Menus::Shop::ShopItemViewModel* shopItemViewModel, int32_t gachaId) {
    auto* success = managed::NewDelegate<Pinwale::Action<Model::GachaPlayResponse*>>(
        [shopItemViewModel, gachaId](Model::GachaPlayResponse* response) {
            shopItemViewModel->get_GachaResult()->set_Value(
                Menus::Shop::ShopItemCommand::CreateGachaDrawInfos(gachaId, MORVA_LITERAL("CharacterGacha"), response));
        });
    auto* failure = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [shopItemViewModel](Vantor::Common::HTTPResponseWrapper*) {
            shopItemViewModel->get_FailedMessage()->set_Value(
                I18n::GetMessage(MORVA_LITERAL("shop_purchase_failed"), nullptr));
        });
    managed::New<Vantor::Common::Api::TutorialApi>()->GachaPlay(success, failure);
}

void TutorialManager::EndShopToCharacterDetail() { currentStep = TutorialStep::GachaGet; }

// Clears the continueNum key for both gacha scenes before going to MyPage, where the team edit
// part begins.
void TutorialManager::EndGacha() {
    currentStep = TutorialStep::MyPageToTeamEdit;
    SceneManager* scenes = SceneManager::get_Instance();
    scenes->GetParameter(Scenes::CharacterGet)->Remove(MORVA_LITERAL("continueNum"));
    scenes->GetParameter(Scenes::CharaGachaAnimation)->Remove(MORVA_LITERAL("continueNum"));
    NextTutorialScene(Scenes::MyPage);
}

void TutorialManager::EndMyPageToTeamEdit() { currentStep = TutorialStep::TeamEdit; }
// Saves the edited teams. The view model learns of success through UpdateTeamsSuccess; there is no
// callback for failure.
void TutorialManager::EndTeamEdit(Menus::TeamEdit::TeamEditViewModel* teamEditViewModel) {
    auto* api = managed::New<Vantor::Common::Api::TutorialApi>();
    api->UpdateTeamList(
        managed::NewDelegate<Pinwale::Action<Model::TeamsResponse*>>([teamEditViewModel](Model::TeamsResponse*) {
            // The request has stored the answer's teams as the player's.
            teamEditViewModel->UpdateTeamsSuccess->ForceUpdate();
        }),
        nullptr, managed::New<Model::TeamListRequest>(teamEditViewModel->Teams->AsList(), 0));
    // Set when the request has been sent, without waiting for the answer; code that needs the
    // saved teams has to follow UpdateTeamsSuccess, not the step.
    currentStep = TutorialStep::MyPageToDataDownload;
}
void TutorialManager::EndMyPageToQuest1_2() { currentStep = TutorialStep::StageSelect; }

// Starts the second quest. With the step at Quest1_2, FinishQuest leads on to the tutorial's end
// instead of the gacha.
void TutorialManager::EndStageSelectPrepare() {
    currentStep = TutorialStep::Quest1_2;
    PlayQuest();
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent(11), nullptr);
}

// Closes the tutorial on the server first; the step, the scene and the ad report follow only once
// the request succeeds.
void TutorialManager::EndMyPageToTutorialEnd() {
    TutorialManager* self = this;
    auto* api = managed::New<Vantor::Common::Api::TutorialApi>();
    api->FinishTutorial(managed::NewDelegate<System::Action>([self] {
                            self->currentStep = TutorialStep::TutorialEnd;
                            SceneManager* scenes = SceneManager::get_Instance();
                            Model::SceneParameter* title = scenes->GetParameter(Scenes::Title);
                            // The flag is stored for the Title scene although the next scene is
                            // Intro. SkipTutorial does not set it, which is how a completed
                            // tutorial differs from a skipped one here.
                            title->Set<bool>("isTutorialEnd", true);
                            scenes->StoreParameter(Scenes::Title, title);
                            NextTutorialScene(Scenes::Intro);
                            Vantor::Common::Ad::SendTutorialFinished();
                        }),
                        nullptr);
}

// Can be called at any step, as currentStep is not checked. It changes only on success, so until
// the answer comes the tutorial stands where it was.
void TutorialManager::SkipTutorial() {
    TutorialManager* self = this;
    auto* api = managed::New<Vantor::Common::Api::TutorialApi>();
    api->SkipTutorial(managed::NewDelegate<System::Action>([self] {
                          self->currentStep = TutorialStep::TutorialEnd;
                          NextTutorialScene(Scenes::Intro);
                          Vantor::Common::Ad::SendTutorialFinished();
                      }),
                      nullptr);
}

// Changes only the local step: no request, no scene change and no ad report, unlike
// EndMyPageToTutorialEnd. It creates the manager if there is none yet.
void TutorialManager::FinishTutorial() { get_Instance()->currentStep = TutorialStep::TutorialEnd; }

// Works on the buttons found at the moment of the call; one created later stays as it was made.
// Nothing in this class enables them again.
void TutorialManager::DisableAllButton() {
    auto* buttons = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::ButtonController>();
    for (int32_t i = 0; i < buttons->Length(); ++i) buttons->Get()[i]->set_Enable(false);
}

// Reaches further than DisableAllButton, as it also stops objects that have a collider but no
// ButtonController. The same limits apply: a single pass, with no way back here.
void TutorialManager::DisableAllCollider() {
    auto* colliders = MorvaEngine::Object::FindObjectsOfType<MorvaEngine::Collider>();
    for (int32_t i = 0; i < colliders->Length(); ++i) colliders->Get()[i]->set_enabled(false);
}

// Loads the arrow under parent and lets its position tween run between from and to; rotation is in
// degrees. The result is null when the prefab cannot be loaded, so callers have to check it.
GameObject* TutorialManager::CreateGuideArrow(Transform* parent, Vector3 from, Vector3 to, Vector3 rotation) {
    GameObject* arrow = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(GuideArrowPrefabPath), parent);
    if (arrow == nullptr) return nullptr;  // the load has reported it
    // A prefab without this tween still gives a turned arrow; from and to then have no effect.
    if (TweenPosition* tween = arrow->GetComponent<TweenPosition>()) {
        tween->from = from;
        tween->to = to;
    }
    arrow->get_transform()->set_localRotation(MorvaEngine::Quaternion::Euler(rotation));
    return arrow;
}

// The four named arrows share one pattern: 30 units of travel on each axis and angles a quarter
// turn apart, here 315 degrees.
GameObject* TutorialManager::CreateDownLeftArrow(Transform* parent) {
    return CreateGuideArrow(parent, Vector3{60, 60, 0}, Vector3{90, 90, 0}, Vector3{0, 0, 315});
}
// x shifts the whole path sideways: 0 runs from -130 to -100, 50 from -80 to -50. The height does
// not depend on it.
GameObject* TutorialManager::CreateDownRightArrow(Transform* parent, float x) {
    return CreateGuideArrow(parent, Vector3{x - 130, 120, 0}, Vector3{x - 100, 90, 0}, Vector3{0, 0, 45});
}
GameObject* TutorialManager::CreateUpLeftArrow(Transform* parent) {
    return CreateGuideArrow(parent, Vector3{120, -90, 0}, Vector3{90, -60, 0}, Vector3{0, 0, 225});
}
GameObject* TutorialManager::CreateUpRightArrow(Transform* parent) {
    return CreateGuideArrow(parent, Vector3{-35, -70, 0}, Vector3{-5, -40, 0}, Vector3{0, 0, 135});
}

// Plays a theater and calls onClose after it has been closed. A null onClose is rejected before
// anything is touched, so it is also the error reported when both objects are null.
void TutorialManager::DisplayTutorialCharacterTheater(Menus::CharacterTheater::CharacterTheaterController* theater,
                                                      int32_t theaterId, int32_t depth, System::Action* onClose) {
    if (onClose == nullptr) managed::ThrowNew<System::ArgumentNullException>("onClose");
    if (theater == nullptr) managed::ThrowNullReference();
    managed::Ref<Menus::CharacterTheater::CharacterTheaterController> held(theater);
    // Assigned before the display starts, so the end cannot be missed. It replaces whatever
    // OnFinished held. onClose runs even when the theater is no longer there to close.
    theater->OnFinished = managed::NewDelegate<System::Action>([held, onClose]() mutable {
        if (held) held->Close();
        onClose->Invoke();
    });
    theater->DisplayEffectCharacterTheater(theaterId, depth);
}

// Lists what the managed side can reach by name. PrepareStageSelect, StartQuest and ResetForTests
// are not in it, and the methods marked private here are steps used inside the class.
MORVA_BIND(TutorialManager) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(IsTutorial);
    MORVA_GETTER(DownloadTag);
    MORVA_PROPERTY(CurrentStep);
    MORVA_METHOD(EndInitialize);
    MORVA_METHOD(EndSignup);
    MORVA_METHOD(EndMyPageToGacha);
    MORVA_METHOD(EndShop).Params("shopItemViewModel, gachaId");
    MORVA_METHOD(EndShopToCharacterDetail);
    MORVA_METHOD(EndGacha);
    MORVA_METHOD(EndMyPageToTeamEdit);
    MORVA_METHOD(EndTeamEdit);
    MORVA_METHOD(EndMyPageToQuest1_2);
    MORVA_METHOD(EndStageSelectPrepare);
    MORVA_METHOD(EndMyPageToTutorialEnd);
    MORVA_METHOD(SkipTutorial);
    MORVA_METHOD(FinishTutorial);
    MORVA_METHOD(DisableAllButton);
    MORVA_METHOD(DisableAllCollider);
    MORVA_METHOD(CreateGuideArrow).Params("parent, from, to, rotation");
    MORVA_METHOD(CreateDownLeftArrow).Params("parent");
    MORVA_METHOD(CreateDownRightArrow).Params("parent, x");
    MORVA_METHOD(CreateUpLeftArrow).Params("parent");
    MORVA_METHOD(CreateUpRightArrow).Params("parent");
    MORVA_METHOD(DisplayTutorialCharacterTheater).Params("theater, theaterId, depth, onClose");
    MORVA_METHOD(ResumeTutorial, MethodAttr::Private);
    MORVA_METHOD(EndQuest).Params("playLogId, onFinished, defeatedEnemies, defeatedBosses, clearTime");
    MORVA_METHOD(PlayQuest, MethodAttr::Private);
    MORVA_METHOD(FinishQuest, MethodAttr::Private)
        .Params("playLogId, onFinished, defeatedEnemies, defeatedBosses, clearTime");
    MORVA_METHOD(CreateTutorialICG, MethodAttr::Private);
}

}  // namespace Vantor::Managers

namespace Vantor::Common {

// Fetched in Awake, which the engine runs before Start, so Panel can be read by the time other
// objects start.
void UiTutorialCover::Awake() { panel = GetComponent<UIPanel>(); }

// Builds the dark cover at run time from a tiny black texture stretched over the whole rect, so no
// image asset is needed.
void UiTutorialCover::Start() {
    UITexture* cover = LiroTools::AddWidget<UITexture>(get_gameObject());
    auto* texture = managed::New<MorvaEngine::Texture2D>(4, 4, MorvaEngine::TextureFormat::RGBA32, false);
    auto* pixels = managed::Array<MorvaEngine::Color>::New(16);
    // 4 * 4 = 16 pixels: the array length has to follow the texture's size.
    for (int32_t i = 0; i < 16; ++i) pixels->Get()[i] = MorvaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    texture->SetPixels(pixels);
    // SetPixels changes only the copy in main memory; without Apply the cover would not show the
    // black.
    texture->Apply();
    cover->set_mainTexture(texture);
    // Fills the cover's own rect, whatever its size.
    cover->SetAnchor(get_gameObject(), 0, 0, 0, 0);
    // The texture is opaque, so the darkness is set here alone: 0.85 lets 15 percent of the screen
    // behind show through.
    cover->set_alpha(0.85f);
    // Brings the rect in line with the new anchors at once instead of leaving it at the widget's
    // initial size for now.
    cover->ResetAndUpdateAnchors();
}

// Awake and Start are life-cycle messages which the engine calls by name, so they have to stay
// listed although no code here calls them.
MORVA_BIND(UiTutorialCover) {
    using namespace managed;
    MORVA_FIELD(panel, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_GETTER(Panel);
}

}  // namespace Vantor::Common
