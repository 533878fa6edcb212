/*
 * Drives the event system and its input modules with probe components that append "object.event"
 * strings to one shared log, then compares that log with the expected order. The fixture registers
 * the probes, builds a small world around one event system, and feeds it frame by frame: input
 * first, then the update, then the passing of time. The first update only activates a module and
 * processes nothing, so the input tests spend a frame on it. The log and the current event system
 * are static state that outlives a test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "platform/ios/TouchInput.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/eventsystems/EventTrigger.h"
#include "scripting-api/ui/eventsystems/InputModules.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiEventSystemTests {
using namespace MorvaEngine::EventSystems;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::Vector2;

// Entries are kept in call order, so comparing the whole vector checks order, missing calls and
// extra calls at once. Tests clear it midway to look at a single step alone.
std::vector<std::string> g_events;

// The label is the game object's name, not the component's type. Two probes on one object
// therefore write the same prefix, and a test that must tell them apart needs another check.
std::string NameOf(MorvaEngine::Component* c) { return c->get_gameObject()->get_name()->ToUTF8(); }
void Note(MorvaEngine::Component* c, const char* what) { g_events.push_back(NameOf(c) + "." + what); }

// Press, release, click, hover and selection.
class ButtonProbe : public MorvaEngine::MonoBehaviour,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public ISelectHandler,
                    public IDeselectHandler {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ButtonProbe, MorvaEngine::MonoBehaviour)
  public:
    void OnPointerEnter(PointerEventData*) override { Note(this, "Enter"); }
    void OnPointerExit(PointerEventData*) override { Note(this, "Exit"); }
    void OnPointerDown(PointerEventData*) override { Note(this, "Down"); }
    void OnPointerUp(PointerEventData*) override { Note(this, "Up"); }
    void OnPointerClick(PointerEventData* d) override {
        Note(this, "Click");
        // The event data is reused and changed by later presses, so the count is copied out while
        // the click is being delivered.
        lastClickCount = d->clickCount;
    }
    void OnSelect(BaseEventData*) override { Note(this, "Select"); }
    void OnDeselect(BaseEventData*) override { Note(this, "Deselect"); }
    // Shared by all instances and not reset by the fixture, so it means something only after a
    // click in the same test. It holds the count of the latest click on whichever button got it.
    static inline int32_t lastClickCount = 0;
};

// Drags, drops and scrolls.
class DragProbe : public MorvaEngine::MonoBehaviour,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IDropHandler,
                  public IScrollHandler {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", DragProbe, MorvaEngine::MonoBehaviour)
  public:
    void OnInitializePotentialDrag(PointerEventData*) override { Note(this, "InitDrag"); }
    void OnBeginDrag(PointerEventData*) override { Note(this, "BeginDrag"); }
    void OnDrag(PointerEventData*) override { Note(this, "Drag"); }
    void OnEndDrag(PointerEventData*) override { Note(this, "EndDrag"); }
    void OnDrop(PointerEventData*) override { Note(this, "Drop"); }
    void OnScroll(PointerEventData*) override { Note(this, "Scroll"); }
};

// Navigation; marks the update-selected data used when told to.
class NavProbe : public MorvaEngine::MonoBehaviour,
                 public IMoveHandler,
                 public ISubmitHandler,
                 public ICancelHandler,
                 public IUpdateSelectedHandler {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", NavProbe, MorvaEngine::MonoBehaviour)
  public:
    void OnMove(AxisEventData* d) override {
        Note(this, "Move");
        lastDir = d->moveDir;
    }
    void OnSubmit(BaseEventData*) override { Note(this, "Submit"); }
    void OnCancel(BaseEventData*) override { Note(this, "Cancel"); }
    void OnUpdateSelected(BaseEventData* d) override {
        // Nothing is logged here, although this handler can run on frames without a move. The
        // held-axis test relies on that: it takes any growth of the log as a move.
        if (useUpdate) d->Use();
    }
    // Static, so it would carry over into the next test; SetUp puts it back to false.
    static inline bool useUpdate = false;
    static inline MoveDirection lastDir = MoveDirection::None;
};

// Logs before it throws, so the log proves that the handler was reached even though the call ends
// in an exception.
class ThrowingClick : public MorvaEngine::MonoBehaviour, public IPointerClickHandler {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ThrowingClick, MorvaEngine::MonoBehaviour)
  public:
    void OnPointerClick(PointerEventData*) override {
        Note(this, "Throw");
        managed::ThrowNew<System::InvalidOperationException>("click failed");
    }
};

// Selecting again from a select handler hits the selection guard.
class ReselectProbe : public MorvaEngine::MonoBehaviour, public ISelectHandler {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ReselectProbe, MorvaEngine::MonoBehaviour)
  public:
    void OnSelect(BaseEventData* d) override {
        Note(this, "Select");
        // Asks for no selection at all. If the guard let this through, the object would lose the
        // selection it is just being given, which the test would see in the selected object
        // afterwards.
        d->m_EventSystem->SetSelectedGameObject(nullptr, d);
    }
};

// Hits every target whose screen rectangle holds the pointer; a target's depth is its given order.
class ProbeRaycaster : public BaseRaycaster {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ProbeRaycaster, BaseRaycaster)
  public:
    void Raycast(PointerEventData* eventData, managed::List<RaycastResult>* results) override {
        for (int32_t i = 0; i < targets->Count(); ++i) {
            MorvaEngine::Rect r = (*rects)[i];
            Vector2 p = eventData->position;
            // The left and bottom edges count as inside, the right and top edges as outside. A
            // rectangle of {200, 0, 100, 100} holds x = 200 but not x = 300, so two rectangles
            // side by side do not both claim their common edge.
            if (p.x < r.m_XMin || p.y < r.m_YMin || p.x >= r.m_XMin + r.m_Width || p.y >= r.m_YMin + r.m_Height) {
                continue;
            }
            RaycastResult hit{};
            hit.m_GameObject = (*targets)[i];
            hit.module = this;
            hit.depth = (*depths)[i];
            hit.sortingLayer = sortingLayer;
            // Taken before the hit is added, so it equals the position the hit gets in the list.
            // Hits of a raycaster that is asked later into the same list continue the numbering.
            hit.index = static_cast<float>(results->Count());
            results->Add(hit);
        }
    }
    MorvaEngine::Camera* get_eventCamera() override { return camera; }
    int32_t get_sortOrderPriority() override { return sortOrder; }
    // The three lists are parallel: entry i of each describes the same target, and Raycast reads
    // all three with one index. Adding through this method alone keeps their lengths equal.
    void Add(MGameObject* go, MorvaEngine::Rect r, int32_t depth) {
        targets->Add(go);
        rects->Add(r);
        depths->Add(depth);
    }
    managed::List<MGameObject*>* targets = managed::New<managed::List<MGameObject*>>();
    managed::List<MorvaEngine::Rect>* rects = managed::New<managed::List<MorvaEngine::Rect>>();
    managed::List<int32_t>* depths = managed::New<managed::List<int32_t>>();
    // The lowest possible value, so a raycaster with any greater order is placed ahead of one left
    // at the default.
    int32_t sortOrder = INT32_MIN;
    int32_t sortingLayer = 0;
    MorvaEngine::Camera* camera = nullptr;
};

// A module that records its calls and whether it wants to run.
class ProbeModule : public BaseInputModule {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ProbeModule, BaseInputModule)
  public:
    void Process() override { Note(this, "Process"); }
    // Both conditions must hold: the base class may refuse for its own reasons, and then setting
    // wants does not help.
    bool ShouldActivateModule() override { return BaseInputModule::ShouldActivateModule() && wants; }
    bool IsModuleSupported() override { return supported; }
    // Does not call the base class, so activation leaves nothing behind but the log entry. The
    // entry names the game object, so two modules on "es" both write "es.Activate"; tests ask for
    // the current module to tell which one it was.
    void ActivateModule() override { Note(this, "Activate"); }
    void DeactivateModule() override { Note(this, "Deactivate"); }
    bool wants = false;
    bool supported = true;
};

// Adds nothing to ProbeModule. Together with ModuleB it gives a test two module types on one
// object, considered in the order they were added.
class ModuleA : public ProbeModule {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ModuleA, ProbeModule)
};
class ModuleB : public ProbeModule {
    MORVA_MEMBERLESS_CLASS("UiEventSystemTests", ModuleB, ProbeModule)
};

class EventSystemTest : public uilibtest::UiLibraryTest {
  protected:
    static void SetUpTestSuite() {
        uilibtest::UiLibraryTest::SetUpTestSuite();
        // The test framework runs this again when the tests are repeated in one process, while the
        // registered classes stay. The flag keeps the registration to one time per process.
        static bool registered = false;
        if (registered) return;
        registered = true;
        // Lists each probe class defined above, with ProbeModule ahead of the two modules derived
        // from it.
        managed::ClassList<ButtonProbe, DragProbe, NavProbe, ThrowingClick, ReselectProbe, ProbeRaycaster, ProbeModule,
                           ModuleA, ModuleB>::Register(managed::GetGameImage());
    }
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        g_events.clear();
        // The current event system is static. One left over from before would keep the event
        // system a test creates from becoming the current one, and its updates would then do
        // nothing.
        EventSystem::set_current(nullptr);
        NavProbe::useUpdate = false;
    }
    void TearDown() override {
        uilibtest::UiLibraryTest::TearDown();
        // Cleared after the world is torn down, so that whatever the teardown did to the static,
        // no pointer to an object of this test stays in it.
        EventSystem::set_current(nullptr);
    }
    // An event system with a mouse module that may run here, and a raycaster.
    void MakeMouseWorld() {
        // The raycaster goes on an object of its own, so the event system's object carries only
        // the system and its module. Targets are added by the test through raycaster_->Add.
        MGameObject* go = Go("es");
        es_ = go->AddComponent<EventSystem>();
        mouse_ = go->AddComponent<StandaloneInputModule>();
        mouse_->set_allowActivationOnMobileDevice(true);
        raycaster_ = Go("canvas")->AddComponent<ProbeRaycaster>();
    }
    // Same layout as the mouse world, with touch as the only module. The first TouchFrame
    // activates it and does not process its touches.
    void MakeTouchWorld() {
        MGameObject* go = Go("es");
        es_ = go->AddComponent<EventSystem>();
        touch_ = go->AddComponent<TouchInputModule>();
        raycaster_ = Go("canvas")->AddComponent<ProbeRaycaster>();
    }
    // One frame of mouse input: position and the left button, then the event system's update.
    void MouseFrame(float x, float y, bool down, double seconds = 0.02) {
        // The position and button must be in place before the update reads them. Time moves on
        // last, so the seconds given are the gap between this update and the next one, not the
        // time before this one.
        input_->SetMousePosition(x, y);
        input_->SetKeyState(int(MorvaEngine::KeyCode::Mouse0), down);
        es_->Update();
        EndInputFrame();
        Frame(seconds);
    }
    // The records are copied into a vector that lives until the method returns, so the pointer
    // given to the touch input stays valid through the update. An empty list passes a count of
    // zero, a frame without touches.
    void TouchFrame(std::initializer_list<ios::TouchRecord> touches, double seconds = 0.02) {
        std::vector<ios::TouchRecord> records(touches);
        ios::SetFrameTouches(records.data(), int(records.size()));
        es_->Update();
        EndInputFrame();
        Frame(seconds);
    }
    // The finger number is also what a test later uses to ask for that pointer, as the touch test
    // does with 4.
    static ios::TouchRecord TouchAt(int32_t finger, float x, float y, MorvaEngine::TouchPhase phase) {
        ios::TouchRecord r;
        r.fingerId = finger;
        r.position[0] = x;
        r.position[1] = y;
        r.phase = int32_t(phase);
        return r;
    }
    std::vector<std::string> EventsWithout(const std::vector<std::string>& skipped) {
        std::vector<std::string> out;
        for (const std::string& e : g_events) {
            bool skip = false;
            // Matches anywhere in the entry, not just in the event part. Skipping "Enter" drops
            // "button.Enter", but would also drop everything from an object whose own name
            // contains that word.
            for (const std::string& s : skipped) skip |= e.find(s) != std::string::npos;
            if (!skip) out.push_back(e);
        }
        return out;
    }
    // Filled by the world builders and null until then. Each test gets a new fixture object, so a
    // mouse world leaves touch_ null and a touch world leaves mouse_ null.
    EventSystem* es_ = nullptr;
    StandaloneInputModule* mouse_ = nullptr;
    TouchInputModule* touch_ = nullptr;
    ProbeRaycaster* raycaster_ = nullptr;
};

using Events = std::vector<std::string>;

// --- dispatch ------------------------------------------------------------------------------------

TEST_F(EventSystemTest, DispatchCallsEnabledHandlersInComponentOrderAndContainsFailures) {
    MGameObject* go = Go("target");
    // The throwing handler comes first on purpose of the order check: the click logged after it
    // shows that a failure does not stop the handlers behind it. The third component is disabled
    // and must leave no entry.
    go->AddComponent<ThrowingClick>();
    go->AddComponent<ButtonProbe>();
    go->AddComponent<ButtonProbe>()->set_enabled(false);
    auto* data = managed::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(go, data, ExecuteEvents::get_pointerClickHandler()));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(g_events, (Events{"target.Throw", "target.Click"}));
    EXPECT_EQ(CountLogs("click failed"), 1);

    // A move dispatched with plain event data: each move handler is skipped with the data error.
    MGameObject* nav = Go("nav");
    nav->AddComponent<NavProbe>();
    nav->AddComponent<NavProbe>();
    g_events.clear();
    auto* plain = managed::New<BaseEventData>(static_cast<EventSystem*>(nullptr));
    // The result is still true, because it tells that the object has handlers for the event, not
    // that one of them ran. Both probes are skipped, hence an empty log and two errors.
    EXPECT_TRUE(ExecuteEvents::Execute<IMoveHandler>(nav, plain, ExecuteEvents::get_moveHandler()));
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(CountLogs("Invalid type: MorvaEngine.EventSystems.BaseEventData passed to event expecting "
                        "MorvaEngine.EventSystems.AxisEventData"),
              2);

    // Up the hierarchy: the child has no click handler, its parent does.
    MGameObject* parent = Go("parent");
    parent->AddComponent<ButtonProbe>();
    MGameObject* child = Go("child", parent);
    // DragProbe handles drags and drops but not clicks, so the search for a click handler has to
    // go on to the parent. The returned object is the one that handled the event.
    child->AddComponent<DragProbe>();
    g_events.clear();
    EXPECT_EQ(
        ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(child, data, ExecuteEvents::get_pointerClickHandler()),
        parent);
    EXPECT_EQ(g_events, (Events{"parent.Click"}));
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), parent);
    // The child itself stays active and does have a drag handler. Only its inactive parent rules
    // it out.
    parent->SetActive(false);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IDragHandler>(child), nullptr);  // inactive in the hierarchy
}

TEST_F(EventSystemTest, PointerPressKeepsThePreviousObjectForClickCounting) {
    auto* data = managed::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
    MGameObject* a = Go("a");
    MGameObject* b = Go("b");
    // After a and then b, the last press is a. Setting b a second time changes nothing; if it were
    // recorded, the last press would already be b here. Setting null then moves b into the last
    // press.
    data->set_pointerPress(a);
    data->set_pointerPress(b);
    data->set_pointerPress(b);
    EXPECT_EQ(data->lastPress, a);
    data->set_pointerPress(nullptr);
    EXPECT_EQ(data->lastPress, b);
    EXPECT_EQ(data->pointerId, -1);
    EXPECT_TRUE(data->useDragThreshold);

    // A value-initialised result and a cleared one differ: the first has a zero normal, while
    // Clear sets the normal to point up, with y = 1. Neither makes the result valid.
    RaycastResult r{};
    EXPECT_EQ(r.worldNormal.y, 0.0f);
    r.Clear();
    EXPECT_EQ(r.worldNormal.y, 1.0f);
    EXPECT_FALSE(r.get_isValid());
}

TEST_F(EventSystemTest, EventTriggerRunsEveryEntryOfTheEventInListOrder) {
    MGameObject* go = Go("trigger");
    // The trigger counts as a click handler even with no list, so Execute reports true while
    // nothing is called.
    auto* trigger = go->AddComponent<EventTrigger>();
    auto* data = managed::New<PointerEventData>(static_cast<EventSystem*>(nullptr));
    // No list: every event is ignored.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(go, data, ExecuteEvents::get_pointerClickHandler()));
    trigger->delegates = managed::New<managed::List<EventTriggerEntry*>>();
    const char* names[] = {"first", "other", "second"};
    EventTriggerType ids[] = {EventTriggerType::PointerClick, EventTriggerType::Drop, EventTriggerType::PointerClick};
    for (int i = 0; i < 3; ++i) {
        auto* entry = managed::New<EventTriggerEntry>();
        entry->eventID = ids[i];
        // The listener captures this local pointer by value, so each keeps its own name. The names
        // are string literals and outlive the loop and the array.
        const char* name = names[i];
        entry->callback->AddListener(managed::NewDelegate<MorvaEngine::Events::MorvaAction<BaseEventData*>>(
            [name](BaseEventData*) { g_events.push_back(name); }));
        trigger->delegates->Add(entry);
    }
    // Both click entries run, not just the first match, and the Drop entry between them stays
    // silent because entries are chosen by event type.
    ExecuteEvents::Execute<IPointerClickHandler>(go, data, ExecuteEvents::get_pointerClickHandler());
    EXPECT_EQ(g_events, (Events{"first", "second"}));
}

// --- event system --------------------------------------------------------------------------------

TEST_F(EventSystemTest, TheFirstModuleThatWantsToRunIsActivatedWithoutProcessingThatFrame) {
    MGameObject* go = Go("es");
    es_ = go->AddComponent<EventSystem>();
    auto* a = go->AddComponent<ModuleA>();
    auto* b = go->AddComponent<ModuleB>();
    // The module added first does not want to run, so the choice has to pass over it to reach the
    // second.
    b->wants = true;
    ASSERT_EQ(EventSystem::get_current(), es_);
    es_->Update();
    EXPECT_EQ(g_events, (Events{"es.Activate"}));
    EXPECT_EQ(es_->get_currentInputModule(), b);
    g_events.clear();
    b->wants = false;  // the current module keeps processing
    es_->Update();
    es_->Update();
    EXPECT_EQ(g_events, (Events{"es.Process", "es.Process"}));
    g_events.clear();
    a->wants = true;  // the first in list order that wants to run takes over
    es_->Update();
    // The first entry comes from the old module and the second from the new one, though both carry
    // the name "es". The frame of the change has no Process entry.
    EXPECT_EQ(g_events, (Events{"es.Deactivate", "es.Activate"}));
    EXPECT_EQ(es_->get_currentInputModule(), a);

    // A second event system stays idle, and does not take over when the first is disabled.
    MGameObject* other = Go("other");
    auto* second = other->AddComponent<EventSystem>();
    other->AddComponent<ModuleA>()->wants = true;
    g_events.clear();
    second->Update();
    EXPECT_TRUE(g_events.empty());
    // Disabling deactivates the module, which is the one entry left in the log, and leaves no
    // current event system. The update of the second one after that must add nothing, even though
    // its module wants to run.
    es_->set_enabled(false);
    EXPECT_EQ(EventSystem::get_current(), nullptr);
    second->Update();
    EXPECT_TRUE(g_events == Events{"es.Deactivate"});
}

TEST_F(EventSystemTest, WithoutAWillingModuleTheFirstSupportedOneIsActivated) {
    MGameObject* go = Go("es");
    es_ = go->AddComponent<EventSystem>();
    // Being unsupported takes the first module out of the fallback too. Neither module wants to
    // run, so the second is picked only because it is supported.
    go->AddComponent<ModuleA>()->supported = false;
    auto* b = go->AddComponent<ModuleB>();
    es_->Update();
    EXPECT_EQ(g_events, (Events{"es.Activate"}));
    EXPECT_EQ(es_->get_currentInputModule(), b);
}

TEST_F(EventSystemTest, SelectionSendsDeselectThenSelectAndRefusesNestedChanges) {
    MGameObject* go = Go("es");
    es_ = go->AddComponent<EventSystem>();
    MGameObject* first = Go("first");
    first->AddComponent<ButtonProbe>();
    MGameObject* second = Go("second");
    second->AddComponent<ButtonProbe>();
    es_->SetSelectedGameObject(first);
    es_->SetSelectedGameObject(first);  // the same object: nothing
    es_->SetSelectedGameObject(second);
    // There is no Deselect before the first Select, since nothing was selected, and the old object
    // hears of the change before the new one does.
    EXPECT_EQ(g_events, (Events{"first.Select", "first.Deselect", "second.Select"}));

    MGameObject* nested = Go("nested");
    nested->AddComponent<ReselectProbe>();
    g_events.clear();
    // The handler tries to clear the selection while this call is still running. That inner call
    // is refused with one logged message, the outer one completes, and the guard is down again
    // afterwards.
    es_->SetSelectedGameObject(nested);
    EXPECT_EQ(g_events, (Events{"second.Deselect", "nested.Select"}));
    EXPECT_EQ(es_->get_currentSelectedGameObject(), nested);
    EXPECT_EQ(CountLogs("Attempting to select while already selecting an object."), 1);
    EXPECT_FALSE(es_->get_alreadySelecting());
}

TEST_F(EventSystemTest, RaycastResultsAreOrderedByPriorityLayerDepthDistanceAndIndex) {
    MGameObject* go = Go("es");
    es_ = go->AddComponent<EventSystem>();
    auto* data = managed::New<PointerEventData>(es_);
    auto* results = managed::New<managed::List<RaycastResult>>();
    es_->RaycastAll(data, results);
    EXPECT_EQ(results->Count(), 0);  // no raycasters

    // Keeps the lowest sort order while the other raycaster gets 2, so c comes first in spite of
    // its smaller layer and depth. Within this raycaster depth decides: b with 3 precedes a with
    // 1, the reverse of the order they were added in.
    auto* low = Go("low")->AddComponent<ProbeRaycaster>();
    auto* high = Go("high")->AddComponent<ProbeRaycaster>();
    MGameObject* a = Go("a");
    MGameObject* b = Go("b");
    MGameObject* c = Go("c");
    MorvaEngine::Rect all{0, 0, 800, 600};
    low->sortingLayer = 5;  // layers are not compared across raycasters with different priorities
    low->Add(a, all, 1);
    low->Add(b, all, 3);
    high->sortOrder = 2;
    high->Add(c, all, 0);
    es_->RaycastAll(data, results);
    ASSERT_EQ(results->Count(), 3);
    EXPECT_EQ((*results)[0].m_GameObject, c);
    EXPECT_EQ((*results)[1].m_GameObject, b);
    EXPECT_EQ((*results)[2].m_GameObject, a);

    struct Case {
        const char* what;
        RaycastResult lhs, rhs;
        int expected;
    };
    // Both sides of a case share one module, so camera and priority are equal and the comparison
    // goes on to the keys set here.
    auto make = [&](int layer, int order, int depth, float distance, float index) {
        RaycastResult r{};
        r.module = low;
        r.sortingLayer = layer;
        r.sortingOrder = order;
        r.depth = depth;
        r.distance = distance;
        r.index = index;
        return r;
    };
    // The keys ahead of the one under test are equal, and in several rows a later key favours the
    // other side. In the first row layer 2 beats layer 1 although the right side has order 9 and
    // depth 9. A result of -1 puts the left side first.
    Case cases[] = {
        {"greater layer first", make(2, 0, 0, 0, 0), make(1, 9, 9, 0, 0), -1},
        {"greater order first", make(0, 1, 0, 0, 0), make(0, 2, 9, 0, 0), 1},
        {"greater depth first", make(0, 0, 5, 9, 0), make(0, 0, 4, 0, 0), -1},
        {"nearer first", make(0, 0, 0, 1, 9), make(0, 0, 0, 2, 0), -1},
        {"lower index first", make(0, 0, 0, 1, 3), make(0, 0, 0, 1, 2), 1},
        {"equal", make(0, 0, 0, 1, 2), make(0, 0, 0, 1, 2), 0},
    };
    for (const Case& k : cases) EXPECT_EQ(EventSystem::RaycastComparer(k.lhs, k.rhs), k.expected) << k.what;
}

TEST_F(EventSystemTest, HitsThroughTheLaterDrawnCameraComeFirst) {
    es_ = Go("es")->AddComponent<EventSystem>();
    auto* data = managed::New<PointerEventData>(es_);
    data->position = Vector2{10, 10};
    auto* results = managed::New<managed::List<RaycastResult>>();

    auto* front = Go("front")->AddComponent<ProbeRaycaster>();
    auto* back = Go("back")->AddComponent<ProbeRaycaster>();
    front->camera = Go("frontCamera")->AddComponent<MorvaEngine::Camera>();
    back->camera = Go("backCamera")->AddComponent<MorvaEngine::Camera>();
    ASSERT_NE(front->camera, nullptr);
    // The camera with the greater depth is drawn later, so its hit is expected first: b at camera
    // depth 1 before a at camera depth 0.
    front->camera->set_depth(1.0f);
    back->camera->set_depth(0.0f);
    MGameObject* a = Go("a");
    MGameObject* b = Go("b");
    MorvaEngine::Rect all{0, 0, 800, 600};
    back->sortingLayer = 9;  // the camera key comes before sorting layers and priorities
    back->sortOrder = 5;
    back->Add(a, all, 7);
    front->Add(b, all, 0);
    es_->RaycastAll(data, results);
    ASSERT_EQ(results->Count(), 2);
    EXPECT_EQ((*results)[0].m_GameObject, b);
    EXPECT_EQ((*results)[1].m_GameObject, a);

    // Equal depths fall through to the other keys.
    front->camera->set_depth(0.0f);
    // The same list is passed again and still ends up with two hits, not four, so RaycastAll
    // empties it first. With the cameras level, sort order 5 now puts a ahead.
    es_->RaycastAll(data, results);
    ASSERT_EQ(results->Count(), 2);
    EXPECT_EQ((*results)[0].m_GameObject, a);
}

// --- input modules -------------------------------------------------------------------------------

TEST_F(EventSystemTest, MoveDirectionHasADeadZoneAndTiesGoVertical) {
    // The dead zone is measured on the length of the vector: (0.5, 0.3) is about 0.58 long and
    // gives None, while (0, -0.6) sits exactly at 0.6 and already moves. With equal parts, as in
    // (0.5, 0.5), the vertical direction wins.
    struct Case {
        float x, y;
        MoveDirection expected;
    } cases[] = {
        {0.5f, 0.3f, MoveDirection::None},   {0.5f, 0.5f, MoveDirection::Up},    {-0.7f, 0.2f, MoveDirection::Left},
        {0.7f, -0.2f, MoveDirection::Right}, {0.0f, -0.6f, MoveDirection::Down}, {0.0f, 0.0f, MoveDirection::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(EventSystemTest, MouseClickCountsPressesWithinAThirdOfASecond) {
    MakeMouseWorld();
    MGameObject* button = Go("button");
    button->AddComponent<ButtonProbe>();
    MGameObject* other = Go("other");
    other->AddComponent<ButtonProbe>();
    raycaster_->Add(button, {0, 0, 100, 100}, 1);
    raycaster_->Add(other, {200, 0, 100, 100}, 1);
    MouseFrame(400, 400, false);  // activation frame
    // The press is followed by 0.05 s and the release by 0.20 s, so the next press comes 0.25 s
    // after this one.
    MouseFrame(50, 50, true, 0.05);
    MouseFrame(50, 50, false, 0.20);
    // With the mouse, the press is handled before the hover, so Down precedes Enter. The touch
    // module does it the other way round.
    EXPECT_EQ(g_events, (Events{"button.Down", "button.Enter", "button.Up", "button.Click"}));
    EXPECT_EQ(ButtonProbe::lastClickCount, 1);
    // 0.25 s after the last press: a double click.
    MouseFrame(50, 50, true, 0.05);
    MouseFrame(50, 50, false, 0.30);
    EXPECT_EQ(ButtonProbe::lastClickCount, 2);
    // 0.35 s later: counting starts again.
    MouseFrame(50, 50, true, 0.05);
    MouseFrame(50, 50, false, 0.02);
    EXPECT_EQ(ButtonProbe::lastClickCount, 1);
    // A press on another object in between resets the count.
    MouseFrame(50, 50, true, 0.02);
    MouseFrame(50, 50, false, 0.02);
    MouseFrame(250, 50, true, 0.02);
    MouseFrame(250, 50, false, 0.02);
    MouseFrame(50, 50, true, 0.02);
    MouseFrame(50, 50, false, 0.02);
    EXPECT_EQ(ButtonProbe::lastClickCount, 1);
}

TEST_F(EventSystemTest, DragBeginsAtTheThresholdAndTakesThePressFromTheButton) {
    MakeMouseWorld();
    MGameObject* scroll = Go("scroll");
    scroll->AddComponent<DragProbe>();
    // The button lies above the scroll object and is also its child. A press goes to the button,
    // which has no drag handler, so the drag handler is found on the parent.
    MGameObject* button = Go("button", scroll);
    button->AddComponent<ButtonProbe>();
    raycaster_->Add(button, {0, 0, 100, 100}, 2);
    raycaster_->Add(scroll, {0, 0, 300, 300}, 1);
    MouseFrame(400, 400, false);
    // 4 pixels: no drag, the release clicks.
    MouseFrame(50, 50, true);
    MouseFrame(54, 50, true);
    MouseFrame(54, 50, false);
    EXPECT_EQ(EventsWithout({"Enter", "Exit"}),
              (Events{"button.Down", "scroll.InitDrag", "button.Up", "button.Click"}));
    // 5 pixels: the scroll view drags, the button is released at once, no click.
    g_events.clear();
    MouseFrame(50, 50, true);
    // Moving 5 pixels reaches the threshold. In this one frame the drag begins, the button is
    // released without a click, and the first Drag is sent.
    MouseFrame(55, 50, true);
    EXPECT_EQ(EventsWithout({"Enter", "Exit"}),
              (Events{"button.Down", "scroll.InitDrag", "scroll.BeginDrag", "button.Up", "scroll.Drag"}));
    g_events.clear();
    MouseFrame(55, 50, false);
    // The object under the pointer is still the button, which takes no drops, so the drop goes up
    // to its parent. Drop comes before EndDrag, and the button gets neither a second Up nor a
    // Click.
    EXPECT_EQ(EventsWithout({"Enter", "Exit"}), (Events{"scroll.Drop", "scroll.EndDrag"}));
}

TEST_F(EventSystemTest, ATouchThatBeginsAndEndsInOneFrameClicksAndLeavesNoPointer) {
    MakeTouchWorld();
    MGameObject* button = Go("button");
    button->AddComponent<ButtonProbe>();
    raycaster_->Add(button, {0, 0, 100, 100}, 1);
    TouchFrame({TouchAt(3, 50, 50, MorvaEngine::TouchPhase::Began)});  // activation frame
    g_events.clear();
    // Finger 4 was not seen before and arrives already ended. The one record must therefore
    // produce the press as well as the release.
    TouchFrame({TouchAt(4, 60, 60, MorvaEngine::TouchPhase::Ended)});
    EXPECT_EQ(g_events, (Events{"button.Enter", "button.Down", "button.Up", "button.Click", "button.Exit"}));
    // The pointer's data is removed once the touch is over, which also explains the Exit at the
    // end. Asking about the missing pointer answers false.
    EXPECT_EQ(touch_->GetLastPointerEventData(4), nullptr);
    EXPECT_FALSE(es_->IsPointerOverGameObject(4));
}

TEST_F(EventSystemTest, AHeldAxisMovesAtOnceThenTenTimesASecond) {
    MakeMouseWorld();
    InputAxis horizontal("Horizontal");
    horizontal.MakeKeyAxis(int(MorvaEngine::KeyCode::RightArrow), 0, 0, 0);
    // Appended to the input's axes and later reached as entry 0, so the axis list has to be empty
    // before this.
    input_->GetAxes().push_back(horizontal);
    MGameObject* nav = Go("nav");
    nav->AddComponent<NavProbe>();
    MouseFrame(400, 400, false);
    es_->SetSelectedGameObject(nav);
    std::vector<int> moveFrames;
    for (int frame = 0; frame < 8; ++frame) {
        // Axis value and key state are both set ahead of each update, as a key that stays down
        // would report them.
        input_->GetAxes()[0].rawValue = 1.0f;
        input_->SetKeyState(int(MorvaEngine::KeyCode::RightArrow), true);
        size_t before = g_events.size();
        MouseFrame(400, 400, false, 0.04);
        if (g_events.size() > before) moveFrames.push_back(frame);
    }
    // Updates are 0.04 s apart and repeats need 0.1 s. Frame 0 moves at once; frames 1 and 2 are
    // at 0.04 and 0.08 s, frame 3 at 0.12 s moves; the next move is due after 0.22 s, which frame
    // 6 at 0.24 s is the first to pass.
    EXPECT_EQ(moveFrames, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(NavProbe::lastDir, MoveDirection::Right);
    // Update-selected marked used: neither move nor submit that frame.
    NavProbe::useUpdate = true;
    g_events.clear();
    // A whole second passes, far more than the 0.1 s between repeats, so the repeat limit cannot
    // be what keeps the log empty.
    Frame(1.0);
    MouseFrame(400, 400, false);
    EXPECT_TRUE(g_events.empty());
}

}  // namespace UiEventSystemTests
