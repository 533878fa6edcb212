// The toolkit's utilities: activation with the compatibility mode and panels found at once, depth
// arithmetic, a behaviour's activity, names and paths, destruction while playing, UI sounds through one kept
// listener, the preferred volume, camera sides, widget colliders and the guarded files of the persistent folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/ConsoleSilencer.h"
#include "testsupport/ManagedText.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace lirotoolstest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

using managedtest::S;
// A null managed string becomes the text "<null>", so a failed comparison prints something
// readable and null stays distinct from an empty string. GetHierarchy(nullptr) is expected to give
// "" while GetFuncName(nullptr, ...) gives "<null>".
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }

// Adds nothing to the toolkit fixture; it gives these tests their own suite name, while scene,
// frames, shaders and MakeUI come from the base class.
class LiroToolsTest : public liroTest::ToolkitTest {};

// A plain SetActive on the parent would leave A and B switched off by their own flags.
// LiroTools::SetActive also switches the direct children on, but just when it finds none of them
// on.
TEST_F(LiroToolsTest, CompatibilityActivationBringsBackAHierarchySwitchedOffChildByChild) {
    GameObject* go = scene.Make("Parent");
    GameObject* a = scene.Child(go, "A");
    GameObject* b = scene.Child(go, "B");
    // The first pass leaves both children off, so both come back. The second leaves A on, which
    // counts as a deliberate choice, so B has to stay off.
    for (bool leaveOneOn : {false, true}) {
        go->SetActive(false);
        a->SetActive(leaveOneOn);
        b->SetActive(false);
        LiroTools::SetActive(go, true);
        EXPECT_TRUE(go->get_activeSelf());
        EXPECT_TRUE(a->get_activeSelf()) << leaveOneOn;
        EXPECT_EQ(b->get_activeSelf(), !leaveOneOn) << "one child left on keeps the others off";
    }
    // Switching off is not the mirror of switching on: the parent's own flag changes and A keeps
    // its activeSelf.
    LiroTools::SetActive(go, false);
    EXPECT_FALSE(go->get_activeSelf());
    EXPECT_TRUE(a->get_activeSelf());
}

TEST_F(LiroToolsTest, ActivationFindsThePanelsOfTheSubtreeAtOnce) {
    liroTest::TestUI ui = MakeUI();
    GameObject* group = scene.Child(ui.root, "Group");
    UIWidget* w = scene.Child(group, "W")->AddComponent<UIWidget>();
    // The widget joins its panel when it starts, so a frame has to pass before the first check.
    frames.Frame();
    ASSERT_TRUE(w->panel == ui.panel);
    // Deactivation drops the panel reference. This makes the later check meaningful, because the
    // panel found there cannot be a leftover.
    group->SetActive(false);
    EXPECT_FALSE(w->panel);
    LiroTools::SetActive(group, true);
    EXPECT_TRUE(w->panel == ui.panel);  // without waiting for a frame
}

TEST_F(LiroToolsTest, DepthArithmetic) {
    liroTest::TestUI ui = MakeUI();
    GameObject* empty = scene.Child(ui.root, "Empty");
    // With no widget below the object both calculations give 0, so the first widget added starts
    // at depth 0.
    EXPECT_EQ(LiroTools::CalculateNextDepth(empty), 0);
    EXPECT_EQ(LiroTools::CalculateRaycastDepth(empty), 0);
    UIWidget* added = LiroTools::AddWidget<UIWidget>(empty);
    EXPECT_EQ(Text(added->get_gameObject()->get_name()), "Widget");
    EXPECT_EQ(added->get_width(), 100);
    // AddWidget takes its depth from CalculateNextDepth: 0 in the empty object, after which the
    // next free depth is 1.
    EXPECT_EQ(added->get_depth(), 0);
    EXPECT_EQ(LiroTools::CalculateNextDepth(empty), 1);
    // The widget still exists but no longer counts for raycasts. The result is then the largest
    // int32, unlike the 0 given when there is no widget at all.
    added->set_enabled(false);
    EXPECT_EQ(LiroTools::CalculateRaycastDepth(empty), 2147483647);  // none enabled

    GameObject* list = scene.Child(ui.root, "List");
    const int32_t depths[] = {5, 5, 9, 20};
    LiroTestQuad* quads[4];
    for (int i = 0; i < 4; ++i) quads[i] = AddQuad(list, "Q", depths[i]);
    frames.Frame();
    // Normalizing closes the gaps but keeps ties together: 5, 5, 9, 20 become 0, 0, 1, 2, so
    // widgets that shared a depth still share one.
    LiroTools::NormalizeWidgetDepths(list);
    const int32_t expected[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quads[i]->get_depth(), expected[i]) << i;

    // quads[0] starts at depth 0, below quads[3] at 2, and must end up above it. The exact new
    // depth is left open.
    LiroTools::BringForward(quads[0]->get_gameObject());
    EXPECT_GT(quads[0]->get_depth(), quads[3]->get_depth());
    // The return value tells what was moved: 0 for nothing, 1 when the object carries a panel. In
    // the second case the panel's own depth takes the adjustment of 5.
    EXPECT_EQ(LiroTools::AdjustDepth(nullptr, 5), 0);
    EXPECT_EQ(LiroTools::AdjustDepth(ui.root, 5), 1);
    EXPECT_EQ(ui.panel->get_depth(), 5);
}

