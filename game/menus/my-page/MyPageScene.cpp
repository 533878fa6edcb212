/*
 * Runs the home page: it stands the main team's models on a triangle, ties badges and captions to
 * the view model, and leads to the other screens. Awake builds the view model, the command and the
 * notification sequence; two registered tasks then load the characters and bind the widgets, each
 * reporting through CompleteTask. OnUpdate does the work per frame: name plates, the notification
 * sequence and the release of the character taps. In the tutorial that sequence is not stepped,
 * and InitializeTutorial prepares the current step instead. Asset loads can answer after the page
 * has gone, so their callback checks for that first.
 */
#include "game/menus/my-page/MyPageScene.h"

#include <cmath>
#include <cstdio>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/common/Ad.h"
#include "game/common/AppTime.h"
#include "game/common/BaseSceneInitializer.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MShopTheater.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/menus/my-page/MyPageCommand.h"
#include "game/menus/my-page/MyPageWidgets.h"
#include "game/menus/shop/ShopViews.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/input/UIEventListener.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::MyPage {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Managers::TutorialManager;
using Vantor::Managers::TutorialStep;
using TheaterController = Vantor::Menus::CharacterTheater::CharacterTheaterController;
using StringList = System::Collections::Generic::List<String*>;

constexpr float kPi = 3.14159265358979323846f;
// Frames the page stands still before it draws the shop's first pairings ahead, one a frame.
constexpr int32_t kStillFramesBeforeShopWarmUp = 30;

// Takes null, so callers can pass a reference that was never set.
void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

// The same search as MyPageViewModel::GetMainTeam, but over the signed-in user's teams, whose list
// may itself be missing.
Model::TeamModel* MainTeam() {
    User::TeamList* teams = User::get_Teams();
    if (teams == nullptr) return nullptr;
    for (int32_t i = 0; i < teams->get_Count(); ++i)
        if (Model::TeamModel* team = teams->get_Item(i); team != nullptr && team->get_IsMain()) return team;
    return nullptr;
}

// For screens that need neither a parameter nor a callback when they close.
void NextScene(Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }
}  // namespace

using AspectRatio = Vantor::Common::CameraInfo::AspectRatio;

// --- Layout and texts ---

void MyPageScene::StandPositions(AspectRatio aspect, Vector3 out[3]) {
    // Half the width of the triangle. Narrower screens get a smaller one, and a ratio without a
    // case of its own keeps the 16:9 value.
    float a = 1.6f;
    switch (aspect) {
        case AspectRatio::Aspect_16_9:
            a = 1.6f;
            break;
        case AspectRatio::Aspect_3_2:
            a = 1.4f;
            break;
        case AspectRatio::Aspect_4_3:
            a = 1.2f;
            break;
        default:
            break;
    }
    const Vector3 centre{0.0f, -0.1f, -1.5f};
    for (int i = 0; i < 3; ++i) {
        // The angles are 90, 210 and 330 degrees on a flattened circle. With a = 1.6 the first
        // place is x 0, z -0.7, in the middle, and the other two are x -1.39 and x 1.39, both at z
        // -1.9. The order matters: a character's index in the team picks its place.
        const float theta = float(i * 120 + 90) * kPi / 180.0f;
        out[i] = Vector3{centre.x + a * std::cos(theta), centre.y, centre.z + 0.8f * std::sin(theta)};
    }
}

std::string MyPageScene::FormatRemainingTime(int64_t ticks) {
    const managed::corlib::TimeSpan t(ticks);
    // Whole days are folded into the hours, as the text has no day part: 1 day 2:03:04 becomes
    // "26:03:04". Exactly one day and 5 seconds has an hour part of 0 but still takes the long
    // form, "24:00:05". Below an hour the hours are dropped, so 5 minutes 7 seconds reads "5:07".
    const int hours = t.Days() > 0 ? t.Days() * 24 : 0;
    char text[48];
    if (t.Hours() > 0 || hours > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hours + t.Hours(), t.Minutes(), t.Seconds());
    else
        std::snprintf(text, sizeof text, "%d:%02d", t.Minutes(), t.Seconds());
    return text;
}

// Works on whatever the badge has: the sprite on the object itself and the label on its "Count"
// child may each be missing. Zero and negative counts hide both; a positive count shows them again
// before they are sized.
void MyPageScene::SetBadge(GameObject* badge, int32_t count) {
    if (badge == nullptr) return;
    auto* sprite = badge->GetComponent<UISprite>();
    Transform* countChild = badge->get_transform()->Find(MORVA_LITERAL("Count"));
    UILabel* label = countChild != nullptr ? countChild->get_gameObject()->GetComponent<UILabel>() : nullptr;
    if (count <= 0) {
        if (sprite != nullptr) sprite->get_gameObject()->SetActive(false);
        if (label != nullptr) label->get_gameObject()->SetActive(false);
        return;
    }
    if (sprite != nullptr) sprite->get_gameObject()->SetActive(true);
    if (label != nullptr) label->get_gameObject()->SetActive(true);
    // Resizing the sprite must not move the badge.
    const Vector3 place = badge->get_transform()->get_localPosition();
    // One digit gets a 40 by 40 sprite, more digits one that is 48 wide. The text stops at two
    // digits: 12 shows as "12", while 99 and 150 both show as "99".
    if (count <= 9) {
        if (sprite != nullptr) sprite->SetRect(0.0f, 0.0f, 40.0f, 40.0f);
        if (label != nullptr) {
            label->get_transform()->set_localPosition(Vector3{-20.0f, 0.0f, 0.0f});
            label->set_text(String::New(std::to_string(count)));
        }
    } else {
        if (sprite != nullptr) sprite->SetRect(0.0f, 0.0f, 48.0f, 40.0f);
        if (label != nullptr) label->set_text(String::New(count <= 98 ? std::to_string(count) : std::string("99")));
    }
    // Puts back the position taken before SetRect, which may have moved the object.
    badge->get_transform()->set_localPosition(place);
}

