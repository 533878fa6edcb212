/*
 * Puts a background picture behind the menu scenes. Lists sort a scene into a kind, the kind gives
 * a picture path, and the loaded texture goes onto one of three layers: newest section, current
 * quest or unique. Loading a picture and choosing the visible layer are separate steps, ChangeBg
 * and UpdateBgActive, so moving to a scene of another kind takes both. Each layer's last path is
 * remembered, both to skip a repeated load and to read a released picture again. The manager finds
 * the controller by its object's name and forwards calls to it, doing nothing while there is none.
 */
#include "game/common/menus/MenuBgController.h"

#include <algorithm>
#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/model/CurrentQuest.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::Common {

using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace {
// Empty until get_Instance creates the manager on its first call.
managed::StaticRoot<MenuBgManager> s_bgManager{managed::StaticImage::Game};

// Looks at the whole hierarchy, so a layer that is active itself but sits under an inactive parent
// counts as not shown. So does a null or destroyed layer, which the first test keeps from being
// dereferenced.
bool LayerShown(UITexture* layer) {
    return managed::IsAlive(layer) && layer->get_gameObject()->get_activeInHierarchy();
}

// Completion callbacks are optional throughout; null simply means nobody is waiting.
void Run(System::Action* action) {
    if (action != nullptr) action->Invoke();
}

void SetLayerActive(UITexture* layer, bool active) {
    if (managed::IsAlive(layer)) layer->get_gameObject()->SetActive(active);
}

// Indexed by the enum's value, so the order has to follow MenuBgType and a new kind needs its name
// here.
const char* const kTypeNames[] = {"None", "Disable", "NotDoEnything", "Newest", "Quest", "Unique"};
const char* TypeName(MenuBgType type) {
    // The cast to an unsigned type also turns a negative value into a large index, so anything
    // outside 0 to 5 prints as "?".
    const auto i = size_t(type);
    return i < std::size(kTypeNames) ? kTypeNames[i] : "?";
}
}  // namespace

void MenuBgController::Ctor() {
    // Scenes with no menu background: ChangeBg loads nothing for them and UpdateBgActive switches
    // the background camera off.
    disableSceneList = {Scenes::BillingConfirmPopup,
                        Scenes::DataLinkingDoubleConfirmPopup,
                        Scenes::DataLinkingGuidancePopup,
                        Scenes::DataLinkingIndexPopup,
                        Scenes::DataLinkingReconfirmPopup,
                        Scenes::DataLinkingSingleConfirmPopup,
                        Scenes::DataLinkingUnavailableConfirmPopup,
                        Scenes::DebugGacha,
                        Scenes::DebugMenu,
                        Scenes::Intro,
                        Scenes::None,
                        Scenes::OpeningMovie,
                        Scenes::QuestBattle,
                        Scenes::QuestBattleContinue,
                        Scenes::QuestBattlePause,
                        Scenes::QuestBattleResult,
                        Scenes::Signup,
                        Scenes::TeamBattleCore,
                        Scenes::Title,
                        Scenes::WorldSelect,
                        Scenes::CoQuestBattleCore};
    // Scenes that keep the background already on screen. A picture is loaded for them only when
    // the layer shown has lost its texture.
    notDoEnythingSceneList = {Scenes::Chat,
                              Scenes::CharacterDetailSimple,
                              Scenes::CharactersSellConfirmPopup,
                              Scenes::CharacterLink,
                              Scenes::CharacterTheater,
                              Scenes::CoinPopup,
                              Scenes::EditCommentPopup,
                              Scenes::EditNamePopup,
                              Scenes::FriendInvitationPopup,
                              Scenes::FriendRequestPopup,
                              Scenes::GoldPopup,
                              Scenes::LoginBonusBeginner,
                              Scenes::LoginBonusNormal,
                              Scenes::MugenBattleReward,
                              Scenes::OtherMenuDetail,
                              Scenes::OtherMenuHistory,
                              Scenes::OtherMenuOption,
                              Scenes::OtherMenuPopup,
                              Scenes::PresentBox,
                              Scenes::ReceiveConfirmPopup,
                              Scenes::SellConfirmPopup,
                              Scenes::SoulPieceSellConfirmPopup,
                              Scenes::SoulticketPopup,
                              Scenes::TeamBattleReward,
                              Scenes::TimeBuffItemPopup,
                              Scenes::UserPolicyPopup};
    // Scenes that show the newest main quest section, with the "normal" picture whatever the
    // current difficulty.
    newestSceneList = {Scenes::CharacterDetailIntroduction,
                       Scenes::EventQuestSelect,
                       Scenes::Friend,
                       Scenes::ItemBox,
                       Scenes::Mission,
                       Scenes::MugenBattle,
                       Scenes::MugenBattleRanking,
                       Scenes::MyPage,
                       Scenes::OtherMenu,
                       Scenes::OtherMenuBook,
                       Scenes::OtherMenuSerial,
                       Scenes::OtherMenuStatus,
                       Scenes::OtherMenuSupport,
                       Scenes::TeamEdit,
                       Scenes::TeamBattle,
                       Scenes::TeamBattlePrepare,
                       Scenes::TeamBattleRanking,
                       Scenes::CharacterPowerup,
                       Scenes::CharacterDetail,
                       Scenes::CharacterGet};
    // Scenes that follow the section and difficulty of the current quest.
    questSceneList = {Scenes::QuestFriendSelect, Scenes::QuestSelectPrepare, Scenes::QuestStageSelect,
                      Scenes::QuestWorldMapPopup};
    // Scenes that share the one fixed picture at UniqueBgPath.
    uniqueBgSceneList = {Scenes::Shop, Scenes::SoulTree};
    // An empty path stands for nothing loaded yet. LoadBg never treats it as equal to a new path,
    // so a layer's first load goes ahead.
    oldNewestBgPath = System::String::Empty();
    oldQuestBgPath = System::String::Empty();
    oldUniqueBgPath = System::String::Empty();
}

