#include "game/common/TutorialManager.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "game/api/PlayerApis.h"
#include "game/common/Ad.h"
#include "game/common/ButtonController.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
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

void NextTutorialScene(Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }
}  // namespace

TutorialManager* TutorialManager::get_Instance() {
    if (s_tutorialManager.Get() == nullptr) s_tutorialManager = managed::New<TutorialManager>();
    return s_tutorialManager.Get();
}

void TutorialManager::ResetForTests() { s_tutorialManager = nullptr; }

bool TutorialManager::get_IsTutorial() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    return player != nullptr && player->get_UserType() == 0;
}

System::String* TutorialManager::get_DownloadTag() {
    return get_IsTutorial() ? MORVA_LITERAL("TUTORIAL_DL") : MORVA_LITERAL("TOP_DL");
}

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

void TutorialManager::ResumeTutorial() {
    if (currentStep == TutorialStep::Quest1_1) {
        PlayQuest();
    } else {
        NextTutorialScene(Scenes::MyPage);
    }
}

void TutorialManager::EndSignup() {
    currentStep = TutorialStep::Quest1_1;
    PrepareStageSelect();
    PlayQuest();
}

void TutorialManager::PrepareStageSelect() {
    using namespace Model::Orvels;
    MMainQuest* quest = nullptr;
    managed::ForEach<MMainQuest*>(MMainQuest::LoadAll(MORVA_LITERAL("story_number = 1"))->GetEnumerator(),
                                  [&](MMainQuest* q) {
                                      quest = q;
                                      return false;  // the first record only
                                  });
    if (quest == nullptr) return;
    MQuestStage* stage = MQuestStage::LoadFromPK(quest->get_MQuestStageIdNormal());
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    parameter->Set<System::String*>("quest_title", I18n::GetMessage(quest->get_Title(), nullptr));
    auto* args = managed::New<System::Collections::Generic::Dictionary<System::String*, System::String*>>();
    args->set_Item(MORVA_LITERAL("stage"), managed::corlib::FormatString(u"{0}", quest->get_StoryNumber()));
    parameter->Set<System::String*>("quest_progression", I18n::GetMessage(MORVA_LITERAL("ui_quest_stage"), args));
    if (stage != nullptr) {
        parameter->Set<System::String*>("quest_stage_element_sprite_name",
                                        managed::corlib::FormatString(u"ch_element_{0}_m", stage->get_StageElement()));
        const int32_t missions[] = {stage->get_MStageMissionId1(), stage->get_MStageMissionId2(),
                                    stage->get_MStageMissionId3()};
        const char* const keys[] = {"stage_mission1_text", "stage_mission2_text", "stage_mission3_text"};
        for (int i = 0; i < 3; ++i) {
            MStageMission* mission = MStageMission::LoadFromPK(missions[i]);
            parameter->Set<System::String*>(
                keys[i], mission != nullptr ? mission->GetStageMissionText() : System::String::Empty());
        }
    }
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageSelect, parameter);
}

void TutorialManager::PlayQuest() {
    // The tutorial's quest-play request and its answer's battle parameters come with the tutorial API
    // (pending-hook ledger: TutorialRequests); until then the quest does not start.
    ReportPendingHook(PendingHook::TutorialRequests);
}

void TutorialManager::EndMyPageToGacha() { currentStep = TutorialStep::Shop; }
void TutorialManager::EndShopToCharacterDetail() { currentStep = TutorialStep::GachaGet; }

void TutorialManager::EndGacha() {
    currentStep = TutorialStep::MyPageToTeamEdit;
    SceneManager* scenes = SceneManager::get_Instance();
    scenes->GetParameter(Scenes::CharacterGet)->Remove(MORVA_LITERAL("continueNum"));
    scenes->GetParameter(Scenes::CharaGachaAnimation)->Remove(MORVA_LITERAL("continueNum"));
    NextTutorialScene(Scenes::MyPage);
}

void TutorialManager::EndMyPageToTeamEdit() { currentStep = TutorialStep::TeamEdit; }
void TutorialManager::EndMyPageToQuest1_2() { currentStep = TutorialStep::StageSelect; }

void TutorialManager::EndStageSelectPrepare() {
    currentStep = TutorialStep::Quest1_2;
    PlayQuest();
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent(11), nullptr);
}