// Tells whether a viewable shop theater still has showings left. The number already played is kept
// per theater under a key ending in its id, and a theater never played reads as 0. With a
// RepeatCount of 3, a stored 2 is still pending and a stored 3 is not.
bool MyPageScene::TheaterStartCheck() {
    bool pending = false;
    auto* viewable = Model::Orvels::MShopTheater::LoadViewableTheater();
    for (int32_t i = 0; i < viewable->get_Count(); ++i) {
        Model::Orvels::MShopTheater* row = viewable->get_Item(i);
        String* key = String::New("shop_theater_count" + std::to_string(row->get_Id()));
        if (Vantor::Common::PlayerPrefsManager::GetInt(key, 0) < row->get_RepeatCount()) pending = true;
    }
    return pending;
}

// --- Life cycle ---

void MyPageScene::Awake() {
    // The command needs the view model, and InitCirclePosition adds to charactersBasePosition, so
    // these objects have to be made first and in this order.
    viewModel = managed::New<MyPageViewModel>();
    command = managed::New<MyPageCommand>(viewModel.Get());
    characters = managed::New<GameObjectList>();
    charactersBasePosition = managed::New<PositionList>();
    namePlateViews = managed::New<PlateList>();
    // The constructor calls ProtectAllTap on this page, so taps are blocked from here until the
    // sequence ends or the tutorial setup lifts the block.
    notificationState = managed::New<NotificationState>(this);
    // The banner stays hidden until OnGuerrillaEventsChanged has events to show and a picture for
    // them.
    if (guerrillaEventTexture) guerrillaEventTexture->get_gameObject()->SetActive(false);
    InitCirclePosition();
    InstantiateClouds();
}