// Follows the fallback path of a widget that starts with no panel above it, then checks how
// CreateUI finds or builds roots and shares the layers among cameras.
TEST_F(LiroToolsTest, AWidgetWithoutAPanelGetsAWholeUIMadeForIt) {
    GameObject* top = scene.Make("Top");
    GameObject* holder = scene.Child(top, "Holder");
    UIWidget* w = holder->AddComponent<UIWidget>();
    frames.Frame();  // started without a panel above: one is made
    ASSERT_TRUE(w->panel);
    GameObject* rootGo = w->panel->get_gameObject();
    // The toolkit made this root, not scene.Make, so it has to be handed to the scene helper
    // explicitly. The same goes for the second root below.
    scene.Track(rootGo);
    EXPECT_EQ(Text(rootGo->get_name()), "UI Root");
    auto* root = rootGo->GetComponent<UIRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scalingStyle, UIRoot::Scaling::Flexible);
    EXPECT_TRUE(top->get_transform()->get_parent() == rootGo->get_transform());  // its topmost ancestor moved in
    auto* cam = rootGo->GetComponentInChildren<MorvaEngine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(Text(cam->get_gameObject()->get_name()), "Camera");
    EXPECT_TRUE(cam->get_orthographic());
    EXPECT_EQ(cam->get_orthographicSize(), 1.0f);
    // The camera draws just the root's own layer. A culling mask holds one bit per layer, so layer
    // 5 would give 1 << 5 = 32.
    EXPECT_EQ(cam->get_cullingMask(), 1 << rootGo->get_layer());
    EXPECT_NE(cam->get_gameObject()->GetComponent<MorvaEngine::AudioListener>(), nullptr);

    // A root on the asked layer is found again; layer -1 (no transform) always builds a new one on "UI".
    EXPECT_EQ(LiroTools::CreateUI(false, rootGo->get_layer()), w->panel.Get());
    UIPanel* fresh = LiroTools::CreateUI(false);
    scene.Track(fresh->get_gameObject());
    EXPECT_NE(fresh, w->panel.Get());
    EXPECT_EQ(fresh->get_gameObject()->get_layer(), 5);
    // Both roots are registered at once: the one made for the widget and the fresh one.
    EXPECT_EQ(UIRoot::get_list()->get_Count(), 2);
    // The first camera no longer draws the new root's layer.
    EXPECT_EQ(cam->get_cullingMask() & (1 << 5), 0);
}

// Draw calls normally appear once a frame has started and updated the widgets and the panel. The
// call does that work straight away, and the frame that follows must not do it twice.
TEST_F(LiroToolsTest, ImmediatelyCreateDrawCallsDrawsAHierarchyMadeThisFrame) {
    liroTest::TestUI ui = MakeUI();
    // The quad gets a real material so that the panel has something to build a draw call from.
    AddQuad(ui.root, "Q", 0, shaders.MaterialFor("Unlit/Text"));
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 0);
    LiroTools::ImmediatelyCreateDrawCalls(ui.root);
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 1);
    frames.Frame();  // the engine's own start and update change nothing
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 1);
}

