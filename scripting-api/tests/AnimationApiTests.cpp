// The legacy animation reached from managed code: the Animation component and its tracked states,
// clip lengths and events, script-made event records and free-standing float curves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace AnimationBindingApiTests {
using Morva::Animation;
using Morva::AnimationClip;
using Morva::AnimationState;

namespace ME = MorvaEngine;

System::String* Str(const char* text) { return System::String::New(text); }
// A null string becomes "<null>", so a getter that hands back null can't pass for one that hands
// back empty text.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

template <class Managed>
Managed* WrapperOf(Morva::Object* object) {
    // The cast is unchecked: the caller must name a managed class that fits the native object's
    // class.
    return static_cast<Managed*>(GetScriptingWrapper(object));
}

// The exception a call raises, with its message; null when it returns.
struct Raised {
    // Null means the call returned normally. The tests assert on it before they look at the
    // message.
    System::Exception* ex = nullptr;
    std::string message;
};
// Runs the call under CatchManaged and reads the message only when something was raised. Several
// expected messages are themselves empty, so an empty message does not prove that nothing was
// raised; check ex first.
Raised RaisedBy(const std::function<void()>& call) {
    Raised r;
    r.ex = managed::CatchManaged(call);
    if (r.ex != nullptr) r.message = Text(r.ex->get_Message());
    return r;
}

// A game script receiving animation events: what it saw while the event was lent to it.
class AnimationEventReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("AnimationBindingTests", AnimationEventReceiver, MorvaEngine::MonoBehaviour)
  public:
    // The event names its receiver by text, so this method's name has to match the functionName
    // the test sets. The event pointer is kept past the call on purpose: the test later touches it
    // to see that it has expired.
    void OnStep(MorvaEngine::AnimationEvent* evt) {
        s_lent = evt;
        MorvaEngine::AnimationState* state = evt->get_animationState();
        // One entry per firing, as function:int:state. An event with int 5 fired by the "walk"
        // state gives "OnStep:5:walk".
        s_seen.push_back(Text(evt->get_functionName()) + ":" + std::to_string(evt->get_intParameter()) + ":" +
                         (state != nullptr ? Text(state->get_name()) : std::string("<none>")));
        s_state = state;
    }
    // Static because the component is created by the engine and the test never holds the instance.
    // The values survive from one run to the next, so a test clears them before it fires anything.
    static inline std::vector<std::string> s_seen;
    static inline MorvaEngine::AnimationEvent* s_lent = nullptr;
    static inline MorvaEngine::AnimationState* s_state = nullptr;
};
// Puts OnStep into the class's metadata, where a method named by text can be found.
MORVA_BIND(AnimationEventReceiver) { MORVA_METHOD(OnStep); }

// A legacy clip moving "Child" along x from 0 to `to` over [0, length].
AnimationClip* MakeMovingTestClip(const char* name, float length, float to) {
    AnimationClip* clip = CreateObject<AnimationClip>();
    clip->SetName(name);
    clip->AwakeAfterLoad(0);
    Vector3Curve position;
    // The path is relative to the object that carries the Animation, so it must equal the name the
    // fixture gives the root's child.
    position.path = "Child";
    KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 0, 0)), b(length, Vector3f(to, 0, 0));
    // Both keys get the slope of the straight line between them, which makes the curve linear: x
    // at time t is to * t / length. For "run" (2 s, to 4) the slope is 2, so x is 2 at 1 s. The
    // length must not be zero.
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = Vector3f(to / length, 0, 0);
    KeyframeTpl<Vector3f> keys[2] = {a, b};
    position.curve.Assign(keys, keys + 2);
    clip->GetPositionCurves().push_back(position);
    // The curve was pushed straight into the clip's own list, so the clip has to be told that its
    // contents changed.
    clip->NotifyChanged();
    return clip;
}