void MyPageScene::RegisteringTaskPhase() {
    // Each of the two tasks has to reach CompleteTask on its own. The first does so after the last
    // character bundle has answered, the second through the caption loads.
    MyPageScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadCharacterModelAssetBundle(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// Computes the places once; InstantiateCharacter later reads them by team index.
void MyPageScene::InitCirclePosition() {
    Vector3 positions[3];
    StandPositions(Vantor::Common::CameraInfo::get_AspectRatio(), positions);
    for (const Vector3& p : positions) charactersBasePosition->Add(p);
}

// Scatters the clouds over the upper half of the container's area, centred on x. On a 1000 by 800
// screen, random values of 0.25 and 0.5 give x -250 and y 200. A prefab that cannot be loaded just
// means one cloud fewer.
void MyPageScene::InstantiateClouds() {
    const float width = float(MorvaEngine::Screen::get_width());
    const float height = float(MorvaEngine::Screen::get_height());
    for (int i = 0; i < CloudCount; ++i) {
        const float r0 = MorvaEngine::Random::get_value();
        const int32_t k = MorvaEngine::Random::Range(1, 4);
        auto* cloud = I18n::ResourcesLoad<GameObject>(String::New(std::string(CloudPrefabPath) + std::to_string(k)),
                                                      cloudsContainer.Get());
        if (cloud == nullptr) continue;
        // Scales run from 0.5 upwards: a random value of 0.5 gives 1.15.
        const float s = r0 * 1.3f + 0.5f;
        Transform* t = cloud->get_transform();
        t->set_localScale(Vector3{s, s, s});
        const float r1 = MorvaEngine::Random::get_value();
        const float r2 = MorvaEngine::Random::get_value();
        t->set_localPosition(Vector3{-width * 0.5f + width * r1, height * r2 * 0.5f, 0.0f});
    }
}

// Turns the main team into a list of asset names, requests them all, and builds each model as its
// bundle answers. Answers may come in any order, so the member's index, not the order of arrival,
// decides where a model stands.
void MyPageScene::LoadCharacterModelAssetBundle() {
    Model::TeamModel* team = MainTeam();
    Model::TeamModel::CharacterList* members = team != nullptr ? team->get_Characters() : nullptr;
    auto* names = managed::New<StringList>();
    if (members != nullptr)
        for (int32_t i = 0; i < members->get_Count(); ++i) {
            Model::CharacterModel* member = members->get_Item(i);
            if (member == nullptr || member->get_Resource3dId() == nullptr) continue;
            String* name = String::Concat(MORVA_LITERAL("_Settings/"), member->get_Resource3dId());
            // Two members may share a 3D resource, and the name is then requested once only. The
            // pending list relies on this: Remove takes one entry per answer.
            if (!names->Contains(name)) names->Add(name);
        }
    // No main team, or one without characters: nothing will answer, so the task ends here.
    if (names->get_Count() == 0) {
        Menus::Common::MenuHeaderManager::get_Instance()->UpdateView();
        CompleteTask();
        return;
    }
    // Filled completely before the first request goes out, because all callbacks share it. If it
    // grew inside the request loop, a bundle that answered at once would leave it empty and end
    // the task too early.
    auto* pending = managed::New<StringList>();
    auto* resolved = managed::New<StringList>();
    for (int32_t i = 0; i < names->get_Count(); ++i) {
        pending->Add(names->get_Item(i));
        resolved->Add(Vantor::Common::ResourceManagerBridge::ResolveAssetPathByType(managed::TypeOf<GameObject>(),
                                                                                    names->get_Item(i)));
    }
    // The resolved paths are looked up in one call, ahead of the separate bundle requests. Below
    // this point members cannot be null, since names is not empty.
    Model::Orvels::MAssetMap::LoadByNames(resolved);
    ReadVoiceBanksAhead(members);
    MyPageScene* self = this;
    for (int32_t i = 0; i < names->get_Count(); ++i) {
        // The callback's flag is ignored: a bundle that failed is still taken off the pending
        // list, so the task can end without that model.
        Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
            names->get_Item(i), Pellings::LifeTimeEnum::OnLevelChange,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>([self, members, pending](
                                                                                       String* name, bool) {
                // The page may have gone before the answer: a model made now would stand on the next screen.
                if (!managed::IsAlive(self)) return;
                for (int32_t index = 0; index < members->get_Count(); ++index) {
                    Model::CharacterModel* member = members->get_Item(index);
                    String* id = member != nullptr ? member->get_Resource3dId() : nullptr;
                    if (id == nullptr || name == nullptr || name->View().find(id->View()) == std::u16string_view::npos)
                        continue;
                    self->InstantiateCharacter(member, index);
                    break;
                }
                pending->Remove(name);
                // Only the last answer goes past this point. It gives up the voice banks read
                // ahead, refreshes the header and completes the task, each of which must happen
                // once.
                if (pending->get_Count() != 0) return;
                self->ReleaseVoiceBanksAhead();
                Menus::Common::MenuHeaderManager::get_Instance()->UpdateView();
                self->CompleteTask();
            }));
    }
}

// Releases an earlier batch first, so the field never replaces a list whose banks were not yet
// given up.
void MyPageScene::ReadVoiceBanksAhead(System::Collections::Generic::List<Model::CharacterModel*>* members) {
    ReleaseVoiceBanksAhead();
    voiceBanksAhead = Vantor::Common::CharacterMenuController::ReadVoiceBanksAhead(members);
}

// Called after the last bundle, when the page is destroyed and before a new batch. The field is
// emptied before the cancel, which makes every further call do nothing.
void MyPageScene::ReleaseVoiceBanksAhead() {
    StringList* banks = voiceBanksAhead.Get();
    if (banks == nullptr) return;
    voiceBanksAhead = nullptr;
    Vantor::Common::SoundManager::get_Instance()->CancelBanksAheadNotLoaded(banks);
}

// The page can go while bundles are still loading. Their callback then returns early and never
// reaches its own release, so the voice banks have to be given up here.
void MyPageScene::OnDestroy() {
    ReleaseVoiceBanksAhead();
    if (notificationState) notificationState->ForgetPage();
}

// Builds one character: model, place, motions, shadow and name plate. If no model comes back it
// leaves both lists untouched, so they keep the same length.
void MyPageScene::InstantiateCharacter(Model::CharacterModel* character, int32_t index) {
    GameObject* model =
        Vantor::Common::CharacterMesh::InstantiateCharacter(charactersContainer.Get(), character, true, true);
    if (model == nullptr) return;
    if (auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>()) {
        // There are only three places; a member with a higher index stands at the origin. The
        // destination is set to the same point as the position, so the controller has no way left
        // to go.
        const Vector3 place = index >= 0 && index < charactersBasePosition->get_Count()
                                  ? charactersBasePosition->get_Item(index)
                                  : Vector3{};
        controller->get_transform()->set_position(place);
        controller->PositionDestination = place;
        controller->set_CharacterModel(character);
        controller->SetIdleAndFaceMotions();
    }
    UseShadowShader(model);
    NamePlateView* plate = CreateNamePlateView();
    if (plate != nullptr) plate->Initialize(nameplateContainer.Get(), character);
    // Added even when it is null. NamePlateProcess pairs plates and models by index, and leaving
    // out a missing plate would shift every later one to the wrong character.
    namePlateViews->Add(plate);
    characters->Add(model);
}

// Swaps the shader on the model's skinned mesh and sets its shadow values. A model without such a
// mesh or material is left as it is.
void MyPageScene::UseShadowShader(GameObject* model) {
    auto* skinned = model != nullptr ? model->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>() : nullptr;
    MorvaEngine::Material* material = skinned != nullptr ? skinned->get_material() : nullptr;
    if (material == nullptr) return;
    material->set_shader(MorvaEngine::Shader::Find(String::New(ShadowShaderName)));
    material->SetFloat(MORVA_LITERAL("_ShadowOffsetY"), -0.5f);
    material->SetColor(MORVA_LITERAL("_ShadowColor"), MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.6f});
}

