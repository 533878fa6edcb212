/*
 * Moves the game between full screens and popups and remembers the way back. NextScene and
 * BackScene update or park the target, then give the actual move to transitionDelegate together
 * with its trigger. A full screen goes through the fade cover into LoadSceneLevel. A popup is
 * spawned in a shared container, and the popup it covers frames out first and waits on a stack.
 * The frame-out completion decides whether to create the next popup or bring back the one below.
 * Parameter bags per screen carry data between them, and currentScene is the state that most steps
 * read.
 */
#include "game/common/SceneManager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/common/BaseScene.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/SoundManager.h"
#include "game/common/UI/DepthManager.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/UI/PopupSceneTransition.h"
#include "game/common/menus/MenuBgController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"

namespace Vantor::Common {

namespace {
using UI::PopupInfo;
using UI::PopupSceneTransition;
using UI::PopupTransitionType;

// The root keeps the single instance reachable for the collector. It is filled on the first
// get_Instance.
managed::StaticRoot<SceneManager> s_sceneManager{managed::StaticImage::Game};

// The popup screens and how each frames; every other screen is a full screen. None of them shows the
// menu header.
struct PopupEntry {
    Scenes scene;
    PopupTransitionType type;
};
// Membership in this table is what makes a screen a popup: it selects the path in NextScene and
// BackScene. Lookup is by equality, so the order of the rows does not matter, but a new row must
// also raise the count asserted below.
constexpr PopupEntry kPopupScenes[] = {
    {Scenes::FriendInvitationPopup, PopupTransitionType::ScaleMedium},
    {Scenes::Chat, PopupTransitionType::None},
    {Scenes::OtherMenuOption, PopupTransitionType::ScaleMedium},
    {Scenes::OtherMenuPopup, PopupTransitionType::ScaleMedium},
    {Scenes::OtherMenuSerial, PopupTransitionType::ScaleMedium},
    {Scenes::OtherMenuSupport, PopupTransitionType::ScaleMedium},
    {Scenes::DataLinkingIndexPopup, PopupTransitionType::ScaleMedium},
    {Scenes::DataLinkingUnavailableConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::DataLinkingSingleConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::DataLinkingDoubleConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::DataLinkingReconfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::DataLinkingGuidancePopup, PopupTransitionType::ScaleMedium},
    {Scenes::QuestBattleResult, PopupTransitionType::ScaleLarge},
    {Scenes::TimeBuffItemPopup, PopupTransitionType::ScaleMedium},
    {Scenes::CharacterDetailSimple, PopupTransitionType::ScaleMedium},
    {Scenes::QuestBattleContinue, PopupTransitionType::ScaleMedium},
    {Scenes::LoginBonusBeginner, PopupTransitionType::ScaleLarge},
    {Scenes::LoginBonusNormal, PopupTransitionType::ScaleMedium},
    {Scenes::QuestBattlePause, PopupTransitionType::ScaleLarge},
    {Scenes::CoinPopup, PopupTransitionType::ScaleMedium},
    {Scenes::SoulticketPopup, PopupTransitionType::ScaleMedium},
    {Scenes::GoldPopup, PopupTransitionType::ScaleMedium},
    {Scenes::SellConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::BillingConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::QuestWorldMapPopup, PopupTransitionType::None},
    {Scenes::CharactersSellConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::SoulPieceSellConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::EditNamePopup, PopupTransitionType::ScaleMedium},
    {Scenes::EditCommentPopup, PopupTransitionType::ScaleMedium},
    {Scenes::ReceiveConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::UserPolicyPopup, PopupTransitionType::ScaleMedium},
    {Scenes::FriendRequestPopup, PopupTransitionType::ScaleMedium},
    {Scenes::QuestStageDetail, PopupTransitionType::ScaleLarge},
    {Scenes::EventQuestSelect, PopupTransitionType::ScaleLarge},
    {Scenes::SoulTreeOrbSelectPopup, PopupTransitionType::ScaleMedium},
    {Scenes::CharactersLimitConfirmPopup, PopupTransitionType::ScaleMedium},
    {Scenes::SoulTreeStatusUpPopup, PopupTransitionType::ScaleMedium},
};
static_assert(std::size(kPopupScenes) == 37);

// Null means the screen is a full screen.
const PopupEntry* FindPopup(Scenes scene) {
    for (const PopupEntry& entry : kPopupScenes)
        if (entry.scene == scene) return &entry;
    return nullptr;
}

// These two screens ask the fade manager for its slide-in variant of the cover when ChangeScene
// runs.
bool IsSlideInScene(Scenes scene) { return scene == Scenes::QuestBattle || scene == Scenes::CharaGachaAnimation; }

// The enum member's name doubles as the level name for LoadLevel and as the tail of the popup
// prefab path, so renaming a member also changes which level or prefab is loaded.
System::String* SceneName(Scenes scene) { return managed::Box(scene)->ToString(); }

System::String* PopupScenePath(Scenes scene) {
    return System::String::New(std::string(SceneManager::PopupScenePrefabPath) + SceneName(scene)->ToUTF8());
}

// Finds the component that NextPopupSceneCreate adds to each popup it spawns. The callers use the
// result without a null check, so pass just popups created there.
PopupSceneTransition* TransitionOf(MorvaEngine::GameObject* popup) {
    return managed::Ref<MorvaEngine::GameObject>(popup)->GetComponent<PopupSceneTransition>();
}

// Level names already reported as naming no screen (one report each).
std::set<std::string>& ReportedLevelNames() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

SceneManager::SceneManager()
    : sceneParametersDict(managed::New<System::Collections::Generic::Dictionary<Scenes, SceneParameter*>>()),
      transitionDelegate(managed::New<SceneTransitionDelegate>()),
      popupSceneObjStack(managed::New<System::Collections::Generic::List<MorvaEngine::GameObject*>>()) {}

SceneManager* SceneManager::get_Instance() {
    if (s_sceneManager.Get() == nullptr) s_sceneManager = managed::New<SceneManager>();
    return s_sceneManager.Get();
}

void SceneManager::ResetForTests() {
    s_sceneManager = nullptr;
    ReportedLevelNames().clear();
}

Scenes SceneManager::get_CurrentScene() {
    // The loaded level is consulted just while no screen is recorded. After a successful parse the
    // answer is cached, and later calls return it without looking at the level again.
    if (currentScene != Scenes::None) return currentScene;
    System::String* level = MorvaEngine::Application::get_loadedLevelName();
    System::Object* parsed = nullptr;
    // Member names only: Enum parsing would also take a number.
    if (level != nullptr && managed::corlib::EnumTryParse(managed::ClassOf<Scenes>(), level, false, parsed) &&
        parsed != nullptr && parsed->ToString()->Equals(level)) {
        currentScene = static_cast<Scenes>(managed::corlib::EnumValueOf(parsed));
        // The screen was found from the level and not reached by a move, so the back history
        // starts empty.
        sceneStack.clear();
        return currentScene;
    }
    const std::string name = level != nullptr ? level->ToUTF8() : std::string();
    // insert reports true just for a name not seen before, which keeps repeated calls on the same
    // unknown level from filling the log.
    if (ReportedLevelNames().insert(name).second) {
        Pinwale::Logger::Get<SceneManager>()->Warn(
            System::String::New("the loaded level \"" + name + "\" names no screen"));
    }
    return Scenes::None;
}

// --- moves ----------------------------------------------------------------------------------------------

void SceneManager::NextScene(Scenes scene, SceneParameter* parameter, ParameterAction* callback, bool addStack) {
    // A request for the screen already current is dropped whole: its parameter is not stored and
    // its callback is not kept.
    if (scene == currentScene) return;
    // Stored before the move starts, so that the target can already fetch its bag through
    // GetParameter while it is being set up.
    if (parameter != nullptr) StoreParameter(scene, parameter);
    SceneManager* self = this;
    System::Action* move = nullptr;
    if (IsPopupScene(scene)) {
        // For a popup the target is just parked here; currentScene changes later, in
        // NextPopupScene. The delegate reads these fields when it runs, so a further popup request
        // made before then replaces both the scene and the callback.
        nextPopupScene = scene;
        actionCompletePopupScene = callback;
        move = managed::NewDelegate<System::Action>(
            [self] { self->NextPopupScene(self->nextPopupScene, self->actionCompletePopupScene.Get()); });
    } else {
        isNextPopupScene = false;
        // Leaving a popup for a full screen: the base screen under the popups is what goes on the stack.
        if (IsPopupScene(currentScene) && currentPopupObj) currentScene = offsetScene;
        // With no current popup object, the next popup request starts a fresh layer: old leftovers
        // are cleared and a new container is made.
        currentPopupObj = nullptr;
        // Must come before currentScene is overwritten, since the screen being left is the one to
        // return to. With addStack false, a later BackScene skips that screen. Going from A to B
        // with addStack, then to C without it, leaves [A], and back from C leads to A.
        if (addStack) sceneStack.push_back(currentScene);
        previousScene = currentScene;
        currentScene = scene;
        move = managed::NewDelegate<System::Action>([self] { self->OnChangeScene(); });
    }
    transitionDelegate->ProcessExecute(Trigger::Next, move);
}

void SceneManager::BackScene() {
    SceneManager* self = this;
    System::Action* move = nullptr;
    // Closing a popup leaves sceneStack alone, because popups keep their own pair of stacks.
    if (IsPopupScene(currentScene)) {
        move = managed::NewDelegate<System::Action>([self] { self->BackPopupScene(); });
    } else {
        // With no history the call ends here, before the transition delegate, so no back
        // transition is started either.
        if (sceneStack.empty()) return;
        previousScene = currentScene;
        // With stack [A, B] and C on screen, B becomes current, C becomes previousScene and [A]
        // remains. C is not pushed, so there is no way forward to it through the stack.
        currentScene = sceneStack.back();
        sceneStack.pop_back();
        move = managed::NewDelegate<System::Action>([self] { self->OnChangeScene(); });
    }
    transitionDelegate->ProcessExecute(Trigger::Back, move);
}

void SceneManager::OnChangeScene() { ChangeScene(currentScene); }

void SceneManager::ChangeScene(Scenes scene) {
    SceneManager* self = this;
    // The scene is captured by value: the level loaded after the cover is the one asked for here,
    // even if currentScene changes in between.
    auto* after = managed::NewDelegate<System::Action>([self, scene] { self->LoadSceneLevel(scene); });
    UI::FadeManager::get_Instance()->CoverForScreenChange(IsSlideInScene(scene), after);
}

void SceneManager::LoadSceneLevel(Scenes scene) {
    // The background is brought up to date for the next screen first; without one it is left alone.
    Menus::Common::MenuBgManager* background = Menus::Common::MenuBgManager::get_Instance();
    // An empty optional skips the background entirely. True changes it and updates its active
    // state from the completion callback; false goes straight to the update.
    if (const std::optional<bool> enabled = background->CheckBgEnableScene(scene)) {
        if (*enabled) {
            background->ChangeBg(scene, managed::NewDelegate<System::Action>([scene] {
                                     Menus::Common::MenuBgManager::get_Instance()->UpdateBgActive(scene);
                                 }));
        } else {
            background->UpdateBgActive(scene);
        }
    }
    // The popups die with the level, and with them what their openers handed over for them: kept, the last
    // popup's callback would hold its opener's screen (view models, views) across every later screen.
    actionComplete = nullptr;
    actionCompletePopupScene = nullptr;
    // The draw calls the leaving screen never took back from the toolkit's pool go too (the load itself pools the
    // leaving screen's own for the next): the pool would otherwise stay at the largest screen's size for good.
    UIDrawCall::ReleaseInactive();
    MorvaEngine::Application::LoadLevel(SceneName(scene));
    // Resources held until a level change are released here, among them the popup prefabs
    // preloaded by LoadPopupScenePrefab. The collection at the end comes after the callbacks were
    // cleared above, so what just they kept reachable can be freed with it.
    Pellings::ResourceManager::KillByLifetime(Pellings::LifeTimeEnum::OnLevelChange);
    MorvaEngine::Resources::UnloadUnusedAssets();
    System::GC::Collect();
}

// Loads the level directly, without cover, background update or the cleanup done in
// LoadSceneLevel. With isRegistCurrentScene false, currentScene keeps its old value; the back
// history is untouched in both cases.
void SceneManager::ChangeSceneImmediate(Scenes scene, bool isRegistCurrentScene) {
    if (isRegistCurrentScene) currentScene = scene;
    MorvaEngine::Application::LoadLevel(SceneName(scene));
}

// Covers and loads like a normal change but leaves currentScene, previousScene and sceneStack as
// they are, and does not go through the transition delegate.
void SceneManager::ForceChangeScene(Scenes scene) { ChangeScene(scene); }

void SceneManager::ForceChangeBackButtonScene(Scenes forceChangeScene) {
    // Swaps the target of the next back move: [A, B] with C given becomes [A, C]. On an empty
    // stack C simply becomes the one entry.
    if (!sceneStack.empty()) sceneStack.pop_back();
    sceneStack.push_back(forceChangeScene);
}

void SceneManager::RemovePreviousStack(int32_t depth) {
    // A negative depth counts as 0 and a depth beyond the stack size empties it. With four entries
    // and depth 2, the newest two are dropped and the oldest two stay.
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max(depth, 0)), sceneStack.size());
    sceneStack.resize(sceneStack.size() - count);
}