// Cleared here so that the manager's next GetController call runs Initialize.
void MenuBgController::Awake() { isAlreadyInitialized = false; }

void MenuBgController::Initialize() {
    if (logger == nullptr) logger = Pinwale::Logger::Get<MenuBgController>();
    // The object outlives scene changes, and with it the layers, their textures and the remembered
    // paths.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    isAlreadyInitialized = true;
}

bool MenuBgController::Contains(const SceneArray& list, Scenes scene) {
    return std::find(list.begin(), list.end(), scene) != list.end();
}

// Looks at the disable list alone, so a scene that is in none of the lists also passes.
bool MenuBgController::CheckBgEnableScene(Scenes scene) { return !Contains(disableSceneList, scene); }

// The lists are tried in this order and the first match wins, so a scene entered in two of them
// takes the kind tested earlier. A scene in no list is None.
MenuBgType MenuBgController::GetBgType(Scenes scene) {
    if (Contains(uniqueBgSceneList, scene)) return MenuBgType::Unique;
    if (Contains(questSceneList, scene)) return MenuBgType::Quest;
    if (Contains(newestSceneList, scene)) return MenuBgType::Newest;
    if (Contains(notDoEnythingSceneList, scene)) return MenuBgType::NotDoEnything;
    // The kind can be asked for before Initialize has set the logger.
    if (logger == nullptr) logger = Pinwale::Logger::Get<MenuBgController>();
    const std::string name = managed::Box(scene)->ToString()->ToUTF8();
    if (Contains(disableSceneList, scene)) {
        logger->Debug(System::String::New("MenuBgType Disable : " + name));
        return MenuBgType::Disable;
    }
    logger->Debug(System::String::New("MenuBgType None : " + name));
    return MenuBgType::None;
}

// Builds the picture's path from the section's resource id and a suffix: id "7" with "hard" gives
// "Background/Menus/bg_007_hard". A missing section or id gives an empty path, which ChangeBg
// takes as nothing to load.
System::String* MenuBgController::SectionBgPath(int32_t sectionId, const char* suffix) {
    Model::Orvels::MMainQuestSection* section = Model::Orvels::MMainQuestSection::LoadFromPK(sectionId);
    std::string id = section != nullptr && section->get_BackgroundResource2DId() != nullptr
                         ? section->get_BackgroundResource2DId()->ToUTF8()
                         : std::string();
    if (id.empty()) {
        if (logger == nullptr) logger = Pinwale::Logger::Get<MenuBgController>();
        logger->Debug(MORVA_LITERAL("MenuBgManager : ForceUpdateBg Invalid path!"));
        return System::String::Empty();
    }
    // Pads with zeros to three characters: "12" becomes "012", while an id of three or more
    // characters stays as it is. The test also keeps the unsigned subtraction from wrapping.
    if (id.size() < 3) id.insert(0, 3 - id.size(), '0');
    return System::String::New("Background/Menus/bg_" + id + "_" + suffix);
}