// A root with an Animation holding "walk" (1 s, x to 1) and "run" (2 s, x to 4), and a child "Child".
class AnimationBindingTest : public ::testing::Test {
  protected:
    // The scripting world comes first because the wrapper fetched at the end needs it. The clips
    // are set before any test asks for states, since the states are made from them.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        root = Morva::CreateGameObjectWithTransform("Root");
        child = Morva::CreateGameObjectWithTransform("Child");
        child->GetTransform()->SetParent(root->GetTransform(), false);
        std::string error;
        animation = static_cast<Morva::Animation*>(
            AddComponentByClassID(*root, Morva::Animation::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(animation, nullptr) << error;
        walk = MakeMovingTestClip("walk", 1.0f, 1.0f);
        run = MakeMovingTestClip("run", 2.0f, 4.0f);
        // The order here is the order of the states: "walk" is index 0 and "run" is index 1, which
        // the enumeration test relies on.
        animation->SetClips({PPtr<AnimationClip>(walk), PPtr<AnimationClip>(run)});
        managedAnimation = WrapperOf<ME::Animation>(animation);
        ASSERT_NE(managedAnimation, nullptr);
    }
    // Destroying the root takes the child and the Animation with it. The clips belong to no game
    // object, so they are destroyed on their own, after the component that refers to them. A test
    // that destroys the root itself must set it to null.
    void TearDown() override {
        if (root != nullptr) DestroyObjectImmediate(root, false);
        DestroyObjectImmediate(walk, false);
        DestroyObjectImmediate(run, false);
    }
    // Reads the local position, the value the clips' position curve writes.
    float ChildX() const { return child->GetTransform()->GetLocalPosition().x; }

    Morva::GameObject* root = nullptr;
    Morva::GameObject* child = nullptr;
    Morva::Animation* animation = nullptr;
    AnimationClip* walk = nullptr;
    AnimationClip* run = nullptr;
    // Stays a usable managed object after the native component is gone; the calls made on it then
    // raise.
    ME::Animation* managedAnimation = nullptr;
};

TEST_F(AnimationBindingTest, ComponentStatesAreOneManagedObjectEachAndIndexedWithinBounds) {
    // The lookup goes through any component of the game object, here the transform. The child has
    // no Animation of its own and answers null, so the parent is not searched.
    auto* transform = WrapperOf<ME::Component>(root->GetTransform());
    EXPECT_EQ(transform->get_animation(), managedAnimation);
    EXPECT_EQ(WrapperOf<ME::Component>(child->GetTransform())->get_animation(), nullptr);

    EXPECT_EQ(managedAnimation->GetStateCount(), 2);
    std::vector<std::string> names;
    // The enumerator starts before the first state, so MoveNext has to succeed before get_Current
    // is read.
    System::Collections::IEnumerator* it = managedAnimation->GetEnumerator();
    while (it->MoveNext()) names.push_back(Text(static_cast<ME::AnimationState*>(it->get_Current())->get_name()));
    EXPECT_EQ(names, (std::vector<std::string>{"walk", "run"}));

    // The comparisons that follow are on pointers: lookup by name, a second lookup and lookup by
    // index must all give the same managed object, so a script can compare states by reference.
    ME::AnimationState* state = managedAnimation->get_Item(Str("walk"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(managedAnimation->get_Item(Str("walk")), state);
    EXPECT_EQ(managedAnimation->GetStateAtIndex(0), state);
    // The managed state holds the address of the native state itself, which is why writes through
    // it show up at once in the component.
    EXPECT_EQ(reinterpret_cast<Morva::AnimationState*>(state->m_Ptr), animation->GetState("walk"));
    // An unknown name gives null without raising, unlike an index out of range.
    EXPECT_EQ(managedAnimation->get_Item(Str("jump")), nullptr);

    // With two states the valid indices are 0 and 1, so these are the nearest values on either
    // side.
    for (int32_t index : {2, -1}) {
        Raised r = RaisedBy([&] { managedAnimation->GetStateAtIndex(index); });
        ASSERT_NE(r.ex, nullptr) << index;
        EXPECT_EQ(GetScriptingObjectClass(r.ex)->GetName(), "MorvaException") << index;
        EXPECT_EQ(r.message, "Animation State out of bounds!") << index;
    }
}

TEST_F(AnimationBindingTest, PlayingSamplingAndStateFieldsReachTheComponent) {
    EXPECT_FALSE(managedAnimation->get_isPlaying());
    EXPECT_TRUE(managedAnimation->Play(Str("walk")));
    EXPECT_TRUE(managedAnimation->Play(Str("jump")));  // a missing name is reported, not refused
    // The request for the missing "jump" returned true but left "walk" playing undisturbed.
    EXPECT_TRUE(managedAnimation->get_isPlaying());
    EXPECT_TRUE(managedAnimation->IsPlaying(Str("walk")));
    EXPECT_FALSE(managedAnimation->IsPlaying(Str("run")));

    ME::AnimationState* state = managedAnimation->get_Item(Str("walk"));
    Morva::AnimationState* native = animation->GetState("walk");
    // Setting the time moves nothing yet; Sample applies it to the child. "walk" runs from 0 to 1
    // in 1 s, so at 0.5 s x is 0.5.
    state->set_time(0.5f);
    managedAnimation->Sample();
    EXPECT_NEAR(ChildX(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(state->get_time(), 0.5f);
    EXPECT_FLOAT_EQ(state->get_normalizedTime(), 0.5f);
    // Normalized time is a fraction of the length: 0.25 of 1 s puts the native time at 0.25 s.
    state->set_normalizedTime(0.25f);
    EXPECT_DOUBLE_EQ(native->GetTime(), 0.25);
    EXPECT_FLOAT_EQ(state->get_length(), 1.0f);
    EXPECT_EQ(Text(state->get_name()), "walk");
    // A negative speed is kept as given, neither clamped nor made positive.
    state->set_speed(-2.0f);
    EXPECT_FLOAT_EQ(state->get_speed(), -2.0f);
    EXPECT_FLOAT_EQ(native->GetSpeed(), -2.0f);
    state->set_weight(0.3f);
    EXPECT_FLOAT_EQ(state->get_weight(), 0.3f);
    EXPECT_FLOAT_EQ(native->GetWeight(), 0.3f);
    // The state still stands at 0.25 s from the normalized write, so reading 0 shows that Rewind
    // reset it.
    managedAnimation->Rewind(Str("walk"));
    EXPECT_FLOAT_EQ(state->get_time(), 0.0f);

    // A cross-fade of 0.001 s is a play: the other state stops at once.
    managedAnimation->Play(Str("walk"));
    managedAnimation->CrossFade(Str("run"), 0.001f);
    EXPECT_FALSE(managedAnimation->IsPlaying(Str("walk")));
    EXPECT_TRUE(managedAnimation->IsPlaying(Str("run")));

    state->set_layer(3);
    EXPECT_EQ(native->GetLayer(), 3);
    EXPECT_NE(native->GetDirty(), 0);  // re-sorted into its layer at the next sample
    state->set_blendMode(ME::AnimationBlendMode::Additive);
    // The native side keeps the blend mode as a plain number, with Additive stored as 1.
    EXPECT_EQ(native->GetBlendMode(), 1);
    managedAnimation->SyncLayer(3);
    state->set_enabled(false);
    EXPECT_FALSE(native->IsEnabled());
}

TEST_F(AnimationBindingTest, DefaultClipAndAddedClips) {
    // The default clip is separate from the clip list: the fixture set two clips, yet there is no
    // default until SetClip.
    EXPECT_EQ(managedAnimation->get_clip(), nullptr);
    EXPECT_FALSE(managedAnimation->Play());  // no default clip
    // Set on the native component and read back through the managed one, so both must look at the
    // same value.
    animation->SetClip(run);
    EXPECT_EQ(managedAnimation->get_clip(), WrapperOf<ME::AnimationClip>(run));
    EXPECT_TRUE(managedAnimation->Play(ME::PlayMode::StopAll));
    EXPECT_TRUE(managedAnimation->IsPlaying(Str("run")));

    auto* managedWalk = WrapperOf<ME::AnimationClip>(walk);
    EXPECT_FLOAT_EQ(managedWalk->get_length(), 1.0f);
    // The same clip under a second name becomes a state of its own, which takes the count from 2
    // to 3 and leaves "walk" in place.
    managedAnimation->AddClip(managedWalk, Str("walkAgain"));
    EXPECT_EQ(managedAnimation->GetStateCount(), 3);
    ME::AnimationState* added = managedAnimation->get_Item(Str("walkAgain"));
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->get_length(), 1.0f);

    // A missing clip raises before anything changes.
    Raised r = RaisedBy([&] { managedAnimation->AddClip(nullptr, Str("none")); });
    ASSERT_NE(r.ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(r.ex), nullptr);
    EXPECT_EQ(r.message, "");
    // Still 3: the failed call added no state named "none".
    EXPECT_EQ(managedAnimation->GetStateCount(), 3);
}

TEST_F(AnimationBindingTest, DestroyedComponentAndItsStatesRaiseNullReference) {
    // The state's managed object has to be fetched while the component is alive, so that the later
    // calls have a handle whose native state has gone.
    ME::AnimationState* state = managedAnimation->get_Item(Str("walk"));
    ASSERT_NE(state, nullptr);
    DestroyObjectImmediate(root, false);
    // Keeps TearDown from destroying the root a second time.
    root = nullptr;
    // Both kinds of handle raise the same exception type, but the message tells them apart: empty
    // for the component, "GetRef" for its states.
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"Play", [&] { managedAnimation->Play(Str("walk")); }, ""},
        {"GetStateCount", [&] { managedAnimation->GetStateCount(); }, ""},
        {"Sample", [&] { managedAnimation->Sample(); }, ""},
        {"state.time", [&] { state->get_time(); }, "GetRef"},
        {"state.weight", [&] { state->set_weight(1.0f); }, "GetRef"},
    };
    for (const Case& c : cases) {
        Raised r = RaisedBy(c.call);
        ASSERT_NE(r.ex, nullptr) << c.name;
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(r.ex), nullptr) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
}

TEST_F(AnimationBindingTest, ClipEventsAreCopiesKeptInTimeOrder) {
    auto* clip = WrapperOf<ME::AnimationClip>(walk);
    // The wrapper is fetched before the clip is destroyed, which leaves a managed object without a
    // native one behind it.
    AnimationClip* gone = CreateObject<AnimationClip>();
    auto* goneClip = WrapperOf<ME::AnimationClip>(gone);
    DestroyObjectImmediate(gone, false);
    // A null event is refused before the clip is looked at, even a destroyed one.
    for (ME::AnimationClip* target : {clip, goneClip}) {
        Raised r = RaisedBy([&] { target->AddEvent(nullptr); });
        ASSERT_NE(r.ex, nullptr);
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(r.ex), nullptr);
        EXPECT_EQ(r.message, "(null)");
    }
    // With an event, the destroyed clip is the error.
    Raised dead = RaisedBy([&] { goneClip->AddEvent(managed::New<ME::AnimationEvent>()); });
    ASSERT_NE(dead.ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(dead.ex), nullptr);
    EXPECT_EQ(dead.message, "");

    // The later event is added first, so insertion order and time order differ: "Land" at 0.75 s
    // goes in before "Jump" at 0.25 s, and "Jump" must still end up at index 0.
    auto* late = managed::New<ME::AnimationEvent>();
    late->set_time(0.75f);
    late->set_functionName(Str("Land"));
    late->set_intParameter(7);
    auto* early = managed::New<ME::AnimationEvent>();
    early->set_time(0.25f);
    early->set_functionName(Str("Jump"));
    early->set_stringParameter(Str("high"));
    clip->AddEvent(late);
    clip->AddEvent(early);
    late->set_functionName(Str("Changed"));  // the clip keeps its own copy

    const AnimationClip::Events& events = walk->GetEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].functionName, "Jump");
    EXPECT_EQ(events[0].data, "high");
    EXPECT_EQ(events[1].functionName, "Land");
    EXPECT_EQ(events[1].intParameter, 7);
    // The firing state is filled in while an event fires; a stored event carries none.
    EXPECT_EQ(events[1].state, nullptr);
}