// --- bags and callbacks ------------------------------------------------------------------------------------

SceneManager::SceneParameter* SceneManager::GetParameter(Scenes scene) {
    SceneParameter* bag = nullptr;
    if (sceneParametersDict->TryGetValue(scene, &bag)) return bag;
    // A missing bag is created and stored at once, so writer and reader of the same screen share
    // one object until StoreParameter replaces it or DeleteAllParameters drops it.
    bag = SceneParameter::Of(scene);
    sceneParametersDict->set_Item(scene, bag);
    return bag;
}

void SceneManager::StoreParameter(Scenes scene, SceneParameter* parameter) {
    sceneParametersDict->set_Item(scene, parameter);
}

void SceneManager::DeleteAllParameters() { sceneParametersDict->Clear(); }

bool SceneManager::IsPopupScene(Scenes scene) { return FindPopup(scene) != nullptr; }

void SceneManager::AddTransitionCallback(TransitionCallback::Task* callback) {
    transitionDelegate->AddCallback(callback);
}
// Registered under the trigger that NextScene passes to ProcessExecute; the back form below pairs
// with BackScene in the same way.
void SceneManager::AddNextTransitionCallback(TransitionCallback::Task* callback) {
    transitionDelegate->AddCallback(callback, Trigger::Next);
}
void SceneManager::AddBackTransitionCallback(TransitionCallback::Task* callback) {
    transitionDelegate->AddCallback(callback, Trigger::Back);
}

