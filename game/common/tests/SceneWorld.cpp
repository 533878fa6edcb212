/*
 * Sets up the small world the scene tests run in: level files written to disk, prefabs assembled
 * in code, and probe scripts that report to one shared event log. SetUp points the build settings
 * at the fixture's levels, notes which managers exist, writes the level files, and registers the
 * prefabs under their load paths. Tests then load a level, place a screen in it and step frames,
 * while the probes register their tasks and append to the log. TearDown first drains the loading
 * queue, then resets the scene singletons, and finally puts back the manager table and the level
 * list, which it reaches through that table.
 */
#include "game/common/tests/SceneWorld.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Settings/BuildSettings.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/UI/FadeManager.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameCurtain.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace scenetest {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::UI::FadeController;
using Vantor::Common::UI::FadeManager;

namespace {
// Boot (index 0, the main data) is never loaded by name; the others follow as level0, level1, ….
const char* const kLevels[] = {"Boot",       "Intro", "Title", "MyPage", "Shop", "QuestBattle", "LoginBonusBeginner",
                               "SampleArena"};

// Runs during static initialisation; the bool exists to give the registration call something to
// initialise.
[[maybe_unused]] const bool g_registered = [] {
    gametest::RegisterGameWorldClasses(
        [](managed::Image* image) { managed::ClassList<ScreenProbe, PopupProbe>::Register(image); });
    return true;
}();

// A null parent leaves the new object at the root.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Joins the manager's current scene and the object's name, such as "MyPage@Camera" for a probe
// from PlaceScreen. The scene is the one current at the time of the call, not one the component
// remembers.
std::string SceneNameOf(MorvaEngine::Component* c) {
    return managed::Box(SceneManager::get_Instance()->get_CurrentScene())->ToString()->ToUTF8() + "@" +
           c->get_gameObject()->get_name()->ToUTF8();
}

GameObject* BuildContainer() {
    GameObject* root = Child(nullptr, "PopupSceneContainer");
    root->SetActive(false);
    root->AddComponent<UIPanel>();
    Child(root, "FrontMask")->SetActive(false);
    return root;
}

// A popup: the root panel, and a box carrying the screen script with a panel of its own.
GameObject* BuildPopup(const char* label) {
    // Deactivated before the box is attached, so the probe is added beneath an inactive root.
    GameObject* root = Child(nullptr, label);
    root->SetActive(false);
    root->AddComponent<UIPanel>()->set_depth(1);
    GameObject* box = Child(root, "Box");
    box->AddComponent<PopupProbe>()->label = S(label);
    Child(box, "Inner")->AddComponent<UIPanel>()->set_depth(2);
    return root;
}
}  // namespace

// One list for the whole process, created on first use. SetUp clears it, so a test starts without
// the lines of the one before.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void ScreenProbe::RegisteringTaskPhase() {
    Events().push_back("start " + SceneNameOf(this));
    ScreenProbe* self = this;
    // Read here, at registration, so it must be set before this phase. The text is also built now
    // and captured by value: it names the scene current at the start of set-up, even if another is
    // current when the action runs.
    if (noteShown) {
        const std::string shown = "shown " + SceneNameOf(this);
        RegisterCompletedAction(managed::NewDelegate<System::Action>([shown] { Events().push_back(shown); }));
    }
    // holdSetUp and fail are read when the task runs, so a test can still change them after
    // placing the screen. While held, the task stays open until FinishSetUp completes it.
    RegisterTask(managed::NewDelegate<System::Action>([self] {
        if (!self->holdSetUp) self->CompleteTask(!self->fail);
    }));
}

void ScreenProbe::PlayBGM() {}

void PopupProbe::RegisteringTaskPhase() {
    // Needs a label, which BuildPopup gives to each template.
    Events().push_back("start " + label->ToUTF8());
    SceneManager::get_Instance()
        ->GetParameter(SceneManager::get_Instance()->get_CurrentScene())
        ->Set<System::String*>("from", label.Get());
    PopupProbe* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->CompleteTask(!self->fail); }));
}

MORVA_BIND(ScreenProbe) {}
// The label is set on the template in BuildPopup, so it is declared as a field here; ScreenProbe's
// switches are set on the placed object itself.
MORVA_BIND(PopupProbe) {
    MORVA_FIELD(label);
    MORVA_FIELD(fail);
}