TEST_F(AnimationBindingTest, ScriptMadeEventFieldsAndTheFiringState) {
    auto* evt = managed::New<ME::AnimationEvent>();
    // A script-made event is marked as owner of its native record, unlike one lent to a script
    // while it fires.
    EXPECT_EQ(evt->m_OwnsData, 1);
    // A new record: empty texts, every number 0, no object and no state.
    EXPECT_EQ(Text(evt->get_functionName()), "");
    EXPECT_EQ(Text(evt->get_data()), "");
    EXPECT_EQ(evt->get_time(), 0.0f);
    EXPECT_EQ(evt->get_intParameter(), 0);
    EXPECT_EQ(evt->get_objectReferenceParameter(), nullptr);
    EXPECT_EQ(evt->get_animationState(), nullptr);

    // The last character takes two bytes in UTF-8, so an equal result shows that the text is
    // converted in both directions and not cut or copied bytewise.
    evt->set_stringParameter(Str("caf\xc3\xa9"));
    EXPECT_EQ(Text(evt->get_data()), "caf\xc3\xa9");  // one field under two names
    // Null is stored as empty text: reading gives "" and not "<null>".
    evt->set_data(nullptr);
    EXPECT_EQ(Text(evt->get_stringParameter()), "");
    evt->set_floatParameter(-1.5f);
    EXPECT_EQ(evt->get_floatParameter(), -1.5f);
    evt->set_intParameter(-9);
    EXPECT_EQ(evt->get_intParameter(), -9);
    evt->set_time(0.4f);
    EXPECT_EQ(evt->get_time(), 0.4f);
    evt->set_messageOptions(ME::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(evt->get_messageOptions(), ME::SendMessageOptions::DontRequireReceiver);
    auto* clipWrapper = WrapperOf<ME::AnimationClip>(run);
    evt->set_objectReferenceParameter(clipWrapper);
    // The record keeps the object's instance ID. The getter turns that ID back into the object's
    // one wrapper, which is why the pointer comparison after it holds.
    EXPECT_EQ(reinterpret_cast<Morva::AnimationEvent*>(evt->m_Ptr)->objectReferenceParameter.GetInstanceID(),
              run->GetInstanceID());
    EXPECT_EQ(evt->get_objectReferenceParameter(), clipWrapper);
    evt->set_objectReferenceParameter(nullptr);
    EXPECT_EQ(evt->get_objectReferenceParameter(), nullptr);

    // While the record fires for a state, the event hands out that state's one managed object.
    auto* record = reinterpret_cast<Morva::AnimationEvent*>(evt->m_Ptr);
    // Set by hand in place of a real firing, so the getter can be tested without running the
    // animation.
    record->state = animation->GetState("run");
    EXPECT_EQ(evt->get_animationState(), managedAnimation->get_Item(Str("run")));
    // The record must not keep pointing at a state that TearDown is about to destroy with the
    // component.
    record->state = nullptr;
}

// An event added from script fires through the component into a game script, which sees the
// firing state; the lent event is out of scope once the script returned.
TEST_F(AnimationBindingTest, AddedEventReachesAScriptWithItsFiringState) {
    // Registration changes the game image for the whole process, so it runs once even when the
    // test is repeated.
    static std::once_flag registered;
    std::call_once(registered, [] { managed::ClassList<AnimationEventReceiver>::Register(managed::GetGameImage()); });
    std::string error;
    ASSERT_NE(
        AddComponentByClassID(*root, Morva::MonoBehaviour::kClassID,
                              managed::GetGameImage()->FindClass("AnimationBindingTests", "AnimationEventReceiver"),
                              nullptr, &error),
        nullptr)
        << error;
    // Left-over entries from an earlier run would break both the check for emptiness and the exact
    // comparison below.
    AnimationEventReceiver::s_seen.clear();
    AnimationEventReceiver::s_lent = nullptr;

    auto* evt = managed::New<ME::AnimationEvent>();
    evt->set_time(0.5f);
    evt->set_functionName(Str("OnStep"));
    evt->set_intParameter(5);
    WrapperOf<ME::AnimationClip>(walk)->AddEvent(evt);

    // UpdateAnimation takes absolute time, so the steps are offsets from the current clock, or
    // from 0 when there is no time manager.
    const double start = GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetTimeDouble() : 0.0;
    managedAnimation->Play(Str("walk"));
    // The event lies at 0.5 s. A step to 0.25 s stops short of it and must fire nothing; the step
    // to 0.6 s passes it and fires it exactly once.
    animation->UpdateAnimation(start + 0.25);
    EXPECT_TRUE(AnimationEventReceiver::s_seen.empty());
    animation->UpdateAnimation(start + 0.6);
    EXPECT_EQ(AnimationEventReceiver::s_seen, (std::vector<std::string>{"OnStep:5:walk"}));
    EXPECT_EQ(AnimationEventReceiver::s_state, managedAnimation->get_Item(Str("walk")));
    ASSERT_NE(AnimationEventReceiver::s_lent, nullptr);
    // The pointer itself is still good, but the event behind it was lent for the length of the
    // callback, so reading a field raises.
    Raised r = RaisedBy([] { AnimationEventReceiver::s_lent->get_time(); });
    ASSERT_NE(r.ex, nullptr);
    EXPECT_EQ(r.message, "Animation Event is out of scope");
    EXPECT_EQ(evt->get_time(), 0.5f);  // the script's own event is untouched
}

// The curves here stand alone, so the managed world is enough and no game object is needed.
class AnimationCurveBindingTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
};