// --- the popup layer ------------------------------------------------------------------------------------

void SceneManager::NextPopupScene(Scenes scene, ParameterAction* callback) {
    // Tests against currentScene as it is when the move runs, which may differ from what NextScene
    // saw when the request was made.
    if (scene == currentScene) {
        Debug::LogWarning(System::String::New("同じポップアップを呼び出そうとしています！"));
        return;
    }
    isNextPopupScene = true;
    // Kept until NextPopupSceneCreate gives it to the new popup's script, which can be after the
    // covered popup has framed out.
    actionComplete = callback;
    // No popup is open, so a new layer begins. The screen underneath is remembered in offsetScene,
    // which both the last close and a move to a full screen use to get back to it.
    if (!currentPopupObj) {
        PopupSceneWorkClear();
        offsetScene = currentScene;
        CreatePopupSceneContainer();
    }
    // The two stacks are pushed and popped together, so equal positions describe the same entry.
    // Opening P and then Q over base screen B gives scenes [B, P] and objects [null, P's object],
    // with Q current. The null at the bottom marks the base screen.
    popupSceneStack.push_back(currentScene);
    popupSceneObjStack->Add(currentPopupObj.Get());
    previousObj = currentPopupObj;
    previousScene = currentScene;
    currentScene = scene;
    // The first popup is created straight away. Over another popup, the old one frames out first
    // and OnCompleteFrameOut creates the new one, since isNextPopupScene is set.
    if (!previousObj) {
        NextPopupSceneCreate();
    } else {
        PopupFrameOut(TransitionOf(previousObj.Get()));
    }
}