TEST_F(LiroToolsTest, NamesPathsAndHierarchy) {
    GameObject* root = scene.Make("Root");
    GameObject* child = scene.Child(root, "Child");
    GameObject* grandchild = scene.Child(child, "Grandchild");
    auto* cam = grandchild->AddComponent<MorvaEngine::Camera>();
    UIWidget* w = root->AddComponent<UIWidget>();
    EXPECT_EQ(Text(LiroTools::GetHierarchy(root)), "Root");
    // The path runs from the topmost ancestor down to the object, joined by single backslashes;
    // the doubled ones are C++ escapes.
    EXPECT_EQ(Text(LiroTools::GetHierarchy(grandchild)), "Root\\Child\\Grandchild");
    EXPECT_EQ(Text(LiroTools::GetHierarchy(nullptr)), "");
    // Type names are shortened for display: UIWidget loses its "UI" prefix and the engine's Camera
    // loses its namespace. A null object gives the text "Null", not a null string.
    EXPECT_EQ(Text(LiroTools::GetTypeName(w)), "Widget");
    EXPECT_EQ(Text(LiroTools::GetTypeName(cam)), "Camera");
    EXPECT_EQ(Text(LiroTools::GetTypeName(static_cast<System::Object*>(nullptr))), "Null");
    EXPECT_EQ(Text(LiroTools::GetTypeName<UIPanel>()), "Panel");
    // GetFuncName returns null for a null target. Otherwise it joins type and method with a slash
    // and, unlike GetTypeName, keeps the "UI" prefix.
    EXPECT_EQ(Text(LiroTools::GetFuncName(nullptr, S("OnClick"))), "<null>");
    EXPECT_EQ(Text(LiroTools::GetFuncName(w, S("OnClick"))), "UIWidget/OnClick");
    // For a nested type just the innermost name remains, and a null method name leaves out the
    // slash and what follows.
    EXPECT_EQ(Text(LiroTools::GetFuncName(w->leftAnchor, nullptr)), "AnchorPoint");
    EXPECT_TRUE(LiroTools::IsChild(root->get_transform(), grandchild->get_transform()));
    EXPECT_FALSE(LiroTools::IsChild(child->get_transform(), root->get_transform()));
    EXPECT_EQ(LiroTools::GetRoot(grandchild), root);
    EXPECT_TRUE(LiroTools::FindInParents<UIWidget>(grandchild) == w);
    // SetLayer changes the object and its descendants, whereas SetChildLayer leaves the given
    // transform alone. The root therefore stays on 7 while the child moves to 3.
    LiroTools::SetLayer(root, 7);
    EXPECT_EQ(grandchild->get_layer(), 7);
    LiroTools::SetChildLayer(root->get_transform(), 3);
    EXPECT_EQ(root->get_layer(), 7);
    EXPECT_EQ(child->get_layer(), 3);
}