TEST_F(AnimationCurveBindingTest, KeysAreSortedCopiedAndEvaluated) {
    // The keys arrive at times 2, 0 and 1 and lie on the line value = 10 * time with tangents of
    // 10. Once sorted, key i has time i and value 10 * i, and the curve is straight: 1.5 gives 15.
    auto* keys = managed::Array<ME::Keyframe>::New(3);
    (*keys)[0] = ME::Keyframe::Make(2.0f, 20.0f, 10.0f, 10.0f);
    (*keys)[1] = ME::Keyframe::Make(0.0f, 0.0f, 10.0f, 10.0f);
    (*keys)[2] = ME::Keyframe::Make(1.0f, 10.0f, 10.0f, 10.0f);
    auto* curve = managed::New<ME::AnimationCurve>(keys);
    (*keys)[0].m_Value = 99.0f;  // the curve holds its own copy
    ASSERT_EQ(curve->get_length(), 3);
    // At index 2 the value must be 20: a 99 would mean that the curve still shares the script's
    // array.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(curve->get_Item(i).m_Time, float(i));
        EXPECT_EQ(curve->get_Item(i).m_Value, 10.0f * float(i));
    }
    EXPECT_NEAR(curve->Evaluate(1.5f), 15.0f, 1e-4f);
    EXPECT_NEAR(curve->Evaluate(-3.0f), 0.0f, 1e-6f);  // clamped before the first key
    EXPECT_NEAR(curve->Evaluate(9.0f), 20.0f, 1e-6f);  // and after the last
    managed::Array<ME::Keyframe>* copy = curve->get_keys();
    ASSERT_EQ(copy->Length(), 3);
    EXPECT_EQ((*copy)[2].m_Time, 2.0f);
    EXPECT_EQ((*copy)[2].m_InTangent, 10.0f);

    // A curve without keys is valid: it has length 0, gives an empty array rather than null, and
    // evaluates to 0.
    auto* empty = managed::New<ME::AnimationCurve>();
    EXPECT_EQ(empty->get_length(), 0);
    EXPECT_EQ(empty->get_keys()->Length(), 0);
    EXPECT_EQ(empty->Evaluate(1.0f), 0.0f);
}