namespace {
// Uses the same shader values as UseShadowShader, so what is drawn ahead matches what the
// characters use later. Change both together. The caller owns the material and has to destroy it.
MorvaEngine::Material* MakeShadowWarmUpMaterial(MorvaEngine::Shader* shader) {
    auto* material = managed::New<MorvaEngine::Material>(shader);
    material->set_mainTexture(MorvaEngine::Texture2D::get_whiteTexture());
    material->SetFloat(MORVA_LITERAL("_ShadowOffsetY"), -0.5f);
    material->SetColor(MORVA_LITERAL("_ShadowColor"), MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    return material;
}

// The passes WarmUpShadowShaderAhead has drawn, and whether it has done with them: driver code lives as long as
// the process.
int32_t s_ShadowPassesAhead = 0;
bool s_ShadowAheadDone = false;
}  // namespace

void MyPageScene::LoadBeforeWarmUp() {
    // Draws on the layer of the container that the character models are placed under.
    if (charactersContainer) WarmUpShadowShader(charactersContainer->get_gameObject()->get_layer());
}

// Draws all passes in one go and returns how many were drawn, 0 when the shader is missing. The
// material exists only for this call, hence the immediate destroy.
int32_t MyPageScene::WarmUpShadowShader(int32_t layer) {
    MorvaEngine::Shader* shader = MorvaEngine::Shader::Find(String::New(ShadowShaderName));
    if (shader == nullptr) return 0;
    MorvaEngine::Material* material = MakeShadowWarmUpMaterial(shader);
    const int32_t drawn = Games::Common::WarmUpMaterial(material, layer);
    MorvaEngine::Object::DestroyImmediate(material);
    return drawn;
}

// Spreads the same work over several calls, one pass each, and remembers its place in the two
// statics, so a later page does not start over. With two passes that each report 1, the first call
// draws pass 0, the second draws pass 1 and sets the done flag, and the third returns 0 at once.
int32_t MyPageScene::WarmUpShadowShaderAhead() {
    if (s_ShadowAheadDone) return 0;
    MorvaEngine::Shader* shader = MorvaEngine::Shader::Find(String::New(ShadowShaderName));
    if (shader == nullptr) {
        // A missing shader also counts as done, so the search is not repeated on every call.
        s_ShadowAheadDone = true;
        return 0;
    }
    MorvaEngine::Material* material = MakeShadowWarmUpMaterial(shader);
    const int32_t passes = material->get_passCount();
    int32_t drawn = 0;
    if (s_ShadowPassesAhead < passes) {
        // Built beside the frame on the driver's warm-up thread where the device has one.
        Games::Common::BackgroundWarmUps background;
        drawn = Games::Common::WarmUpMaterialPass(material, s_ShadowPassesAhead);
    }
    // Moves on by what was really drawn. A result of 0 leaves the index where it is, and the next
    // line then ends the work.
    s_ShadowPassesAhead += drawn;
    // A device that draws nothing off-screen has no driver code to build: nothing is tried again.
    s_ShadowAheadDone = drawn == 0 || s_ShadowPassesAhead >= passes;
    MorvaEngine::Object::DestroyImmediate(material);
    return drawn;
}

// Null when the prefab is missing or carries no NamePlateView; InstantiateCharacter copes with
// both.
NamePlateView* MyPageScene::CreateNamePlateView() {
    auto* plate = I18n::ResourcesLoad<GameObject>(String::New(NamePlatePrefabPath));
    return plate != nullptr ? plate->GetComponent<NamePlateView>() : nullptr;
}

// Moves each name plate to the screen point that lies 0.4 above its model's origin, so the plates
// follow models that move. Destroyed models and missing plates are skipped without upsetting the
// pairing by index.
void MyPageScene::NamePlateProcess() {
    if (!cameraUI || !camera3d) return;
    const int32_t count = std::min(characters->get_Count(), namePlateViews->get_Count());
    for (int32_t i = 0; i < count; ++i) {
        GameObject* model = characters->get_Item(i);
        NamePlateView* plate = namePlateViews->get_Item(i);
        if (!managed::IsAlive(model) || !managed::IsAlive(plate)) continue;
        const Vector3 p = model->get_transform()->get_position();
        plate->get_transform()->set_position(
            Utils::VectorUtils::Conv3DPosToUIPos(cameraUI.Get(), camera3d.Get(), Vector3{p.x, p.y + 0.4f, p.z}));
    }
}

// Binds the widgets, then starts the requests that fill the values. The badge and caption handlers
// are in place before anything is asked for, so no answer to them can slip past.
void MyPageScene::Initialize() {
    Pinwale::Logger::Get<MyPageScene>()->Debug(String::New(
        "User ID: " + std::to_string(Vantor::Common::PlayerPrefsManager::GetInt(MORVA_LITERAL("user-id"), 0))));
    MyPageScene* self = this;
    using TextureValue = MyPageViewModel::TextureValue;
    // Each handler holds its own reference to the widget and tests it on every change, since a
    // caption may arrive after the widget has gone or may never have had one.
    const auto bindTexture = [](TextureValue* value, UITexture* widget) {
        managed::Ref<UITexture> target(widget);
        value->Bind(
            managed::NewDelegate<TextureValue::Handler>([target](System::Object*, TextureValue::Args* e) mutable {
                if (target) target->set_mainTexture(e->get_NewValue());
            }));
    };
    bindTexture(viewModel->get_BattleTexture(), battleButtonTexture.Get());
    bindTexture(viewModel->get_QuestTexture(), questButtonTexture.Get());
    bindTexture(viewModel->get_GachaTexture(), gachaButtonTexture.Get());
    bindTexture(viewModel->get_FriendTexture(), friendButtonTexture.Get());
    bindTexture(viewModel->get_TeamTexture(), teamEditButtonTexture.Get());
    bindTexture(viewModel->get_ItemTexture(), itemButtonTexture.Get());
    bindTexture(viewModel->get_MissionTexture(), missionButtonTexture.Get());
    bindTexture(viewModel->get_OtherMenuTexture(), otherButtonTexture.Get());
    using IntValue = MyPageViewModel::IntValue;
    // The badge is hidden first, and SetBadge turns its sprite back on only for a count above
    // zero.
    viewModel->get_PresentCount()->Bind(
        managed::NewDelegate<IntValue::Handler>([self](System::Object*, IntValue::Args* e) {
            SetActive(self->presentBoxBadge.Get(), false);
            self->SetPresentBoxBadge(e->get_NewValue());
        }));
    viewModel->get_MissionNotReceiveCount()->Bind(managed::NewDelegate<IntValue::Handler>(
        [self](System::Object*, IntValue::Args* e) { self->SetMissionIcon(e->get_NewValue() > 0); }));
    viewModel->get_FriendStockDemandCount()->BindOnce(managed::NewDelegate<IntValue::Handler>(
        [self](System::Object*, IntValue::Args* e) { self->SetFriendBadge(e->get_NewValue()); }));

    // The tutorial asks for no badge counts; its setup decides instead which button can be used.
    if (TutorialManager::get_Instance()->get_IsTutorial()) {
        InitializeTutorial();
    } else {
        command->GetMypageBadgeInfo();
        UpdateRemainingTime();
    }
    Menus::Common::MenuHeaderManager::get_Instance()->UpdateView();
    // This task does not end here: CompleteTask is handed over as the action to run when the count
    // of open caption loads falls to zero.
    command->StartLoadLocalizeTextures(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
    ShopIconMoveStart();

    viewModel->get_OpeningGuerrillaEventIds()->Bind(managed::NewDelegate<MyPageViewModel::IdList::Handler>(
        [self](System::Object*, MyPageViewModel::IdList::Args*) { self->OnGuerrillaEventsChanged(); }));
    using TimeValue = MyPageViewModel::TimeValue;
    viewModel->get_TimeBuffItemExpiredRest()->Bind(
        managed::NewDelegate<TimeValue::Handler>([self](System::Object*, TimeValue::Args* e) {
            if (self->RemainingTimeValue)
                self->RemainingTimeValue->set_text(String::New(FormatRemainingTime(e->get_NewValue())));
        }));
    // Starts the countdown, one call a second. The method is found by its name, so a rename has to
    // change this string and the binding at the end as well.
    InvokeRepeating(MORVA_LITERAL("UpdateRemainingTime"), 0.0f, 1.0f);
}

// The banner needs all three: no app review under way, no tutorial, and at least one opened event.
// If one fails, it is hidden at once and no picture is requested.
void MyPageScene::OnGuerrillaEventsChanged() {
    const bool show = !Vantor::Common::AppleReviewManager::InReview() &&
                      !TutorialManager::get_Instance()->get_IsTutorial() &&
                      viewModel->get_OpeningGuerrillaEventIds()->get_Count() > 0;
    if (!show) {
        if (guerrillaEventTexture) guerrillaEventTexture->get_gameObject()->SetActive(false);
        return;
    }
    // The callback holds only the banner, not the page, and tests it before use because the
    // picture can arrive late.
    managed::Ref<UITexture> banner(guerrillaEventTexture.Get());
    Vantor::Common::RawImageLoader::LoadAsync(String::New(GuerrillaBannerPath),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [banner](String*, MorvaEngine::Texture2D* texture) mutable {
                                                      // A missing picture leaves the banner hidden.
                                                      if (!banner || texture == nullptr) return;
                                                      banner->set_mainTexture(texture);
                                                      banner->get_gameObject()->SetActive(true);
                                                  }));
}

// Runs every second. Without an enabled item the countdown is hidden; otherwise the rest is
// written to the view model, and the handler bound in Initialize turns it into text.
void MyPageScene::UpdateRemainingTime() {
    Model::UsedTimeBuffItemModel* item = User::get_UsingExpUpItem();
    if (item == nullptr || !item->get_IsEnabled()) {
        SetActive(RemainingTime.Get(), false);
        return;
    }
    const managed::corlib::DateTimeOffset now = Vantor::Common::AppTime::get_LocalTimeNow();
    // An item that expires exactly now counts as expired. Switching it off on the user's own item
    // lets the following calls stop at the first test.
    if (item->get_ExpirationDate() <= now) {
        SetActive(RemainingTime.Get(), false);
        item->set_IsEnabled(false);
        return;
    }
    SetActive(RemainingTime.Get(), true);
    // A tick is 100 nanoseconds, so 90 seconds left are stored as 900,000,000 and shown as "1:30".
    viewModel->get_TimeBuffItemExpiredRest()->set_Value((item->get_ExpirationDate() - now).ticks);
}

void MyPageScene::OnUpdate() {
    // The shop opens from the page: while the page stands still, the pairings the shop's first frames draw its loaded
    // pictures with are drawn off-screen a frame apiece, so the shop's opening on a device whose shader cache is empty
    // does not build their driver code in its own frames (about 20 to 27 ms each).
    stillFrames = Vantor::Common::ScreenStandsStill(false) ? stillFrames + 1 : 0;
    // The comparison is strict, so warming up begins with the 31st still frame in a row. Any
    // movement sets the count back to 0 and the wait starts again.
    if (stillFrames > kStillFramesBeforeShopWarmUp) Menus::Shop::ShopScene::WarmUpAhead();
    NamePlateProcess();
    // In the tutorial the sequence must not run, or news and login bonuses would open over the
    // guided steps.
    if (!TutorialManager::get_Instance()->get_IsTutorial()) notificationState->UpdateProcess();
    // Checked after UpdateProcess, so the end of the sequence takes effect in the same frame.
    // ReleaseCharaTap lowers the flag, which keeps this from running every frame. The present
    // count is read again because OnEnd may have written a new one to the player.
    if (notificationState->get_IsCharaTap()) {
        ReleaseCharaTap();
        if (Model::PlayerModel* player = User::get_Player())
            viewModel->get_PresentCount()->set_Value(player->get_PresentCount());
    }
}

// --- Badges and icons ---

void MyPageScene::SetPresentBoxBadge(int32_t count) {
    if (presentBoxBadge) SetBadge(presentBoxBadge.Get(), count);
}

void MyPageScene::SetFriendBadge(int32_t count) {
    if (friendBadge) SetBadge(friendBadge.Get(), count);
}

// Shaking, sprite and light always change together, and each may be absent.
void MyPageScene::SetMissionIcon(bool on) {
    if (missionButtonVibrator) missionButtonVibrator->set_IsEnabled(on);
    if (missionButtonSprite)
        missionButtonSprite->set_spriteName(on ? MORVA_LITERAL("bt_mission_on") : MORVA_LITERAL("bt_mission_off"));
    SetActive(missionButtonLight.Get(), on);
}

// The shop icon swings only while a shop theater is still to be seen; otherwise the icon and its
// effect are both hidden.
void MyPageScene::ShopIconMoveStart() {
    if (TheaterStartCheck()) {
        RotateTo();
        return;
    }
    SetActive(shopCharacterIcon.Get(), false);
    SetActive(shopIconEffect.Get(), false);
}

// One half of an endless swing. It tilts the icon by 20 degrees, enlarges the effect, and after
// half a second the tween calls RotateReset, which undoes both and calls back here half a second
// later. A full swing takes one second.
void MyPageScene::RotateTo() {
    if (!shopCharacterIcon) return;
    Transform* icon = shopCharacterIcon->get_transform();
    icon->Rotate(Vector3{0.0f, 0.0f, 20.0f});
    EffectScaleTo();
    // The value tween is the half-second timer of the swing.
    TweenKit::Tween::ValueTo(
        shopCharacterIcon.Get(),
        TweenKit::MakeHash("from", 0.0f, "to", 100.0f, "time", 0.5f, "onupdate", "UpdateHandler", "oncomplete",
                           "RotateReset", "oncompleteparams", static_cast<System::Object*>(get_gameObject()),
                           "oncompletetarget", static_cast<System::Object*>(get_gameObject())));
}

// Turns back by exactly the angle RotateTo added. If the two angles differed, the icon would drift
// a little further with every swing. A missing icon ends the loop in either half.
void MyPageScene::RotateReset() {
    if (!shopCharacterIcon) return;
    shopCharacterIcon->get_transform()->Rotate(Vector3{0.0f, 0.0f, -20.0f});
    EffectScaleReset();
    TweenKit::Tween::ValueTo(
        shopCharacterIcon.Get(),
        TweenKit::MakeHash("from", 0.0f, "to", 100.0f, "time", 0.5f, "onupdate", "UpdateHandler", "oncomplete",
                           "RotateTo", "oncompleteparams", static_cast<System::Object*>(get_gameObject()),
                           "oncompletetarget", static_cast<System::Object*>(get_gameObject())));
}

// Besides growing by half, the effect moves from (20, 32) to (30, 39). EffectScaleReset restores
// the resting size and place.
void MyPageScene::EffectScaleTo() {
    if (!shopIconEffect) return;
    shopIconEffect->get_transform()->set_localScale(Vector3{1.5f, 1.5f, 0.0f});
    shopIconEffect->get_transform()->set_localPosition(Vector3{30.0f, 39.0f, 0.0f});
}

void MyPageScene::EffectScaleReset() {
    if (!shopIconEffect) return;
    shopIconEffect->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    shopIconEffect->get_transform()->set_localPosition(Vector3{20.0f, 32.0f, 0.0f});
}

// --- Taps, theaters and the tutorial ---

void MyPageScene::ProtectAllTap(bool active) {
    // Switches a single covering object on or off. The character tap handler also reads its active
    // state, so this blocks taps on the 3D models as well as on the widgets.
    if (protecter) protecter->get_gameObject()->SetActive(active);
}

// Plays a theater in a component added for this one showing. The finish handler is set before the
// display starts, so an early end cannot be missed.
void MyPageScene::PlayTheater(int32_t theaterId, System::Action* onFinished) {
    auto* theater = get_gameObject()->AddComponent<TheaterController>();
    managed::Ref<TheaterController> held(theater);
    theater->OnFinished = managed::NewDelegate<System::Action>([held, onFinished]() mutable {
        if (held) {
            held->Close();
            MorvaEngine::Object::Destroy(held.Get());
        }
        // Runs even if the controller has already gone, because the notification sequence and the
        // tutorial wait for this call to go on. It comes after the cleanup, so a follow-up theater
        // does not meet the old one.
        if (onFinished != nullptr) onFinished->Invoke();
    });
    theater->DisplayEffectCharacterTheater(theaterId, TheaterBaseDepth);
}

// Once the theater is over it places an arrow at the quest button and only then reports the end,
// which lets NotificationState move to End and release the taps.
void MyPageScene::PlayFirstEncouragementTheater(System::Action* onEnd) {
    MyPageScene* self = this;
    PlayTheater(FirstEncouragementTheaterId, managed::NewDelegate<System::Action>([self, onEnd] {
                    if (self->arrowPointQuest)
                        TutorialManager::get_Instance()->CreateDownRightArrow(self->arrowPointQuest->get_transform(),
                                                                              0.0f);
                    if (onEnd != nullptr) onEnd->Invoke();
                }));
}

// Gives each living character its tap handler. Until this runs after the notifications, tapping a
// model does nothing. The handler is assigned, not added, so a second run does not open the detail
// screen twice.
void MyPageScene::ReleaseCharaTap() {
    MyPageScene* self = this;
    for (int32_t i = 0; i < characters->get_Count(); ++i) {
        GameObject* model = characters->get_Item(i);
        if (!managed::IsAlive(model)) continue;
        auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>();
        if (controller == nullptr) continue;
        controller->OnCharacterClicked = managed::NewDelegate<Vantor::Common::CharacterMenuController::ClickedAction>(
            [self](Vantor::Common::CharacterMenuController* tapped) {
                // The conditions are tested at the moment of the tap, not when the handler is set:
                // another screen, an open popup or an active tap block each swallow the tap.
                SceneManager* scenes = SceneManager::get_Instance();
                if (scenes->get_CurrentScene() != Scenes::MyPage) return;
                if (Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup()) return;
                if (Vantor::Common::QuantityConfirmPopup::get_Instance()->get_IsShowPopup()) return;
                if (self->protecter && self->protecter->get_gameObject()->get_activeSelf()) return;
                Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharacterDetail);
                parameter->Set(MORVA_LITERAL("parentScene"), Scenes::MyPage);
                Model::CharacterModel* character = tapped != nullptr ? tapped->get_CharacterModel() : nullptr;
                // An id of 0 stands for a character that could not be read. The main team is
                // looked up at tap time, so a change made since the page opened is respected.
                parameter->Set(MORVA_LITERAL("select_chr_model"), character != nullptr ? character->get_Id() : 0);
                parameter->Set(MORVA_LITERAL("select_team_model"), MainTeam());
                scenes->NextScene(Scenes::CharacterDetail, parameter, nullptr, true);
            });
    }
    notificationState->set_IsCharaTap(false);
}