// Each row sets three switches and may destroy the object, so a single missing condition shows up
// under its own description.
TEST_F(LiroToolsTest, ABehaviourIsActiveWhenAliveEnabledAndItsObjectActiveInTheHierarchy) {
    struct Case {
        const char* what;
        bool enabled, selfActive, parentActive, destroyed, expected;
    };
    const Case cases[] = {
        {"enabled, on an active object", true, true, true, false, true},
        {"disabled", false, true, true, false, false},
        {"its object switched off", true, false, true, false, false},
        {"its parent switched off", true, true, false, false, false},
        {"disabled under a switched-off parent", false, true, false, false, false},
        {"destroyed", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        GameObject* parent = scene.Make("Parent");
        GameObject* go = scene.Child(parent, "Widget");
        auto* widget = go->AddComponent<UIWidget>();
        widget->set_enabled(c.enabled);
        go->SetActive(c.selfActive);
        parent->SetActive(c.parentActive);
        // Destruction comes last because the switches need a live object. The widget pointer is
        // still passed on afterwards: GetActive has to recognise a destroyed behaviour and not
        // just a null one.
        if (c.destroyed) MorvaEngine::Object::DestroyImmediate(go);
        EXPECT_EQ(LiroTools::GetActive(widget), c.expected) << c.what;
    }
    // The cast gives the null pointer a type, so that the overload for behaviours is chosen.
    EXPECT_FALSE(LiroTools::GetActive(static_cast<MorvaEngine::Behaviour*>(nullptr)));
}

// Destruction waits for the end of the frame while playing. Detaching the child first lets code
// that counts or lays out children see the right number immediately.
TEST_F(LiroToolsTest, DestroyWhilePlayingDetachesAtOnce) {
    GameObject* parent = scene.Make("Parent");
    GameObject* child = scene.Child(parent, "Child");
    // A second child shows that just the destroyed one is detached: the count goes from 2 to 1,
    // not to 0.
    scene.Child(parent, "Other");
    ASSERT_EQ(parent->get_transform()->get_childCount(), 2);
    LiroTools::Destroy(child);
    EXPECT_EQ(parent->get_transform()->get_childCount(), 1);  // before the end of the frame
    EXPECT_TRUE(managed::IsAlive(child));
    frames.Frame();
    EXPECT_FALSE(managed::IsAlive(child));
}

TEST_F(LiroToolsTest, SoundsPlayThroughOneKeptListenerAtThePreferredVolume) {
    // The volume is read from the preferences once, on the first read: a set before it changes nothing.
    ResetLiroToolsSoundForTests();
    // The preference has to be stored before the first read of the volume, since that read is the
    // one that takes it over.
    MorvaEngine::PlayerPrefs::SetFloat(S("Sound"), 0.3f);
    LiroTools::set_soundVolume(1.0f);
    EXPECT_FLOAT_EQ(LiroTools::get_soundVolume(), 0.3f);
    // After the first read the setter works both ways: it changes the volume in use and writes it
    // back to the preferences.
    LiroTools::set_soundVolume(0.5f);
    EXPECT_FLOAT_EQ(MorvaEngine::PlayerPrefs::GetFloat(S("Sound"), 1.0f), 0.5f);
    // Preferences outlast a single test, so the key is removed. The volume already read stays 0.5,
    // and the sound checks below multiply by it.
    MorvaEngine::PlayerPrefs::DeleteKey(S("Sound"));

    GameObject* camGo = scene.Make("Only Camera");
    camGo->AddComponent<MorvaEngine::Camera>();
    // The clip is created on the native side and reached through its scripting wrapper. No scene
    // object owns it, so the test destroys it itself further down.
    Morva::AudioClip* native = CreateObject<Morva::AudioClip>();
    auto* clip = static_cast<MorvaEngine::AudioClip*>(GetScriptingWrapper(native));

    EXPECT_EQ(LiroTools::PlaySound(clip, 0.02f), nullptr);  // 0.01 is not above 0.01
    // A sound too quiet to play must leave no trace, so the camera has no listener yet.
    EXPECT_EQ(camGo->GetComponent<MorvaEngine::AudioListener>(), nullptr);
    EXPECT_EQ(LiroTools::PlaySound(nullptr, 1.0f), nullptr);
    // 0.03 * 0.5 = 0.015 is above the threshold of 0.01, so this is the first call that adds a
    // listener and a source to the camera's object.
    MorvaEngine::AudioSource* source = LiroTools::PlaySound(clip, 0.03f, 1.5f);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->get_gameObject() == camGo);
    EXPECT_FLOAT_EQ(source->get_pitch(), 1.5f);
    EXPECT_EQ(LiroTools::PlaySound(clip), source);
    EXPECT_EQ(camGo->GetComponents<MorvaEngine::AudioListener>()->Length(), 1);  // added once
    EXPECT_EQ(camGo->GetComponents<MorvaEngine::AudioSource>()->Length(), 1);
    DestroySingleObject(native);

    // Both bounds can be drawn, unlike an integer range that excludes its upper end. The loop
    // checks that no value falls outside 0 and 1, not that both turn up.
    for (int i = 0; i < 50; ++i) {
        int32_t r = LiroTools::RandomRange(0, 1);
        EXPECT_TRUE(r == 0 || r == 1);
    }
    // Equal bounds leave one possible value, which has to come back as it is.
    EXPECT_EQ(LiroTools::RandomRange(3, 3), 3);
}