void TutorialManager::EndMyPageToTutorialEnd() {
    TutorialManager* self = this;
    auto* api = managed::New<Vantor::Common::Api::TutorialApi>();
    api->FinishTutorial(managed::NewDelegate<System::Action>([self] {
                            self->currentStep = TutorialStep::TutorialEnd;
                            SceneManager* scenes = SceneManager::get_Instance();
                            Model::SceneParameter* title = scenes->GetParameter(Scenes::Title);
                            title->Set<bool>("isTutorialEnd", true);
                            scenes->StoreParameter(Scenes::Title, title);
                            NextTutorialScene(Scenes::Intro);
                            Vantor::Common::Ad::SendTutorialFinished();
                        }),
                        nullptr);
}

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

void TutorialManager::FinishTutorial() { get_Instance()->currentStep = TutorialStep::TutorialEnd; }

void TutorialManager::DisableAllButton() {
    auto* buttons = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::ButtonController>();
    for (int32_t i = 0; i < buttons->Length(); ++i) buttons->Get()[i]->set_Enable(false);
}

void TutorialManager::DisableAllCollider() {
    auto* colliders = MorvaEngine::Object::FindObjectsOfType<MorvaEngine::Collider>();
    for (int32_t i = 0; i < colliders->Length(); ++i) colliders->Get()[i]->set_enabled(false);
}

GameObject* TutorialManager::CreateGuideArrow(Transform* parent, Vector3 from, Vector3 to, Vector3 rotation) {
    GameObject* arrow = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(GuideArrowPrefabPath), parent);
    if (arrow == nullptr) return nullptr;  // the load has reported it
    if (TweenPosition* tween = arrow->GetComponent<TweenPosition>()) {
        tween->from = from;
        tween->to = to;
    }
    arrow->get_transform()->set_localRotation(MorvaEngine::Quaternion::Euler(rotation));
    return arrow;
}

GameObject* TutorialManager::CreateDownLeftArrow(Transform* parent) {
    return CreateGuideArrow(parent, Vector3{60, 60, 0}, Vector3{90, 90, 0}, Vector3{0, 0, 315});
}
GameObject* TutorialManager::CreateDownRightArrow(Transform* parent, float x) {
    return CreateGuideArrow(parent, Vector3{x - 130, 120, 0}, Vector3{x - 100, 90, 0}, Vector3{0, 0, 45});
}
GameObject* TutorialManager::CreateUpLeftArrow(Transform* parent) {
    return CreateGuideArrow(parent, Vector3{120, -90, 0}, Vector3{90, -60, 0}, Vector3{0, 0, 225});
}
GameObject* TutorialManager::CreateUpRightArrow(Transform* parent) {
    return CreateGuideArrow(parent, Vector3{-35, -70, 0}, Vector3{-5, -40, 0}, Vector3{0, 0, 135});
}

MORVA_BIND(TutorialManager) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(IsTutorial);
    MORVA_GETTER(DownloadTag);
    MORVA_PROPERTY(CurrentStep);
    MORVA_METHOD(EndInitialize);
    MORVA_METHOD(EndSignup);
    MORVA_METHOD(EndMyPageToGacha);
    MORVA_METHOD(EndShopToCharacterDetail);
    MORVA_METHOD(EndGacha);
    MORVA_METHOD(EndMyPageToTeamEdit);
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
    MORVA_METHOD(ResumeTutorial, MethodAttr::Private);
    MORVA_METHOD(PlayQuest, MethodAttr::Private);
}

}  // namespace Vantor::Managers

namespace Vantor::Common {

void UiTutorialCover::Awake() { panel = GetComponent<UIPanel>(); }

void UiTutorialCover::Start() {
    UITexture* cover = LiroTools::AddWidget<UITexture>(get_gameObject());
    auto* texture = managed::New<MorvaEngine::Texture2D>(4, 4, MorvaEngine::TextureFormat::RGBA32, false);
    auto* pixels = managed::Array<MorvaEngine::Color>::New(16);
    for (int32_t i = 0; i < 16; ++i) pixels->Get()[i] = MorvaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    texture->SetPixels(pixels);
    texture->Apply();
    cover->set_mainTexture(texture);
    // Fills the cover's own rect, whatever its size.
    cover->SetAnchor(get_gameObject(), 0, 0, 0, 0);
    cover->set_alpha(0.85f);
    cover->ResetAndUpdateAnchors();
}

MORVA_BIND(UiTutorialCover) {
    using namespace managed;
    MORVA_FIELD(panel, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_GETTER(Panel);
}

}  // namespace Vantor::Common
