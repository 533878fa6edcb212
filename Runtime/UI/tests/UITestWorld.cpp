/*
 * Provides the shared world of the UI tests: an engine started once, a fixed screen, a captured
 * log and helpers that build objects. SetUp starts the engine on first use and empties the log.
 * The Make helpers record the instance ID of each object they create, and TearDown destroys what
 * is still alive from that list. Objects created in any other way have to be recorded or destroyed
 * by the test itself.
 */
#include "Runtime/UI/tests/UITestWorld.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "platform/ios/Screen.h"
#include "testsupport/EngineSetup.h"

namespace uitest {
namespace {

void RegisterUITestClasses() {
    RegisterBehaviourClasses();
    RegisterCameraClasses();
    // A rectangle transform added beside a sprite renderer takes the sprite's size.
    RegisterRendererClasses();
    RegisterSpriteClasses();
    RegisterMeshClasses();  // the canvases' batched meshes
    RegisterUIClasses();
}

// Keeps the message alone; the remaining arguments are not looked at.
void CaptureUILog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
    CapturedLogs().push_back(message);
}

}  // namespace

// The list is created on first use, so the log callback can run before any test has asked for it.
std::vector<std::string>& CapturedLogs() {
    static std::vector<std::string> logs;
    return logs;
}

// Counts lines that contain the text, not occurrences: a line with the text twice adds one.
int CountLogs(const std::string& text) {
    int count = 0;
    for (const std::string& line : CapturedLogs()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void EnsureUIEngine() {
    static bool started = false;
    if (started) return;
    // The engine is shared by all tests of the process, so later calls must return before
    // registering classes or starting it again.
    started = true;
    CreateAllowNameConversionTable();
    testsupport::EngineSetup setup;
    setup.registerClasses = &RegisterUITestClasses;
    testsupport::StartEngine(setup);
    SetLogMessageCallback(&CaptureUILog);
}

void UIWorld::SetUp() {
    EnsureUIEngine();
    ios::GetScreenManager().UpdateSurfaceSize(800, 600, 3);
    // Cleared last, so a test counts only messages that come after its set-up.
    CapturedLogs().clear();
}

void UIWorld::TearDown() {
    // Newest first, so that children usually go before the parents they were made under. Looking
    // each one up by ID skips objects a test, or the destruction of a parent, has already removed;
    // a stored pointer would dangle there.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
    m_Objects.clear();
    // A canvas that is still registered would affect later tests, so the test that left it behind
    // fails.
    EXPECT_TRUE(UI::GetCanvasManager().GetCanvases().empty());
}

Morva::GameObject* UIWorld::MakeUI(const char* name, Morva::GameObject* parent) {
    Morva::GameObject* gameObject = CreateGameObject(name, "RectTransform", nullptr);
    m_Objects.push_back(gameObject->GetInstanceID());
    // With false the local values are kept and not the world placement, so a new child starts from
    // its defaults under any parent.
    if (parent != nullptr) gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
    return gameObject;
}

Morva::Object* UIWorld::AddByName(Morva::GameObject* gameObject, const char* className) {
    std::string error;
    Morva::Object* component = AddComponentByName(*gameObject, className, &error);
    EXPECT_NE(component, nullptr) << error;
    return component;
}

// The cast is unchecked, so the object must have a rectangle transform, as those from MakeUI do.
UI::RectTransform* UIWorld::RectOf(Morva::GameObject* gameObject) {
    return static_cast<UI::RectTransform*>(gameObject->GetTransform());
}

UI::Canvas* UIWorld::MakeOverlayCanvas(const char* name, Morva::GameObject** outObject) {
    Morva::GameObject* gameObject = MakeUI(name);
    auto* canvas = Add<UI::Canvas>(gameObject);
    canvas->SetRenderMode(UI::kScreenSpaceOverlay);
    if (outObject != nullptr) *outObject = gameObject;
    return canvas;
}

// Quad q covers x + 10q to x + 10q + 10 and 0 to 10 in height: with x = 5, two quads span 5 to 15
// and 15 to 25. Zero quads give an empty vector.
std::vector<UI::UIVertex> MakeQuads(int count, float x, UI::UIColor32 color) {
    std::vector<UI::UIVertex> vertices(size_t(count) * 4);
    for (int q = 0; q < count; ++q) {
        float x0 = x + float(q) * 10.0f, x1 = x0 + 10.0f;
        // The order is bottom-left, top-left, top-right, bottom-right, and MakeQuad repeats it.
        const float corners[4][2] = {{x0, 0}, {x0, 10}, {x1, 10}, {x1, 0}};
        for (int c = 0; c < 4; ++c) {
            UI::UIVertex& v = vertices[size_t(q) * 4 + size_t(c)];
            v = UI::UIVertex{};
            v.position[0] = corners[c][0];
            v.position[1] = corners[c][1];
            v.color = color;
            v.normal[2] = -1.0f;
            v.tangent[0] = 1.0f;
            v.tangent[3] = -1.0f;
        }
    }
    return vertices;
}

UI::CanvasRenderer* UIWorld::MakeQuad(Morva::GameObject* parent, const char* name, const Rectf& rect, int32_t material,
                                      int32_t texture, UI::UIColor32 color) {
    Morva::GameObject* gameObject = MakeUI(name, parent);
    auto* renderer = Add<UI::CanvasRenderer>(gameObject);
    // Colour, normal and tangent come from MakeQuads; only x and y are then replaced by the
    // corners of the given rectangle.
    std::vector<UI::UIVertex> quad = MakeQuads(1, 0.0f, color);
    const float xs[4] = {rect.x, rect.x, rect.x + rect.width, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + rect.height, rect.y + rect.height, rect.y};
    for (int c = 0; c < 4; ++c) {
        quad[size_t(c)].position[0] = xs[c];
        quad[size_t(c)].position[1] = ys[c];
    }
    renderer->SetVertices(quad.data(), 4);
    renderer->SetMaterial(material, texture);
    return renderer;
}

}  // namespace uitest