TEST_F(LiroToolsTest, OrthographicSidesAndCornersFollowTheScreenAspect) {
    // 200 by 100 is an aspect of 2, so an orthographic size of 1 (half the height) gives a half
    // width of 2.
    SetScreen(200, 100);
    GameObject* camGo = scene.Make("Camera");
    auto* cam = camGo->AddComponent<MorvaEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(1.0f);
    cam->set_nearClipPlane(-10.0f);
    cam->set_farClipPlane(30.0f);
    managed::Array<Vector3>* sides = LiroTools::GetSides(cam);
    // The order is left, top, right, bottom. Without a depth argument the points lie midway
    // between the clip planes: (-10 + 30) / 2 = 10.
    const Vector3 expectedSides[4] = {{-2, 0, 10}, {0, 1, 10}, {2, 0, 10}, {0, -1, 10}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sides->Get()[i], expectedSides[i]) << i;
    managed::Array<Vector3>* corners = LiroTools::GetWorldCorners(cam, 0.0f);
    // The second call writes over the first result, which is why the sides are compared before the
    // corners are asked for. Callers that need both have to copy.
    EXPECT_EQ(corners, sides);  // one shared array
    // The order is bottom left, top left, top right, bottom right, here at the requested depth 0.
    const Vector3 expectedCorners[4] = {{-2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, {2, -1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(corners->Get()[i], expectedCorners[i]) << i;
}

TEST_F(LiroToolsTest, WidgetCollidersFollowTheDrawRegionIn3DAndTheFullRectangleIn2D) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* w3 = scene.Child(ui.root, "Box3D")->AddComponent<UIWidget>();
    w3->SetDimensions(100, 50);
    // The region holds left, bottom, right and top as fractions. A centred widget 100 wide spans
    // -50 to 50, so its left half spans -50 to 0: width 50, centre -25.
    w3->set_drawRegion(MorvaEngine::Vector4{0, 0, 0.5f, 1});
    LiroTools::AddWidgetCollider(w3->get_gameObject());
    auto* box = w3->GetComponent<MorvaEngine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->get_isTrigger());
    EXPECT_TRUE(w3->autoResizeBoxCollider);
    EXPECT_EQ(box->get_size(), (Vector3{50, 50, 0}));
    EXPECT_EQ(box->get_center(), (Vector3{-25, 0, 0}));

    UIWidget* w2 = scene.Child(ui.root, "Box2D")->AddComponent<UIWidget>();
    w2->SetDimensions(100, 50);
    w2->set_drawRegion(MorvaEngine::Vector4{0, 0, 0.5f, 1});
    // A 2D box already on the object makes AddWidgetCollider take the 2D path. There the draw
    // region is ignored and the size stays 100 by 50.
    auto* box2d = w2->get_gameObject()->AddComponent<MorvaEngine::BoxCollider2D>();
    LiroTools::AddWidgetCollider(w2->get_gameObject());
    // The size is read from the native collider behind the wrapper.
    auto* nativeBox2d =
        static_cast<Morva::BoxCollider2D*>(ScriptingWrapperToObject(box2d, Morva::BoxCollider2D::kClassID));
    ASSERT_NE(nativeBox2d, nullptr);
    EXPECT_EQ(nativeBox2d->GetSize().x, 100.0f);
    EXPECT_EQ(nativeBox2d->GetSize().y, 50.0f);

    GameObject* round = scene.Child(ui.root, "Round");
    round->AddComponent<UIWidget>();
    // A collider of another shape is respected: no box is added beside the sphere.
    auto* sphere = round->AddComponent<MorvaEngine::SphereCollider>();
    LiroTools::AddWidgetCollider(round);
    EXPECT_EQ(round->GetComponent<MorvaEngine::BoxCollider>(), nullptr);
    EXPECT_EQ(round->get_collider(), sphere);

    // The left half of a widget 200 wide spans -100 to 0, so the box grows to 100 without another
    // AddWidgetCollider call. autoResizeBoxCollider is what asks for this.
    w3->SetDimensions(200, 50);  // the widget keeps its box in step
    EXPECT_EQ(box->get_size(), (Vector3{100, 50, 0}));
}

TEST_F(LiroToolsTest, TheClipboardGoesThroughTheEnginesTextEditor) {
    // The editor's default style looks for the built-in font, which this world does not load.
    SetConsoleFilterCallback(&SwallowConsole);
    LiroTools::set_clipboard(S("copied text"));
    EXPECT_EQ(Text(LiroTools::get_clipboard()), "copied text");
    // The filter is global, so it has to be removed before other tests print to the console.
    SetConsoleFilterCallback(nullptr);
}

TEST_F(LiroToolsTest, ColourTexts) {
    // The text holds red, green and blue as two hex digits each; alpha is left out.
    EXPECT_EQ(Text(LiroTools::EncodeColor(MorvaEngine::Color{1, 0, 0, 1})), "FF0000");
    // Colour channels are multiplied by alpha and alpha itself is kept: 1 * 0.5 = 0.5. With alpha
    // 1 the colour comes back unchanged.
    EXPECT_EQ(LiroTools::ApplyPMA(MorvaEngine::Color{1, 1, 1, 0.5f}), (MorvaEngine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(LiroTools::ApplyPMA(MorvaEngine::Color{0.2f, 0.4f, 1, 1}), (MorvaEngine::Color{0.2f, 0.4f, 1, 1}));
}

// Points the documents folder at a fresh temporary directory for each test, so that saves touch no
// real data and leftovers cannot influence the next test.
class LiroFilesTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        // mkdtemp writes the generated name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/liro-files-XXXXXX";
        folder = ::mkdtemp(pattern);
        // The documents folder sits one level below the temporary one. A name such as
        // "../escape.bin" would therefore land in a place the test can inspect and remove.
        ios::SetDocumentsFolder(folder + "/docs");
        ::mkdir((folder + "/docs").c_str(), 0700);
        ::mkdir((folder + "/docs/sub").c_str(), 0700);
    }
    void TearDown() override {
        // The setting is cleared before the directory disappears, so it never names a folder that
        // is already gone.
        ios::SetDocumentsFolder("");
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        liroTest::ToolkitTest::TearDown();
    }
    static managed::Array<uint8_t>* Bytes(const std::string& text) {
        auto* a = managed::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i) a->Get()[i] = static_cast<uint8_t>(text[i]);
        return a;
    }
    static std::string Content(managed::Array<uint8_t>* a) {
        // The length is passed along, so zero bytes in the data do not cut the text short, and an
        // empty file stays distinct from a missing one.
        return a == nullptr ? "<null>" : std::string(reinterpret_cast<const char*>(a->Get()), a->Length());
    }
    std::string folder;
};