TEST_F(AnimationCurveBindingTest, IndexAndLostCurveErrors) {
    auto* keys = managed::Array<ME::Keyframe>::New(1);
    (*keys)[0] = ME::Keyframe::Make(0.0f, 1.0f);
    auto* curve = managed::New<ME::AnimationCurve>(keys);
    // Created without running its constructor, so no native curve stands behind it.
    auto* lost = managed::New<ME::AnimationCurve>(managed::NoConstructorTag{});
    struct Case {
        const char* name;
        std::function<void()> call;
        // Chooses the expected exception type: index out of range when true, null reference when
        // false.
        bool indexError;
        const char* message;
    } cases[] = {
        {"index 1 of 1", [&] { curve->get_Item(1); }, true, "GetKey"},
        {"index -1", [&] { curve->get_Item(-1); }, true, "GetKey"},
        // A negative index is refused before the missing curve is noticed.
        {"index -1 without curve", [&] { lost->get_Item(-1); }, true, "GetKey"},
        {"index 0 without curve", [&] { lost->get_Item(0); }, false, "GetRef"},
        {"Evaluate without curve", [&] { lost->Evaluate(0.0f); }, false, "GetRef"},
        {"length without curve", [&] { lost->get_length(); }, false, "GetRef"},
        {"keys without curve", [&] { lost->get_keys(); }, false, "GetRef"},
    };
    for (const Case& c : cases) {
        Raised r = RaisedBy(c.call);
        ASSERT_NE(r.ex, nullptr) << c.name;
        if (c.indexError)
            EXPECT_NE(dynamic_cast<System::IndexOutOfRangeException*>(r.ex), nullptr) << c.name;
        else
            EXPECT_NE(dynamic_cast<System::NullReferenceException*>(r.ex), nullptr) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
}

// A game script with fields a skeletal animation's curves drive (through the binding cache).
class CurveDrivenScript : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("AnimationBindingTests", CurveDrivenScript, MorvaEngine::MonoBehaviour)
  public:
    // Starts at a value other than 0, so reading 1 through the binding shows that the real field
    // was reached.
    float weight = 1.0f;
    bool lit = false;
};
// The binder finds fields by name in the class's metadata, so a field driven by a curve must be
// listed here.
MORVA_BIND(CurveDrivenScript) {
    MORVA_FIELD(weight);
    MORVA_FIELD(lit);
}

