#pragma once
// The toolkit suites' world: the object model with the scene graph, behaviours, graphics, physics, audio
// and text classes, the bridge over the scripting API with the framework's and the toolkit's classes, once
// per process. Frames run the player loop's behaviour passes on a stepped clock; game objects made
// through a ToolkitScene are destroyed with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

class TimeManager;
class DelayedCallManager;
class ScriptMapper;
class UIPanel;
class UIRoot;
class LiroTestQuad;
namespace MorvaEngine {
class Camera;
class GameObject;
class Object;
class Material;
class Shader;
class Texture;
}  // namespace MorvaEngine
namespace Morva {
class Shader;
}

namespace liroTest {

void EnsureToolkitWorld();

// A time manager and a delayed-call manager on a stepped clock, made by Start and destroyed by Stop.
class ToolkitFrames {
  public:
    void Start();
    void Stop();
    // Advances the clock and runs one frame: time, Start/Update, LateUpdate, end of frame.
    void Frame(double seconds = 1.0 / 60.0);
    // The engine's frame counter.
    int32_t FrameCount() const;

  private:
    TimeManager* time_ = nullptr;
    DelayedCallManager* calls_ = nullptr;
};

// Game objects a test makes; all of them (and the toolkit's class-wide state) go at TearDown.
class ToolkitScene {
  public:
    MorvaEngine::GameObject* Make(const char* name);
    MorvaEngine::GameObject* Child(MorvaEngine::GameObject* parent, const char* name);
    void Track(MorvaEngine::GameObject* go);
    // Any engine object (a texture, a material) to destroy with the scene.
    void TrackObject(MorvaEngine::Object* obj);
    void Clear();

  private:
    std::vector<int32_t> ids_;
};

// The toolkit's shader set (and a test's own texts) in a script mapper, so Shader.Find finds them. A
// process without a device gets the null device.
class ToolkitShaders {
  public:
    void Install();
    void Remove();
    // A shader from text, known to Shader.Find.
    MorvaEngine::Shader* Add(const std::string& text);
    MorvaEngine::Shader* Find(const char* name);
    // A material over the named shader (made once per name and test), optionally with a main texture.
    MorvaEngine::Material* MaterialFor(const char* shaderName, MorvaEngine::Texture* mainTexture = nullptr);

  private:
    ScriptMapper* mapper_ = nullptr;
    std::vector<int32_t> ids_;
    bool installed_ = false;
};

// A UI the way CreateUI builds one, on layer 5 ("UI"): "UI Root" with its root and panel, and an
// orthographic "Camera" of size 1 drawing the layer; on a screen of width x height one unit is one pixel.
struct TestUI {
    MorvaEngine::GameObject* root = nullptr;
    UIRoot* uiRoot = nullptr;
    UIPanel* panel = nullptr;
    MorvaEngine::Camera* camera = nullptr;
};

// Frames, a scene, the shader set and a 1280 x 720 screen for each test.
class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    TestUI MakeUI(int32_t screenWidth = 1280, int32_t screenHeight = 720);
    // A quad widget under parent (one frame later it has found its panel and filled).
    LiroTestQuad* AddQuad(MorvaEngine::GameObject* parent, const char* name, int32_t depth,
                          MorvaEngine::Material* mat = nullptr);
    void SetScreen(int32_t width, int32_t height);

    ToolkitFrames frames;
    ToolkitScene scene;
    ToolkitShaders shaders;
};

}  // namespace liroTest
