/*
 * Builds the world the toolkit's tests run in and takes down what each test adds to it. The class
 * registry, tags, graphics device and render manager are made once and kept, while the time
 * manager, delayed-call manager, shader mapper and tracked objects are made and destroyed around
 * each test. A fixture starts the frames, installs the shaders and sets the screen, then a test
 * builds its UI and steps frames by hand. Teardown runs scene, shaders, frames, so objects go
 * while the managers and shaders they may use still exist.
 */
#include "ui-toolkit/tests/ToolkitWorld.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/tests/TestWidgets.h"

namespace liroTest {
namespace {
// One clock for the whole process, because the time manager reads it through a plain function
// pointer. Start rewinds it to 100, so two running ToolkitFrames would disturb each other.
double g_clock = 100.0;

void RegisterToolkitWorldClasses() {
    Pinwale::RegisterFrameworkClasses();
    RegisterToolkitClasses();
    RegisterToolkitTestClasses();
}
}  // namespace

// Runs from the global environment and again from every ToolkitFrames::Start, so it has to bear
// repeated calls. The static flag keeps the tag registration to the first one.
void EnsureToolkitWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.physicsClasses = true;
    setup.physics2DClasses = true;
    setup.audioClasses = true;
    setup.animationClasses = true;  // the legacy animations the animation players drive
    setup.textClasses = true;       // the immediate-mode GUI's fonts (the debug overlay's labels), the toolkit's fonts
    setup.registerGameClasses = &RegisterToolkitWorldClasses;
    testsupport::StartScriptingWorld(setup);
    // The built-in tags and layers ("EditorOnly", "UI"), as the player starts with them.
    static bool tagsRegistered = false;
    if (!tagsRegistered) RegisterDefaultTagsAndLayers();
    tagsRegistered = true;
}

void ToolkitFrames::Start() {
    EnsureToolkitWorld();
    // Rewound before the time manager is reset, so a test's times don't depend on how far earlier
    // tests stepped the clock.
    g_clock = 100.0;
    SetTimeManagerClock([](void*) { return g_clock; }, nullptr);
    time_ = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time_->Reset();
    time_->AwakeAfterLoad(0);
    time_->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, time_);
    calls_ = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, calls_);
    time_->Update();  // the first frame carries no time
}

// Each manager leaves its global slot before it is destroyed, so the slot never holds a dead
// pointer. The null checks let Stop run twice, or without Start.
void ToolkitFrames::Stop() {
    if (calls_ != nullptr) {
        calls_->ClearAll();
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(calls_);
        calls_ = nullptr;
    }
    if (time_ != nullptr) {
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time_);
        time_ = nullptr;
    }
    SetTimeManagerClock(nullptr, nullptr);
}

// Needs Start first, since both managers are used unchecked. The clock moves before the time
// manager updates, so behaviours see the new time: after Start, three calls of Frame(0.5) take the
// clock from 100.0 to 101.5.
void ToolkitFrames::Frame(double seconds) {
    g_clock += seconds;
    time_->Update();
    calls_->Update(kRunStartupFrame);
    GetBehaviourManager().Update();
    calls_->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    // A second pass in the same frame, after LateUpdate; the first follows Update.
    calls_->Update(kRunDynamicFrameRate);
    calls_->Update(kEndOfFrame);
}

// Gives -1 before Start and after Stop, when there is no time manager to ask.
int32_t ToolkitFrames::FrameCount() const { return time_ != nullptr ? time_->GetFrameCount() : -1; }

MorvaEngine::GameObject* ToolkitScene::Make(const char* name) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    Track(go);
    return go;
}

// Passing false keeps the child's local transform, so it sits at the parent's origin. The layer is
// copied once, here: set the parent's layer before making children, as a later change doesn't
// reach them.
MorvaEngine::GameObject* ToolkitScene::Child(MorvaEngine::GameObject* parent, const char* name) {
    MorvaEngine::GameObject* go = Make(name);
    go->get_transform()->SetParent(parent->get_transform(), false);
    go->set_layer(parent->get_layer());
    return go;
}

// IDs are kept instead of pointers, so an object that a test or a parent's destruction has already
// removed is simply not found in Clear.
void ToolkitScene::Track(MorvaEngine::GameObject* go) { ids_.push_back(go->GetInstanceID()); }
void ToolkitScene::TrackObject(MorvaEngine::Object* obj) { ids_.push_back(obj->GetInstanceID()); }