void SceneManager::PopupSceneWorkClear() {
    popupSceneStack.clear();
    // The bottom entry is normally null, and objects may have died with their level, hence the
    // test before each Destroy.
    for (int32_t i = popupSceneObjStack->get_Count() - 1; i >= 0; --i) {
        MorvaEngine::GameObject* left = popupSceneObjStack->get_Item(i);
        if (managed::IsAlive(left)) LiroTools::Destroy(left);
    }
    popupSceneObjStack->Clear();
    if (popupContainerObj) LiroTools::Destroy(popupContainerObj.Get());
    popupContainerObj = nullptr;
}

void SceneManager::LoadPopupScenePrefab(Scenes scene) {
    // Loads ahead of use with a lifetime up to the next level change, whereas the popups spawned
    // for display ask for the Immediate lifetime.
    LoadScenePrefab(PopupScenePath(scene), Pellings::LifeTimeEnum::OnLevelChange);
}

void SceneManager::CreatePopupSceneContainer() {
    MorvaEngine::GameObject* container =
        SpawnScenePrefab(MORVA_LITERAL(PopupSceneContainerPrefabPath), nullptr, Pellings::LifeTimeEnum::Immediate);
    popupContainerObj = container;
    popupContainer = nullptr;
    // If the container cannot be spawned, popupContainer stays null. Popups are then created
    // without a parent, and the alpha and mask steps are skipped.
    if (container == nullptr) return;
    MorvaEngine::Transform* t = container->get_transform();
    if (MorvaEngine::GameObject* camera = MorvaEngine::GameObject::Find(MORVA_LITERAL("UI Root/Camera")))
        t->set_parent(camera->get_transform());
    // Set after the parent, so that position and scale are relative to the UI camera when one was
    // found.
    t->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    t->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    popupContainer = container->GetComponent<UIPanel>();
}

