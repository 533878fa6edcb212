// Button reactions and event relays: the scale and offset goals over hover, press and release under each
// scheme, rest captured once and restored on disable, disabled reactions against UIButtonActivate acting
// anyway, UIButtonMessage's trigger table and child fan-out, UIEventTrigger's one-list-at-a-time guard and
// UIForwardEvents' relayed events.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/tests/UICameraWorld.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/UIButtonReactions.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/tests/TestScripts.h"

namespace reactiontest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Scheme = UICamera::ControlScheme;
using Trigger = UIButtonMessage::Trigger;

// The tests call the handlers directly and set the camera's static scheme and hovered object by
// hand, since the reactions read those to decide what an event means. A test that leaves an object
// hovered can influence what runs after it.
class ReactionTest : public liroTest::UICameraTest {
  protected:
    void SetUp() override {
        UICameraTest::SetUp();
        MakeCameraUI();
    }
    // The rest scale and position are deliberately not 1 and 0. A reaction that used its factor or
    // offset as an absolute goal, instead of applying it to the rest state, would then miss the
    // expected numbers.
    GameObject* Control(const char* name) {
        GameObject* go = AddButton(ui.root, name, 0.0f, 0.0f, 100, 50, 1);
        go->get_transform()->set_localScale(Vector3{2.0f, 2.0f, 1.0f});
        go->get_transform()->set_localPosition(Vector3{10.0f, 20.0f, 0.0f});
        return go;
    }
    // Counts each frame as 1/60 s, so 0.25 s is about 15 frames and outlasts the 0.2 s tweens used
    // here.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) frames.Frame();
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

TEST_F(ReactionTest, ScaleGoalsFollowHoverPressAndRelease) {
    struct Case {
        const char* name;
        Scheme scheme;
        bool hoveredAtRelease;
        // The events of a case run in order on a started component; the goal left by the last of
        // them is compared with the rest scale times factor.
        std::function<void(UIButtonScale*)> events;
        Vector3 factor;
    };
    // Releasing the mouse over the control goes back to the hover goal of 1.1, while releasing it
    // elsewhere goes to rest. Under touch the release goes to rest even though the control is the
    // hovered object.
    const Case cases[] = {
        {"hover", Scheme::Mouse, false, [](UIButtonScale* s) { s->OnHover(true); }, {1.1f, 1.1f, 1.1f}},
        {"hover out",
         Scheme::Mouse,
         false,
         [](UIButtonScale* s) {
             s->OnHover(true);
             s->OnHover(false);
         },
         {1.0f, 1.0f, 1.0f}},
        {"press", Scheme::Mouse, false, [](UIButtonScale* s) { s->OnPress(true); }, {1.05f, 1.05f, 1.05f}},
        {"mouse release still over",
         Scheme::Mouse,
         true,
         [](UIButtonScale* s) {
             s->OnPress(true);
             s->OnPress(false);
         },
         {1.1f, 1.1f, 1.1f}},
        {"mouse release elsewhere",
         Scheme::Mouse,
         false,
         [](UIButtonScale* s) {
             s->OnPress(true);
             s->OnPress(false);
         },
         {1.0f, 1.0f, 1.0f}},
        {"touch release (no hover under touch)",
         Scheme::Touch,
         true,
         [](UIButtonScale* s) {
             s->OnPress(true);
             s->OnPress(false);
         },
         {1.0f, 1.0f, 1.0f}},
        {"selection under a controller is hover",
         Scheme::Controller,
         false,
         [](UIButtonScale* s) { s->OnSelect(true); },
         {1.1f, 1.1f, 1.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Control(c.name);
        auto* s = go->AddComponent<UIButtonScale>();
        // Gives the component its start, so that it is set up at the rest scale before the first
        // event arrives.
        frames.Frame();
        UICamera::currentScheme = c.scheme;
        // Must be set before the events run, because the release looks at it to choose between the
        // hover goal and rest.
        UICamera::hoveredObject = c.hoveredAtRelease ? go : nullptr;
        c.events(s);
        // The control had no tween of its own; the reaction adds one with its first event. In
        // cases with two events the goal read here is that of the second.
        auto* tw = go->GetComponent<TweenScale>();
        ASSERT_NE(tw, nullptr);
        EXPECT_FLOAT_EQ(tw->duration, 0.2f);
        EXPECT_EQ(tw->method, UITweener::Method::EaseInOut);
        // The factor is applied per component, so hover gives (2.2, 2.2, 1.1) and press gives
        // (2.1, 2.1, 1.05) from a rest scale of (2, 2, 1).
        ExpectNear(tw->to, Vector3::Scale(Vector3{2.0f, 2.0f, 1.0f}, c.factor));
        RunFor(0.25f);
        ExpectNear(go->get_transform()->get_localScale(), tw->to);
        // The hovered object is static and would otherwise carry over into whatever runs next.
        UICamera::hoveredObject = nullptr;
    }
}

TEST_F(ReactionTest, OffsetMovesOnPressOnlyAndRestIsCapturedOnce) {
    GameObject* go = Control("offset");
    auto* o = go->AddComponent<UIButtonOffset>();
    frames.Frame();
    UICamera::currentScheme = Scheme::Mouse;
    UICamera::hoveredObject = go;
    // Hovering has no offset of its own by default, so the control must still be at (10, 20) after
    // the time of a full tween.
    o->OnHover(true);
    RunFor(0.25f);
    ExpectNear(go->get_transform()->get_localPosition(), Vector3{10.0f, 20.0f, 0.0f});
    // The press moves it 2 to the right and 2 down from rest: (10 + 2, 20 - 2) = (12, 18).
    o->OnPress(true);
    RunFor(0.25f);
    ExpectNear(go->get_transform()->get_localPosition(), Vector3{12.0f, 18.0f, 0.0f});

    // Moved by other code after start: the control still returns to the rest it first captured.
    o->OnPress(false);
    RunFor(0.25f);
    go->get_transform()->set_localPosition(Vector3{50.0f, 50.0f, 0.0f});
    // Leaving the control sets a new goal from the captured rest and not from the current
    // position. Had the rest been read again here, the control would stay at (50, 50).
    o->OnHover(false);
    RunFor(0.25f);
    ExpectNear(go->get_transform()->get_localPosition(), Vector3{10.0f, 20.0f, 0.0f});
}

TEST_F(ReactionTest, DisabledReactionsIgnoreEventsAndDisablingSnapsToRest) {
    GameObject* go = Control("scale");
    auto* s = go->AddComponent<UIButtonScale>();
    frames.Frame();
    UICamera::currentScheme = Scheme::Mouse;
    s->OnPress(true);
    // Two frames cover only a small part of the 0.2 s, so the tween is still under way when the
    // component is disabled.
    frames.Frame();
    frames.Frame();
    // Disabling has to do two things: stop the tween and write the rest scale back. If it only
    // stopped the tween, the control would stay at some size between rest and pressed.
    s->set_enabled(false);
    auto* tw = go->GetComponent<TweenScale>();
    ASSERT_NE(tw, nullptr);
    EXPECT_FALSE(tw->get_enabled());
    ExpectNear(go->get_transform()->get_localScale(), Vector3{2.0f, 2.0f, 1.0f});

    s->OnHover(true);
    s->OnPress(true);
    EXPECT_FALSE(tw->get_enabled());
    // The goal is still the 1.05 of the first press. An accepted hover would have started the
    // tween again, and the check above shows it is still off.
    ExpectNear(tw->to, Vector3::Scale(Vector3{2.0f, 2.0f, 1.0f}, Vector3{1.05f, 1.05f, 1.05f}));

    // A selection is no hover under touch.
    s->set_enabled(true);
    UICamera::currentScheme = Scheme::Touch;
    // The same call under a controller leads to the hover goal, as the table of the scale test
    // shows. Under touch the goal stays at the rest scale of (2, 2, 1).
    s->OnSelect(true);
    ExpectNear(tw->to, Vector3{2.0f, 2.0f, 1.0f});
    s->set_enabled(false);

    // Re-enabled while hovered: the hover state shows at once.
    UICamera::currentScheme = Scheme::Mouse;
    UICamera::hoveredObject = go;
    // The hovered object and scheme are set first because enabling reads them. No hover event is
    // sent, so the new goal can come only from the enabling itself.
    s->set_enabled(true);
    EXPECT_TRUE(tw->get_enabled());
    ExpectNear(tw->to, Vector3::Scale(Vector3{2.0f, 2.0f, 1.0f}, Vector3{1.1f, 1.1f, 1.1f}));
    UICamera::hoveredObject = nullptr;
}

TEST_F(ReactionTest, ActivateActsEvenWhenDisabled) {
    GameObject* go = Control("activate");
    GameObject* panel = LiroTools::AddChild(ui.root);
    auto* a = go->AddComponent<UIButtonActivate>();
    a->target = panel;
    a->state = false;
    // Disabling a component does not stop direct calls to its methods, and this one does not check
    // its enabled state, unlike the scale reaction.
    a->set_enabled(false);
    // The click copies state to the target and does not toggle it: false hides the panel, true
    // shows it again. The target pointer still reaches the panel while it is inactive.
    a->OnClick();
    EXPECT_FALSE(panel->get_activeSelf());
    a->state = true;
    a->OnClick();
    EXPECT_TRUE(panel->get_activeSelf());
}

TEST_F(ReactionTest, MessageSendsOnItsTriggerOnly) {
    struct Case {
        Trigger trigger;
        const char* event;
        bool sent;
    };
    // Each trigger is paired with the event it answers and at least one near neighbour it must
    // ignore, such as the release for OnPress. Release and hover out are the false forms of
    // OnPress and OnHover.
    const Case cases[] = {
        {Trigger::OnClick, "click", true},        {Trigger::OnClick, "release", false},
        {Trigger::OnMouseOver, "hover in", true}, {Trigger::OnMouseOver, "hover out", false},
        {Trigger::OnMouseOut, "hover out", true}, {Trigger::OnMouseOut, "hover in", false},
        {Trigger::OnPress, "press", true},        {Trigger::OnPress, "release", false},
        {Trigger::OnRelease, "release", true},    {Trigger::OnRelease, "click", false},
        {Trigger::OnRelease, "press", false},     {Trigger::OnDoubleClick, "double", true},
        {Trigger::OnDoubleClick, "click", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " trigger " + std::to_string(static_cast<int>(c.trigger)));
        GameObject* go = Control("sender");
        // A new sender and receiver are made for every case, so each log starts empty and an
        // unexpected call cannot come from an earlier row.
        GameObject* receiver = LiroTools::AddChild(ui.root);
        auto* log = receiver->AddComponent<LiroTestCallbacks>();
        auto* m = go->AddComponent<UIButtonMessage>();
        m->target = receiver;
        m->functionName = System::String::New("TakeObject");
        m->trigger = c.trigger;
        const std::string e = c.event;
        if (e == "click") m->OnClick();
        if (e == "hover in") m->OnHover(true);
        if (e == "hover out") m->OnHover(false);
        if (e == "press") m->OnPress(true);
        if (e == "release") m->OnPress(false);
        if (e == "double") m->OnDoubleClick();
        // The log holds the method's name followed by the name of the object passed, so this also
        // checks that the message carries the sending object and is sent once.
        EXPECT_EQ(log->calls, c.sent ? std::vector<std::string>{"TakeObject sender"} : std::vector<std::string>{});
    }
}

TEST_F(ReactionTest, MessageTargetsChildrenNamesAndMissingReceivers) {
    GameObject* go = Control("sender");
    auto* m = go->AddComponent<UIButtonMessage>();
    // Sits on the sender itself, so it catches messages that go to the own object.
    auto* own = go->AddComponent<LiroTestCallbacks>();

    // Empty name: nothing; no target: the own object.
    m->OnClick();
    EXPECT_TRUE(own->calls.empty());
    m->functionName = System::String::New("TakeObject");
    m->OnClick();
    EXPECT_EQ(own->calls, std::vector<std::string>{"TakeObject sender"});
    // The missing target is filled in by the click and kept, so later clicks use the stored object
    // until another is assigned.
    EXPECT_EQ(m->target.Get(), go);

    // A name nobody answers is no error.
    m->functionName = System::String::New("NoSuchMethod");
    // There is nothing to compare here; the step passes when the call returns without an error
    // being raised.
    m->OnClick();

    // Children: the target and its active descendants.
    GameObject* parent = LiroTools::AddChild(ui.root);
    // The parent has one active and one inactive child, each with its own log, so the fan-out can
    // be checked object by object.
    GameObject* kid = LiroTools::AddChild(parent);
    GameObject* hidden = LiroTools::AddChild(parent);
    auto* p = parent->AddComponent<LiroTestCallbacks>();
    auto* k = kid->AddComponent<LiroTestCallbacks>();
    auto* h = hidden->AddComponent<LiroTestCallbacks>();
    hidden->SetActive(false);
    m->target = parent;
    m->includeChildren = true;
    m->functionName = System::String::New("TakeObject");
    m->OnClick();
    // The target is itself part of the fan-out and must get the message once, not a second time as
    // the root of its children.
    EXPECT_EQ(p->calls.size(), 1u);
    EXPECT_EQ(k->calls.size(), 1u);
    EXPECT_TRUE(h->calls.empty());

    // Disabled: nothing.
    m->set_enabled(false);
    // The count stays at 1. Unlike UIButtonActivate, this component does check its enabled state
    // before it acts.
    m->OnClick();
    EXPECT_EQ(p->calls.size(), 1u);
}

TEST_F(ReactionTest, TriggerRunsOneListAtATime) {
    GameObject* a = Control("a");
    GameObject* b = Control("b");
    auto* ta = a->AddComponent<UIEventTrigger>();
    auto* tb = b->AddComponent<UIEventTrigger>();
    std::vector<std::string> ran;
    UIEventTrigger* seen = nullptr;
    // The callback clicks b while a's list is still running. The trigger of b finds a trigger
    // already current and returns without running its list, so ran holds a alone.
    EventDelegate::Add(ta->onClick, managed::NewDelegate<EventDelegate::Callback>([&] {
                           ran.push_back("a");
                           seen = UIEventTrigger::current.Get();
                           b->SendMessage(System::String::New("OnClick"));
                       }));
    EventDelegate::Add(tb->onClick, managed::NewDelegate<EventDelegate::Callback>([&] { ran.push_back("b"); }));
    ta->set_enabled(false);  // runs anyway
    ta->OnClick();
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(seen, ta);
    // Cleared once the list has finished. If it stayed set, every later trigger would take itself
    // for a nested one and do nothing.
    EXPECT_EQ(UIEventTrigger::current.Get(), nullptr);
    // The same click that was ignored inside a's callback now runs, so the guard lasts only as
    // long as the outer list.
    tb->OnClick();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

    // Each event picks its own list.
    struct Case {
        std::function<void()> fire;
        UIEventTrigger::DelegateList* list;
    };
    // The list pointers are taken here, before any callback is added, so the triggers must keep
    // the same list objects throughout the loop.
    const Case cases[] = {
        {[&] { tb->OnHover(true); }, tb->onHoverOver},     {[&] { tb->OnHover(false); }, tb->onHoverOut},
        {[&] { tb->OnPress(true); }, tb->onPress},         {[&] { tb->OnPress(false); }, tb->onRelease},
        {[&] { tb->OnSelect(true); }, tb->onSelect},       {[&] { tb->OnSelect(false); }, tb->onDeselect},
        {[&] { tb->OnDoubleClick(); }, tb->onDoubleClick}, {[&] { tb->OnDragStart(); }, tb->onDragStart},
        {[&] { tb->OnDragEnd(); }, tb->onDragEnd},         {[&] { tb->OnDragOver(a); }, tb->onDragOver},
        {[&] { tb->OnDragOut(a); }, tb->onDragOut},        {[&] { tb->OnDrag(Vector2{1, 1}); }, tb->onDrag},
    };
    int n = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The index is captured by value because the callback stays in its list after this pass.
        // Each list thus writes its own number, and an event that ran an earlier list would leave
        // that number in n instead of i + 1.
        EventDelegate::Add(cases[i].list, managed::NewDelegate<EventDelegate::Callback>([&n, i] { n = int(i) + 1; }));
        // Reset before each event, so that an event which runs no list at all is seen as 0 and not
        // as the result of the pass before.
        n = 0;
        cases[i].fire();
        EXPECT_EQ(n, int(i) + 1);
    }
}

TEST_F(ReactionTest, ForwardSendsFlaggedEventsUnchanged) {
    GameObject* src = LiroTools::AddChild(ui.root);
    // The name matters for OnDrop, whose argument shows up in the recorded event as src.
    src->set_name(System::String::New("src"));
    GameObject* dst = Control("dst");
    auto* f = src->AddComponent<UIForwardEvents>();
    // Sends ten messages to the source by name, so the forwarder gets them as it would get real
    // input events. Value arguments are boxed because a message carries an object.
    auto fireAll = [&] {
        src->SendMessage(System::String::New("OnHover"), managed::Box(true));
        src->SendMessage(System::String::New("OnPress"), managed::Box(false));
        src->SendMessage(System::String::New("OnClick"));
        src->SendMessage(System::String::New("OnDoubleClick"));
        src->SendMessage(System::String::New("OnSelect"), managed::Box(true));
        src->SendMessage(System::String::New("OnDrag"), managed::Box(Vector2{3.0f, -1.0f}));
        src->SendMessage(System::String::New("OnDrop"), src);
        src->SendMessage(System::String::New("OnScroll"), managed::Box(0.5f));
        // The forwarder has no flag for the start and end of a drag. Without this option a message
        // that finds no receiver would be reported as an error.
        src->SendMessage(System::String::New("OnDragStart"), MorvaEngine::SendMessageOptions::DontRequireReceiver);
        src->SendMessage(System::String::New("OnDragEnd"), MorvaEngine::SendMessageOptions::DontRequireReceiver);
    };
    // Empties the log of anything recorded during setup, so the comparisons below see the
    // forwarded events alone.
    liroTest::TakeEvents();
    f->onHover = f->onPress = f->onClick = f->onDoubleClick = f->onSelect = f->onDrag = f->onDrop = f->onScroll = true;
    fireAll();  // no target
    // All flags are on, yet without a target nothing is sent and nothing fails.
    EXPECT_TRUE(liroTest::TakeEvents().empty());

    f->target = dst;
    f->set_enabled(false);  // forwards anyway
    fireAll();
    // Eight of the ten messages arrive, in the order they were sent and with their arguments
    // intact; the two drag boundaries are missing.
    EXPECT_EQ(
        liroTest::TakeEvents(),
        (std::vector<std::string>{"dst:OnHover(true)", "dst:OnPress(false)", "dst:OnClick", "dst:OnDoubleClick",
                                  "dst:OnSelect(true)", "dst:OnDrag(3,-1)", "dst:OnDrop(src)", "dst:OnScroll(0.5)"}));

    // The target stays set, so the silence that follows is due to the flags alone.
    f->onHover = f->onPress = f->onClick = f->onDoubleClick = f->onSelect = f->onDrag = f->onDrop = f->onScroll = false;
    fireAll();
    EXPECT_TRUE(liroTest::TakeEvents().empty());
}

}  // namespace reactiontest