void MyPageScene::InitializeTutorial() {
    // NotificationState blocked the taps when it was constructed, but it is not stepped in the
    // tutorial and would never lift the block. Without this line the guided button could not be
    // pressed.
    ProtectAllTap(false);
    TutorialManager* tutorial = TutorialManager::get_Instance();
    const TutorialStep step = tutorial->get_CurrentStep();
    // What differs between the guided steps: the theater to play, the one button left usable, the
    // call that ends the step, and where and which way the arrow points.
    struct Row {
        int32_t theaterId;
        Vantor::Common::ButtonController* button;
        void (TutorialManager::*end)();
        GameObject* arrowPoint;
        bool downRight;
    };
    Row row{};
    switch (step) {
        case TutorialStep::MyPageToGacha:
            row = {9200, gachaButton.Get(), &TutorialManager::EndMyPageToGacha, arrowPointGacha.Get(), false};
            break;
        case TutorialStep::MyPageToTeamEdit:
            row = {9300, teamEditButton.Get(), &TutorialManager::EndMyPageToTeamEdit, arrowPointEdit.Get(), false};
            break;
        // Both steps send the player to the quest button, so they share one row and the same
        // ending call.
        case TutorialStep::MyPageToDataDownload:
        case TutorialStep::Quest1_2:
            row = {9410, questButton.Get(), &TutorialManager::EndMyPageToQuest1_2, arrowPointQuest.Get(), true};
            break;
        case TutorialStep::MyPageToTutorialEnd: {
            tutorial->DisableAllButton();
            MyPageScene* self = this;
            auto* linking =
                managed::New<DataLinking::DataLinkingCommand>(DataLinking::DataLinkingServiceType::Facebook, nullptr);
            SceneManager* scenes = SceneManager::get_Instance();
            // With an account already linked the guidance popup is skipped, and the flag it would
            // have returned is set by hand, since FinishTutorial does nothing without it.
            // Otherwise the popup opens and its returned parameter goes to FinishTutorial.
            if (linking->IsSignIn()) {
                Model::SceneParameter* parameter = scenes->GetParameter(Scenes::DataLinkingGuidancePopup);
                parameter->Set(MORVA_LITERAL("isFinishDataLink"), true);
                FinishTutorial(parameter);
            } else {
                scenes->NextScene(Scenes::DataLinkingGuidancePopup, nullptr,
                                  managed::NewDelegate<SceneManager::ParameterAction>(
                                      [self](Model::SceneParameter* p) { self->FinishTutorial(p); }),
                                  true);
            }
            return;
        }
        default:
            return;
    }
    // Everything is switched off first and the step's button on afterwards; the other way round it
    // would be switched off too. Steps without a row returned earlier and leave the buttons as
    // they are.
    tutorial->DisableAllButton();
    if (row.button != nullptr) row.button->set_Enable(true);
    SetActive(shopCharacterIcon.Get(), false);
    SetActive(shopIconEffect.Get(), false);
    if (row.button != nullptr) {
        auto end = row.end;
        // Pressing the button now runs the step's ending call on the tutorial manager, which is
        // fetched at the time of the click.
        UIEventListener::Get(row.button->get_gameObject())->onClick =
            managed::NewDelegate<UIEventListener::VoidDelegate>(
                [end](GameObject*) { (TutorialManager::get_Instance()->*end)(); });
    }
    managed::Ref<GameObject> arrowPoint(row.arrowPoint);
    const bool downRight = row.downRight;
    // The arrow appears only after the theater has finished, and only if its anchor still exists
    // by then.
    PlayTheater(row.theaterId, managed::NewDelegate<System::Action>([arrowPoint, downRight]() mutable {
                    if (!arrowPoint) return;
                    TutorialManager* manager = TutorialManager::get_Instance();
                    if (downRight)
                        manager->CreateDownRightArrow(arrowPoint->get_transform(), 0.0f);
                    else
                        manager->CreateDownLeftArrow(arrowPoint->get_transform());
                }));
}