System::String* MenuBgController::GetBgPath(MenuBgType type) {
    switch (type) {
        case MenuBgType::Newest:
            return SectionBgPath(Model::CurrentMainQuest::get_NewestSection(), "normal");
        case MenuBgType::Quest: {
            const int32_t difficulty = Model::CurrentMainQuest::get_CurrentDifficulty();
            // Any difficulty other than 0, 1 or 2 takes the "easy" picture.
            const char* suffix = difficulty == 0   ? "normal"
                                 : difficulty == 1 ? "hard"
                                 : difficulty == 2 ? "veryhard"
                                                   : "easy";
            return SectionBgPath(Model::CurrentMainQuest::get_CurrentSection(), suffix);
        }
        case MenuBgType::Unique:
            return System::String::New(UniqueBgPath);
        case MenuBgType::NotDoEnything: {
            // A shown layer whose texture was released is read again.
            const MenuBgType order[] = {MenuBgType::Newest, MenuBgType::Quest, MenuBgType::Unique};
            // After AllReleaseBg a layer can still be visible with no texture. Its remembered path
            // is returned so that ChangeBg reads the picture again; if the visible layer still has
            // its texture, the empty path below means there is nothing to do.
            for (MenuBgType layerType : order) {
                UITexture* layer = LayerOf(layerType);
                if (LayerShown(layer) && layer->get_mainTexture() == nullptr) return *OldPathOf(layerType);
            }
            return System::String::Empty();
        }
        default:
            return System::String::Empty();
    }
}

// Kinds without a layer of their own give null, which callers have to test for.
UITexture* MenuBgController::LayerOf(MenuBgType type) {
    switch (type) {
        case MenuBgType::Newest:
            return newestBgTexture.Get();
        case MenuBgType::Quest:
            return questBgTexture.Get();
        case MenuBgType::Unique:
            return uniqueBgTexture.Get();
        default:
            return nullptr;
    }
}

// Returns the address so that the caller can replace the path as well as read it. Kinds other than
// Newest and Quest fall through to the unique path, so call it only for a kind that has a layer.
System::String** MenuBgController::OldPathOf(MenuBgType type) {
    switch (type) {
        case MenuBgType::Newest:
            return &oldNewestBgPath;
        case MenuBgType::Quest:
            return &oldQuestBgPath;
        default:
            return &oldUniqueBgPath;
    }
}

// Loads a picture onto the layer of the given kind, or, for NotDoEnything, onto the first layer
// shown. The request ends early when the path is empty or the layer already holds that picture.
void MenuBgController::LoadBg(System::String* path, MenuBgType type, System::Action* onComplete) {
    MenuBgType target = MenuBgType::None;
    if (type == MenuBgType::Newest || type == MenuBgType::Quest || type == MenuBgType::Unique) {
        target = type;
    } else if (type == MenuBgType::NotDoEnything) {
        for (MenuBgType layerType : {MenuBgType::Newest, MenuBgType::Quest, MenuBgType::Unique}) {
            if (LayerShown(LayerOf(layerType))) {
                target = layerType;
                break;
            }
        }
    }
    UITexture* layer = LayerOf(target);
    System::String* oldPath = layer != nullptr ? *OldPathOf(target) : System::String::Empty();
    // A layer that is null or destroyed counts as having no texture too.
    const bool oldTextureMissing = !managed::IsAlive(layer) || layer->get_mainTexture() == nullptr;
    if (logger == nullptr) logger = Pinwale::Logger::Get<MenuBgController>();
    logger->Debug(System::String::New(std::string("LoadBg bgType = ") + TypeName(type)));
    logger->Debug(System::String::New("LoadBg oldPath = " + (oldPath ? oldPath->ToUTF8() : std::string())));
    logger->Debug(System::String::New("LoadBg path = " + (path ? path->ToUTF8() : std::string())));
    logger->Debug(
        System::String::New(std::string("LoadBg oldTexture null = ") + (oldTextureMissing ? "True" : "False")));

    // Compares the text of the paths, because GetBgPath usually builds a new string on each call.
    const bool samePath = oldPath != nullptr && oldPath->Length() > 0 && path != nullptr && oldPath->Equals(path);
    // Going from MyPage to Mission, both of the newest kind, gives the same path twice, so the
    // second call only runs the callback. If the texture was released in between, the same path is
    // loaded again.
    if (path == nullptr || path->Length() == 0 || (samePath && !oldTextureMissing)) {
        Run(onComplete);
        return;
    }
    // The load may finish after this object is gone, so the callback holds a reference it can test
    // instead of the bare this pointer.
    managed::Ref<MenuBgController> self(this);
    auto* loaded = managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
        [self, path, type, target, onComplete](System::String*, MorvaEngine::Texture2D* texture) {
            if (self) {
                // A released layer read again for a popup scene goes back onto the layer it was read for.
                if (UITexture* dest = self->LayerOf(target); managed::IsAlive(dest)) {
                    dest->set_mainTexture(texture);
                    // Path and texture change together, so the remembered path describes what the
                    // layer holds. For NotDoEnything the path came from the remembered one and
                    // needs no update.
                    if (type != MenuBgType::NotDoEnything) *self->OldPathOf(target) = path;
                }
            }
            // Runs even when the controller or the layer has gone, so that whoever waits for the
            // load can go on.
            Run(onComplete);
        });
    Vantor::Common::RawImageLoader::LoadAsync(path, loaded);
}