void SceneManager::NextPopupSceneCreate() {
    System::String* path = PopupScenePath(currentScene);
    MorvaEngine::Transform* parent = popupContainerObj ? popupContainerObj->get_transform() : nullptr;
    MorvaEngine::GameObject* popup = SpawnScenePrefab(path, parent, Pellings::LifeTimeEnum::Immediate);
    // Assigned even when the spawn failed, so a null here makes BackPopupScene skip the frame-out
    // and step back directly.
    currentPopupObj = popup;
    if (popup == nullptr) return;  // the load has reported it; the popup layer stays as it was
    MorvaEngine::Transform* t = popup->get_transform();
    t->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    t->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});

    // Every popup prefab carries its scene script; one without fails here.
    managed::Ref<BasePopupScene> script(popup->GetComponentInChildren<BasePopupScene>());
    // The popup's script now holds its own callback, so a further popup overwriting actionComplete
    // does not change whom this one reports to.
    script->set_ActionComplete(actionComplete.Get());

    UI::DepthManager::get_Instance()->AddBaseDepth(popup, UI::DepthManager::DepthPopup);

    const PopupEntry* entry = FindPopup(currentScene);
    // A popup without a table row has no transition type to frame with, so creation stops with an
    // exception.
    if (entry == nullptr) {
        managed::ThrowNew<System::InvalidOperationException>("no popup information for %s",
                                                             SceneName(currentScene)->ToUTF8().c_str());
    }
    const PopupInfo info(entry->type, false);
    auto* transition = popup->AddComponent<PopupSceneTransition>();
    transition->Initialize(currentScene, info);

    // Keeps the popup almost invisible while its script initializes. PopupFrameIn restores the
    // alpha to 1 once StartInitialize calls back.
    if (popupContainer) popupContainer->set_alpha(0.01f);

    SceneManager* self = this;
    // Scene and info are copied into the callback, so the header is set up for this popup even if
    // currentScene has moved on by then. StartOpenSE, in contrast, reads currentScene when it
    // runs.
    const Scenes scene = currentScene;
    script->StartInitialize(managed::NewDelegate<System::Action>([self, transition, scene, info] {
        self->StartOpenSE();
        self->PopupFrameIn(transition);
        self->InitializeMenuHeader(scene, info.IsUseHeader);
    }));
}