TEST_F(LiroFilesTest, SaveAndLoadStayInsideThePersistentFolder) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // Names may go into subfolders, but parent steps, absolute paths, backslash variants and the
    // empty name are refused. Load must refuse the same names as Save.
    const Case cases[] = {{"plain.bin", true},      {"sub/nested.bin", true},
                          {"../escape.bin", false}, {"sub/../../x", false},
                          {"/tmp/abs.bin", false},  {"..", false},
                          {"sub\\..\\x", false},    {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LiroTools::Save(S(c.name), Bytes("data")), c.accepted) << c.name;
        EXPECT_EQ(Content(LiroTools::Load(S(c.name))), c.accepted ? "data" : "<null>") << c.name;
    }
    EXPECT_FALSE(LiroTools::Save(nullptr, Bytes("data")));
    // An accepted name with no file behind it gives null too, so callers cannot tell it from a
    // refused name.
    EXPECT_EQ(LiroTools::Load(S("missing.bin")), nullptr);
    EXPECT_NE(::access((folder + "/escape.bin").c_str(), F_OK), 0);  // nothing written outside

    // Null bytes delete; deleting a file that is not there succeeds.
    EXPECT_TRUE(LiroTools::Save(S("plain.bin"), nullptr));
    EXPECT_EQ(LiroTools::Load(S("plain.bin")), nullptr);
    EXPECT_TRUE(LiroTools::Save(S("plain.bin"), nullptr));
}

// Save writes to a neighbour named with ".saving" first and replaces the real file after that
// succeeds. A directory placed under that name makes the first step fail.
TEST_F(LiroFilesTest, AFailedSaveKeepsTheOldContent) {
    ASSERT_TRUE(LiroTools::Save(S("keep.bin"), Bytes("old")));
    // The new content cannot be written beside the file: the old one stays whole.
    ASSERT_EQ(::mkdir((folder + "/docs/keep.bin.saving").c_str(), 0700), 0);
    EXPECT_FALSE(LiroTools::Save(S("keep.bin"), Bytes("new content")));
    EXPECT_EQ(Content(LiroTools::Load(S("keep.bin"))), "old");
    ::rmdir((folder + "/docs/keep.bin.saving").c_str());
    // With the obstacle gone the same save works, so the earlier failure left nothing behind that
    // blocks a retry.
    EXPECT_TRUE(LiroTools::Save(S("keep.bin"), Bytes("new content")));
    EXPECT_EQ(Content(LiroTools::Load(S("keep.bin"))), "new content");
}

}  // namespace lirotoolstest