// Loads the picture for a scene without changing which layer is visible. A disabled scene, or one
// that yields no path, runs the callback at once.
void MenuBgController::ChangeBg(Scenes scene, System::Action* onComplete) {
    System::String* path = CheckBgEnableScene(scene) ? GetBgPath(GetBgType(scene)) : nullptr;
    if (path != nullptr && path->Length() > 0) {
        LoadBg(path, GetBgType(scene), onComplete);
    } else {
        Run(onComplete);
    }
}

// Only switches the camera according to the manager's current scene; the choice of layer stays as
// it was.
void MenuBgController::UpdateBgActive() {
    ForceUpdateBgActive(CheckBgEnableScene(SceneManager::get_Instance()->get_CurrentScene()));
}

void MenuBgController::UpdateBgActive(Scenes scene) {
    switch (GetBgType(scene)) {
        case MenuBgType::Newest:
        case MenuBgType::Quest:
        case MenuBgType::Unique: {
            const MenuBgType type = GetBgType(scene);
            // The camera may have been switched off by an earlier scene, so it is turned on along
            // with the layer. The three calls below then leave one layer active: for Shop, the
            // unique one.
            ForceUpdateBgActive(true);
            SetLayerActive(newestBgTexture.Get(), type == MenuBgType::Newest);
            SetLayerActive(questBgTexture.Get(), type == MenuBgType::Quest);
            SetLayerActive(uniqueBgTexture.Get(), type == MenuBgType::Unique);
            break;
        }
        // The camera and the layers stay as the scene before left them.
        case MenuBgType::NotDoEnything:
            break;
        // Disable and None switch only the camera off. The layers keep their own active flags
        // until a scene with a picture sets them again.
        default:
            ForceUpdateBgActive(false);
            break;
    }
}

void MenuBgController::ForceUpdateBgActive(bool active) {
    if (cameraObj) cameraObj->SetActive(active);
}

// Writes to the quest layer whatever the scene, without looking up a kind or comparing with the
// path loaded before.
void MenuBgController::ForceUpdateBg(System::String* path, System::Action* onComplete) {
    if (path == nullptr || path->Length() == 0) {
        if (logger == nullptr) logger = Pinwale::Logger::Get<MenuBgController>();
        logger->Debug(MORVA_LITERAL("MenuBgManager : ForceUpdateBg Invalid path!"));
        return;
    }
    managed::Ref<MenuBgController> self(this);
    Vantor::Common::RawImageLoader::LoadAsync(path,
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [self, onComplete](System::String*, MorvaEngine::Texture2D* texture) {
                                                      // Tests both the controller and its layer, as either
                                                      // may have been destroyed while the picture was
                                                      // loading.
                                                      if (self && self->questBgTexture)
                                                          self->questBgTexture->set_mainTexture(texture);
                                                      Run(onComplete);
                                                  }));
}

// Frees the pictures of all three layers but keeps their remembered paths, which is what lets a
// layer still shown be loaded again later.
void MenuBgController::AllReleaseBg() {
    for (UITexture* layer : {newestBgTexture.Get(), questBgTexture.Get(), uniqueBgTexture.Get()}) {
        if (!managed::IsAlive(layer)) continue;
        if (MorvaEngine::Texture* texture = layer->get_mainTexture()) MorvaEngine::Object::Destroy(texture);
    }
    // Clearing the reference matters as much as destroying the texture: a null main texture is the
    // sign by which GetBgPath and LoadBg know that the picture has to be read again.
    for (UITexture* layer : {newestBgTexture.Get(), questBgTexture.Get(), uniqueBgTexture.Get()})
        if (managed::IsAlive(layer)) layer->set_mainTexture(nullptr);
}