void SceneManager::StartOpenSE() {
    // The two login bonus popups open with the impact sound, other popups with the normal one.
    const Scenes current = currentScene;
    const SeEvent sound = current == Scenes::LoginBonusBeginner || current == Scenes::LoginBonusNormal
                              ? SeEvent::PopupImpact
                              : SeEvent::PopupNomal;
    SoundManager::get_Instance()->PlaySe(sound, nullptr);
}

void SceneManager::PopupFrameIn(PopupSceneTransition* transition) {
    if (popupContainer) popupContainer->set_alpha(1.0f);
    // The two framing flags together decide about the front mask: it goes up when either direction
    // starts and comes down when one ends and the other is not running.
    isUnderFrameIn = true;
    FrontMaskEnable(true);
    // Needed for a popup coming back from under another, because OnCompleteFrameOut switched it
    // off when it was covered.
    transition->get_gameObject()->SetActive(true);
    SceneManager* self = this;
    transition->FrameIn(managed::NewDelegate<PopupSceneTransition::CompleteHandler>(
        [self](PopupSceneTransition* done) { self->OnCompleteFrameIn(done); }));
}

void SceneManager::OnCompleteFrameIn(PopupSceneTransition*) {
    isUnderFrameIn = false;
    if (!isUnderFrameOut) FrontMaskEnable(false);
}

void SceneManager::PopupFrameOut(PopupSceneTransition* transition) {
    // A popup framed out while it still frames in (closed at once) never finishes that frame-in: its transition has
    // one completion, which the frame-out takes over. The frame-in ends here, or the layer would read as framing
    // for good.
    isUnderFrameIn = false;
    isUnderFrameOut = true;
    FrontMaskEnable(true);
    SceneManager* self = this;
    transition->FrameOut(managed::NewDelegate<PopupSceneTransition::CompleteHandler>(
        [self](PopupSceneTransition* done) { self->OnCompleteFrameOut(done); }));
}

void SceneManager::OnCompleteFrameOut(PopupSceneTransition* transition) {
    // Looked up before the object is switched off and perhaps destroyed; the callback at the end
    // needs it.
    managed::Ref<BasePopupScene> script(transition->get_gameObject()->GetComponentInChildren<BasePopupScene>());
    // Cleared before the next popup is created or restored, since that step can begin a frame-in
    // and set the state anew.
    isUnderFrameOut = false;
    transition->get_gameObject()->SetActive(false);
    if (!isUnderFrameIn) FrontMaskEnable(false);
    System::String* tag = transition->get_Tag();
    // BackPopupScene sets this tag, so a closed popup is destroyed. A covered popup has no such
    // tag: it is just inactive and stays on the object stack for its return.
    if (tag != nullptr && tag->EqualsUtf8("destroy")) LiroTools::Destroy(transition->get_gameObject());
    if (isNextPopupScene) {
        NextPopupSceneCreate();
    } else {
        BackPopupSceneCreate();
    }
    // The framed-out popup hands its own bag to its opener, when closed and when covered alike.
    if (script) {
        // Runs after the create or restore step, so the opener's callback sees the updated
        // currentScene. That is also why the bag is looked up by the transition's own scene.
        // GetParameter makes a bag if none was stored.
        if (ParameterAction* action = script->get_ActionComplete())
            action->Invoke(GetParameter(transition->get_Scene()));
    }
    // The stack is empty once the base screen's entry has been popped, and the container is then
    // no longer needed. The test follows the callback: if that opens a popup at once, the stack is
    // filled again and the new container stays.
    if (popupSceneStack.empty()) {
        if (popupContainerObj) MorvaEngine::Object::Destroy(popupContainerObj.Get());
        popupContainerObj = nullptr;
    }
}