void SceneWorldTest::SetUp() {
    GameWorldTest::SetUp();
    // The world's own build settings list the fixture's levels for the test (a second settings object
    // would leave the next load's manager table a choice between the two).
    auto* build = static_cast<BuildSettings*>(GlobalManagerAt(kBuildSettings));
    if (build == nullptr) {
        build = CreateObject<BuildSettings>();
        SetGlobalManagerAt(kBuildSettings, build);
    }
    // Kept before the list is cleared, for TearDown to put back.
    savedLevels_ = build->levels;
    build->levels.clear();
    for (const char* name : kLevels) build->levels.push_back(std::string("Assets/Scenes/") + name + ".scene");
    build->AwakeAfterLoad(0);
    // Taken after the build settings are in their slot, so settings created above count as the
    // set-up's own and TearDown keeps them. An ID of 0 marks an empty slot.
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Morva::Object* manager = GetGlobalManagerTable().m_Managers[slot];
        savedManagerIds_[slot] = manager != nullptr ? manager->GetInstanceID() : 0;
    }
    // Starts at 1 to skip Boot, and the file number is one lower than the index: Intro (1) becomes
    // level0, SampleArena (7) becomes level6.
    for (size_t i = 1; i < std::size(kLevels); ++i) {
        Morva::TextAsset* marker = CreateObject<Morva::TextAsset>();
        marker->SetName(kLevels[i]);
        marker->SetScriptText(kLevels[i]);
        SerializedFileWriter writer;
        writer.AddObject(*marker);
        ASSERT_TRUE(writer.WriteToFile(Folder() + "/level" + std::to_string(i - 1), SerializedFileWriteOptions()));
        DestroySingleObject(marker);
    }
    ios::GetScreenManager().UpdateSurfaceSize(1136, 640, 1);
    SceneManager::ResetForTests();
    FadeManager::ResetForTests();
    Events().clear();
    curtainPrefab_.Reset(gametest::BuildCurtain());
    containerPrefab_.Reset(BuildContainer());
    // LoginBonusBeginner is both a level and a popup here; the other two exist as popups alone.
    const char* popups[] = {"LoginBonusBeginner", "Chat", "CoinPopup"};
    for (int i = 0; i < 3; ++i) {
        popupPrefabs_[i].Reset(BuildPopup(popups[i]));
        Vantor::Common::SetScenePrefabForTests(S((std::string("Default/Prefabs/PopupScenes/") + popups[i]).c_str()),
                                               popupPrefabs_[i].Get());
    }
    // Templates outlive the level loads, as assets do.
    MorvaEngine::Object::DontDestroyOnLoad(curtainPrefab_.Get());
    MorvaEngine::Object::DontDestroyOnLoad(containerPrefab_.Get());
    for (auto& popup : popupPrefabs_) MorvaEngine::Object::DontDestroyOnLoad(popup.Get());
    Vantor::Common::SetScenePrefabForTests(S("Common/Fade"), curtainPrefab_.Get());
    Vantor::Common::SetScenePrefabForTests(S("Default/Prefabs/Common/PopupSceneContainer"), containerPrefab_.Get());
}

void SceneWorldTest::TearDown() {
    // Pending loads finish first, so none can rebuild the manager table while it is being
    // restored.
    PreloadQueueInstance().WaitForAllOperations();
    Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
    FadeManager::ResetForTests();
    SceneManager::ResetForTests();
    // A replacing load rebuilt the manager table: the managers it made go, and the set-up's managers come
    // back where they still exist (a load may have destroyed them; their old pointers would dangle).
    GlobalManagerTable& table = GetGlobalManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Morva::Object* manager = table.m_Managers[slot];
        // A slot that held ID 40 and now holds 52 loses object 52 and gets back whatever 40 still
        // finds. A slot that was empty at set-up ends up null again.
        if (manager != nullptr && manager->GetInstanceID() != savedManagerIds_[slot]) DestroySingleObject(manager);
        table.m_Managers[slot] =
            savedManagerIds_[slot] != 0 ? FindObjectFromInstanceID(savedManagerIds_[slot]) : nullptr;
    }
    // Looked up after the table is restored, since the settings are reached through their slot; if
    // a load destroyed them, there is no list to put back.
    if (auto* build = static_cast<BuildSettings*>(GlobalManagerAt(kBuildSettings))) {
        build->levels = savedLevels_;
        build->AwakeAfterLoad(0);
    }
    GameWorldTest::TearDown();
}

void SceneWorldTest::FinishLoad() {
    PreloadQueueInstance().WaitForAllOperations();
    Frame();
}

void SceneWorldTest::LoadLevelNow(const char* name) {
    MorvaEngine::Application::LoadLevel(S(name));
    FinishLoad();
}

void SceneWorldTest::Run(double seconds, double step) {
    // The tolerance absorbs rounding in the running sum. Ten steps of 0.1 add up to just under
    // 1.0, so Run(1.0, 0.1) would take an eleventh frame without it. Zero seconds gives no frame,
    // and the step must be positive for the loop to end.
    for (double t = 0.0; t + 1e-9 < seconds; t += step) Frame(step);
}

// Call this after the level load: unlike the templates, these objects are not marked to survive
// one.
ScreenProbe* SceneWorldTest::PlaceScreen(bool fail) {
    GameObject* root = Child(nullptr, "UI Root");
    root->AddComponent<UIPanel>();
    GameObject* camera = Child(root, "Camera");
    auto* screen = camera->AddComponent<ScreenProbe>();
    screen->fail = fail;
    return screen;
}

std::string SceneWorldTest::LoadedLevel() { return MorvaEngine::Application::get_loadedLevelName()->ToUTF8(); }

GameObject* SceneWorldTest::Popup(const char* path) { return GameObject::Find(S(path)); }

}  // namespace scenetest
