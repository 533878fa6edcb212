/*
 * Runs the script-side Object calls against real engine objects and checks comparison with null,
 * liveness, naming, cloning, destruction, searching and dereferencing. The fixture puts a time
 * manager and a delayed-call manager in their global slots and drives both from a clock that moves
 * only when a test calls Frame, so delayed destruction is repeatable. Tests usually hold an object
 * twice, as the native pointer from Make and as the script wrapper from Wrap, act through one and
 * check through the other. Objects are recorded by instance ID, and teardown destroys those that
 * still exist before it takes the managers away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/tests/ScriptingWorld.h"

using MObject = MorvaEngine::Object;

// A script behaviour with nothing of its own, attached where a test needs a behaviour to switch
// off. The namespace and name given to the macro are the ones FindClass looks up later, so the two
// must change together.
class DestroyProbe : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("OTests", DestroyProbe, MorvaEngine::MonoBehaviour)
};

namespace ObjectApiSuite {
using Morva::Behaviour;
using Morva::Transform;

// A null string becomes "<null>", which keeps a missing text apart from an empty one and from the
// text "null" that a dead handle gives.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

// Game objects made by the test, with the time and delayed-call managers in their slots.
class ObjectApiTest : public ::testing::Test {
  protected:
    // The factories for both manager types are in place before CreateObject makes the managers,
    // and each manager enters its slot as soon as it exists. Tests can then count on both being
    // reachable from their first line.
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        factories_.push_back(ScopedClassFactory::For<TimeManager>());
        factories_.push_back(ScopedClassFactory::For<DelayedCallManager>());
        // The callback ignores its pointer argument: the clock is a static member, so a lambda
        // without captures can read it.
        SetTimeManagerClock([](void*) { return s_clock; }, nullptr);
        time_ = CreateObject<TimeManager>();
        SetGlobalManagerAt(kTimeManager, time_);
        delayed_ = CreateObject<DelayedCallManager>();
        SetGlobalManagerAt(kDelayedCallManager, delayed_);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    // Runs in the reverse sense of SetUp. The test's objects go while both managers are still in
    // their slots, and each slot is emptied before its manager is destroyed, so that no slot ever
    // points at a freed manager. The factories are dropped last.
    void TearDown() override {
        // Many tests destroy their own objects, so a stored pointer could dangle. An ID whose
        // object is gone finds nothing and is skipped.
        for (int32_t id : created_) {
            if (Morva::Object* o = FindObjectFromInstanceID(id)) DestroyObjectImmediate(o, true);
        }
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(delayed_);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time_);
        SetTimeManagerClock(nullptr, nullptr);
        SetConsoleFilterCallback(nullptr);
        factories_.clear();
    }
    // The name list of CreateGameObject ends with nullptr. Whatever is made here is cleaned up by
    // TearDown; an object made in another way must have its ID added to created_ by hand.
    Morva::GameObject* Make(const char* name) {
        Morva::GameObject* go = CreateGameObject(name, "Transform", nullptr);
        created_.push_back(go->GetInstanceID());
        return go;
    }
    MObject* Wrap(Morva::Object* o) { return static_cast<MObject*>(GetScriptingWrapper(o)); }
    // The order matters: the clock moves first, the time manager then reads it, and the delayed
    // calls run last, so they are judged against the new time. A call that falls due within this
    // step therefore runs in this step.
    void Frame(double seconds) {
        s_clock += seconds;
        time_->Update();
        delayed_->Update(2);
    }
    // Static and not reset by SetUp, so it keeps growing from test to test within one process.
    // Tests must measure time as a difference from a start value and not expect a fixed reading.
    static inline double s_clock = 100.0;
    std::vector<ScopedClassFactory> factories_;
    std::vector<int32_t> created_;
    TimeManager* time_ = nullptr;
    DelayedCallManager* delayed_ = nullptr;
};

// Covers the three ways a handle can mean nothing: a null pointer, a wrapper whose object was
// destroyed, and a wrapper that was never bound. All of them must compare equal to null.
TEST_F(ObjectApiTest, DestroyedHandlesCompareEqualToNull) {
    MObject* liveA = Wrap(Make("A"));
    MObject* deadB = Wrap(Make("B"));
    MObject* deadC = Wrap(Make("C"));
    MObject* unbound = managed::New<MObject>();
    DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(deadB), true);
    DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(deadC), true);
    auto* text = System::String::New("not an engine object");
    // Each row is checked with both operators, so inequality has to be the exact opposite of
    // equality. Two dead handles are equal although they stood for different objects, because both
    // count as null.
    struct Case {
        const char* what;
        MObject* lhs;
        MObject* rhs;
        bool equal;
    } cases[] = {
        {"live == null", liveA, nullptr, false},  {"null == live", nullptr, liveA, false},
        {"live == itself", liveA, liveA, true},   {"dead == null", deadB, nullptr, true},
        {"null == dead", nullptr, deadB, true},   {"dead == other dead", deadB, deadC, true},
        {"live == dead", liveA, deadB, false},    {"unbound == null", unbound, nullptr, true},
        {"null == null", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MObject::op_Equality(c.lhs, c.rhs), c.equal) << c.what;
        EXPECT_EQ(MObject::op_Inequality(c.lhs, c.rhs), !c.equal) << c.what;
    }
    EXPECT_TRUE(MObject::op_Implicit(liveA));
    EXPECT_FALSE(MObject::op_Implicit(deadB));
    EXPECT_FALSE(MObject::op_Implicit(unbound));
    EXPECT_FALSE(liveA->Equals(text));
    EXPECT_TRUE(deadB->Equals(text));  // a non-engine argument counts as null
    // The managed reference type answers null too.
    managed::Ref<MObject> ref(deadB);
    EXPECT_FALSE(ref);
    // What stays usable on a dead handle.
    EXPECT_NE(deadB->GetInstanceID(), 0);
    // The hash is the instance ID, which stays in the wrapper after its object is gone. A dead
    // handle used as a key in a hashed collection can thus still be found.
    EXPECT_EQ(deadB->GetHashCode(), deadB->GetInstanceID());
    EXPECT_EQ(Text(deadB->ToString()), "null");
    // Neither call is wrapped in CatchManaged: destroying what is already gone has to return
    // quietly, while get_name on the same handle raises.
    MObject::Destroy(deadB);
    MObject::DestroyImmediate(deadB);
    System::Exception* ex = managed::CatchManaged([&] { deadB->get_name(); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(Text(ex->get_Message()), "");
}

// Every way a wrapper comes to stand for no object, and the ways it still stands for one: the
// liveness test (Ref, the truth value, == null) and the raising dereference of the engine calls
// agree in each.
TEST_F(ObjectApiTest, LivenessFollowsTheCachedPointerAndTheInstanceIDInEveryWayAnObjectGoes) {
    struct Case {
        const char* what;
        MObject* wrapper;
        bool alive;
    };
    // On the stack, where the collector sees the wrappers no engine object holds any more.
    Case cases[8];
    int count = 0;
    // Does not check the bound of the array. Seven of its eight places are used, so one more case
    // fits before the array has to grow.
    auto add = [&](const char* what, MObject* wrapper, bool alive) { cases[count++] = {what, wrapper, alive}; };

    // The unload takes every scene object, so it comes first; the shared world's level managers
    // are kept out of it.
    MObject* unloaded = Wrap(Make("unloaded"));
    // Keeps the slot number beside each manager, so that each one goes back exactly where it was.
    std::vector<std::pair<int, Morva::Object*>> levelManagers;
    for (int slot = 0; slot < kManagerCount; ++slot) {
        Morva::Object* m = GlobalManagerAt(slot);
        if (m != nullptr && IsDerivedFrom(m->GetCachedClassID(), LevelGameManager::kClassID)) {
            levelManagers.emplace_back(slot, m);
            SetGlobalManagerAt(slot, nullptr);
        }
    }
    UnloadLevel();
    // Restored straight after the unload, before the remaining cases create and destroy further
    // objects.
    for (auto& [slot, m] : levelManagers) SetGlobalManagerAt(slot, m);
    add("destroyed by a level unload", unloaded, false);

    add("bound", Wrap(Make("bound")), true);
    // Destroyed through the native call, without the script side taking part, so the wrapper has
    // to learn of it from the engine.
    MObject* native = Wrap(Make("destroyed natively"));
    DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(native), true);
    add("destroyed natively", native, false);

    MObject* scripted = Wrap(Make("destroyed by script"));
    MObject::Destroy(scripted);
    // Destroy only schedules the removal. Without this frame the wrapper would still be alive and
    // the case below would fail.
    Frame(0.1);
    add("destroyed by script", scripted, false);

    // Only this frame's locals keep it; its object's handle is gone with the object.
    MObject* outliving = Wrap(Make("outlives a collection"));
    // Read before the object goes, to be compared after the collection. An equal value shows that
    // the wrapper and its contents survived, even though its object did not.
    const int32_t outlivingID = outliving->GetInstanceID();
    DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(outliving), true);
    managed::Collect();
    managed::RunPendingFinalizers();
    EXPECT_EQ(outliving->GetInstanceID(), outlivingID);
    add("outlived its object across a collection", outliving, false);

    // The object exists from here on but is bound to the wrapper only after the loop at the end,
    // since the loop expects that wrapper to be dead.
    Morva::GameObject* later = Make("bound later");
    MObject* unbound = static_cast<MObject*>(NewScriptingWrapperForClassID(Morva::GameObject::kClassID));
    add("made before its object is bound", unbound, false);

    // A cleared cached pointer with a live object behind the instance ID: found through the ID.
    Morva::GameObject* byID = Make("instance ID only");
    MObject* idOnly = managed::New<MObject>();
    // Only the ID is set. A liveness test that looked at the cached pointer alone would call this
    // wrapper dead, though its object can be found.
    SetScriptingWrapperInstanceID(idOnly, byID->GetInstanceID());
    add("cached pointer clear, object alive", idOnly, true);

    // Asks the same question in five ways: the truth value of Ref, its comparison with null, the
    // implicit conversion, equality with null, and whether an engine call raises. The ASSERT
    // leaves only this lambda, so one failing case does not keep the others from running.
    auto check = [](const Case& c) {
        managed::Ref<MObject> ref(c.wrapper);
        EXPECT_EQ(static_cast<bool>(ref), c.alive) << c.what;
        EXPECT_EQ(ref == nullptr, !c.alive) << c.what;
        EXPECT_EQ(MObject::op_Implicit(c.wrapper), c.alive) << c.what;
        EXPECT_EQ(MObject::op_Equality(c.wrapper, nullptr), !c.alive) << c.what;
        System::Exception* ex = managed::CatchManaged([&] { c.wrapper->get_name(); });
        if (c.alive) {
            EXPECT_EQ(ex, nullptr) << c.what;
        } else {
            ASSERT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << c.what;
            EXPECT_EQ(Text(ex->get_Message()), "") << c.what;
        }
    };
    // The checks start once every case has been set up, so each wrapper must also give the right
    // answer after all the later creations, destructions and the collection.
    for (int i = 0; i < count; ++i) check(cases[i]);

    // Binding brings the early wrapper to life.
    ASSERT_EQ(BindScriptingWrapper(unbound, later), unbound);
    // This is the very wrapper that counted as dead in the loop, so its state must be worked out
    // anew and not remembered from the first question.
    check({"bound after it was made", unbound, true});
}

TEST_F(ObjectApiTest, NamesHideFlagsAndText) {
    Morva::GameObject* go = Make("Player");
    MObject* handle = Wrap(go);
    EXPECT_EQ(Text(handle->get_name()), "Player");
    handle->set_name(System::String::New("Hero"));
    EXPECT_STREQ(go->GetName(), "Hero");
    // A null name is accepted and stored as an empty one; it does not raise.
    handle->set_name(nullptr);
    EXPECT_STREQ(go->GetName(), "");
    // Puts the first name back, because the texts expected below are built from it.
    handle->set_name(System::String::New("Player"));
    MObject* transform = Wrap(go->GetTransform());
    // A component has no name of its own: it answers with the name of its game object, and its
    // text adds the full class name in brackets.
    EXPECT_EQ(Text(transform->ToString()), "Player (MorvaEngine.Transform)");
    EXPECT_EQ(Text(transform->get_name()), "Player");
    handle->set_hideFlags(MorvaEngine::HideFlags::HideAndDontSave);
    EXPECT_EQ(handle->get_hideFlags(), MorvaEngine::HideFlags::HideAndDontSave);
    // Compares the native number, which ties the script enumerator to the value the engine stores.
    // Renumbering one side alone would fail here.
    EXPECT_EQ(go->GetHideFlags(), 13);
}

// A null argument and a dead one fail differently: null raises ArgumentException with a message, a
// destroyed source raises NullReferenceException.
TEST_F(ObjectApiTest, InstantiateChecksItsArgumentAndNamesTheClone) {
    System::Exception* ex = managed::CatchManaged([] { MObject::Instantiate(nullptr); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(Text(ex->get_Message()), "The thing you want to instantiate is null.");
    // The overload with a position has its own wording, "prefab" where the first says "thing", so
    // the two messages cannot be merged.
    ex =
        managed::CatchManaged([] { MObject::Instantiate(nullptr, MorvaEngine::Vector3{}, MorvaEngine::Quaternion{}); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(Text(ex->get_Message()), "The prefab you want to instantiate is null.");

    MObject* enemy = Wrap(Make("Enemy"));
    MObject* clone = MObject::Instantiate(enemy);
    ASSERT_NE(clone, nullptr);
    // Clones do not come from Make, so their IDs are added here; otherwise they would outlive the
    // test and turn up in later searches.
    created_.push_back(clone->GetInstanceID());
    EXPECT_EQ(Text(clone->get_name()), "Enemy(Clone)");
    EXPECT_NE(clone->GetInstanceID(), enemy->GetInstanceID());

    MObject* placed = MObject::Instantiate(enemy, MorvaEngine::Vector3{1, 2, 3}, MorvaEngine::Quaternion{0, 0, 0, 1});
    ASSERT_NE(placed, nullptr);
    created_.push_back(placed->GetInstanceID());
    // Reads the position from the native transform, so the check does not depend on the
    // script-side getters.
    auto* placedGo = static_cast<Morva::GameObject*>(GetCachedPtrFromScriptingWrapper(placed));
    Vector3f position = placedGo->GetTransform()->GetPosition();
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.z, 3.0f);

    DestroyObjectImmediate(GetCachedPtrFromScriptingWrapper(enemy), true);
    ex = managed::CatchManaged([&] { MObject::Instantiate(enemy); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
}

TEST_F(ObjectApiTest, DestroyWaitsForTheDelayedCallsAndItsDelay) {
    time_->Update();
    time_->Update();
    MObject* now = Wrap(Make("Now"));
    MObject* later = Wrap(Make("Later"));
    // Taken in game time, the same measure the loop below uses, and before the calls are
    // scheduled.
    double start = time_->GetTimeDouble();
    MObject::Destroy(now);
    MObject::Destroy(later, 2.5f);
    MObject::Destroy(nullptr);
    EXPECT_TRUE(MObject::op_Implicit(now));  // alive for the rest of the pass
    // Two and not three: destroying null schedules nothing.
    EXPECT_EQ(delayed_->GetPendingCount(), 2u);
    // A step of 0.1 s is enough for the call without a delay and far too short for the one of 2.5
    // s.
    Frame(0.1);
    EXPECT_FALSE(MObject::op_Implicit(now));
    EXPECT_TRUE(MObject::op_Implicit(later));
    // Alive while less than 2.5 s of game time passed since scheduling, gone after.
    while (time_->GetTimeDouble() - start < 2.6) {
        Frame(0.05);
        double passed = time_->GetTimeDouble() - start;
        // Readings from 2.49 up to the end of the loop are left open, since the summed steps of
        // 0.05 carry rounding errors. At 2.45 the object must be alive; at about 2.5 either answer
        // is accepted; after 2.6 it must be gone.
        if (passed < 2.49) {
            EXPECT_TRUE(MObject::op_Implicit(later)) << passed;
        }
    }
    EXPECT_FALSE(MObject::op_Implicit(later));
}

// Destroy without a delay takes the object out of the frame at once: a behaviour is disabled, a game
// object disables its own behaviours and those of its direct children only.
TEST_F(ObjectApiTest, ImmediateDestroyDisablesBehavioursOfTheObjectAndItsDirectChildren) {
    // The class is registered once per process, because the image it goes into outlives a single
    // test and the test may be run repeatedly.
    static std::once_flag once;
    std::call_once(once, [] { managed::ClassList<DestroyProbe>::Register(managed::GetGameImage()); });
    managed::Class* probe = managed::GetGameImage()->FindClass("OTests", "DestroyProbe");
    // Parents the new object before adding the behaviour and returns both. The lambda returns a
    // value, so it can use only EXPECT; the ASSERT_TRUE after the five calls is what stops the
    // test before a null behaviour is used.
    auto withBehaviour = [&](const char* name, Morva::GameObject* parent) {
        Morva::GameObject* go = Make(name);
        if (parent != nullptr) go->GetTransform()->SetParent(parent->GetTransform());
        std::string error;
        auto* behaviour =
            static_cast<Behaviour*>(AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, probe, nullptr, &error));
        EXPECT_NE(behaviour, nullptr) << error;
        return std::make_pair(go, behaviour);
    };
    // Builds the chain root, child, grandchild and two separate objects, so that depth, delay and
    // destroying only a component can be told apart.
    auto [root, rootBehaviour] = withBehaviour("root", nullptr);
    auto [child, childBehaviour] = withBehaviour("child", root);
    auto [grandchild, grandchildBehaviour] = withBehaviour("grandchild", child);
    auto [delayed, delayedBehaviour] = withBehaviour("delayed", nullptr);
    auto [lone, loneBehaviour] = withBehaviour("lone", nullptr);
    ASSERT_TRUE(rootBehaviour && childBehaviour && grandchildBehaviour && delayedBehaviour && loneBehaviour);

    MObject* rootHandle = Wrap(root);
    MObject* delayedHandle = Wrap(delayed);
    MObject::Destroy(rootHandle);
    MObject::Destroy(delayedHandle, 2.5f);
    // The target here is the component, not its game object, so the object itself must survive the
    // frame.
    MObject::Destroy(Wrap(loneBehaviour), -1.0f);  // a negative delay counts as none
    struct Case {
        const char* what;
        Behaviour* behaviour;
        bool enabled;
    } cases[] = {
        {"destroyed object", rootBehaviour, false},       {"direct child", childBehaviour, false},
        {"deeper descendant", grandchildBehaviour, true}, {"delayed destruction", delayedBehaviour, true},
        {"destroyed behaviour", loneBehaviour, false},
    };
    // Must come before Frame: until the delayed calls run, every object still exists and the
    // native behaviour pointers are valid. Afterwards some of them would dangle.
    for (const Case& c : cases) EXPECT_EQ(c.behaviour->GetEnabled(), c.enabled) << c.what;
    EXPECT_TRUE(MObject::op_Implicit(rootHandle));  // still alive for the rest of the pass
    Frame(0.1);
    EXPECT_FALSE(MObject::op_Implicit(rootHandle));
    // Only about 0.1 s of its 2.5 s have passed, so the delayed object is still there.
    EXPECT_TRUE(MObject::op_Implicit(delayedHandle));
    EXPECT_EQ(lone->GetComponentCount(), 1);  // only the transform is left
}

TEST_F(ObjectApiTest, FindObjectsOfTypeKeepsActiveObjectsInInstanceIDOrder) {
    Morva::GameObject* a = Make("a");
    Morva::GameObject* b = Make("b");
    Morva::GameObject* hidden = Make("hidden");
    hidden->SetActive(false);
    Morva::GameObject* noSave = Make("nosave");
    noSave->SetHideFlags(kDontSave);
    // The base type matches every kind of engine object, so the result also holds objects of the
    // shared world. The test therefore checks membership and order, not a total.
    System::Object* type = GetScriptingTypeObject(managed::ClassOf<MObject>());
    managed::ArrayBase* found = MObject::FindObjectsOfType(type);
    ASSERT_NE(found, nullptr);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < found->Length(); ++i) ids.push_back(MObject::ElementAt(found, i)->GetInstanceID());
    // Strictly less, which rules out duplicates as well as wrong order.
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);
    auto has = [&](Morva::Object* o) { return std::find(ids.begin(), ids.end(), o->GetInstanceID()) != ids.end(); };
    EXPECT_TRUE(has(a));
    EXPECT_TRUE(has(b));
    EXPECT_TRUE(has(a->GetTransform()));
    EXPECT_FALSE(has(hidden));
    // A component follows the active state of its game object and is left out with it.
    EXPECT_FALSE(has(hidden->GetTransform()));
    EXPECT_FALSE(has(noSave));
    // The single search gives the first entry of the full one, which is the match with the lowest
    // instance ID.
    EXPECT_EQ(MObject::FindObjectOfType(type)->GetInstanceID(), ids.front());

    // A type outside the engine objects: logged, null.
    EXPECT_EQ(MObject::FindObjectsOfType(GetScriptingTypeObject(managed::ClassOf<System::String>())), nullptr);
    // A null type gives null and not an empty array, so callers have to test the result before
    // reading its length.
    EXPECT_EQ(MObject::FindObjectsOfType(nullptr), nullptr);
}

TEST_F(ObjectApiTest, GenericFindObjectsOfTypeGivesATypedArrayOfTheSameSearch) {
    Morva::GameObject* a = Make("typed a");
    Morva::GameObject* hidden = Make("typed hidden");
    hidden->SetActive(false);
    managed::Array<MorvaEngine::Transform*>* typed = MObject::FindObjectsOfType<MorvaEngine::Transform>();
    managed::ArrayBase* plain = MObject::FindObjectsOfType(managed::TypeOf<MorvaEngine::Transform>());
    ASSERT_NE(typed, nullptr);
    // Has to stop the test on a difference, because the loop uses one index for both arrays.
    ASSERT_EQ(typed->Length(), plain->Length());
    bool sawA = false;
    for (int32_t i = 0; i < typed->Length(); ++i) {
        // Compares the wrappers themselves: both searches must give the same managed object at the
        // same place, not just two wrappers for one engine object.
        EXPECT_EQ(static_cast<MObject*>((*typed)[i]), MObject::ElementAt(plain, i));
        sawA |= (*typed)[i]->GetInstanceID() == a->GetTransform()->GetInstanceID();
        EXPECT_NE((*typed)[i]->GetInstanceID(), hidden->GetTransform()->GetInstanceID());
    }
    EXPECT_TRUE(sawA);
}

TEST_F(ObjectApiTest, DontDestroyOnLoadKeepsLiveObjectsAndIgnoresDeadOrNull) {
    // Empties the keep list first, since the comparison below is with the whole list.
    GetLevelState().Reset(-1);
    Morva::GameObject* kept = Make("keep");
    MObject* live = Wrap(kept);
    MObject* dead = Wrap(Make("gone"));
    MObject::DestroyImmediate(dead);
    MObject* unbound = managed::New<MObject>();  // never bound: instance ID 0

    // The cast on the null entry gives the braced list a single element type; a bare nullptr would
    // not compile here. No target may raise, whether live, dead, unbound or null.
    for (MObject* target : {live, dead, unbound, static_cast<MObject*>(nullptr)}) {
        EXPECT_EQ(managed::CatchManaged([&] { MObject::DontDestroyOnLoad(target); }), nullptr);
    }
    EXPECT_EQ(GetLevelState().keepList, std::vector<int32_t>{kept->GetInstanceID()});
    // Clears the list again, so that the ID of an object about to be destroyed does not stay
    // behind for other tests.
    GetLevelState().Reset(-1);
}

TEST_F(ObjectApiTest, DereferenceTestsTheExpectedClassWhenResolvingByInstanceID) {
    Morva::GameObject* go = Make("deref");
    Transform* transform = go->GetTransform();
    MObject* handle = managed::New<MObject>();
    SetScriptingWrapperInstanceID(handle, transform->GetInstanceID());  // no cached pointer
    EXPECT_EQ(ScriptingWrapperToObject(handle, Transform::kClassID), transform);
    // Class ID 0 asks for no class test, so whatever the ID leads to is returned.
    EXPECT_EQ(ScriptingWrapperToObject(handle, 0), transform);
    EXPECT_EQ(ScriptingWrapperToObject(handle, Morva::GameObject::kClassID), nullptr);  // unrelated class: none
    // A cached pointer is used as it is; instance ID 0 wins over it.
    SetScriptingWrapperCachedPtr(handle, go);
    // The handle now has the game object as its pointer and the transform's ID. It returns the
    // game object although a transform was asked for: the class is tested only on the way through
    // the ID, so a caller cannot rely on it when a pointer is cached.
    EXPECT_EQ(ScriptingWrapperToObject(handle, Transform::kClassID), go);
    // The pointer is still set, yet an ID of 0 makes the handle stand for nothing, and the raising
    // variant raises.
    SetScriptingWrapperInstanceID(handle, 0);
    EXPECT_EQ(ScriptingWrapperToObject(handle, 0), nullptr);
    System::Exception* ex = managed::CatchManaged([&] { ScriptingWrapperToObjectOrThrow(handle, 0); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(Text(ex->get_Message()), "");

    // Stored references resolve with the class test too.
    EXPECT_EQ(ResolveInstanceReference<Transform>(transform->GetInstanceID()), transform);
    // A stored ID that leads to an object of another class resolves to null, never to a wrongly
    // typed pointer.
    EXPECT_EQ(ResolveInstanceReference<Morva::GameObject>(transform->GetInstanceID()), nullptr);
    EXPECT_EQ(ResolveInstanceReference<Transform>(0), nullptr);
}

// The shared object stays alive throughout, so each lookup from the second thread must find it
// while 300 other objects enter and leave the map.
TEST_F(ObjectApiTest, OtherThreadsResolveUnderTheObjectLockWhileTheMapGrows) {
    Morva::GameObject* go = Make("shared");
    int32_t id = go->GetInstanceID();
    std::atomic<bool> stop{false};
    std::atomic<int> misses{0};
    std::thread reader([&] {
        while (!stop.load()) {
            // Failures are counted in an atomic and checked after the join. The thread only
            // compares the pointer and never reads through it.
            if (ResolveObjectReference(id) != go) ++misses;
        }
    });
    // The main thread adds and removes map entries (rehashing) meanwhile.
    for (int i = 0; i < 300; ++i) {
        // Made without Make because it is destroyed at once; recording its ID would only lengthen
        // the list.
        Morva::GameObject* extra = CreateGameObject("extra", "Transform", nullptr);
        DestroyObjectImmediate(extra, true);
    }
    // Must be set before join, or the reader would loop for ever and join would not return.
    stop = true;
    reader.join();
    EXPECT_EQ(misses.load(), 0);
}

}  // namespace ObjectApiSuite