// Plays the closing theater and ends the tutorial when it is over. A null parameter, or one
// without the flag, means the popup was left without finishing, and nothing is played.
void MyPageScene::FinishTutorial(Model::SceneParameter* parameter) {
    if (parameter == nullptr || !parameter->Get<bool>(MORVA_LITERAL("isFinishDataLink"), false)) return;
    // The flag is used up here, so a second call with the same parameter stops at the test above.
    parameter->Remove(MORVA_LITERAL("isFinishDataLink"));
    TutorialManager::get_Instance()->DisableAllButton();
    PlayTheater(TutorialEndTheaterId, managed::NewDelegate<System::Action>(
                                          [] { TutorialManager::get_Instance()->EndMyPageToTutorialEnd(); }));
}

// --- Buttons ---

void MyPageScene::OnClickQuest() {
    // A full character box sends the player to a confirmation popup instead of the quests. With a
    // limit of 50, owning 49 still opens the stage list and owning 50 brings the popup. A missing
    // list counts as 0, and without a player there is no limit to test.
    User::CharacterList* owned = User::get_Characters();
    Model::PlayerModel* player = User::get_Player();
    const int32_t count = owned != nullptr ? owned->get_Count() : 0;
    if (player == nullptr || count < player->get_MaxCharacter()) {
        NextScene(Scenes::QuestStageSelect);
        return;
    }
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharactersLimitConfirmPopup);
    parameter->Set(MORVA_LITERAL("isLimitedCharacters"), true);
    // The parameter is stored under the target scene and NextScene gets null, so the popup has to
    // fetch it from the store. OnClickEvent hands over its parameter the same way.
    scenes->StoreParameter(Scenes::CharactersLimitConfirmPopup, parameter);
    scenes->NextScene(Scenes::CharactersLimitConfirmPopup, nullptr, nullptr, true);
}