MORVA_BIND(MenuBgController) {
    using namespace managed;
    MORVA_CTOR();
    MORVA_FIELD(cameraObj);
    MORVA_FIELD(newestBgTexture);
    MORVA_FIELD(questBgTexture);
    MORVA_FIELD(uniqueBgTexture);
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(oldNewestBgPath, FieldAttr::Private);
    MORVA_FIELD(oldQuestBgPath, FieldAttr::Private);
    MORVA_FIELD(oldUniqueBgPath, FieldAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_GETTER(IsAlreadyInitialized);
    MORVA_METHOD(CheckBgEnableScene).Params("scene");
    MORVA_METHOD(GetBgType).Params("scene");
    MORVA_METHOD(GetBgPath).Params("type");
    MORVA_METHOD(LoadBg).Params("path, type, onComplete");
    MORVA_METHOD(ChangeBg).Params("scene, onComplete");
    // The name has two overloads, so each is registered with its signature.
    MORVA_OVERLOAD(UpdateBgActive, (void()));
    MORVA_OVERLOAD(UpdateBgActive, (void(Scenes))).Params("scene");
    MORVA_METHOD(ForceUpdateBgActive).Params("active");
    MORVA_METHOD(ForceUpdateBg).Params("path, onComplete");
    MORVA_METHOD(AllReleaseBg);
}

// The manager.
MenuBgManager* MenuBgManager::get_Instance() {
    // Created on first use; later calls return the same manager.
    if (s_bgManager.Get() == nullptr) s_bgManager = managed::New<MenuBgManager>();
    return s_bgManager.Get();
}

// Caches the controller after the first successful lookup and searches again if the cached one has
// been destroyed. Callers have to handle null, which means that the background object or its
// component was not found.
MenuBgController* MenuBgManager::GetController() {
    if (!controller) {
        // The lookup goes by this exact name, so an object renamed or created under another name
        // will not be found.
        MorvaEngine::GameObject* bg = MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuBg(Clone)"));
        if (bg == nullptr) return nullptr;
        controller = bg->GetComponent<MenuBgController>();
    }
    // Covers a controller whose Awake has run but which nobody has initialized yet; the flag keeps
    // later calls from repeating it.
    if (controller && !controller->get_IsAlreadyInitialized()) controller->Initialize();
    return controller.Get();
}

// Finding the controller also initializes it, so the lookup is all that is needed here.
void MenuBgManager::Initialize() { GetController(); }

void MenuBgManager::ChangeBg(Scenes scene, System::Action* onComplete) {
    if (MenuBgController* c = GetController()) c->ChangeBg(scene, onComplete);
}
void MenuBgManager::UpdateBgActive() {
    if (MenuBgController* c = GetController()) c->UpdateBgActive();
}
void MenuBgManager::UpdateBgActive(Scenes scene) {
    if (MenuBgController* c = GetController()) c->UpdateBgActive(scene);
}
void MenuBgManager::ForceUpdateBgActive(bool active) {
    if (MenuBgController* c = GetController()) c->ForceUpdateBgActive(active);
}
void MenuBgManager::ForceUpdateBg(System::String* path, System::Action* onComplete) {
    if (MenuBgController* c = GetController()) c->ForceUpdateBg(path, onComplete);
}
void MenuBgManager::AllReleaseBg() {
    if (MenuBgController* c = GetController()) c->AllReleaseBg();
}
// Returns no value when there is no controller, so the caller can tell that case from a scene
// whose background is disabled, which gives false.
std::optional<bool> MenuBgManager::CheckBgEnableScene(Scenes scene) {
    MenuBgController* c = GetController();
    if (c == nullptr) return std::nullopt;
    return c->CheckBgEnableScene(scene);
}

MORVA_BIND(MenuBgManager) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(ChangeBg).Params("scene, onComplete");
    MORVA_OVERLOAD(UpdateBgActive, (void()));
    MORVA_OVERLOAD(UpdateBgActive, (void(Vantor::Common::Scenes))).Params("scene");
    MORVA_METHOD(ForceUpdateBgActive).Params("active");
    MORVA_METHOD(ForceUpdateBg).Params("path, onComplete");
    MORVA_METHOD(AllReleaseBg);
}

}  // namespace Vantor::Menus::Common