void ToolkitScene::Clear() {
    // Children go with their parents: the last made first.
    for (auto it = ids_.rbegin(); it != ids_.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
    ids_.clear();
    UIDrawCall::ReleaseAll();
}

void ToolkitShaders::Install() {
    // Made only when no device exists, and Remove leaves it in place for later tests.
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    Tintora::StaticInitialize();
    installed_ = true;
    mapper_ = CreateObject<ScriptMapper>();
    SetGlobalManagerAt(kScriptMapper, mapper_);
    for (const LiroShaderText& s : MakeLiroShaderTexts()) Add(s.text);
}

// Needs the mapper from Install. The name is read after the text is set, and it is the key the
// shader is registered under. A rejected text fails the test without stopping it, and the message
// shows its first 80 characters.
MorvaEngine::Shader* ToolkitShaders::Add(const std::string& text) {
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    EXPECT_TRUE(shader->SetScriptText(text)) << text.substr(0, 80);
    ids_.push_back(shader->GetInstanceID());
    mapper_->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
}

MorvaEngine::Shader* ToolkitShaders::Find(const char* name) {
    return MorvaEngine::Shader::Find(System::String::New(name));
}

// The shader has to be installed or added beforehand, as the lookup result goes unchecked to the
// constructor. The material is tracked here, but the texture isn't: its maker must destroy it, for
// instance through ToolkitScene::TrackObject.
MorvaEngine::Material* ToolkitShaders::MaterialFor(const char* shaderName, MorvaEngine::Texture* mainTexture) {
    auto* mat = managed::New<MorvaEngine::Material>(Find(shaderName));
    mat->set_name(System::String::New(std::string("Test ") + shaderName));
    if (mainTexture != nullptr) mat->set_mainTexture(mainTexture);
    ids_.push_back(mat->GetInstanceID());
    return mat;
}

void ToolkitShaders::Remove() {
    // Newest first, so materials go before the shaders they were made from.
    for (auto it = ids_.rbegin(); it != ids_.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroySingleObject(object);
    ids_.clear();
    if (mapper_ != nullptr) {
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper_);
        mapper_ = nullptr;
    }
    // The global property sheet and the property-name table stay for the process, as in the player:
    // draw calls keep the clip properties' IDs they resolved once.
    installed_ = false;
}

void ToolkitTest::SetUp() {
    // Comes first because it makes sure the classes are registered before Install creates shader
    // objects.
    frames.Start();
    shaders.Install();
    if (!IsRenderManagerCreated()) InitializeRenderManager();
    SetScreen(1280, 720);
}

void ToolkitTest::TearDown() {
    scene.Clear();
    shaders.Remove();
    frames.Stop();
    ios::GetScreenManager().Reset();
}

void ToolkitTest::SetScreen(int32_t width, int32_t height) {
    ios::GetScreenManager().UpdateSurfaceSize(width, height, 1);
}

TestUI ToolkitTest::MakeUI(int32_t screenWidth, int32_t screenHeight) {
    SetScreen(screenWidth, screenHeight);
    TestUI ui;
    ui.root = scene.Make("UI Root");
    // Set before the camera is made, so that Child copies layer 5 to it.
    ui.root->set_layer(5);
    ui.uiRoot = ui.root->AddComponent<UIRoot>();
    ui.uiRoot->scalingStyle = UIRoot::Scaling::Constrained;
    ui.uiRoot->manualWidth = screenWidth;
    ui.uiRoot->manualHeight = screenHeight;
    MorvaEngine::GameObject* cameraGo = scene.Child(ui.root, "Camera");
    ui.camera = cameraGo->AddComponent<MorvaEngine::Camera>();
    ui.camera->set_orthographic(true);
    // The size is half the view's height: the view is 2 units tall and, at 1280 x 720, about 3.56
    // wide.
    ui.camera->set_orthographicSize(1.0f);
    // A negative near plane puts the camera's own depth inside the range, so widgets at the same z
    // as the camera are drawn.
    ui.camera->set_nearClipPlane(-10.0f);
    ui.camera->set_farClipPlane(10.0f);
    // 1 << 5 is 32, the mask with just layer 5 set; objects on other layers are not drawn by this
    // camera.
    ui.camera->set_cullingMask(1 << 5);
    ui.camera->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
    ui.panel = ui.root->AddComponent<UIPanel>();
    return ui;
}

LiroTestQuad* ToolkitTest::AddQuad(MorvaEngine::GameObject* parent, const char* name, int32_t depth,
                                   MorvaEngine::Material* mat) {
    MorvaEngine::GameObject* go = scene.Child(parent, name);
    auto* quad = go->AddComponent<LiroTestQuad>();
    quad->mat = mat;
    quad->set_depth(depth);
    return quad;
}

}  // namespace liroTest

namespace {
// Every suite of this executable shares one engine world (the class registry is made once per process).
class ToolkitWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { liroTest::EnsureToolkitWorld(); }
};
// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it, so nothing here may; the variable exists only to make the call happen.
[[maybe_unused]] ::testing::Environment* const g_toolkitWorldEnvironment =
    ::testing::AddGlobalTestEnvironment(new ToolkitWorldEnvironment);
}  // namespace