void MyPageScene::OnClickGacha() { NextScene(Scenes::Shop); }
void MyPageScene::OnClickTeamEdit() { NextScene(Scenes::TeamEdit); }
void MyPageScene::OnClickFriend() { NextScene(Scenes::Friend); }
void MyPageScene::OnClickMission() { NextScene(Scenes::Mission); }
void MyPageScene::OnClickChat() { NextScene(Scenes::Chat); }
void MyPageScene::OnClickOtherMenu() { NextScene(Scenes::OtherMenuPopup); }
void MyPageScene::OnClickBattle() { NextScene(Scenes::TeamBattle); }
void MyPageScene::OnClickItem() { NextScene(Scenes::ItemBox); }

void MyPageScene::OnClickEvent() {
    MyPageViewModel::IdList* ids = viewModel->get_OpeningGuerrillaEventIds();
    // Guards the access to the first id below. The list can be empty when the badge answer has not
    // arrived or named no event.
    if (ids->get_Count() == 0) return;
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestStageSelect);
    parameter->Set(MORVA_LITERAL("event_quest_open"), true);
    // The quest type Guerrilla.
    parameter->Set(MORVA_LITERAL("event_quest_open_event_quest_type"), int32_t{1});
    // Only the first opened event is passed on, even if several are running.
    parameter->Set(MORVA_LITERAL("event_quest_open_event_id"), ids->get_Item(0));
    scenes->StoreParameter(Scenes::QuestStageSelect, parameter);
    scenes->NextScene(Scenes::QuestStageSelect, nullptr, nullptr, true);
}

}  // namespace Vantor::Menus::MyPage