// Builds the key the binding cache looks up. The attribute travels as a hash, not as text, and the
// custom type is narrowed to one byte, so it must lie between 0 and 255.
GenericBinding CurveDrivenBinding(const char* attribute, int customType = 0) {
    GenericBinding binding;
    binding.attribute = kinetra::HashName(attribute);
    binding.classID = 114;
    binding.customType = uint8_t(customType);
    return binding;
}

TEST(AnimationScriptPropertyTest, ScriptFieldsAndTheEnabledStateBindAndTakeWrites) {
    scriptingtest::EnsureScriptingWorld();
    static std::once_flag registered;
    std::call_once(registered, [] { managed::ClassList<CurveDrivenScript>::Register(managed::GetGameImage()); });
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Driven");
    std::string error;
    Morva::MonoBehaviour* behaviour = AsMonoBehaviour(AddComponentByClassID(
        *go, Morva::MonoBehaviour::kClassID,
        managed::GetGameImage()->FindClass("AnimationBindingTests", "CurveDrivenScript"), nullptr, &error));
    ASSERT_NE(behaviour, nullptr) << error;
    // GetInstance gives the managed side of the component. Holding it lets the test compare the
    // real fields with what was written through the bindings.
    auto* script = static_cast<CurveDrivenScript*>(static_cast<System::Object*>(behaviour->GetInstance()));
    ASSERT_NE(script, nullptr);

    AnimationBindingCache& cache = GetAnimationBindingCache();
    BoundProperty weight;
    // Reports the kind of value found and fills in the property, which is then enough to read and
    // write without another lookup.
    EXPECT_EQ(cache.BindFloat(CurveDrivenBinding("weight"), *go->GetTransform(), weight), kFloatValueType);
    EXPECT_EQ(weight.target, behaviour);
    EXPECT_EQ(ReadBoundFloat(weight), 1.0f);
    EXPECT_TRUE(WriteBoundFloat(weight, 2.5f));
    EXPECT_EQ(script->weight, 2.5f);

    BoundProperty lit;
    EXPECT_EQ(cache.BindFloat(CurveDrivenBinding("lit"), *go->GetTransform(), lit), kBoolValueType);
    // Values travel as floats whatever the field's type; for a bool field a written 1.0 becomes
    // true.
    EXPECT_TRUE(WriteBoundFloat(lit, 1.0f));
    EXPECT_TRUE(script->lit);

    // A reference curve on a float field and a field the script lacks stay unbound.
    GenericBinding asReference = CurveDrivenBinding("weight");
    asReference.isPPtrCurve = 1;
    // Shared by both failing lookups; its kind must still be none after them, so a failed bind
    // leaves nothing to write through.
    BoundProperty none;
    EXPECT_EQ(cache.BindObjectReference(asReference, *go->GetTransform(), none), kUnboundValue);
    EXPECT_EQ(cache.BindFloat(CurveDrivenBinding("missing"), *go->GetTransform(), none), kUnboundValue);
    EXPECT_EQ(none.kind, kBoundNone);

    // The enabled state through the script components' custom binding.
    BoundProperty enabled;
    EXPECT_EQ(cache.BindFloat(CurveDrivenBinding("m_Enabled", 24), *go->GetTransform(), enabled), kBoolValueType);
    EXPECT_EQ(ReadBoundFloat(enabled), 1.0f);
    // Writing 0 switches the component off through its native enabled state rather than through a
    // script field.
    WriteBoundFloat(enabled, 0.0f);
    EXPECT_FALSE(behaviour->GetEnabled());
    // There is no fixture here, so the test destroys its own object, and the script component goes
    // with it.
    DestroyObjectImmediate(go, false);
}

}  // namespace AnimationBindingApiTests
