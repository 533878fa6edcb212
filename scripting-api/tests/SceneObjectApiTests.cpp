/*
 * Drives game objects, components and transforms through their script classes and compares the
 * answers with the engine's native state. The fixture registers the test scripts once, routes the
 * engine log into a list that belongs to the running test, and destroys what the test created by
 * instance ID. Failures are seen in two ways: as managed exceptions caught around a call, or as
 * entries in that log list. Hierarchy and pose results with simple numbers are compared within a
 * small tolerance, while the world-read tests near the end compare raw bits, so that NaN and the
 * sign of zero count too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/object/TransformWorldReads.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "testsupport/ManagedText.h"

using MorvaEngine::Quaternion;
using MorvaEngine::Space;
using MorvaEngine::Vector3;
using MGameObject = MorvaEngine::GameObject;
using MTransform = MorvaEngine::Transform;
using MComponent = MorvaEngine::Component;

namespace SceneObjectApiSuite {

using managedtest::S;

// Receives the messages in the SendMessage and BroadcastMessage tests: Ping takes an argument and
// Hit takes none, so both forms can be counted separately.
class Mover : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("SceneObjectTests", Mover, MorvaEngine::MonoBehaviour)

  public:
    void Ping(System::Object* value) {
        ++pings;
        // Kept as the bare pointer so that a test can check that the very object it sent has
        // arrived, not an equal copy.
        last = value;
    }
    void Hit() { ++hits; }
    int32_t pings = 0;
    int32_t hits = 0;
    System::Object* last = nullptr;
};
// A second script class unrelated to Mover, so that queries for one can be shown not to return the
// other.
class Idle : public MorvaEngine::MonoBehaviour {
    MORVA_MEMBERLESS_CLASS("SceneObjectTests", Idle, MorvaEngine::MonoBehaviour)
};
// A managed interface scripts implement, directly and through a base class.
class IProbe {
    MORVA_INTERFACE("SceneObjectTests", IProbe)
  public:
    virtual int32_t Probe() = 0;
    virtual ~IProbe() = default;
};
class Prober : public MorvaEngine::MonoBehaviour, public IProbe {
    MORVA_CLASS("SceneObjectTests", Prober, MorvaEngine::MonoBehaviour)
  public:
    int32_t Probe() override { return 1; }
};
// Overrides Probe with a different number, so the result tells which class a query found.
class DeepProber : public Prober {
    MORVA_CLASS("SceneObjectTests", DeepProber, Prober)
  public:
    int32_t Probe() override { return 2; }
};
MORVA_BIND(IProbe) { MORVA_METHOD(Probe); }
// The interface is declared here for the managed class, in addition to the C++ base. DeepProber's
// binding below does not repeat it, yet the interface query is expected to find DeepProber, so the
// declaration has to carry over from Prober.
MORVA_BIND(Prober) { b.Interface<IProbe>(); }
MORVA_BIND(DeepProber) {}

// The messaging tests reach these methods by the names bound here, so renaming one means changing
// the strings in those tests as well.
MORVA_BIND(Mover) {
    MORVA_METHOD(Ping);
    MORVA_METHOD(Hit);
}

// Has to stay different from 29999, which TagsAndLayers uses as a tag number that has no name.
constexpr int kEnemyTag = 20001;

// The engine exception class arrives with the logging API; until then the runtime raises a plain
// exception whose message names it. Either form carries the text.
void ExpectMorvaException(System::Exception* ex, const std::string& message) {
    // ASSERT_NE returns from this helper only. That keeps the null from being read below, but the
    // calling test carries on after the failure.
    ASSERT_NE(ex, nullptr) << "expected: " << message;
    const std::string text = ex->get_Message()->ToUTF8();
    // For the tag error, for instance, the first form expects "Tag: NoSuchTag is not defined!"
    // alone, and the second the same text behind the prefix "MorvaEngine.MorvaException: ".
    if (ex->GetClass()->GetName() == std::string("MorvaException")) {
        EXPECT_EQ(text, message);
    } else {
        EXPECT_EQ(text, "MorvaEngine.MorvaException: " + message);
    }
}

// Compares each component with an absolute tolerance, since these poses pass through quaternions
// and matrices and pick up rounding. It is too loose for large values and useless for NaN; tests
// that need exact results use memcmp.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The log callback captures nothing, so it finds the running test's list through this pointer. It
// is null between tests, and the callback drops messages then.
std::vector<std::string>* s_Reports = nullptr;

class SceneObjectApiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scriptingtest::EnsureScriptingWorld();
        // The flag is static because the suite can be set up more than once in a process, for
        // example when gtest repeats its tests, and the classes should be registered only once.
        static bool registered = false;
        if (registered) return;
        registered = true;
        managed::ClassList<Mover, Idle, IProbe, Prober, DeepProber>::Register(managed::GetGameImage());
        // A result of -1 means that no tag has this name. Asking first leaves tags alone that
        // something else in the process has already registered.
        if (StringToTag("Untagged") == -1) RegisterDefaultTagsAndLayers();
        if (StringToTag("SceneObjectEnemy") == -1) RegisterTag(kEnemyTag, "SceneObjectEnemy");
    }
    void SetUp() override {
        s_Reports = &reports_;
        SetLogReceivedCallback(
            [](const std::string& message, const std::string&, LogType) {
                if (s_Reports != nullptr) s_Reports->push_back(message);
            },
            true);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    // The objects are destroyed while the log callback is still in place, so messages from that go
    // to this test's list. Then the callback is removed and the pointer cleared, before reports_
    // ends with the fixture.
    void TearDown() override {
        // Goes in creation order, so a parent is usually destroyed before its children and takes
        // them with it. Their IDs then no longer resolve and are skipped.
        for (int32_t id : created_)
            if (Morva::Object* o = FindObjectFromInstanceID(id)) DestroyObjectImmediate(o, true);
        SetLogReceivedCallback(nullptr, false);
        SetConsoleFilterCallback(nullptr);
        s_Reports = nullptr;
    }
    MGameObject* Go(const char* name, MGameObject* parent = nullptr) {
        auto* go = managed::New<MGameObject>(S(name));
        created_.push_back(go->GetInstanceID());
        // This form of SetParent keeps the world pose. Under a parent that has already been moved
        // or turned, the new child therefore starts with local values that are not the identity,
        // and a test that needs exact local values must set them.
        if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform());
        return go;
    }
    // Reads the pointer cached in the wrapper without a check, so it has to be called while the
    // game object is still alive.
    static Morva::GameObject* Native(MGameObject* go) {
        return static_cast<Morva::GameObject*>(go->m_MorvaRuntimeReferenceData.cachedPtr);
    }
    // Counts the messages that contain the fragment; a message that contains it twice still counts
    // once.
    size_t Reported(const std::string& fragment) const {
        size_t n = 0;
        for (const std::string& r : reports_) n += r.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    // Instance IDs, which can still be looked up after an object is gone; a destroyed one simply
    // gives null.
    std::vector<int32_t> created_;
    std::vector<std::string> reports_;
};

TEST_F(SceneObjectApiTest, ConstructorsCreateBoundGameObjectsWithATransform) {
    auto* unnamed = managed::New<MGameObject>();
    created_.push_back(unnamed->GetInstanceID());
    EXPECT_EQ(unnamed->get_name()->ToUTF8(), "New Game Object");
    MTransform* transform = unnamed->get_transform();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->get_gameObject(), unnamed);
    EXPECT_EQ(unnamed->get_gameObject(), unnamed);

    // The constructor that takes types adds one component for each element, on top of the
    // transform.
    auto* types = managed::Array<System::Type*>::New(2);
    (*types)[0] = managed::TypeOf<Mover>();
    (*types)[1] = managed::TypeOf<Idle>();
    auto* withScripts = managed::New<MGameObject>(S("WithScripts"), types);
    created_.push_back(withScripts->GetInstanceID());
    EXPECT_NE(withScripts->GetComponent<Mover>(), nullptr);
    EXPECT_NE(withScripts->GetComponent<Idle>(), nullptr);

    // The wrapper of a game object made by the engine is bound without making another one.
    std::vector<Morva::Object*> before, after;
    Morva::GameObject* engineMade = CreateGameObject("EngineMade", "Transform", nullptr);
    created_.push_back(engineMade->GetInstanceID());
    // Counted after the engine object exists but before its wrapper is asked for, so a wrapper
    // that created a game object of its own would raise the second count by one.
    FindObjectsOfClass(Morva::GameObject::kClassID, &before, false);
    auto* wrapper = static_cast<MGameObject*>(GetScriptingWrapper(engineMade));
    // Going to the transform and back must end at the same wrapper, not at another one for the
    // same game object.
    EXPECT_EQ(wrapper->get_transform()->get_gameObject(), wrapper);
    FindObjectsOfClass(Morva::GameObject::kClassID, &after, false);
    EXPECT_EQ(after.size(), before.size());

    // A null list of types fails after the game object exists.
    MGameObject* partial = nullptr;
    System::Exception* ex = managed::CatchManaged([&] {
        // Allocation and constructor are run as two steps so that partial is already set when the
        // constructor raises. With a single New call the exception would come before the
        // assignment and the half-made object could not be examined.
        partial = managed::New<MGameObject>(managed::NoConstructorTag{});
        partial->Ctor(S("Partial"), nullptr);
    });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    ASSERT_NE(partial, nullptr);
    // The game object exists in spite of the exception, so it has to be recorded for TearDown like
    // the others.
    created_.push_back(partial->GetInstanceID());
    EXPECT_TRUE(MorvaEngine::Object::op_Implicit(partial));
}

TEST_F(SceneObjectApiTest, AddAndGetComponentsByTypeAndName) {
    MGameObject* go = Go("Adder");
    Mover* mover = go->AddComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(go->GetComponent<Mover>(), mover);
    EXPECT_EQ(go->GetComponent<Idle>(), nullptr);  // absent: null, never a cast failure
    // A query for a base class is answered by a script derived from it.
    EXPECT_EQ(go->GetComponent<MorvaEngine::MonoBehaviour>(), mover);
    EXPECT_EQ(go->GetComponent<MTransform>(), go->get_transform());
    EXPECT_EQ(go->GetComponent(S("Transform")), go->get_transform());
    // The class name is enough; the namespace it was declared with is not part of the string.
    EXPECT_EQ(go->GetComponent(S("Mover")), mover);
    EXPECT_EQ(go->GetComponent(S("")), nullptr);
    EXPECT_EQ(mover->GetComponent<MTransform>(), go->get_transform());
    EXPECT_EQ(mover->GetComponent(S("Mover")), mover);

    // The cast picks the overload that takes a type, since a bare nullptr would fit the string
    // overload as well.
    System::Exception* ex = managed::CatchManaged([&] { go->GetComponent(static_cast<System::Type*>(nullptr)); });
    ASSERT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "Type cannot be null.");
    // Unlike GetComponent, adding a null type raises nothing and returns null.
    EXPECT_EQ(go->AddComponent(static_cast<System::Type*>(nullptr)), nullptr);

    // A second transform is refused with a logged reason.
    EXPECT_EQ(go->AddComponent<MTransform>(), nullptr);
    // Exactly one message in the whole test so far, so the failed lookups and the null type above
    // logged nothing.
    EXPECT_EQ(reports_.size(), 1u);
    managed::ArrayBase* all = mover->GetComponents(managed::TypeOf<MComponent>());
    // The transform and the Mover; the refused second transform left nothing behind.
    EXPECT_EQ(all->Length(), 2);
}

TEST_F(SceneObjectApiTest, ComponentListsReuseTheirArrayWhenLongEnoughAndAdvanceTheirVersion) {
    using MoverList = System::Collections::Generic::List<Mover*>;
    MGameObject* root = Go("ListRoot");
    // The scripts sit on the children and not on the searched object itself, so the expected
    // counts are exactly 10 and 3.
    for (int i = 0; i < 10; ++i) Go("ListChild", root)->AddComponent<Mover>();
    MGameObject* few = Go("ListFew");
    for (int i = 0; i < 3; ++i) Go("ListFewChild", few)->AddComponent<Mover>();

    struct Case {
        MGameObject* searched;
        int32_t found;
        bool keepsArray;
    };
    for (const Case& c : {Case{few, 3, true}, Case{root, 10, false}}) {
        // The capacity of 8 lies between the two result counts: 3 fit into the existing array,
        // while 10 do not and need a new one, which is then exactly 10 long.
        auto* list = managed::New<MoverList>(8);
        // A leftover element shows that the results replace the old content: the count afterwards
        // is 3, not 4.
        list->Add(nullptr);
        managed::Array<Mover*>* before = list->_items;
        const int32_t version = list->_version;
        c.searched->GetComponentsInChildren<Mover>(false, list);
        EXPECT_EQ(list->Count(), c.found);
        EXPECT_GT(list->_version, version);
        EXPECT_EQ(list->_items == before, c.keepsArray);
        EXPECT_EQ(list->_items->Length(), c.keepsArray ? 8 : c.found);
        // Slots past the results must be null. For 3 results in an array of 8 these are indices 3
        // to 7; in the array of 10 there are none.
        for (int32_t i = 0; i < list->_items->Length(); ++i)
            EXPECT_EQ((*list->_items)[i] == nullptr, i >= c.found) << "element " << i;
    }

    // A running enumeration fails at its next step.
    auto* list = managed::New<MoverList>();
    // The list needs an element, otherwise the loop body below would never run and nothing would
    // change the list during the enumeration.
    list->Add(nullptr);
    System::Exception* ex = managed::CatchManaged([&] {
        for (Mover* m : *list) {
            (void)m;
            // Refilling the list advances its version, and the enumerator notices the difference
            // when it moves on.
            few->GetComponentsInChildren<Mover>(false, list);
        }
    });
    EXPECT_NE(dynamic_cast<System::InvalidOperationException*>(ex), nullptr);

    ex = managed::CatchManaged([&] { few->GetComponents<Mover>(static_cast<MoverList*>(nullptr)); });
    ASSERT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "The results list cannot be null");

    // The component's own list form counts only its game object.
    auto* components = managed::New<System::Collections::Generic::List<MComponent*>>();
    // The searched object has only its transform; the three Movers on its children must not be
    // counted.
    few->get_transform()->GetComponents(managed::TypeOf<MComponent>(), components);
    EXPECT_EQ(components->Count(), 1);
}

// More matches than a search keeps inline: every one arrives, in order, in both result forms.
TEST_F(SceneObjectApiTest, SearchesFindingManyComponentsKeepThemAllInOrder) {
    MGameObject* root = Go("ManyRoot");
    std::vector<Mover*> movers;
    // Children are appended in the order of creation, so this vector is also the order in which
    // the search has to return them.
    for (int i = 0; i < 70; ++i) movers.push_back(Go("ManyChild", root)->AddComponent<Mover>());
    managed::Array<Mover*>* array = root->GetComponentsInChildren<Mover>(true);
    auto* list = managed::New<System::Collections::Generic::List<Mover*>>();
    root->GetComponentsInChildren<Mover>(true, list);
    // The lengths are asserted before the loop because it indexes 70 elements in both results.
    ASSERT_EQ(array->Length(), 70);
    ASSERT_EQ(list->Count(), 70);
    for (int32_t i = 0; i < 70; ++i) {
        EXPECT_EQ((*array)[i], movers[size_t(i)]) << i;
        EXPECT_EQ((*list)[i], movers[size_t(i)]) << i;
    }
}

// A managed interface or base class matches scripts by their managed class (derived classes
// included) and never an engine component; engine classes match by class ID. Each query runs
// twice: the search class is looked up once and then kept in the class.
TEST_F(SceneObjectApiTest, QueriesByInterfaceBaseAndEngineClassMatchTheRightComponents) {
    MGameObject* go = Go("Probed");
    Idle* idle = go->AddComponent<Idle>();
    Prober* prober = go->AddComponent<Prober>();
    DeepProber* deep = go->AddComponent<DeepProber>();
    MTransform* transform = go->get_transform();
    // The expected components are in the order in which they sit on the object, so the first is
    // also what the single GetComponent must return.
    struct Case {
        System::Type* type;
        std::vector<MComponent*> expected;
    };
    const Case cases[] = {
        {managed::TypeOf<IProbe>(), {prober, deep}},
        {managed::TypeOf<Prober>(), {prober, deep}},
        {managed::TypeOf<DeepProber>(), {deep}},
        {managed::TypeOf<MorvaEngine::MonoBehaviour>(), {idle, prober, deep}},
        {managed::TypeOf<MorvaEngine::Behaviour>(), {idle, prober, deep}},
        {managed::TypeOf<MTransform>(), {transform}},
        {managed::TypeOf<MComponent>(), {transform, idle, prober, deep}},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            const std::string name = c.type->get_Name()->ToUTF8();
            EXPECT_EQ(go->GetComponent(c.type), c.expected.front()) << name;
            auto* list = managed::New<System::Collections::Generic::List<MComponent*>>();
            // Asked through the transform, so this also covers the form that starts from a
            // component and searches its game object.
            transform->GetComponents(c.type, list);
            std::vector<MComponent*> got;
            for (int32_t i = 0; i < list->Count(); ++i) got.push_back((*list)[i]);
            EXPECT_EQ(got, c.expected) << name;
        }
    }
    // Both probers match, and 1 shows that the first one added was returned; DeepProber would
    // answer 2.
    EXPECT_EQ(go->GetComponent<Prober>()->Probe(), 1);
}

// GetComponent<T> reads the component array itself when it can; every answer and every exception
// must be the typed query's (the internal call's), whether T is an engine class, a base matched
// through the derivation matrix, the script base class or a script class, on active and inactive
// objects, before a component has its wrapper and once the object is gone.
TEST_F(SceneObjectApiTest, GenericGetComponentAnswersAsTheTypedQuery) {
    // Made by the engine and not by a script constructor, so its components have not been given
    // wrappers by the constructor path.
    Morva::GameObject* rectNative = CreateGameObject("GenericRect", "RectTransform", nullptr);
    created_.push_back(rectNative->GetInstanceID());
    auto* rect = static_cast<MGameObject*>(GetScriptingWrapper(rectNative));  // its transform has no wrapper yet
    MGameObject* plain = Go("GenericPlain");
    DeepProber* deep = plain->AddComponent<DeepProber>();
    MGameObject* sleeping = Go("GenericSleeping");
    Idle* idle = sleeping->AddComponent<Idle>();
    sleeping->SetActive(false);

    // Runs the two forms in separate catches and compares the result, whether there was an
    // exception, and the exception's class and message. When a form raises, its result stays null,
    // so the first comparison still holds if both raise.
    auto both = [](auto* on, auto typed, auto generic, const std::string& what) {
        System::Object* fromType = nullptr;
        System::Object* fromGeneric = nullptr;
        System::Exception* typedError = managed::CatchManaged([&] { fromType = typed(on); });
        System::Exception* genericError = managed::CatchManaged([&] { fromGeneric = generic(on); });
        EXPECT_EQ(fromGeneric, fromType) << what;
        EXPECT_EQ(genericError == nullptr, typedError == nullptr) << what;
        if (genericError != nullptr && typedError != nullptr) {
            EXPECT_EQ(genericError->GetClass(), typedError->GetClass()) << what;
            EXPECT_EQ(genericError->get_Message()->ToUTF8(), typedError->get_Message()->ToUTF8()) << what;
        }
        return fromGeneric;
    };
    // Each class is asked for on the game object and again through its transform, because the two
    // receivers have separate GetComponent members.
    auto check = [&](MGameObject* go, const char* name) {
        MComponent* first = go->get_transform();
        const std::string where = std::string(" on ") + name;
// A macro because T is needed both as a template argument and, through #T, as text for the failure
// message.
#define MORVA_BOTH_FORMS(T)                                                                                       \
    both(                                                                                                         \
        go, [](MGameObject* g) { return static_cast<System::Object*>(g->GetComponent(managed::TypeOf<T>())); },   \
        [](MGameObject* g) { return static_cast<System::Object*>(g->GetComponent<T>()); }, #T + where);           \
    both(                                                                                                         \
        first, [](MComponent* c) { return static_cast<System::Object*>(c->GetComponent(managed::TypeOf<T>())); }, \
        [](MComponent* c) { return static_cast<System::Object*>(c->GetComponent<T>()); },                         \
        #T " via a component" + where)
        MORVA_BOTH_FORMS(MTransform);
        MORVA_BOTH_FORMS(MorvaEngine::RectTransform);
        MORVA_BOTH_FORMS(MComponent);
        MORVA_BOTH_FORMS(MorvaEngine::Behaviour);
        MORVA_BOTH_FORMS(MorvaEngine::MonoBehaviour);
        MORVA_BOTH_FORMS(Prober);
        MORVA_BOTH_FORMS(DeepProber);
        MORVA_BOTH_FORMS(Idle);
#undef MORVA_BOTH_FORMS
    };
    check(rect, "a rect made natively");
    check(plain, "an object with a script");
    check(sleeping, "an inactive object");
    EXPECT_EQ(plain->GetComponent<Prober>(), deep);
    EXPECT_EQ(sleeping->GetComponent<MorvaEngine::Behaviour>(), idle);
    EXPECT_EQ(rect->GetComponent<MTransform>(), rect->get_transform());  // the wrapper made on the first ask

    // Taken before the destruction, since the game object can no longer be asked for its transform
    // afterwards.
    MTransform* kept = plain->get_transform();
    DestroyObjectImmediate(Native(plain), true);
    both(
        plain,
        [](MGameObject* g) { return static_cast<System::Object*>(g->GetComponent(managed::TypeOf<MTransform>())); },
        [](MGameObject* g) { return static_cast<System::Object*>(g->GetComponent<MTransform>()); },
        "a destroyed object");
    both(
        kept, [](MComponent* c) { return static_cast<System::Object*>(c->GetComponent(managed::TypeOf<Prober>())); },
        [](MComponent* c) { return static_cast<System::Object*>(c->GetComponent<Prober>()); }, "a destroyed component");
    // The comparisons above would also pass if neither form raised, so the expected exception is
    // checked here on its own.
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(
                  managed::CatchManaged([&] { plain->GetComponent<MTransform>(); })),
              nullptr);
}

TEST_F(SceneObjectApiTest, SearchesInChildrenAndParentsSkipInactiveGameObjects) {
    // top (Mover) > middle (inactive, Mover) > leaf (Mover); top > side (Idle)
    MGameObject* top = Go("Top");
    MGameObject* middle = Go("Middle", top);
    MGameObject* leaf = Go("Leaf", middle);
    MGameObject* side = Go("Side", top);
    Mover* topMover = top->AddComponent<Mover>();
    Mover* middleMover = middle->AddComponent<Mover>();
    Mover* leafMover = leaf->AddComponent<Mover>();
    side->AddComponent<Idle>();
    // Switches off the whole branch: leaf keeps its own active flag but is no longer active in the
    // hierarchy, and searches go by the latter.
    middle->SetActive(false);
    EXPECT_TRUE(leaf->get_activeSelf());
    EXPECT_FALSE(leaf->get_activeInHierarchy());

    // The scripts on leaf itself and on middle are passed over as inactive, and the search climbs
    // on to top.
    EXPECT_EQ(leaf->GetComponentInParent(managed::TypeOf<Mover>()), topMover);
    EXPECT_EQ(leafMover->GetComponentInParent<Mover>(), topMover);
    // The inactive start object is not exempt: its own Mover is skipped too, and so is the one on
    // leaf below it.
    EXPECT_EQ(middle->GetComponentInChildren(managed::TypeOf<Mover>()), nullptr);
    EXPECT_EQ(top->GetComponentInChildren<Idle>(), side->GetComponent<Idle>());
    EXPECT_EQ(top->GetComponentInChildren<Mover>(), topMover);

    // The default skips middle and leaf and leaves one Mover; passing true includes inactive
    // objects and gives all three.
    EXPECT_EQ(top->GetComponentsInChildren<Mover>()->Length(), 1);
    EXPECT_EQ(top->GetComponentsInChildren<Mover>(true)->Length(), 3);
    EXPECT_EQ(top->GetComponentsInChildren(managed::TypeOf<Mover>(), true)->Length(), 3);
    managed::Array<Mover*>* activeUpward = leaf->GetComponentsInParent<Mover>();
    ASSERT_EQ(activeUpward->Length(), 1);
    EXPECT_EQ((*activeUpward)[0], topMover);
    managed::Array<Mover*>* upward = leaf->GetComponentsInParent<Mover>(true);
    // Results run from the starting object upwards: leaf, middle, top.
    ASSERT_EQ(upward->Length(), 3);
    EXPECT_EQ((*upward)[0], leafMover);
    EXPECT_EQ((*upward)[1], middleMover);
    EXPECT_EQ((*upward)[2], topMover);
}

TEST_F(SceneObjectApiTest, TagsAndLayers) {
    MGameObject* go = Go("Tagged");
    MTransform* transform = go->get_transform();
    EXPECT_EQ(go->get_tag()->ToUTF8(), "Untagged");
    ExpectMorvaException(managed::CatchManaged([&] { go->set_tag(S("NoSuchTag")); }), "Tag: NoSuchTag is not defined!");
    ExpectMorvaException(managed::CatchManaged([&] { MGameObject::FindWithTag(S("NoSuchTag")); }),
                         "Tag: NoSuchTag is not defined!");

    // Set through the transform and read through the game object: the tag belongs to the game
    // object, and a component only passes it on.
    transform->set_tag(S("SceneObjectEnemy"));
    EXPECT_EQ(go->get_tag()->ToUTF8(), "SceneObjectEnemy");
    EXPECT_EQ(MGameObject::FindGameObjectWithTag(S("SceneObjectEnemy")), go);
    MGameObject* second = Go("Tagged2");
    second->set_tag(S("SceneObjectEnemy"));
    managed::Array<MGameObject*>* both = MGameObject::FindGameObjectsWithTag(S("SceneObjectEnemy"));
    EXPECT_EQ(both->Length(), 2);
    EXPECT_EQ(MGameObject::FindGameObjectWithTag(S("Untagged")), nullptr);  // tag 0 is never listed
    // An inactive game object drops out of tag searches although it keeps its tag, so one of the
    // two remains.
    second->SetActive(false);
    EXPECT_EQ(MGameObject::FindGameObjectsWithTag(S("SceneObjectEnemy"))->Length(), 1);

    // Goes straight to the native object because the script setter takes a name and would refuse
    // one that is not defined.
    Native(go)->SetTag(29999);  // a number without a name
    ExpectMorvaException(managed::CatchManaged([&] { transform->get_tag(); }), "GameObject has undefined tag!");

    go->set_layer(5);
    // These are the nearest values outside 0 to 31. Both must be refused with one message each,
    // and the layer must still be the 5 set before.
    for (int32_t bad : {32, -1}) {
        go->set_layer(bad);
        EXPECT_EQ(go->get_layer(), 5);
    }
    EXPECT_EQ(Reported("The layer needs to be in the range [0...31]"), 2u);
    go->set_isStatic(true);
}

TEST_F(SceneObjectApiTest, FindFollowsNamePathsOverActiveGameObjects) {
    MGameObject* root = Go("PathRoot");
    MGameObject* arm = Go("PathArm", root);
    MGameObject* hand = Go("PathHand", arm);
    MGameObject* leg = Go("PathLeg", root);
    MGameObject* off = Go("PathOff", root);
    // Find must not return this object, neither by name nor by path, while the relative
    // Transform.Find further down does.
    off->SetActive(false);
    struct Case {
        const char* path;
        MGameObject* expected;
    };
    const Case cases[] = {
        {"PathRoot", root},
        {"/PathRoot", root},
        {"PathRoot/PathArm/PathHand", hand},
        {"/PathRoot/PathArm", arm},
        {"PathArm/PathHand", hand},  // a child path from a non-root start
        {"/PathArm", nullptr},       // a leading "/" only finds roots
        {"PathRoot/PathMissing", nullptr},
        {"PathRoot/PathOff", nullptr},  // inactive
        {"PathOff", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(MGameObject::Find(S(c.path)), c.expected) << c.path;

    MTransform* t = root->get_transform();
    // These paths start at PathRoot's own transform. An empty path is the start itself, ".." goes
    // up one level and gives null above a root, and each name matches direct children only, which
    // is why "PathHand" alone is not found.
    const struct {
        const char* path;
        MGameObject* expected;
    } relative[] = {
        {"PathArm/PathHand", hand},
        {"PathArm/../PathLeg", leg},
        {"", root},
        {"PathOff", off},  // no activity test
        {"..", nullptr},
        {"../PathArm", nullptr},
        {"PathHand", nullptr},
    };
    for (const auto& c : relative) {
        MTransform* found = t->Find(S(c.path));
        // The game objects are compared, with null standing for a path that leads nowhere.
        EXPECT_EQ(found != nullptr ? found->get_gameObject() : nullptr, c.expected) << c.path;
    }
    // FindChild understands the same path syntax as Find.
    EXPECT_EQ(hand->get_transform()->FindChild(S("..")), arm->get_transform());
}

TEST_F(SceneObjectApiTest, MessagesReachScriptsOfActiveGameObjectsOnly) {
    MGameObject* root = Go("Messages");
    MGameObject* child = Go("MessagesChild", root);
    Mover* rootMover = root->AddComponent<Mover>();
    Mover* childMover = child->AddComponent<Mover>();
    // The same string object is used for both sends, so the pointer checks on last can tell that
    // it arrived unchanged.
    System::String* value = S("payload");

    // SendMessage stays on its own game object, so the child's count must remain 0.
    root->SendMessage(S("Ping"), value);
    EXPECT_EQ(rootMover->pings, 1);
    EXPECT_EQ(rootMover->last, value);
    EXPECT_EQ(childMover->pings, 0);

    // BroadcastMessage reaches the sender's object and its children, also when it is called on a
    // script and not on the game object.
    rootMover->BroadcastMessage(S("Hit"), MorvaEngine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(rootMover->hits, 1);
    EXPECT_EQ(childMover->hits, 1);
    rootMover->BroadcastMessage(S("Ping"), value, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(childMover->pings, 1);
    EXPECT_EQ(childMover->last, value);

    // No receiver: dropped silently whatever the options.
    root->SendMessage(S("NoSuchMethod"), MorvaEngine::SendMessageOptions::RequireReceiver);
    childMover->SendMessage(S("NoSuchMethod"));
    // The first message, if there is one, is printed to explain a failure; the list is tested
    // again because reading element 0 of an empty one is not allowed.
    EXPECT_TRUE(reports_.empty()) << (reports_.empty() ? "" : reports_[0]);

    // The child's count is already 1 from the broadcast, and a send to an inactive object must not
    // raise it to 2.
    child->SetActive(false);
    childMover->SendMessage(S("Hit"));
    EXPECT_EQ(childMover->hits, 1);
}

TEST_F(SceneObjectApiTest, DetachedComponentHasNoGameObjectAndRaisesWhereItNeedsOne) {
    // A transform created alone, without a game object. It is not in created_, so the test
    // destroys it itself below.
    Morva::Transform* loose = CreateObject<Morva::Transform>();
    auto* component = static_cast<MComponent*>(GetScriptingWrapper(loose));
    // Asking for the game object is the one access here that answers null; the calls that need the
    // object raise.
    EXPECT_EQ(component->get_gameObject(), nullptr);
    const char* detached = "The component is not attached to any game object!";
    ExpectMorvaException(managed::CatchManaged([&] { component->get_transform(); }), detached);
    ExpectMorvaException(managed::CatchManaged([&] { component->get_tag(); }), detached);
    ExpectMorvaException(managed::CatchManaged([&] { component->GetComponent<MTransform>(); }), detached);
    // The search in children raises a plain null reference and not the message the other calls
    // give.
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(
                  managed::CatchManaged([&] { component->GetComponentInChildren(managed::TypeOf<Mover>()); })),
              nullptr);
    // Once the native transform is gone, even get_gameObject raises, where it answered null for
    // the living but detached one.
    DestroyObjectImmediate(loose, true);
    System::Exception* ex = managed::CatchManaged([&] { component->get_gameObject(); });
    ASSERT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "");
}

// Swaps the arguments of AngleAxis so that the axis comes first.
Quaternion AxisAngle(Vector3 axis, float degrees) { return Quaternion::AngleAxis(degrees, axis); }

TEST_F(SceneObjectApiTest, RotateTurnsAboutLocalAxesForSelfAndWorldAxesOtherwise) {
    const Vector3 up{0, 1, 0}, right{1, 0, 0}, forward{0, 0, 1};
    struct Case {
        Space relativeTo;
        Vector3 expectedForward;  // after a 90 degree turn of a transform first tipped 90 degrees about X
    };
    // Tipped about X, forward points down (0,-1,0) and local Y points forward (0,0,1). A turn
    // about local Y spins forward about world Z; a turn about world Y swings it... nowhere (it is
    // parallel to world Y) but moves right onto -Z.
    const Case cases[] = {
        {Space::Self, Vector3{1, 0, 0}}, {Space::World, Vector3{0, -1, 0}}, {static_cast<Space>(7), Vector3{0, -1, 0}}};
    // Space 7 has no name in the enum; it is expected to turn like World, so only Self selects the
    // local axes.
    for (const Case& c : cases) {
        MTransform* t = Go("Spinner")->get_transform();
        t->set_rotation(AxisAngle(right, 90));
        ExpectNear(t->get_forward(), Vector3{0, -1, 0}, "tipped");
        t->Rotate(0, 90, 0, c.relativeTo);
        ExpectNear(t->get_forward(), c.expectedForward, "forward");
        // After a turn about world Y the forward vector is the same as before, so it alone could
        // not show that anything happened. Right goes from (1,0,0) to (0,0,-1).
        if (c.relativeTo != Space::Self) ExpectNear(t->get_right(), Vector3{0, 0, -1}, "right after a world turn");
    }

    // The axis forms: a local axis follows the rotation, a zero axis changes nothing.
    MTransform* t = Go("AxisSpinner")->get_transform();
    t->set_rotation(AxisAngle(right, 90));
    t->Rotate(up, 90);  // local Y, which is world Z
    ExpectNear(t->get_forward(), Vector3{1, 0, 0}, "axis form, self");
    Quaternion before = t->get_localRotation();
    t->Rotate(Vector3{0, 0, 0}, 30, Space::Self);
    Quaternion after = t->get_localRotation();
    // Compared bit by bit, so even rewriting the rotation with a rounding difference would fail.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    // Forward is (1,0,0) at this point, and 90 degrees about world Y takes it to (0,0,-1).
    t->Rotate(up, 90, Space::World);
    ExpectNear(t->get_forward(), Vector3{0, 0, -1}, "axis form, world");
    (void)forward;
}

TEST_F(SceneObjectApiTest, LookAtTurnsForwardOntoTheTargetAndIgnoresDegenerateTargets) {
    MTransform* t = Go("Looker")->get_transform();
    t->set_position(Vector3{1, 2, 3});
    // A starting rotation other than the identity, so that a call which resets the rotation
    // instead of leaving it alone is noticed.
    t->set_rotation(AxisAngle(Vector3{0, 1, 0}, 30));
    Quaternion before = t->get_rotation();

    t->LookAt(Vector3{1, 2, 3});  // its own position: unchanged
    Quaternion same = t->get_rotation();
    EXPECT_EQ(std::memcmp(&before, &same, sizeof before), 0);

    // The direction is (0,10,0). With the up vector parallel to it the roll is not determined, so
    // only forward is checked.
    t->LookAt(Vector3{1, 12, 3});  // straight above, parallel to the up vector
    ExpectNear(t->get_forward(), Vector3{0, 1, 0}, "above");
    // The target lies (3,0,4) away at a distance of 5, which gives the forward vector (0.6, 0,
    // 0.8).
    t->LookAt(Vector3{4, 2, 7}, Vector3{0, 1, 0});
    ExpectNear(t->get_forward(), Vector3{0.6f, 0, 0.8f}, "ahead");
    ExpectNear(t->get_up(), Vector3{0, 1, 0}, "up kept");

    MGameObject* target = Go("LookTarget");
    target->get_transform()->set_position(Vector3{1, 2, 10});
    // Fetched before the target is destroyed, so the wrapper can still be passed to LookAt when
    // there is no native transform behind it.
    MTransform* targetTransform = target->get_transform();
    t->LookAt(targetTransform, Vector3{0, 1, 0});
    ExpectNear(t->get_forward(), Vector3{0, 0, 1}, "at a transform");
    DestroyObjectImmediate(Native(target), true);
    Quaternion kept = t->get_rotation();
    // A destroyed target is ignored without an exception, and the rotation must keep its exact
    // bits.
    EXPECT_EQ(managed::CatchManaged([&] { t->LookAt(targetTransform, Vector3{1, 0, 0}); }), nullptr);
    Quaternion still = t->get_rotation();
    EXPECT_EQ(std::memcmp(&kept, &still, sizeof kept), 0);
}

TEST_F(SceneObjectApiTest, PoseConversionsAndEulerAnglesFollowTheParentChain) {
    MGameObject* parent = Go("PoseParent");
    MTransform* p = parent->get_transform();
    // Tracing the child's local (1,0,0) through this parent: scale 2 gives (2,0,0), 90 degrees
    // about Y gives (0,0,-2), and adding the position gives (10,0,-2). Most of the values below
    // follow from this.
    p->set_position(Vector3{10, 0, 0});
    p->set_localScale(Vector3{2, 2, 2});
    p->set_eulerAngles(Vector3{0, 90, 0});
    MTransform* c = Go("PoseChild", parent)->get_transform();
    c->set_localPosition(Vector3{1, 0, 0});
    c->set_localRotation(Quaternion::get_identity());  // parenting kept the world pose; start from local identity
    c->set_localScale(Vector3{1, 1, 1});
    ExpectNear(c->get_position(), Vector3{10, 0, -2}, "world position through a scaled, turned parent");
    ExpectNear(p->TransformPoint(1, 0, 0), Vector3{10, 0, -2}, "TransformPoint");
    ExpectNear(p->InverseTransformPoint(Vector3{10, 0, -2}), Vector3{1, 0, 0}, "InverseTransformPoint");
    // The scale of 2 is left out, so the length stays 1; with it the result would be (0,0,-2).
    ExpectNear(p->TransformDirection(Vector3{1, 0, 0}), Vector3{0, 0, -1}, "TransformDirection ignores scale");
    ExpectNear(p->InverseTransformDirection(Vector3{0, 0, -1}), Vector3{1, 0, 0}, "InverseTransformDirection");
    // The child adds no turn or scale of its own here. Turning (0,0,-2) back gives (2,0,0), and
    // dividing by the scale gives (1,0,0); unlike a direction, a vector does feel the scale.
    ExpectNear(c->InverseTransformVector(Vector3{0, 0, -2}), Vector3{1, 0, 0}, "InverseTransformVector");
    ExpectNear(c->get_right(), Vector3{0, 0, -1}, "right");
    ExpectNear(c->get_lossyScale(), Vector3{2, 2, 2}, "lossyScale");
    ExpectNear(p->get_eulerAngles(), Vector3{0, 90, 0}, "eulerAngles");
    c->set_localEulerAngles(Vector3{0, 0, 45});
    ExpectNear(c->get_localEulerAngles(), Vector3{0, 0, 45}, "localEulerAngles");
    MorvaEngine::Matrix4x4 m = c->get_localToWorldMatrix();
    // The matrix is stored column by column, so the translation is in elements 12 to 14.
    ExpectNear(Vector3{m.m[12], m.m[13], m.m[14]}, Vector3{10, 0, -2}, "matrix translation");
    MorvaEngine::Matrix4x4 inv = c->get_worldToLocalMatrix();
    // Multiplies the inverse by the child's world position (10,0,-2), which must give the child's
    // own origin. The column for y, elements 4 to 6, is left out because y is 0.
    Vector3 back{inv.m[0] * 10 + inv.m[8] * -2 + inv.m[12], inv.m[1] * 10 + inv.m[9] * -2 + inv.m[13],
                 inv.m[2] * 10 + inv.m[10] * -2 + inv.m[14]};
    ExpectNear(back, Vector3{0, 0, 0}, "inverse matrix");

    // One unit in world space: the y coordinate grows by 1, not by 2, since the parent's scale
    // does not apply.
    c->Translate(Vector3{0, 1, 0}, Space::World);
    ExpectNear(c->get_position(), Vector3{10, 1, -2}, "Translate, world");
    // The earlier writes have marked the transform as changed, so the flag is cleared before
    // testing that a new position sets it.
    c->set_hasChanged(false);
    EXPECT_FALSE(c->get_hasChanged());
    c->set_position(Vector3{0, 0, 0});
    EXPECT_TRUE(c->get_hasChanged());
}

TEST_F(SceneObjectApiTest, ParentsSiblingsAndTheChildEnumerator) {
    MGameObject* root = Go("Family");
    MTransform* r = root->get_transform();
    r->set_position(Vector3{5, 0, 0});
    MTransform* kids[3];
    // Loops by reference because it fills the array.
    for (MTransform*& k : kids) k = Go("Kid", root)->get_transform();
    EXPECT_EQ(r->get_childCount(), 3);
    System::Collections::IEnumerator* e = r->GetEnumerator();
    for (MTransform* k : kids) {
        ASSERT_TRUE(e->MoveNext());
        EXPECT_EQ(e->get_Current(), k);
    }
    // The enumerator ends by returning false after the third child, and for a transform without
    // children on the first step.
    EXPECT_FALSE(e->MoveNext());
    EXPECT_FALSE(kids[0]->GetEnumerator()->MoveNext());
    // With three children the valid indices are 0 to 2, so these are the nearest ones on either
    // side.
    for (int32_t bad : {-1, 3})
        ExpectMorvaException(managed::CatchManaged([&] { r->GetChild(bad); }), "Transform child out of bounds");

    // An index past the end means the last place, which is 2 here.
    kids[0]->SetSiblingIndex(100);
    EXPECT_EQ(r->GetChild(2), kids[0]);
    kids[0]->SetAsFirstSibling();
    EXPECT_EQ(r->GetChild(0), kids[0]);

    // Re-parenting under a descendant (or itself) is refused without a message.
    MTransform* grandchild = Go("Grandchild", kids[1]->get_gameObject())->get_transform();
    r->set_parent(grandchild);
    r->SetParent(r);
    EXPECT_EQ(r->get_parent(), nullptr);
    EXPECT_EQ(grandchild->get_parent(), kids[1]);
    EXPECT_TRUE(reports_.empty());

    MTransform* mover = Go("Mover")->get_transform();
    mover->set_localPosition(Vector3{1, 0, 0});
    // The parent is at x = 5 and unturned, so keeping the local x of 1 puts the transform at world
    // x = 6. Detaching it keeps that 6, and attaching it again through the property turns it back
    // into a local x of 1.
    mover->SetParent(r, false);  // local values kept
    ExpectNear(mover->get_localPosition(), Vector3{1, 0, 0}, "SetParent(p, false)");
    ExpectNear(mover->get_position(), Vector3{6, 0, 0}, "SetParent(p, false) world");
    mover->SetParent(nullptr);  // world position kept
    ExpectNear(mover->get_position(), Vector3{6, 0, 0}, "SetParent(null)");
    mover->set_parent(r);
    ExpectNear(mover->get_localPosition(), Vector3{1, 0, 0}, "parent property keeps world");
    EXPECT_EQ(mover->get_parent(), r);
}

// The world reads give the engine's own bits whichever way they are answered: a root's straight from its local
// pose, a child's through its parents, a wrapper without its cached pointer through its instance ID, a parent link
// still to resolve through the general path; a destroyed transform raises as before.
TEST_F(SceneObjectApiTest, WorldPoseReadsGiveTheEnginesBitsForRootsChildrenAndUnboundWrappers) {
    MGameObject* parent = Go("ReadParent");
    MTransform* p = parent->get_transform();
    // Fractions that are not exact in binary, combined with a turn and an uneven scale, so that a
    // calculation done in another order is likely to differ in the last bits.
    p->set_position(Vector3{0.1f, -3.7f, 12.25f});
    p->set_rotation(Quaternion::Euler(13, 101, -7));
    p->set_localScale(Vector3{1.5f, 0.5f, 2});
    MTransform* c = Go("ReadChild", parent)->get_transform();
    c->set_localPosition(Vector3{0.3f, 1.1f, -0.7f});
    c->set_localRotation(Quaternion::Euler(-40, 17, 3));
    // Compares the raw bytes. With == a NaN would not match itself, and 0 and -0 would count as
    // equal.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto check = [&](MTransform* t, const char* what) {
        SCOPED_TRACE(what);
        auto* native = static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(t));
        const Vector3f position = native->GetPosition();
        const Quaternionf rotation = native->GetRotation();
        EXPECT_TRUE(same(t->get_position(), Vector3{position.x, position.y, position.z}));
        EXPECT_TRUE(same(t->get_rotation(), Quaternion{rotation.x, rotation.y, rotation.z, rotation.w}));
        // The native values were read beforehand, as they are the reference for both ways of
        // answering.
        SetScriptingWrapperCachedPtr(t, nullptr);  // answered through the instance ID
        EXPECT_TRUE(same(t->get_position(), Vector3{position.x, position.y, position.z}));
        EXPECT_TRUE(same(t->get_rotation(), Quaternion{rotation.x, rotation.y, rotation.z, rotation.w}));
        // Put back at once, because later steps take the native pointer from this same cache.
        SetScriptingWrapperCachedPtr(t, native);
    };
    check(p, "a root");
    check(c, "a child of a turned, scaled parent");
    // A parent link still to resolve, as a loaded transform's is, reads the same: naming none or the parent.
    for (MTransform* t : {p, c}) {
        auto* native = static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(t));
        Morva::Transform* father = native->GetParent();
        SCOPED_TRACE(father != nullptr ? "an unresolved link to the parent" : "an unresolved empty link");
        const Vector3f position = native->GetPosition();
        const Quaternionf rotation = native->GetRotation();
        // An ID of 0 stands for no parent, which is the root's case.
        const int32_t fatherID = father != nullptr ? father->GetInstanceID() : 0;
        native->SetFatherInstanceIDInternal(fatherID);
        EXPECT_TRUE(same(t->get_position(), Vector3{position.x, position.y, position.z}));
        // The link is set anew because the position read before may already have resolved it, and
        // the rotation read has to meet it unresolved as well.
        native->SetFatherInstanceIDInternal(fatherID);
        EXPECT_TRUE(same(t->get_rotation(), Quaternion{rotation.x, rotation.y, rotation.z, rotation.w}));
        // Resolving must end at the same parent as before, or at none for the root.
        EXPECT_EQ(native->GetParent(), father);
    }
    // The child goes with its parent, so one read on each covers a destroyed root and a destroyed
    // child.
    DestroyObjectImmediate(Native(parent), true);
    for (System::Exception* ex :
         {managed::CatchManaged([&] { p->get_position(); }), managed::CatchManaged([&] { c->get_rotation(); })})
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
}

// The inline world reads the hit shapes use answer the members' bits, and the forward direction is the general
// rotation of (0, 0, 1) to the bit: signs of zero and NaN included, with poses no turn makes (a NaN, an infinity,
// unnormalised and negative-zero rotations), on a root and on a child of a turned, scaled parent.
TEST_F(SceneObjectApiTest, InlineWorldReadsAndTheForwardGiveTheGeneralFormsBits) {
    const float nan = std::nanf(""), inf = INFINITY;
    struct Pose {
        Vector3f position;
        Quaternionf rotation;
    };
    // Each pose is written as a local one, so on the root it is also the world pose, while on the
    // child it is combined with the parent's turn and scale.
    const Pose poses[] = {
        {Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
        {Vector3f(-0.0f, -0.0f, -0.0f), Quaternionf(-0.0f, -0.0f, -0.0f, 1.0f)},
        {Vector3f(1.5f, -2.0f, 3.25f), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f)},
        {Vector3f(4.0f, 0.0f, -1.0f), Quaternionf(0.0f, 1.0f, 0.0f, -0.0f)},
        {Vector3f(0.5f, 0.25f, 0.125f), Quaternionf(-0.0f, 0.0f, -0.0f, -1.0f)},
        {Vector3f(nan, 1.0f, -0.0f), Quaternionf(nan, 0.0f, 0.0f, 1.0f)},
        {Vector3f(inf, -inf, 2.0f), Quaternionf(0.0f, inf, 0.0f, 1.0f)},
        {Vector3f(1e30f, -1e-30f, 7.0f), Quaternionf(3e19f, -2e19f, 1e-20f, 0.5f)},
        {Vector3f(2.0f, 2.0f, 2.0f), Quaternionf(0.1f, -0.2f, 0.3f, 0.9273618f)},
    };
    MGameObject* parent = Go("ForwardParent");
    MTransform* p = parent->get_transform();
    p->set_position(Vector3{0.25f, -1.0f, 2.0f});
    p->set_rotation(Quaternion::Euler(10, 70, -20));
    p->set_localScale(Vector3{1.25f, 0.75f, 2});
    MTransform* root = Go("ForwardRoot")->get_transform();
    MTransform* child = Go("ForwardChild", parent)->get_transform();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // The vector comes through a volatile, so this product is the general one, not one folded for (0, 0, 1).
    volatile float ahead = 1.0f;
    for (MTransform* t : {root, child}) {
        auto* native = static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(t));
        for (size_t i = 0; i < sizeof poses / sizeof poses[0]; ++i) {
            SCOPED_TRACE(std::string(t == root ? "root" : "child") + ", pose " + std::to_string(i));
            // Written on the native transform, without passing through the script setters.
            native->SetLocalPosition(poses[i].position);
            native->SetLocalRotation(poses[i].rotation);
            // The reference values are read back after the write, so the test depends only on what
            // the engine now reports and not on how it stored an unusual rotation.
            const Vector3f position = native->GetPosition();
            const Quaternionf rotation = native->GetRotation();
            const Vector3 worldPosition{position.x, position.y, position.z};
            const Quaternion worldRotation{rotation.x, rotation.y, rotation.z, rotation.w};
            const Vector3 forward =
                MorvaEngine::RotateByQuaternion(worldRotation, Vector3{0.0f * ahead, 0.0f * ahead, ahead});
            // The inline functions and, further down, the script members are held against the same
            // values, so the two are also shown to agree with each other.
            EXPECT_TRUE(same(MorvaEngine::WorldPositionOf(t), worldPosition));
            EXPECT_TRUE(same(MorvaEngine::WorldRotationOf(t), worldRotation));
            EXPECT_TRUE(same(MorvaEngine::WorldForwardOf(t), forward));
            EXPECT_TRUE(same(t->get_position(), worldPosition));
            EXPECT_TRUE(same(t->get_rotation(), worldRotation));
            EXPECT_TRUE(same(t->get_forward(), forward));
        }
    }
}

// The two-transform pose reads the hit tests use give each member's bits for every kind of transform in both
// places (roots copied in place; a child, a wrapper answered through its instance ID and a parent link still to
// resolve read through the members), and raise as the members do for a null or destroyed one in either place.
TEST_F(SceneObjectApiTest, TwoTransformPoseReadsGiveTheMembersBitsAndErrors) {
    const float nan = std::nanf("");
    MTransform* root = Go("PairRoot")->get_transform();
    root->set_position(Vector3{1.5f, -0.0f, 3.25f});
    root->set_rotation(Quaternion::Euler(20, 135, -5));
    MTransform* odd = Go("PairOdd")->get_transform();
    // Sets rotation, position and scale, in that order, directly on the native transform, so that
    // NaN, infinity, a negative zero and an unnormalised rotation are in place.
    static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(odd))
        ->SetLocalValuesInternal(Quaternionf(-0.0f, nan, 3e19f, -1.0f), Vector3f(nan, -1e-30f, INFINITY),
                                 Vector3f(1, 1, 1));
    MGameObject* parent = Go("PairParent");
    parent->get_transform()->set_position(Vector3{0.25f, -1.0f, 2.0f});
    parent->get_transform()->set_rotation(Quaternion::Euler(10, 70, -20));
    parent->get_transform()->set_localScale(Vector3{1.25f, 0.75f, 2});
    MTransform* child = Go("PairChild", parent)->get_transform();
    child->set_localPosition(Vector3{0.3f, 1.1f, -0.7f});
    child->set_localRotation(Quaternion::Euler(-40, 17, 3));
    // Its wrapper loses the cached pointer before each read, which sends the read through the
    // instance ID.
    MTransform* uncached = Go("PairUncached")->get_transform();
    uncached->set_position(Vector3{-4, 5, 6});
    // Needs a parent, because its parent link is turned back into a bare instance ID before each
    // read.
    MTransform* unresolved = Go("PairUnresolved", parent)->get_transform();
    unresolved->set_localPosition(Vector3{2, 0, 1});

    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Each case's state is made anew before each read, as a read resolves what it finds.
    auto prepare = [&](MTransform* t) {
        // Fetched before the pointer is cleared, since the caller needs it to restore the wrapper.
        auto* native = static_cast<Morva::Transform*>(GetCachedPtrFromScriptingWrapper(t));
        if (t == uncached) SetScriptingWrapperCachedPtr(t, nullptr);
        if (t == unresolved) native->SetFatherInstanceIDInternal(native->GetParent()->GetInstanceID());
        return native;
    };
    // For kinds that kept their pointer, this writes the same value again and changes nothing.
    auto restore = [&](MTransform* t, Morva::Transform* native) { SetScriptingWrapperCachedPtr(t, native); };
    const struct {
        const char* name;
        MTransform* t;
    } kinds[] = {
        {"root", root}, {"odd root", odd}, {"child", child}, {"uncached", uncached}, {"unresolved", unresolved}};
    for (const auto& a : kinds) {
        for (const auto& b : kinds) {
            SCOPED_TRACE(std::string(a.name) + " and " + b.name);
            // Taken through the members before either transform is put into its special state.
            const Vector3 aPosition = a.t->get_position(), bPosition = b.t->get_position();
            const Quaternion aRotation = a.t->get_rotation();
            // Forms 0 and 1 call TransformReadPoses with its last argument false and true, and
            // must give the same values; form 2 reads the positions only.
            for (int form = 0; form < 3; ++form) {
                // Zeroed again for each form, so a value left by the form before cannot pass for a
                // result.
                MorvaEngine::RootPoses out{};
                Morva::Transform* na = prepare(a.t);
                // When both places hold the same transform it must be prepared once only. A second
                // call would find the cached pointer already cleared and return null, and
                // restoring that would leave the wrapper unbound.
                Morva::Transform* nb = a.t == b.t ? na : prepare(b.t);
                if (form == 2) {
                    MorvaEngine::TransformReadPositions(a.t, b.t, &out);
                } else {
                    MorvaEngine::TransformReadPoses(a.t, b.t, &out, form == 1);
                }
                restore(a.t, na);
                restore(b.t, nb);
                EXPECT_TRUE(same(out.firstPosition, aPosition)) << "form " << form;
                EXPECT_TRUE(same(out.secondPosition, bPosition)) << "form " << form;
                // The form that reads positions does not promise a rotation, so there is nothing
                // to compare.
                if (form != 2) {
                    EXPECT_TRUE(same(out.firstRotation, aRotation)) << "form " << form;
                }
            }
        }
    }

    // The wrapper stays behind after its native transform is destroyed together with the game
    // object.
    MTransform* gone = Go("PairGone")->get_transform();
    DestroyObjectImmediate(Native(gone->get_gameObject()), true);
    for (MTransform* bad : {gone, static_cast<MTransform*>(nullptr)}) {
        // Even forms put the bad transform first and odd ones second. Forms 0 and 1 read
        // positions, 2 and 3 poses with the last argument false, 4 and 5 poses with it true. Form
        // 3, for example, reads poses with root first and the bad one second.
        for (int form = 0; form < 6; ++form) {
            SCOPED_TRACE("form " + std::to_string(form) + (bad == nullptr ? ", null" : ", destroyed"));
            MTransform* first = form % 2 == 0 ? bad : root;
            MTransform* second = form % 2 == 0 ? root : bad;
            MorvaEngine::RootPoses out{};
            System::Exception* ex = managed::CatchManaged([&] {
                if (form < 2) {
                    MorvaEngine::TransformReadPositions(first, second, &out);
                } else {
                    MorvaEngine::TransformReadPoses(first, second, &out, form >= 4);
                }
            });
            // Also fails when nothing was raised, since the cast of a null exception is null.
            EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
        }
    }
}

}  // namespace SceneObjectApiSuite
