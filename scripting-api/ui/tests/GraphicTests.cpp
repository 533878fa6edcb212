/*
 * Exercises the canvas side of the UI library: the rebuild registry, graphics, the graphic
 * raycaster and the vertex effects. A change marks a graphic dirty, the will-render event makes
 * the registry run the queued rebuild phases, and the canvases then place their elements. The
 * fixture's UpdateCanvases does these steps in that order, and a test must call it before it reads
 * vertices or depths. Results are read from the native objects behind the managed wrappers, from
 * counters in the probe classes, or from a shared log of rebuild phases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/core/GraphicRaycaster.h"
#include "scripting-api/ui/core/VertexEffects.h"
#include "scripting-api/ui/eventsystems/InputModules.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiGraphicTests {
using namespace MorvaEngine::UI;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::Color;
using MorvaEngine::UIVertex;
using MorvaEngine::Vector2;
using MorvaEngine::EventSystems::PointerEventData;
using MorvaEngine::EventSystems::RaycastResult;

// Holds "object:phase" entries in call order, so one comparison covers which elements were
// rebuilt, in which phases and in what sequence.
std::vector<std::string> g_rebuilds;

// The table is indexed by the enum's value, so its order must follow that of CanvasUpdate, and
// only the five phases named here may be passed.
const char* PhaseName(CanvasUpdate u) {
    static const char* names[] = {"Prelayout", "Layout", "PostLayout", "PreRender", "LatePreRender"};
    return names[static_cast<int>(u)];
}

// A canvas element that logs its phases and can misbehave in one of them.
class ProbeElement : public MorvaEngine::MonoBehaviour, public ICanvasElement {
    MORVA_MEMBERLESS_CLASS("UiGraphicTests", ProbeElement, MorvaEngine::MonoBehaviour)
  public:
    void Rebuild(CanvasUpdate executing) override {
        // Logged before anything can go wrong, so a phase that throws still shows up in the log.
        g_rebuilds.push_back(get_gameObject()->get_name()->ToUTF8() + ":" + PhaseName(executing));
        if (executing == CanvasUpdate::Layout && throwOnLayout) {
            // Leaves the method at once, so the other switches have no effect in a Layout phase
            // that throws.
            managed::ThrowNew<System::InvalidOperationException>("layout failed");
        }
        if (executing == CanvasUpdate::Layout && joinDuringLayout != nullptr) {
            // Registers the other element while the layout queue is being worked on, which the
            // registry accepts, unlike a graphic registration during the graphic pass.
            CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(joinDuringLayout);
        }
        if (executing == CanvasUpdate::Layout && unregisterDuringLayout) {
            // Removes this element from both queues in one call. The two answers differ: the
            // layout queue is being processed at this moment, the graphic queue is not.
            CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
        }
        if (executing == CanvasUpdate::PreRender && reregisterDuringPreRender) {
            CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
        }
    }
    // Answers the interface with the component's own transform. The qualified name matters: an
    // unqualified call would reach this override again and not end.
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    // Tells the registry when the element must be dropped. The check goes by the liveness of the
    // managed object, since the pointer itself stays non-null after destruction.
    bool IsDestroyed() override { return !managed::IsAlive(this); }
    bool throwOnLayout = false;
    bool unregisterDuringLayout = false;
    bool reregisterDuringPreRender = false;
    // Null switches this off. Otherwise the element is registered each time this one goes through
    // its Layout phase.
    ProbeElement* joinDuringLayout = nullptr;
};

// The smallest drawable graphic: the default quad; counts its geometry updates.
class QuadGraphic : public Graphic, public MorvaEngine::EventSystems::IPointerClickHandler {
    MORVA_MEMBERLESS_CLASS("UiGraphicTests", QuadGraphic, Graphic)
  public:
    void OnPointerClick(PointerEventData*) override { ++clicks; }
    int32_t clicks = 0;
    int32_t geometryUpdates = 0;

  protected:
    void UpdateGeometry() override {
        // Counts actual rebuilds, not dirty marks: several changes before one UpdateCanvases add a
        // single step. The base class then builds the quad as usual.
        ++geometryUpdates;
        Graphic::UpdateGeometry();
    }
};

class GraphicTest : public uilibtest::UiLibraryTest {
  protected:
    static void SetUpTestSuite() {
        uilibtest::UiLibraryTest::SetUpTestSuite();
        // Keeps the registration to one time per process, also when the test framework repeats the
        // suite.
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<ProbeElement, QuadGraphic>::Register(managed::GetGameImage());
    }
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        g_rebuilds.clear();
        UpdateCanvases();  // nothing left over from an earlier test
    }
    // The frame's canvas work: the will-render event, then the canvases place their elements.
    void UpdateCanvases() {
        // The rebuilds have to come before the placing below. Prepare is what gives new elements
        // their drawing depth; until then a graphic has depth -1 and the raycaster passes over it.
        MorvaEngine::Canvas::SendWillRenderCanvases();
        UI::UpdateCanvasRectTransforms();
        for (UI::Canvas* c : UI::GetCanvasManager().GetCanvases()) c->Prepare();
    }
    // Remembers the new canvas object as the default parent, so MakeGraphic without a parent uses
    // the canvas made last. A test with two canvases has to save the first object itself.
    MorvaEngine::Canvas* MakeCanvas(const char* name) {
        canvasGo_ = UiGo(name);
        auto* canvas = canvasGo_->AddComponent<MorvaEngine::Canvas>();
        NativeOf<UI::Canvas>(canvas)->SetRenderMode(UI::kScreenSpaceOverlay);
        // Gives the canvas its screen-sized rectangle now, so that children added afterwards are
        // positioned against it.
        UI::UpdateCanvasRectTransforms();
        return canvas;
    }
    // A 100 x 100 graphic centred at (x, y) on the screen.
    QuadGraphic* MakeGraphic(const char* name, float x, float y, MGameObject* parent = nullptr) {
        MGameObject* go = UiGo(name, parent != nullptr ? parent : canvasGo_);
        go->AddComponent<MorvaEngine::CanvasRenderer>();
        auto* rt = static_cast<MorvaEngine::RectTransform*>(go->get_transform());
        rt->set_sizeDelta(Vector2{100, 100});
        // Anchored positions count from the parent's centre, which for a screen-sized canvas is
        // (400, 300). A graphic asked for at x = 420 is thus set to 20. The given point is the
        // screen position only under a parent that is itself centred on the screen.
        rt->set_anchoredPosition(Vector2{x - 400, y - 300});
        // Added last, when the renderer and the final rectangle are already in place for the
        // graphic to find as it is enabled.
        return go->AddComponent<QuadGraphic>();
    }
    // Finds the native object through the wrapper's instance ID. The cast is unchecked, so the
    // caller must name the type that really stands behind the wrapper, and the wrapper must not be
    // null.
    template <class Native>
    static Native* NativeOf(MorvaEngine::Object* wrapper) {
        return static_cast<Native*>(FindObjectFromInstanceID(wrapper->GetInstanceID()));
    }
    MGameObject* canvasGo_ = nullptr;
};

using Strings = std::vector<std::string>;

// --- update registry -----------------------------------------------------------------------------

TEST_F(GraphicTest, RegistryRunsLayoutThenGraphicPhasesOncePerFrame) {
    auto* e = Go("e")->AddComponent<ProbeElement>();
    // Registered three times but queued once, so each of the two graphic phases appears a single
    // time.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(e);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(e);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(e);
    MorvaEngine::Canvas::SendWillRenderCanvases();
    EXPECT_EQ(g_rebuilds, (Strings{"e:PreRender", "e:LatePreRender"}));
    g_rebuilds.clear();
    MorvaEngine::Canvas::SendWillRenderCanvases();  // empty queues: nothing
    EXPECT_TRUE(g_rebuilds.empty());
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingGraphics());
}

TEST_F(GraphicTest, RegistryOrdersParentsFirstAndTakesLateLayoutJoiners) {
    // Puts the parent below another object, so the two elements lie one and two levels deep while
    // the late one is a root.
    MGameObject* top = Go("top");
    auto* parent = Go("parent", top)->AddComponent<ProbeElement>();
    auto* child = Go("child", parent->get_gameObject())->AddComponent<ProbeElement>();
    auto* late = Go("late")->AddComponent<ProbeElement>();
    parent->joinDuringLayout = late;
    // The child is registered first, yet the parent is expected first: the queue is sorted by
    // depth in the hierarchy before the pass.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(child);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(parent);
    MorvaEngine::Canvas::SendWillRenderCanvases();
    // The late element joins while the parent's Layout runs. It has missed Prelayout, gets Layout
    // after the sorted elements although it is a root, and takes part in PostLayout.
    EXPECT_EQ(g_rebuilds, (Strings{"parent:Prelayout", "child:Prelayout", "parent:Layout", "child:Layout",
                                   "late:Layout", "parent:PostLayout", "child:PostLayout", "late:PostLayout"}));
}

TEST_F(GraphicTest, RegistryRefusesReentryAndContainsFailures) {
    auto* failing = Go("failing")->AddComponent<ProbeElement>();
    failing->throwOnLayout = true;
    auto* again = Go("again")->AddComponent<ProbeElement>();
    again->reregisterDuringPreRender = true;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(failing);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(again);
    MorvaEngine::Canvas::SendWillRenderCanvases();
    // The exception costs the failing element nothing but the rest of that call: its PostLayout
    // still follows, and the graphic pass for the other element runs as well.
    EXPECT_EQ(g_rebuilds, (Strings{"failing:Prelayout", "failing:Layout", "failing:PostLayout", "again:PreRender",
                                   "again:LatePreRender"}));
    EXPECT_EQ(CountLogs("layout failed"), 1);
    // The log is searched for a part of the message, which leaves out the beginning that depends
    // on the element.
    EXPECT_EQ(CountLogs("for graphic rebuild while we are already inside a graphic rebuild loop. This is not "
                        "supported."),
              1);
    g_rebuilds.clear();
    MorvaEngine::Canvas::SendWillRenderCanvases();  // the refused registration left nothing queued
    EXPECT_TRUE(g_rebuilds.empty());

    // Unregistering during the layout pass: refused for the layout queue, done for the graphic queue.
    auto* leaving = Go("leaving")->AddComponent<ProbeElement>();
    leaving->unregisterDuringLayout = true;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(leaving);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(leaving);
    g_rebuilds.clear();
    MorvaEngine::Canvas::SendWillRenderCanvases();
    // All three layout phases still run, as the removal from that queue was refused. No graphic
    // phase follows, because the element did leave the graphic queue before its pass started.
    EXPECT_EQ(g_rebuilds, (Strings{"leaving:Prelayout", "leaving:Layout", "leaving:PostLayout"}));
    EXPECT_EQ(CountLogs("from rebuild list while we are already inside a rebuild loop. This is not supported."), 1);

    // A destroyed element is dropped before the pass.
    auto* gone = Go("gone")->AddComponent<ProbeElement>();
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(gone);
    // Destroys the component while it is still queued. The registry asks IsDestroyed and drops it,
    // so Rebuild is not called on it.
    MorvaEngine::Object::DestroyImmediate(gone);
    g_rebuilds.clear();
    MorvaEngine::Canvas::SendWillRenderCanvases();
    EXPECT_TRUE(g_rebuilds.empty());
}

// --- graphic -------------------------------------------------------------------------------------

TEST_F(GraphicTest, ColorAndMaterialChangesDirtyOnlyWhenTheyChange) {
    MakeCanvas("canvas");
    QuadGraphic* g = MakeGraphic("g", 400, 300);
    UpdateCanvases();
    // Creating a graphic sets off several dirty marks, but they end in one geometry update.
    EXPECT_EQ(g->geometryUpdates, 1);
    // White is already the colour, so the setter returns without marking anything and the counter
    // stays at 1.
    g->set_color(Color{1, 1, 1, 1});
    UpdateCanvases();
    EXPECT_EQ(g->geometryUpdates, 1);
    g->set_color(Color{1, 1, 1, 0.5f});  // alpha only
    UpdateCanvases();
    EXPECT_EQ(g->geometryUpdates, 2);
    UI::CanvasRenderer* renderer = NativeOf<UI::CanvasRenderer>(g->get_canvasRenderer());
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    // An alpha of 0.5 becomes 127, since 0.5 * 255 = 127.5 is cut off and not rounded up.
    EXPECT_EQ(renderer->GetVertices()[0].color.a, 127);
    // Bottom-left, top-left, top-right, bottom-right over the centred 100 x 100 rectangle.
    EXPECT_EQ(renderer->GetVertices()[0].position[0], -50.0f);
    EXPECT_EQ(renderer->GetVertices()[1].position[1], 50.0f);
    EXPECT_EQ(renderer->GetVertices()[2].uv0[0], 1.0f);
    EXPECT_EQ(renderer->GetVertices()[3].uv0[1], 0.0f);

    g->set_material(nullptr);  // already the default: nothing
    EXPECT_FALSE(g->m_MaterialDirty);
    EXPECT_EQ(g->get_material(), g->get_defaultMaterial());

    // Inactive: the dirty marks are not even set.
    g->get_gameObject()->SetActive(false);
    // Reset by hand, so that a mark found afterwards could come only from the call below.
    g->m_VertsDirty = false;
    g->SetVerticesDirty();
    EXPECT_FALSE(g->m_VertsDirty);
}

TEST_F(GraphicTest, ZeroWidthFillsANegativeWidthDoesNotButModifiersStillRun) {
    MakeCanvas("canvas");
    QuadGraphic* g = MakeGraphic("g", 400, 300);
    // This modifier copies each vertex position into the second texture coordinates, which makes
    // its run visible in the renderer's vertices.
    g->get_gameObject()->AddComponent<PositionAsUV1>();
    auto* rt = g->get_rectTransform();
    UI::CanvasRenderer* renderer = NativeOf<UI::CanvasRenderer>(g->get_canvasRenderer());
    // An empty width still produces the four vertices, all at x = 0. The top-left one has y = 50,
    // and that is the value the modifier leaves in uv1.
    rt->set_sizeDelta(Vector2{0, 100});
    g->SetVerticesDirty();
    UpdateCanvases();
    EXPECT_EQ(renderer->GetVertexCount(), 4);
    EXPECT_EQ(renderer->GetVertices()[1].uv1[1], 50.0f);  // the modifier ran
    rt->set_sizeDelta(Vector2{-10, 100});
    g->SetVerticesDirty();
    // Read after the marks are set but before the rebuild, so the difference is the work of one
    // UpdateCanvases.
    int32_t before = g->geometryUpdates;
    UpdateCanvases();
    EXPECT_EQ(g->geometryUpdates, before + 1);
    // The geometry update did run, as the counter shows, but a width of -10 gives no quad, so the
    // renderer is emptied of its earlier four vertices.
    EXPECT_EQ(renderer->GetVertexCount(), 0);
}

TEST_F(GraphicTest, CrossFadeAlphaKeepsTheRendererRgbOnUnscaledTime) {
    MakeCanvas("canvas");
    QuadGraphic* g = MakeGraphic("g", 400, 300);
    // Red on the renderer while the graphic's own colour stays white. A fade that took its colour
    // from the graphic would turn green and blue up, which the check on green would catch.
    g->get_canvasRenderer()->SetColor(Color{1, 0, 0, 1});
    g->CrossFadeAlpha(0.5f, 0.2f, true);
    // Six frames of 0.05 s make 0.3 s, more than the 0.2 s of the fade, so it has ended and the
    // alpha can be compared exactly.
    for (int i = 0; i < 6; ++i) Frame(0.05);
    Color c = g->get_canvasRenderer()->GetColor();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_EQ(g->get_color().a, 1.0f);  // the graphic's own colour is untouched
    // Fading to the current colour starts nothing.
    System::Collections::IEnumerator* finished = g->m_ColorTweenRunner->m_Tween;
    g->CrossFadeColor(Color{1, 0, 0, 0.5f}, 0.2f, true, true);
    EXPECT_EQ(g->m_ColorTweenRunner->m_Tween, finished);
}

TEST_F(GraphicTest, CanvasGroupsAboveTheFirstThatIgnoresItsParentsAreNotAsked) {
    MakeCanvas("canvas");
    MGameObject* outer = UiGo("outer", canvasGo_);
    auto* outerGroup = NativeOf<UI::CanvasGroup>(outer->AddComponent<MorvaEngine::CanvasGroup>());
    MGameObject* inner = UiGo("inner", outer);
    auto* innerGroup = NativeOf<UI::CanvasGroup>(inner->AddComponent<MorvaEngine::CanvasGroup>());
    QuadGraphic* g = MakeGraphic("g", 400, 300, inner);
    // The point tested is the centre of the graphic, so only the groups decide. The inner group
    // ignores its parents, and the outer group's refusal is not looked at.
    outerGroup->SetBlocksRaycasts(false);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(g->Raycast(Vector2{400, 300}, nullptr));
    // With the inner group no longer ignoring its parents, the search goes on to the outer group,
    // which refuses.
    innerGroup->SetIgnoreParentGroups(false);
    EXPECT_FALSE(g->Raycast(Vector2{400, 300}, nullptr));
    // Ignoring the parents does not switch off a group's own setting: the inner group is asked
    // first and refuses by itself.
    innerGroup->SetBlocksRaycasts(false);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FALSE(g->Raycast(Vector2{400, 300}, nullptr));
}

TEST_F(GraphicTest, AGraphicMovedToAnotherCanvasIsListedThereAndAResizeRebuildsIt) {
    MorvaEngine::Canvas* first = MakeCanvas("first");
    // Saved now, because making the second canvas overwrites canvasGo_.
    MGameObject* firstGo = canvasGo_;
    MorvaEngine::Canvas* second = MakeCanvas("second");
    QuadGraphic* g = MakeGraphic("g", 400, 300, firstGo);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(first)->Count(), 1);
    // The move takes effect at once in both lists, without a canvas update in between.
    g->get_transform()->SetParent(canvasGo_->get_transform(), false);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(first)->Count(), 0);
    ASSERT_EQ(GraphicRegistry::GetGraphicsForCanvas(second)->Count(), 1);
    EXPECT_EQ(g->get_canvas(), second);
    // Out of every canvas: the graphic keeps, and is listed again with, its last canvas.
    MGameObject* loose = UiGo("loose");
    // No canvas is found above the new parent, so the graphic falls back on the one it had and is
    // listed there once, not twice.
    g->get_transform()->SetParent(loose->get_transform(), false);
    EXPECT_EQ(g->get_canvas(), second);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(second)->Count(), 1);

    g->get_transform()->SetParent(canvasGo_->get_transform(), false);
    // Works off the marks left by the re-parenting, so that the count taken next is affected by
    // the resize alone.
    UpdateCanvases();
    int32_t before = g->geometryUpdates;
    g->get_rectTransform()->set_sizeDelta(Vector2{120, 80});
    UpdateCanvases();
    EXPECT_EQ(g->geometryUpdates, before + 1);
}

// --- graphic raycaster ---------------------------------------------------------------------------

TEST_F(GraphicTest, GraphicRaycasterOrdersByDepthAndSkipsUnplacedAndReversedGraphics) {
    MakeCanvas("canvas");
    auto* raycaster = canvasGo_->AddComponent<GraphicRaycaster>();
    QuadGraphic* back = MakeGraphic("back", 400, 300);
    QuadGraphic* front = MakeGraphic("front", 420, 300);
    auto* data = managed::New<PointerEventData>(static_cast<MorvaEngine::EventSystems::EventSystem*>(nullptr));
    auto* results = managed::New<managed::List<RaycastResult>>();
    // The graphics cover x from 350 to 450 and from 370 to 470, so the pointer at 410 lies in
    // both.
    data->position = Vector2{410, 300};
    raycaster->Raycast(data, results);
    EXPECT_EQ(results->Count(), 0);  // enabled this frame, not yet placed: depth -1
    UpdateCanvases();
    raycaster->Raycast(data, results);
    ASSERT_EQ(results->Count(), 2);
    // The graphic made later is drawn on top, has the greater depth and is therefore the first
    // hit. The index repeats the position in the list.
    EXPECT_EQ((*results)[0].m_GameObject, front->get_gameObject());
    EXPECT_EQ((*results)[0].index, 0.0f);
    EXPECT_EQ((*results)[1].index, 1.0f);
    EXPECT_GT((*results)[0].depth, (*results)[1].depth);
    EXPECT_EQ((*results)[0].distance, 0.0f);

    // Turned around: skipped unless reversed graphics are accepted.
    front->get_transform()->set_localEulerAngles(MorvaEngine::Vector3{0, 180, 0});
    results->Clear();
    raycaster->Raycast(data, results);
    ASSERT_EQ(results->Count(), 1);
    EXPECT_EQ((*results)[0].m_GameObject, back->get_gameObject());
    raycaster->set_ignoreReversedGraphics(false);
    results->Clear();
    raycaster->Raycast(data, results);
    EXPECT_EQ(results->Count(), 2);

    // The screen edge is inside, beyond it nothing.
    QuadGraphic* edge = MakeGraphic("edge", 780, 300);
    UpdateCanvases();
    data->position = Vector2{800, 300};
    results->Clear();
    raycaster->Raycast(data, results);
    ASSERT_EQ(results->Count(), 1);
    EXPECT_EQ((*results)[0].m_GameObject, edge->get_gameObject());
    data->position = Vector2{801, 300};
    results->Clear();
    raycaster->Raycast(data, results);
    EXPECT_EQ(results->Count(), 0);
}

// The raycaster's kept screen boxes answer as the plain loop over the registry does, in hits and
// their order, after each change that moves a rectangle, its depth or the list, before and after the
// canvases place their elements again.
TEST_F(GraphicTest, GraphicRaycasterKeptBoxesAnswerAsThePlainLoop) {
    MorvaEngine::Canvas* canvas = MakeCanvas("canvas");
    auto* raycaster = canvasGo_->AddComponent<GraphicRaycaster>();
    MGameObject* panel = UiGo("panel", canvasGo_);
    auto* panelRect = static_cast<MorvaEngine::RectTransform*>(panel->get_transform());
    panelRect->set_sizeDelta(Vector2{300, 200});
    MGameObject* other = UiGo("other", canvasGo_);
    static_cast<MorvaEngine::RectTransform*>(other->get_transform())->set_anchoredPosition(Vector2{-250, -150});
    QuadGraphic* a = MakeGraphic("a", 350, 300, panel);
    QuadGraphic* b = MakeGraphic("b", 400, 320, panel);
    QuadGraphic* fill = MakeGraphic("fill", 400, 300, panel);
    auto* fillRect = fill->get_rectTransform();
    // Anchored to the corners of its parent and 20 smaller in each direction: under the 300 x 200
    // panel it measures 280 x 180, and it changes size whenever the panel does.
    fillRect->set_anchorMin(Vector2{0, 0});
    fillRect->set_anchorMax(Vector2{1, 1});
    fillRect->set_sizeDelta(Vector2{-20, -20});
    fillRect->set_anchoredPosition(Vector2{0, 0});
    QuadGraphic* c = MakeGraphic("c", 200, 150);
    QuadGraphic* d = MakeGraphic("d", 600, 450);
    QuadGraphic* child = MakeGraphic("child", 620, 470, d->get_gameObject());
    UpdateCanvases();

    // A grid over the screen with both ends included: 41 columns by 31 rows, 1271 points. The
    // steps are whole numbers, so the float loops hit 600 and 800 exactly.
    std::vector<Vector2> points;
    for (float y = 0; y <= 600; y += 20)
        for (float x = 0; x <= 800; x += 20) points.push_back(Vector2{x, y});
    // Adds points at and just beside edges, where a kept box and an exact test are most likely to
    // disagree. In the starting layout, (250, 200) is the top-right corner of c, and 400 is the
    // right edge of a.
    for (float e : {249.0f, 250.0f, 251.0f, 399.5f, 400.0f, 549.0f, 550.0f, 551.0f}) {
        points.push_back(Vector2{e, 300});
        points.push_back(Vector2{e, 200});
        points.push_back(Vector2{400, e - 100});
    }
    auto* kept = managed::New<managed::List<Graphic*>>();
    auto* plain = managed::New<managed::List<Graphic*>>();
    // Runs both roads at each point and returns the number of hits of the plain one, or -1 at the
    // first difference. Comparing entry by entry also catches equal hits in a different order.
    auto compare = [&](const std::string& what) {
        int64_t hits = 0;
        for (const Vector2& p : points) {
            kept->Clear();
            plain->Clear();
            raycaster->RaycastKept(canvas, nullptr, p, kept);
            GraphicRaycaster::Raycast(canvas, nullptr, p, plain);
            hits += plain->Count();
            bool same = kept->Count() == plain->Count();
            for (int32_t i = 0; same && i < kept->Count(); ++i) same = (*kept)[i] == (*plain)[i];
            if (!same) {
                ADD_FAILURE() << what << ": " << kept->Count() << " kept hits, " << plain->Count() << " plain ones at ("
                              << p.x << ", " << p.y << ")";
                // Written as int64_t so that both returns have one type, which the lambda's
                // deduced return type requires.
                return int64_t{-1};
            }
        }
        return hits;
    };
    auto spin = [](QuadGraphic* g, float degrees) {
        g->get_transform()->set_localEulerAngles(MorvaEngine::Vector3{0, 0, degrees});
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other, so their order matters. The child is moved from d to the
    // panel before d is destroyed and thus survives it, and c is resized before it is destroyed. A
    // change added at the end must not touch the objects destroyed by then.
    const Change changes[] = {
        {"nothing changed", [] {}},
        {"a graphic moved",
         [&] {
             a->get_rectTransform()->set_anchoredPosition(Vector2{-120, 40});
         }},
        {"its parent moved",
         [&] {
             // Nothing on the graphics themselves is written; their places on the screen change
             // only through the parent, and the kept boxes have to notice that.
             panelRect->set_anchoredPosition(Vector2{60, -30});
         }},
        {"a graphic turned", [&] { spin(b, 45); }},
        {"its parent turned and scaled",
         [&] {
             panel->get_transform()->set_localEulerAngles(MorvaEngine::Vector3{0, 0, 30});
             panel->get_transform()->set_localScale(MorvaEngine::Vector3{1.5f, 0.75f, 1});
         }},
        {"the parent resized (the stretched child follows)",
         [&] {
             // The panel becomes 200 x 320, so the stretched graphic goes from 280 x 180 to 180 x
             // 300 without being touched itself.
             panelRect->set_sizeDelta(Vector2{200, 320});
         }},
        {"a graphic resized",
         [&] {
             c->get_rectTransform()->set_sizeDelta(Vector2{260, 30});
         }},
        {"a graphic disabled", [&] { b->set_enabled(false); }},
        {"a graphic enabled again", [&] { b->set_enabled(true); }},
        {"a parent deactivated", [&] { d->get_gameObject()->SetActive(false); }},
        {"a parent activated again", [&] { d->get_gameObject()->SetActive(true); }},
        {"drawing order changed", [&] { fill->get_transform()->SetAsFirstSibling(); }},
        {"a graphic re-parented", [&] { a->get_transform()->SetParent(other->get_transform(), false); }},
        {"a graphic re-parented keeping its place",
         [&] { child->get_transform()->SetParent(panel->get_transform(), true); }},
        {"a graphic added", [&] { MakeGraphic("late", 300, 250, other); }},
        {"a graphic destroyed", [&] { MorvaEngine::Object::DestroyImmediate(c->get_gameObject()); }},
        {"a parent destroyed", [&] { MorvaEngine::Object::DestroyImmediate(d->get_gameObject()); }},
        {"the canvas moved",
         [&] {
             canvasGo_->get_transform()->set_localScale(MorvaEngine::Vector3{0.5f, 0.5f, 1});
         }},
    };
    int64_t total = 0;
    for (const Change& change : changes) {
        // Asks once before the change so that boxes are already kept when it comes. Without this
        // the next call might build them anew, and outdated ones would go unnoticed.
        compare(std::string(change.what) + " (warm)");
        change.apply();
        // Checks the answer between the change and the next canvas update, when positions are
        // already new but depths may still be the old ones.
        const int64_t before = compare(std::string(change.what) + ", before placing");
        UpdateCanvases();
        const int64_t after = compare(std::string(change.what) + ", after placing");
        // Stops at the first change that fails, as the ones after it build on the same state and
        // would only repeat the failure.
        if (before < 0 || after < 0) return;
        total += after;
    }
    // If no point hit anything, both roads would agree on empty lists throughout. A total above
    // zero shows that there was something to compare.
    EXPECT_GT(total, 0);
}

// A graphic whose renderer was destroyed has no depth to read: both roads raise, every time, and
// agree again once the graphic is off the canvas.
TEST_F(GraphicTest, GraphicRaycasterRaisesForAGraphicWithoutRendererOnBothRoads) {
    MorvaEngine::Canvas* canvas = MakeCanvas("canvas");
    auto* raycaster = canvasGo_->AddComponent<GraphicRaycaster>();
    QuadGraphic* kept = MakeGraphic("kept", 400, 300);
    QuadGraphic* broken = MakeGraphic("broken", 200, 300);
    UpdateCanvases();
    auto* kepts = managed::New<managed::List<Graphic*>>();
    // Makes the raycaster keep boxes while both graphics are still whole, so that the destruction
    // below happens to a list it already knows.
    raycaster->RaycastKept(canvas, nullptr, Vector2{400, 300}, kepts);
    ASSERT_EQ(kepts->Count(), 1);
    // Removes only the renderer. The graphic stays enabled and therefore stays in the canvas's
    // list.
    MorvaEngine::Object::DestroyImmediate(broken->get_gameObject()->GetComponent<MorvaEngine::CanvasRenderer>());
    // Asked twice, so that a first failure cannot leave behind kept data that makes the second
    // call succeed. The point lies outside the broken graphic, which covers x from 150 to 250, and
    // the call still raises.
    for (int i = 0; i < 2; ++i) {
        kepts->Clear();
        EXPECT_THROW(raycaster->RaycastKept(canvas, nullptr, Vector2{400, 300}, kepts), managed::ManagedException);
        EXPECT_THROW(GraphicRaycaster::Raycast(canvas, nullptr, Vector2{400, 300}, kepts), managed::ManagedException);
    }
    // Disabling takes the graphic off the canvas's list, and the remaining one is found again.
    broken->set_enabled(false);
    kepts->Clear();
    raycaster->RaycastKept(canvas, nullptr, Vector2{400, 300}, kepts);
    ASSERT_EQ(kepts->Count(), 1);
    EXPECT_EQ((*kepts)[0], kept);
}

TEST_F(GraphicTest, GraphicRaycasterSeesWorldCanvasesThroughTheMainCamera) {
    MorvaEngine::Canvas* canvas = MakeCanvas("canvas");
    auto* raycaster = canvasGo_->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);  // an overlay has no camera
    NativeOf<UI::Canvas>(canvas)->SetRenderMode(UI::kWorldSpace);
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);  // nor does a world canvas without a main camera
    MGameObject* cameraGo = Go("camera");
    auto* camera = cameraGo->AddComponent<MorvaEngine::Camera>();
    ASSERT_NE(camera, nullptr);
    NativeOf<Morva::GameObject>(cameraGo)->SetTag(5);  // "MainCamera"
    EXPECT_EQ(raycaster->get_eventCamera(), camera);
    // The canvas has no camera of its own, so the one returned above can only have come from the
    // main camera.
    EXPECT_EQ(canvas->get_worldCamera(), nullptr);
    // A camera canvas whose camera does not resolve is raycast as an overlay.
    NativeOf<UI::Canvas>(canvas)->SetRenderMode(UI::kScreenSpaceCamera);
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);
}

TEST_F(GraphicTest, ATouchOnAGraphicReachesItsClickHandler) {
    MakeCanvas("canvas");
    canvasGo_->AddComponent<GraphicRaycaster>();
    QuadGraphic* g = MakeGraphic("button", 200, 200);
    MGameObject* esGo = Go("es");
    auto* es = esGo->AddComponent<MorvaEngine::EventSystems::EventSystem>();
    esGo->AddComponent<MorvaEngine::EventSystems::TouchInputModule>();
    // The graphic needs its depth before the first touch, or the raycaster would find nothing
    // under the finger.
    UpdateCanvases();
    auto touchFrame = [&](MorvaEngine::TouchPhase phase) {
        ios::TouchRecord r;
        r.fingerId = 1;
        // The button covers 150 to 250 in both directions, so (210, 190) is inside it without
        // being its centre.
        r.position[0] = 210;
        r.position[1] = 190;
        r.phase = int32_t(phase);
        ios::SetFrameTouches(&r, 1);
        es->Update();
        EndInputFrame();
        Frame(0.02);
    };
    touchFrame(MorvaEngine::TouchPhase::Began);  // the module is activated
    // The activating frame did not process its touch, so Began is sent again. This second one is
    // the press that the release below turns into a click.
    touchFrame(MorvaEngine::TouchPhase::Began);
    touchFrame(MorvaEngine::TouchPhase::Ended);
    EXPECT_EQ(g->clicks, 1);
    // This fixture has no teardown of its own that clears the static, and an event system left in
    // it would still be the current one for a later test.
    MorvaEngine::EventSystems::EventSystem::set_current(nullptr);
}

// --- vertex effects ------------------------------------------------------------------------------

VertexList* OneQuad(uint8_t alpha) {
    auto* list = managed::New<VertexList>();
    const float corners[4][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (const auto& c : corners) {
        UIVertex v = UIVertex::get_simpleVert();
        v.position = MorvaEngine::Vector3{c[0], c[1], 0};
        v.color.a = alpha;
        list->Add(v);
    }
    return list;
}

// Lists given back to the canvas list pool are the ones it hands out next; it makes no new one
// while it holds some (a graphic caches its canvas through it on every enable and re-parenting).
TEST_F(GraphicTest, CanvasListPoolHandsBackTheListsItWasGiven) {
    managed::List<MorvaEngine::Canvas*>* a = CanvasListPool::Get();
    // The first list has not been given back yet, so the pool must hand out a different one.
    managed::List<MorvaEngine::Canvas*>* b = CanvasListPool::Get();
    ASSERT_NE(a, b);
    CanvasListPool::Release(a);
    CanvasListPool::Release(b);
    managed::List<MorvaEngine::Canvas*>* first = CanvasListPool::Get();
    managed::List<MorvaEngine::Canvas*>* second = CanvasListPool::Get();
    // The list given back last comes out first: a and then b went in, b and then a come out.
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    // Given back so that the shared pool does not end the test with fewer lists than it had been
    // handed.
    CanvasListPool::Release(first);
    CanvasListPool::Release(second);
}

TEST_F(GraphicTest, ShadowAndOutlineWriteTheirCopiesBeforeTheGeometry) {
    MGameObject* go = Go("effects");
    auto* shadow = go->AddComponent<Shadow>();
    VertexList* verts = OneQuad(128);
    // Doubles the list from 4 to 8 vertices: the copy takes the places of the original, which
    // moves behind it and so is drawn over its shadow.
    shadow->ModifyVertices(verts);
    ASSERT_EQ(verts->Count(), 8);
    EXPECT_EQ((*verts)[0].position.x, 1.0f);  // shadow quad first, moved by (1, -1)
    EXPECT_EQ((*verts)[0].position.y, -1.0f);
    EXPECT_EQ((*verts)[0].color.r, 0);
    EXPECT_EQ((*verts)[0].color.a, 63);       // 127 * 128 / 255
    EXPECT_EQ((*verts)[4].position.x, 0.0f);  // then the geometry
    EXPECT_EQ((*verts)[4].color.a, 128);

    // A disabled effect leaves the list as it is, without adding copies or changing colours.
    shadow->set_enabled(false);
    VertexList* untouched = OneQuad(255);
    shadow->ModifyVertices(untouched);
    EXPECT_EQ(untouched->Count(), 4);

    auto* outline = Go("outline")->AddComponent<Outline>();
    outline->set_effectDistance(Vector2{2, 3});
    VertexList* outlined = OneQuad(255);
    outline->ModifyVertices(outlined);
    // Four copies and the geometry itself make five quads, 20 vertices in all.
    ASSERT_EQ(outlined->Count(), 20);
    // The copies go to the four sign combinations of the distance, in this order, and the unmoved
    // geometry comes last, on top of them.
    const float expected[5][2] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}, {0, 0}};
    for (int copy = 0; copy < 5; ++copy) {
        EXPECT_EQ((*outlined)[copy * 4].position.x, expected[copy][0]) << copy;
        EXPECT_EQ((*outlined)[copy * 4].position.y, expected[copy][1]) << copy;
    }

    // Each part of the distance is limited on its own: 1000 is cut to 600, while -5 is within the
    // range and keeps its sign.
    outline->set_effectDistance(Vector2{1000, -5});
    EXPECT_EQ(outline->get_effectDistance().x, 600.0f);
    EXPECT_EQ(outline->get_effectDistance().y, -5.0f);
}

}  // namespace UiGraphicTests