void SceneManager::FrontMaskEnable(bool enable) {
    // Without a container, or without a FrontMask child in it, nothing happens.
    if (!popupContainerObj) return;
    if (MorvaEngine::Transform* mask = popupContainerObj->get_transform()->Find(MORVA_LITERAL("FrontMask")))
        mask->get_gameObject()->SetActive(enable);
}

void SceneManager::BackPopupScene() {
    isNextPopupScene = false;
    // With no live popup object there is nothing to frame out, so the stacks are stepped back at
    // once.
    if (!currentPopupObj) {
        BackPopupSceneCreate();
        return;
    }
    PopupSceneTransition* transition = TransitionOf(currentPopupObj.Get());
    // Must be set before the frame-out, whose completion reads it to tell closing from covering.
    transition->set_Tag(MORVA_LITERAL("destroy"));
    PopupFrameOut(transition);
}

void SceneManager::BackPopupSceneCreate() {
    previousScene = currentScene;
    if (popupSceneStack.empty()) return;  // a popup layer ended by a level load has nothing below
    // With scenes [B, P] and Q closing, P becomes current and its object is framed in again. On
    // the next close B is popped with its null object, and the branch for the base screen runs.
    currentScene = popupSceneStack.back();
    popupSceneStack.pop_back();
    const int32_t last = popupSceneObjStack->get_Count() - 1;
    currentPopupObj = popupSceneObjStack->get_Item(last);
    popupSceneObjStack->RemoveAt(last);
    if (currentPopupObj) {
        PopupSceneTransition* transition = TransitionOf(currentPopupObj.Get());
        PopupFrameIn(transition);
        InitializeMenuHeader(currentScene, transition->get_Info().IsUseHeader);
    } else {
        // Back on the base screen: offsetScene has done its work and is reset, and the header is
        // initialized for that screen before its depth is returned to normal.
        currentScene = offsetScene;
        offsetScene = Scenes::None;
        Menus::Common::MenuHeaderManager::get_Instance()->Initialize(currentScene);
        InitializeMenuHeader(currentScene, false);
    }
}

void SceneManager::InitializeMenuHeader(Scenes scene, bool isUseHeader) {
    Menus::Common::MenuHeaderManager* header = Menus::Common::MenuHeaderManager::get_Instance();
    // Without a header controller there is nothing to place, so the depth is left alone.
    if (Menus::Common::MenuHeaderManager::GetController() == nullptr) return;
    if (isUseHeader) {
        header->Initialize(scene);
        // One step above the popup back mask, so the header shows in front of it. The other branch
        // restores the usual depth without initializing the header again.
        header->SetDepth(UI::DepthManager::DepthPopupBackMask + 1);
    } else {
        header->SetDepth(UI::DepthManager::DepthMenuHeader);
    }
}

// Binds the moves, bags and callbacks, while the popup framing steps stay internal to the class.
// Parameter names are given as text and need not match the C++ ones: the callback of NextScene is
// bound as actionCompletePopupScene.
MORVA_BIND(SceneManager) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_GETTER(CurrentScene);
    MORVA_PROPERTY(PreviousScene);
    MORVA_METHOD(NextScene).Params("scene, parameter, actionCompletePopupScene, addStack");
    MORVA_METHOD(BackScene);
    MORVA_METHOD(GetParameter).Params("scene");
    MORVA_METHOD(StoreParameter).Params("scene, parameter");
    MORVA_METHOD(DeleteAllParameters);
    MORVA_METHOD(IsPopupScene).Params("scene");
    MORVA_METHOD(ChangeSceneImmediate).Params("scene, isRegistCurrentScene");
    MORVA_METHOD(ForceChangeScene).Params("scene");
    MORVA_METHOD(ForceChangeBackButtonScene).Params("forceChangeScene");
    MORVA_METHOD(RemovePreviousStack).Params("depth");
    MORVA_METHOD(AddTransitionCallback).Params("callback");
    MORVA_METHOD(AddNextTransitionCallback).Params("callback");
    MORVA_METHOD(AddBackTransitionCallback).Params("callback");
}

}  // namespace Vantor::Common