// The code above reads these fields but never assigns them, which is why methods such as
// SetMissionIcon, RotateTo and ProtectAllTap test them before use.
MORVA_BIND(Vantor::Menus::MyPage::MyPageScene) {
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(camera3d);
    MORVA_FIELD(charactersContainer);
    MORVA_FIELD(nameplateContainer);
    MORVA_FIELD(cloudsContainer);
    MORVA_FIELD(gachaButton);
    MORVA_FIELD(teamEditButton);
    MORVA_FIELD(questButton);
    MORVA_FIELD(missionButtonVibrator);
    MORVA_FIELD(missionButtonSprite);
    MORVA_FIELD(missionButtonLight);
    MORVA_FIELD(presentBoxBadge);
    MORVA_FIELD(friendBadge);
    MORVA_FIELD(gachaButtonTexture);
    MORVA_FIELD(friendButtonTexture);
    MORVA_FIELD(teamEditButtonTexture);
    MORVA_FIELD(itemButtonTexture);
    MORVA_FIELD(questButtonTexture);
    MORVA_FIELD(battleButtonTexture);
    MORVA_FIELD(missionButtonTexture);
    MORVA_FIELD(otherButtonTexture);
    MORVA_FIELD(RemainingTime);
    MORVA_FIELD(RemainingTimeValue);
    MORVA_FIELD(shopCharacterIcon);
    MORVA_FIELD(shopIconEffect);
    MORVA_FIELD(arrowPointGacha);
    MORVA_FIELD(arrowPointEdit);
    MORVA_FIELD(arrowPointQuest);
    MORVA_FIELD(protecter);
    MORVA_FIELD(guerrillaEventTexture);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy, managed::MethodAttr::Private);
    // This method and the two rotation methods after it are also called by name, from
    // InvokeRepeating and from the tweens, so their names here and in those strings have to stay
    // the same.
    MORVA_METHOD(UpdateRemainingTime);
    MORVA_METHOD(RotateTo);
    MORVA_METHOD(RotateReset);
    MORVA_METHOD(EffectScaleTo);
    MORVA_METHOD(EffectScaleReset);
    MORVA_METHOD(ProtectAllTap);
    MORVA_METHOD(PlayFirstEncouragementTheater);
    MORVA_METHOD(ReleaseCharaTap);
    MORVA_METHOD(InitializeTutorial);
    MORVA_METHOD(FinishTutorial);
    MORVA_METHOD(OnClickQuest);
    MORVA_METHOD(OnClickGacha);
    MORVA_METHOD(OnClickTeamEdit);
    MORVA_METHOD(OnClickFriend);
    MORVA_METHOD(OnClickMission);
    MORVA_METHOD(OnClickChat);
    MORVA_METHOD(OnClickOtherMenu);
    MORVA_METHOD(OnClickBattle);
    MORVA_METHOD(OnClickItem);
    MORVA_METHOD(OnClickEvent);
    MORVA_METHOD(SetBadge);
    MORVA_METHOD(TheaterStartCheck);
}
