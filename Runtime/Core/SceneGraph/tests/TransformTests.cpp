/*
 * Checks transforms: the change messages and their masks, re-parenting, matrix caching, world
 * reads, point conversions, path lookup and the serialized form. The tests build small
 * hierarchies, change something and compare the recorded events or the values read back. Expected
 * values often come from plain products or walks up the parent chain, such as DirectProduct and
 * the Walked functions, and many are compared by bytes so that signs of zero and NaN count. Hooks
 * set through MessageHooks run code in the middle of a change, and the loops that set them clear
 * them before the next case.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace scenetest {
namespace {

// An object without the light records no OnTransformChanged, so a test picks who is heard by
// choosing between Make and Listening.
class TransformTest : public SceneGraphTest {
  protected:
    // A listener (Light) on the object, so "OnTransformChanged" is sent to it.
    GameObject* Listening(const char* name, GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent);
        Attach<108>(go);
        return go;
    }
};

// The number after an event is a mask, and the cases show how it adds up. Moving A sends 1 to A
// and 257 = 256 + 1 to its child: 256 marks a change that came from an ancestor, and 1 is the
// position, which a parent's change affects as well. Rotating sends 2, so the child gets 256 + 2 +
// 1 = 259. Scaling sends 11 = 8 + 2 + 1, and the child gets 267. A new parent sends 32, with 11
// added (43) when the local values are kept.
TEST_F(TransformTest, ChangeMasksOnMoveRotateScaleAndReparent) {
    GameObject* a = Listening("A");
    GameObject* b = Listening("B");
    GameObject* child = Listening("C", a);
    Morva::Transform* ta = a->GetTransform();
    Morva::Transform* tc = child->GetTransform();
    // The function gets A, B and C, and the cases run in order on the same objects. C is under A
    // until the first re-parenting puts it under B, and the last case brings it back, so the cases
    // cannot be reordered freely.
    struct Case {
        const char* what;
        void (*act)(Morva::Transform* a, Morva::Transform* b, Morva::Transform* c);
        std::vector<std::string> expected;
    } cases[] = {
        {"move",
         [](Morva::Transform* t, Morva::Transform*, Morva::Transform*) { t->SetLocalPosition(Vector3f(1, 2, 3)); },
         {"OnTransformChanged:A:1", "OnTransformChanged:C:257"}},
        {"rotate",
         [](Morva::Transform* t, Morva::Transform*, Morva::Transform*) {
             t->SetLocalRotation(Quaternionf(0, 1, 0, 1));
         },
         {"OnTransformChanged:A:2", "OnTransformChanged:C:259"}},
        {"scale",
         [](Morva::Transform* t, Morva::Transform*, Morva::Transform*) { t->SetLocalScale(Vector3f(2, 2, 2)); },
         {"OnTransformChanged:A:11", "OnTransformChanged:C:267"}},
        {"world move",
         [](Morva::Transform*, Morva::Transform*, Morva::Transform* c) { c->SetPosition(Vector3f(0, 0, 0)); },
         {"OnTransformChanged:C:1"}},
        {"bit 16 passes through",
         [](Morva::Transform* t, Morva::Transform*, Morva::Transform*) { t->SendTransformChanged(0x10000); },
         {"OnTransformChanged:A:65536", "OnTransformChanged:C:65793"}},
        {"reparent keeping the world pose",
         [](Morva::Transform*, Morva::Transform* b, Morva::Transform* c) { c->SetParent(b, true); },
         {"OnBeforeTransformParentChanged:C", "OnTransformChanged:C:32", "OnTransformParentChanged:C",
          "OnTransformChildrenChanged:A", "OnTransformChildrenChanged:B"}},
        {"reparent keeping local values",
         [](Morva::Transform* a, Morva::Transform*, Morva::Transform* c) { c->SetParent(a, false); },
         {"OnBeforeTransformParentChanged:C", "OnTransformChanged:C:43", "OnTransformParentChanged:C",
          "OnTransformChildrenChanged:B", "OnTransformChildrenChanged:A"}},
    };
    for (const Case& c : cases) {
        Events().clear();
        c.act(ta, b->GetTransform(), tc);
        EXPECT_EQ(Events(), c.expected) << c.what;
    }
    // A silent object (no listener) still loses its cache and is marked changed.
    GameObject* quiet = Make("Quiet");
    Morva::Transform* tq = quiet->GetTransform();
    tq->GetLocalToWorldMatrix();
    // The flag is cleared by hand so that the check below can tell a new mark from an old one.
    tq->SetHasChanged(false);
    Events().clear();
    tq->SetLocalPosition(Vector3f(4, 0, 0));
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(tq->HasCachedMatrix());
    EXPECT_TRUE(tq->GetHasChanged());
}

TEST_F(TransformTest, ReparentingRefusalsAndSiblingOrder) {
    CapturedLog log;
    GameObject* root = Listening("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* c = Make("C", root);
    Morva::Transform* tr = root->GetTransform();
    // A transform cannot be its own parent nor go under its own child, since either would close a
    // loop in the chain. Both calls return false and A stays under Root.
    EXPECT_FALSE(tr->SetParent(tr));
    EXPECT_FALSE(tr->SetParent(a->GetTransform()));
    EXPECT_EQ(a->GetTransform()->GetParent(), tr);

    // Joins the children's names in list order, so ABC means that A comes first.
    auto order = [&] {
        std::string names;
        for (int i = 0; i < tr->GetChildCount(); ++i) names += tr->GetChild(i)->GetName();
        return names;
    };
    EXPECT_EQ(order(), "ABC");
    a->GetTransform()->SetParent(tr);  // same parent: moves to the end
    EXPECT_EQ(order(), "BCA");
    c->GetTransform()->SetSiblingIndex(1);  // already there: still announced
    EXPECT_EQ(order(), "BCA");
    // Index 5 is past the end of three children and is cut down to the last place.
    b->GetTransform()->SetSiblingIndex(5);
    EXPECT_EQ(order(), "CAB");
    b->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(order(), "BCA");

    // Re-parenting while the parent is in an activation walk is refused with the report.
    Hooks()[108].onDeactivate = [](Component* self) {
        // Runs while Root is being switched off and tries to take out its first child; the
        // recorded word tells what SetParent returned.
        Morva::Transform* t = self->GetGameObjectPtr()->GetTransform();
        Record(t->GetChild(0)->SetParent(nullptr) ? "moved" : "refused");
    };
    root->SetActive(false);
    EXPECT_EQ(CountEvents("refused"), 1u);
    EXPECT_EQ(log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1u);
}

// Mover and Leaf keep their own switches on; they go inactive because the new parent is. The
// deepest object goes first, so Leaf's light is deactivated before the one on Mover above it.
TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesTheSubtree) {
    GameObject* inactive = Make("Off");
    inactive->SetActive(false);
    GameObject* mover = Make("Mover");
    GameObject* leaf = Make("Leaf", mover);
    Attach<108>(mover);
    Attach<108>(leaf);
    Events().clear();
    mover->GetTransform()->SetParent(inactive->GetTransform());
    EXPECT_EQ(EventsStartingWith("Deactivate"),
              (std::vector<std::string>{"Deactivate:Leaf.Light:0", "Deactivate:Mover.Light:0"}));
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
}

// Outside code that runs while a re-parented hierarchy is announced level by level may change what a
// lower level's activation depends on: that level is evaluated again when its turn comes.
TEST_F(TransformTest, ReparentingEvaluatesALevelAgainAfterAHandlerRanBeforeItsTurn) {
    // Static because the message hook is a lambda without captures; it is set anew for each case.
    static GameObject* s_Leaf = nullptr;
    struct Case {
        const char* what;
        const char* listener;  // the object whose light runs the hook
        const char* message;
    } cases[] = {
        {"parent-changed handler of the level above", "Mid", "OnTransformParentChanged"},
        {"the level's own transform-changed handler", "Leaf", "OnTransformChanged"},
        {"parent-changed handler of an earlier sibling", "Side", "OnTransformParentChanged"},
    };
    // Target is active, so the move itself gives no reason to deactivate anything; the one
    // Deactivate expected on the leaf's body is brought about by the hook.
    GameObject* target = Make("Target");
    for (const Case& c : cases) {
        GameObject* root = Make("Root");
        // Side is made before Mid, which gives it the earlier place among Root's children that the
        // third case relies on.
        GameObject* side = Make("Side", root);
        GameObject* mid = Make("Mid", root);
        GameObject* leaf = Make("Leaf", mid);
        // The body is what the check listens for. In the second case Leaf carries a light as well,
        // and the event filter below leaves that one out.
        Attach<54>(leaf);
        std::map<std::string, GameObject*> named = {{"Side", side}, {"Mid", mid}, {"Leaf", leaf}};
        Attach<108>(named[c.listener]);
        s_Leaf = leaf;
        // A persistent object is never active in the hierarchy; nothing re-evaluates it at once.
        MessageHooks()[c.message] = [](Component*) { s_Leaf->SetIsPersistent(true); };
        Events().clear();
        root->GetTransform()->SetParent(target->GetTransform());
        EXPECT_EQ(EventsStartingWith("Deactivate:Leaf.Rigidbody"),
                  (std::vector<std::string>{"Deactivate:Leaf.Rigidbody:0"}))
            << c.what;
        EXPECT_FALSE(leaf->IsActiveInHierarchy()) << c.what;
        EXPECT_TRUE(mid->IsActiveInHierarchy()) << c.what;
        // The hooks and the persistent flag are taken back, so the next case does not run this
        // one's handler and the leaf is an ordinary object again.
        MessageHooks().clear();
        leaf->SetIsPersistent(false);
    }
}

TEST_F(TransformTest, AnInactiveHierarchyStaysAsleepWhileReparentedAndWakesWholeUnderAnActiveParent) {
    GameObject* on = Make("On");
    GameObject* off = Make("Off");
    off->SetActive(false);
    GameObject* root = Make("Root");
    GameObject* mid = Make("Mid", root);
    GameObject* leaf = Make("Leaf", mid);
    for (GameObject* go : {root, mid, leaf}) {
        Attach<54>(go);  // Rigidbody
        Attach<95>(go);  // Animator
    }
    // Only the root's own switch is turned off. Mid and Leaf keep theirs on, which is why a single
    // later move can wake all three objects.
    root->SetActive(false);
    // Waking goes by component class, all bodies before all animators, while falling asleep goes
    // object by object; in both the leaf comes before the objects above it. The lists spell out
    // the full order, so a change in either walk shows up here.
    const std::vector<std::string> awakes = {"Awake:Leaf.Rigidbody", "Awake:Mid.Rigidbody", "Awake:Root.Rigidbody",
                                             "Awake:Leaf.Animator",  "Awake:Mid.Animator",  "Awake:Root.Animator"};
    const std::vector<std::string> sleeps = {"Deactivate:Leaf.Rigidbody:0", "Deactivate:Leaf.Animator:0",
                                             "Deactivate:Mid.Rigidbody:0",  "Deactivate:Mid.Animator:0",
                                             "Deactivate:Root.Rigidbody:0", "Deactivate:Root.Animator:0"};
    // The steps run in order on one hierarchy, and each starts where the last one ended. The
    // fourth turns the root's own switch on while it is under Off and wakes nothing; the fifth is
    // then a plain move under On and brings all six Awake events.
    struct Step {
        const char* what;
        GameObject* parent;  // null: the scene's top level
        bool switchOn;       // SetActive (true) on the root instead of re-parenting it
        std::vector<std::string> events;
        bool leafActive;
    } steps[] = {
        {"switched off, under an active parent", on, false, {}, false},
        {"switched off, at the top level", nullptr, false, {}, false},
        {"switched off, under an inactive parent", off, false, {}, false},
        {"switched on under the inactive parent", nullptr, true, {}, false},
        {"moved under the active parent", on, false, awakes, true},
        {"moved under the inactive parent", off, false, sleeps, false},
        {"moved back", on, false, awakes, true},
    };
    for (const Step& step : steps) {
        Events().clear();
        if (step.switchOn)
            root->SetActive(true);
        else
            root->GetTransform()->SetParent(step.parent != nullptr ? step.parent->GetTransform() : nullptr);
        // Awakes are put before deactivations whatever their real order, so a step that caused
        // both kinds would show up as extra entries.
        std::vector<std::string> heard = EventsStartingWith("Awake");
        for (const std::string& e : EventsStartingWith("Deactivate")) heard.push_back(e);
        EXPECT_EQ(heard, step.events) << step.what;
        EXPECT_EQ(leaf->IsActiveInHierarchy(), step.leafActive) << step.what;
        EXPECT_EQ(mid->IsActiveInHierarchy(), step.leafActive) << step.what;
        // Being linked in the active list has to go together with the active state.
        EXPECT_EQ(leaf->GetActiveListNode().IsLinked(), step.leafActive) << step.what;
    }
}

// Re-parenting leaves no cached matrix in the moved hierarchy, also when a handler of the change
// computed one in between.
TEST_F(TransformTest, ReparentingLeavesNoCachedMatrixBelowEvenAfterAHandlerFilledOne) {
    static Morva::Transform* s_Probe = nullptr;
    for (bool handlerReadsMatrix : {false, true}) {
        // The parent needs a listener in the second round, because OnTransformChildrenChanged is
        // sent to it during the re-parenting and the hook then fills the child's cache again.
        GameObject* parent = handlerReadsMatrix ? Listening("Parent") : Make("Parent");
        GameObject* mover = Make("Mover");
        GameObject* child = Make("Child", mover);
        parent->GetTransform()->SetLocalPosition(Vector3f(0, 2, 0));
        mover->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
        child->GetTransform()->GetLocalToWorldMatrix();  // fills the child's and the mover's caches
        s_Probe = child->GetTransform();
        if (handlerReadsMatrix)
            MessageHooks()["OnTransformChildrenChanged"] = [](Component*) { s_Probe->GetLocalToWorldMatrix(); };
        // The call has to leave both caches empty by the time it returns, even if the hook
        // computed the child's matrix while it was running.
        ASSERT_TRUE(mover->GetTransform()->SetParent(parent->GetTransform(), false));
        EXPECT_FALSE(mover->GetTransform()->HasCachedMatrix()) << handlerReadsMatrix;
        EXPECT_FALSE(child->GetTransform()->HasCachedMatrix()) << handlerReadsMatrix;
        EXPECT_TRUE(child->GetTransform()->GetHasChanged()) << handlerReadsMatrix;
        Matrix4x4f world = child->GetTransform()->GetLocalToWorldMatrix();
        // Elements 12 and 13 are the x and y of the translation: Mover's 1 along x and Parent's 2
        // along y, with Child at its own origin.
        EXPECT_FLOAT_EQ(world[12], 1.0f);
        EXPECT_FLOAT_EQ(world[13], 2.0f);
        MessageHooks().clear();
    }
}

// A turned child under a parent scaled by 2, 1 and 0.5 would need a shear to keep its whole shape,
// which a local scale cannot hold. So position and rotation are compared and the scale is left
// out.
TEST_F(TransformTest, KeepingTheWorldPoseUnderNonUniformScaleKeepsPositionAndRotation) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C");
    Morva::Transform* tp = parent->GetTransform();
    Morva::Transform* tc = child->GetTransform();
    tp->SetLocalPosition(Vector3f(1, 2, 3));
    tp->SetLocalRotation(EulerToQuaternion(Vector3f(0.3f, 0.5f, 0.1f)));
    tp->SetLocalScale(Vector3f(2, 1, 0.5f));
    tc->SetLocalPosition(Vector3f(-4, 5, 6));
    tc->SetLocalRotation(EulerToQuaternion(Vector3f(0.2f, -0.4f, 0.9f)));
    Vector3f position = tc->GetPosition();
    Quaternionf rotation = tc->GetRotation();
    ASSERT_TRUE(tc->SetParent(tp, true));
    EXPECT_TRUE(CompareApproximately(tc->GetPosition(), position, 1e-4f));
    Quaternionf now = tc->GetRotation();
    // A quaternion and its negative are the same rotation, so the dot product is taken without its
    // sign; 1 means equal.
    EXPECT_NEAR(std::fabs(Dot(now, rotation)), 1.0f, 1e-4f);
}

// Deferred setters store the value and a pending bit but send nothing; SendPendingTransformChanges
// on the root then announces them. M has moved (1) and L has been scaled (8), while the root has
// nothing pending and stays silent. L hears 9 = 8 + 1, its own scale and the move of M above it,
// in one event instead of two.
TEST_F(TransformTest, DeferredSettersWrittenFromWorkersAreAnnouncedOnceFromTheTopMostChange) {
    GameObject* root = Listening("R");
    GameObject* mid = Listening("M", root);
    GameObject* leaf = Listening("L", mid);
    Morva::Transform* tm = mid->GetTransform();
    Morva::Transform* tl = leaf->GetTransform();
    Events().clear();
    // The worker is joined before anything is read, so the checks do not race with its writes.
    std::thread worker([&] {
        tm->SetLocalPositionDeferred(Vector3f(1, 0, 0));
        tl->SetLocalScaleDeferred(Vector3f(3, 3, 3));
        tl->SetLocalRotationDeferred(-tl->GetLocalRotation());  // the same rotation: nothing recorded
    });
    worker.join();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(tm->GetPendingChanges(), 1);
    // 8 alone: a recorded rotation would have added 2 and made it 10.
    EXPECT_EQ(tl->GetPendingChanges(), 8);
    root->GetTransform()->SendPendingTransformChanges();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"OnTransformChanged:M:1",
                                        "OnTransformChanged:L:9"}));  // own pending bits: not "from an ancestor"
    EXPECT_EQ(tl->GetPendingChanges(), 0);
    EXPECT_EQ(tl->GetInternalTransformType(), kUniformScaleTransformType);
}

// Walks the chain with plain matrix products, root first.
Matrix4x4f DirectProduct(Morva::Transform* t) {
    // Collected from the node up to the root and then multiplied from the back, so the root's
    // matrix stands leftmost. The product relies on a new Matrix4x4f being the identity. The
    // countdown compares before it subtracts, because size_t cannot go below zero.
    std::vector<Morva::Transform*> chain;
    for (; t != nullptr; t = t->GetParent()) chain.push_back(t);
    Matrix4x4f m;
    for (size_t i = chain.size(); i-- > 0;) {
        Matrix4x4f local;
        local.SetTRS(chain[i]->GetLocalPosition(), chain[i]->GetLocalRotation(), chain[i]->GetLocalScale());
        m = m * local;
    }
    return m;
}

// Forty levels are more than one read caches: indices 8 to 39, 32 of them, are filled, while 0 to
// 7 take part in the result without being kept.
TEST_F(TransformTest, FortyDeepCachedMatricesMatchTheDirectProduct) {
    std::vector<GameObject*> chain;
    chain.push_back(Make("N0"));
    for (int i = 1; i < 40; ++i) chain.push_back(Make("N", chain.back()));
    for (int i = 0; i < 40; ++i) {
        Morva::Transform* t = chain[size_t(i)]->GetTransform();
        t->SetLocalPosition(Vector3f(0.1f * i, 0.2f, -0.05f * i));
        t->SetLocalRotation(EulerToQuaternion(Vector3f(0.01f * i, 0.03f, -0.02f)));
        // Index 3 and then each seventh level after it has negative x and z scales of -1.01. The
        // other scales stay close to 1, so the product does not grow far and the tolerance of 1e-3
        // keeps its meaning.
        float s = (i % 7 == 3) ? -1.01f : 1.0f + 0.002f * (i % 3);
        t->SetLocalScale(Vector3f(s, 1.0f + 0.001f * i, s));
    }
    Morva::Transform* deepest = chain.back()->GetTransform();
    Matrix4x4f cached;
    deepest->GetLocalToWorldMatrixWithType(cached);
    // The deepest 31 and the cut base (32nd from the bottom) are cached; the eight above stay uncached.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(chain[size_t(i)]->GetTransform()->HasCachedMatrix(), i >= 8) << i;
    for (int i = 0; i < 40; ++i) {
        Morva::Transform* t = chain[size_t(i)]->GetTransform();
        Matrix4x4f expected = DirectProduct(t);
        Matrix4x4f got = t->GetLocalToWorldMatrix();
        for (int e = 0; e < 16; ++e) EXPECT_NEAR(got[e], expected[e], 1e-3f) << "node " << i << " element " << e;
    }
    // After moving the root every cache is stale and recomputes to the new product.
    chain.front()->GetTransform()->SetLocalPosition(Vector3f(10, 0, 0));
    // The write at the root has to reach 39 levels down for this to hold.
    EXPECT_FALSE(deepest->HasCachedMatrix());
    Matrix4x4f moved = deepest->GetLocalToWorldMatrix();
    Matrix4x4f expected = DirectProduct(deepest);
    for (int e = 0; e < 16; ++e) EXPECT_NEAR(moved[e], expected[e], 1e-3f);
}

// A child's cached matrix is its parent's cached matrix times its own local matrix (the one a root with its values
// caches) by the plain 3x4 product, to the bit: through uneven, mirrored, flattened, tiny and huge scales, signs of
// zero, an infinite and a NaN component.
TEST_F(TransformTest, CachedMatricesAreTheParentsTimesTheLocalToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Pose {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    const Quaternionf turned = EulerToQuaternion(Vector3f(0.3f, -1.2f, 2.9f));
    const Quaternionf other = EulerToQuaternion(Vector3f(-0.7f, 0.1f, 0.45f));
    // In the tiny and huge case products leave a float's range: 3e25 times 3e30 is past the limit
    // of about 3.4e38 and becomes an infinity, and 1e-38 is below the smallest normal float. The
    // cached path has to overflow and round in the same places as the plain product.
    const struct {
        const char* what;
        Pose parent, child;
    } cases[] = {
        {"turned and uneven",
         {Vector3f(1.1f, -2.3f, 0.7f), turned, Vector3f(1.5f, 0.3f, 2.25f)},
         {Vector3f(0.1f, 0.2f, -0.3f), other, Vector3f(0.9f, 1.1f, 1.7f)}},
        {"mirrored and flattened",
         {Vector3f(-5, 4, 3), other, Vector3f(-1, 2, -0.5f)},
         {Vector3f(3.3f, -0.0f, 1), turned, Vector3f(0, 1, 3)}},
        {"signs of zero",
         {Vector3f(-0.0f, 0.0f, -0.0f), Quaternionf(0, 0, 0, 1), Vector3f(-1, -1, -1)},
         {Vector3f(0.0f, -0.0f, 0.0f), Quaternionf(0, 0, 0, 1), Vector3f(1, -1, 1)}},
        {"tiny and huge",
         {Vector3f(1e30f, -1e-30f, 7), turned, Vector3f(1e-20f, 3e25f, 1e-38f)},
         {Vector3f(1e20f, 1e-20f, -3e30f), other, Vector3f(3e30f, 1e-10f, 2)}},
        {"an infinite position",
         {Vector3f(inf, 1, 2), turned, Vector3f(1, 1, 1)},
         {Vector3f(0.5f, -inf, 2), other, Vector3f(2, 2, 2)}},
        {"a NaN scale",
         {Vector3f(1, 2, 3), other, Vector3f(1, nan, 1)},
         {Vector3f(4, 5, 6), turned, Vector3f(0.5f, 0.5f, 0.5f)}},
    };
    for (const auto& c : cases) {
        GameObject* parent = Make("P");
        GameObject* child = Make("C", parent);
        // The twin is a root with the child's values, so its world matrix is the child's local
        // matrix, built by the transform's own code.
        GameObject* twin = Make("T");
        // The raw setter is followed by separate calls that work out the transform type anew and
        // drop the cached matrices, so that the reads below start from the values just stored.
        parent->GetTransform()->SetLocalValuesInternal(c.parent.rotation, c.parent.position, c.parent.scale);
        parent->GetTransform()->RecalculateTransformType();
        for (Morva::Transform* t : {child->GetTransform(), twin->GetTransform()}) {
            t->SetLocalValuesInternal(c.child.rotation, c.child.position, c.child.scale);
            t->RecalculateTransformType();
            t->MarkMatricesDirty();
        }
        parent->GetTransform()->MarkMatricesDirty();
        const Matrix4x4f parentMatrix = parent->GetTransform()->GetLocalToWorldMatrix();
        Matrix4x4f expected;
        MultiplyMatrices3x4(parentMatrix, twin->GetTransform()->GetLocalToWorldMatrix(), expected);
        const Matrix4x4f got = child->GetTransform()->GetLocalToWorldMatrix();
        // Bytes are compared because == calls -0 and +0 equal and a NaN unequal to itself.
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(std::memcmp(&got[e], &expected[e], sizeof(float)), 0)
                << c.what << ", element " << e << ": " << got[e] << " against " << expected[e];
    }
}

// Levels that neither rotate nor scale take a shorter path: the world position must still be the full form's to the
// bit, signs of zero and an infinity's NaN included (dropping such a level outright would keep a -0 the full form
// turns to +0, and an infinite x that its zero terms turn the other axes into NaN).
TEST_F(TransformTest, WorldPositionThroughLevelsThatNeitherRotateNorScaleIsTheFullFormToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const Quaternionf identity(0, 0, 0, 1);
    const Vector3f one(1, 1, 1);
    struct Level {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    struct Case {
        const char* what;
        Vector3f local;              // the deepest object's
        std::vector<Level> parents;  // nearest first
    } cases[] = {
        {"plain containers",
         Vector3f(-0.8f, 0, 2.4f),
         {{Vector3f(0, 0, -2), identity, one}, {Vector3f(), identity, one}}},
        {"negative zeros through a plain level",
         Vector3f(-0.0f, -0.0f, 5),
         {{Vector3f(-0.0f, -0.0f, 0), identity, one}}},
        {"negative zeros on each axis",
         Vector3f(-0.0f, -0.0f, -0.0f),
         {{Vector3f(-0.0f, -0.0f, -0.0f), identity, one}}},
        {"an infinite coordinate", Vector3f(inf, 1, 1), {{Vector3f(), identity, one}}},
        {"a plain level above a turned one",
         Vector3f(1, -0.0f, 3),
         {{Vector3f(0.5f, 0, 0), Quaternionf(0, 0.70710678f, 0, 0.70710678f), one},
          {Vector3f(-0.0f, 2, 0), identity, one}}},
        {"a negative-zero rotation is not plain",
         Vector3f(-0.0f, 1, 2),
         {{Vector3f(-0.0f, 0, 0), Quaternionf(-0.0f, 0, 0, 1), one}}},
        {"a scale of one but for one axis", Vector3f(2, -0.0f, 1), {{Vector3f(), identity, Vector3f(1, 1, 1.5f)}}},
    };
    for (const Case& c : cases) {
        // The parents are listed from the nearest to the root, the order in which the expected
        // value is computed. The objects are built from the back of the list, since a parent has
        // to exist before its child.
        GameObject* parent = nullptr;
        for (auto level = c.parents.rbegin(); level != c.parents.rend(); ++level) {
            parent = Make("Level", parent);
            Morva::Transform* t = parent->GetTransform();
            t->SetLocalPosition(level->position);
            t->SetLocalRotation(level->rotation);
            t->SetLocalScale(level->scale);
        }
        GameObject* leaf = Make("Leaf", parent);
        Morva::Transform* t = leaf->GetTransform();
        t->SetLocalPosition(c.local);
        // The full form for a level is scale, then rotate, then add the position. In the case with
        // a turned level, (1, -0, 3) is turned a quarter about y to about (3, 0, -1), moved to
        // (3.5, 0, -1), and the plain level above makes it (3.5, 2, -1).
        Vector3f expected = t->GetLocalPosition();
        for (const Morva::Transform* p = t->GetParent(); p != nullptr; p = p->GetParent()) {
            const Vector3f& s = p->GetLocalScale();
            expected = RotateVectorByQuat(p->GetLocalRotation(),
                                          Vector3f(s.x * expected.x, s.y * expected.y, s.z * expected.z)) +
                       p->GetLocalPosition();
        }
        const Vector3f got = t->GetPosition();
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << c.what << ": " << got.x << " " << got.y << " " << got.z << " against " << expected.x << " " << expected.y
            << " " << expected.z << (std::signbit(got.x) != std::signbit(expected.x) ? " (x's sign)" : "");
        Vector3f both;
        Quaternionf rotation;
        // The read of both at once has to give the same position bytes as GetPosition.
        t->GetPositionAndRotation(both, rotation);
        EXPECT_EQ(std::memcmp(&got, &both, sizeof got), 0) << c.what << ": the position read with the rotation";
    }
}

// Points carried into and out of a transform's space through levels that neither rotate nor scale are the full forms'
// answers to the bit (the inverse form turns by the identity's conjugate, whose zero terms are negative zeros):
// signs of zero, infinities and a NaN carried through plain levels, turned ones and scaled ones.
TEST_F(TransformTest, PointsThroughLevelsThatNeitherRotateNorScaleAreTheFullFormsToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternionf identity(0, 0, 0, 1);
    const Quaternionf turned = EulerToQuaternion(Vector3f(0.4f, -0.9f, 1.3f));
    const Vector3f one(1, 1, 1);
    struct Level {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    // Each chain is listed from the nearest level to the root. The transforms are collected root
    // first, and each of them is then tested as a space of its own: 9 transforms with 7 points
    // each.
    const std::vector<Level> chains[] = {
        {{Vector3f(0, 0, -2), identity, one}, {Vector3f(), identity, one}, {Vector3f(-0.0f, 3, 0), identity, one}},
        {{Vector3f(-0.0f, -0.0f, -0.0f), identity, one}, {Vector3f(0.5f, 0, 0), turned, one}},
        {{Vector3f(1, -0.0f, 4), turned, Vector3f(2, 0.5f, -1)}, {Vector3f(-0.0f, 0, 0), identity, one}},
        {{Vector3f(0.25f, 0, 0), Quaternionf(-0.0f, 0, 0, 1), one}, {Vector3f(), identity, Vector3f(1, 1, 1.5f)}},
    };
    const Vector3f points[] = {
        Vector3f(0, 0, 0),    Vector3f(-0.0f, -0.0f, -0.0f), Vector3f(-0.0f, 0, 5),        Vector3f(inf, 1, -0.0f),
        Vector3f(1, -inf, 2), Vector3f(3, nan, -0.0f),       Vector3f(-7.5f, 0.1f, 1e-30f)};
    constexpr int kCount = sizeof points / sizeof points[0];
    for (size_t chain = 0; chain < std::size(chains); ++chain) {
        GameObject* parent = nullptr;
        std::vector<Morva::Transform*> levels;  // root first
        for (auto level = chains[chain].rbegin(); level != chains[chain].rend(); ++level) {
            parent = Make("Level", parent);
            Morva::Transform* t = parent->GetTransform();
            t->SetLocalPosition(level->position);
            t->SetLocalRotation(level->rotation);
            t->SetLocalScale(level->scale);
            levels.push_back(t);
        }
        for (Morva::Transform* t : levels) {
            // InverseTransformPoints works in place, so it gets a copy and the originals stay for
            // the single calls.
            Vector3f together[kCount];
            std::copy(points, points + kCount, together);
            t->InverseTransformPoints(together, kCount);
            for (int i = 0; i < kCount; ++i) {
                Vector3f out = points[i];  // the full forms, level by level
                for (const Morva::Transform* p = t; p != nullptr; p = p->GetParent()) {
                    const Vector3f& s = p->GetLocalScale();
                    out = RotateVectorByQuat(p->GetLocalRotation(), Vector3f(s.x * out.x, s.y * out.y, s.z * out.z)) +
                          p->GetLocalPosition();
                }
                // Going into a space undoes the levels from the root down, so the chain is turned
                // round by inserting at the front.
                std::vector<const Morva::Transform*> down;
                for (const Morva::Transform* p = t; p != nullptr; p = p->GetParent()) down.insert(down.begin(), p);
                Vector3f in = points[i];
                for (const Morva::Transform* p : down) {
                    in = RotateVectorByQuat(Conjugate(p->GetLocalRotation()), in - p->GetLocalPosition());
                    // A level of type 0 has no scale to undo. Otherwise an axis is multiplied by
                    // the inverse of its scale, and a scale of 1e-5 or less in size counts as
                    // inverse 0 instead of a huge number: 1.5 gives 1 / 1.5, and 0 gives 0.
                    if (p->GetInternalTransformType() != 0) {
                        const Vector3f& s = p->GetLocalScale();
                        auto inverse = [](float c) { return std::fabs(c) > 1e-5f ? 1.0f / c : 0.0f; };
                        in = Vector3f(in.x * inverse(s.x), in.y * inverse(s.y), in.z * inverse(s.z));
                    }
                }
                const Vector3f gotOut = t->TransformPoint(points[i]), gotIn = t->InverseTransformPoint(points[i]);
                const std::string where = "chain " + std::to_string(chain) + ", level " +
                                          std::to_string(t->CountAncestors()) + ", point " + std::to_string(i);
                EXPECT_EQ(std::memcmp(&gotOut, &out, sizeof out), 0) << where << ": out of the space";
                EXPECT_EQ(std::memcmp(&gotIn, &in, sizeof in), 0) << where << ": into the space";
                EXPECT_EQ(std::memcmp(&together[i], &in, sizeof in), 0) << where << ": into the space together";
            }
        }
    }
}

// With A at -1 on all three axes the chain mirrors an odd number of times and the type is 6, which
// B shares while its own scale is plain. When B mirrors y as well the count is even, and the bit
// worth 4 goes, leaving 2.
TEST_F(TransformTest, WorldTypesAndInverseScale) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    Morva::Transform* ta = a->GetTransform();
    Morva::Transform* tb = b->GetTransform();
    ta->SetLocalScale(Vector3f(-1, -1, -1));
    Matrix4x4f m;
    EXPECT_EQ(ta->GetLocalToWorldMatrixWithType(m), 6);
    EXPECT_EQ(tb->GetLocalToWorldMatrixWithType(m), 6);
    tb->SetLocalScale(Vector3f(1, -1, 1));
    EXPECT_EQ(tb->GetLocalToWorldMatrixWithType(m), 2);  // two mirrorings cancel
    // An axis flattened to scale 0 has no inverse. The result on it is 0, for a point and for a
    // vector, and y stays finite.
    tb->SetLocalScale(Vector3f(0, 2, 1));
    Vector3f local = tb->InverseTransformPoint(Vector3f(1, 1, 1));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_TRUE(std::isfinite(local.y));
    EXPECT_EQ(tb->InverseTransformVector(Vector3f(3, 0, 0)).x, 0.0f);
}

// Points converted together into a transform's space are each point's own answer to the bit, through levels that
// rotate, scale unevenly, mirror and flatten (a scale of nought), with signs of zero and a NaN carried through.
TEST_F(TransformTest, PointsInverseTransformedTogetherAreEachPointsOwnAnswerToTheBit) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    GameObject* c = Make("C", b);
    Morva::Transform* ta = a->GetTransform();
    Morva::Transform* tb = b->GetTransform();
    Morva::Transform* tc = c->GetTransform();
    // A and C turn while B does not, and the cases below change the scales of A and B alone. C
    // keeps its own scale, so a conversion at C goes through both scaled levels.
    ta->SetLocalPosition(Vector3f(3.25f, -1.5f, 0.1f));
    ta->SetLocalRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 0.9f));
    tb->SetLocalPosition(Vector3f(-0.3f, 7, 2));
    tc->SetLocalPosition(Vector3f(0.5f, 0.25f, -4));
    tc->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), -2.1f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3f points[] = {Vector3f(0, 0, 0),          Vector3f(-0.0f, 0, -0.0f),    Vector3f(1, 1, 1),
                               Vector3f(-568, 320, 12.5f), Vector3f(1e-7f, -3e5f, 0.7f), Vector3f(nan, 2, 3)};
    const struct {
        const char* what;
        Vector3f scaleA, scaleB;
    } cases[] = {
        {"no scale", Vector3f(1, 1, 1), Vector3f(1, 1, 1)},
        {"uniform", Vector3f(2, 2, 2), Vector3f(0.5f, 0.5f, 0.5f)},
        {"uneven and mirrored", Vector3f(1, -3, 0.25f), Vector3f(-1, 2, 1)},
        {"flattened", Vector3f(1, 1, 1), Vector3f(0, 2, 1)},
    };
    constexpr int kCount = sizeof points / sizeof points[0];
    // The same three objects serve all cases, so a scale set here must take effect although the
    // transforms were already read with the scales of the case before.
    for (const auto& k : cases) {
        ta->SetLocalScale(k.scaleA);
        tb->SetLocalScale(k.scaleB);
        for (Morva::Transform* t : {ta, tb, tc}) {
            Vector3f together[kCount];
            std::copy(points, points + kCount, together);
            t->InverseTransformPoints(together, kCount);
            for (int i = 0; i < kCount; ++i) {
                // The single call is the reference here; the earlier test on levels that neither
                // rotate nor scale holds that call against the full forms.
                const Vector3f alone = t->InverseTransformPoint(points[i]);
                EXPECT_EQ(std::memcmp(&together[i], &alone, sizeof alone), 0)
                    << k.what << ", level " << t->CountAncestors() << ", point " << i << ": " << together[i].x << " "
                    << together[i].y << " " << together[i].z << " against " << alone.x << " " << alone.y << " "
                    << alone.z;
            }
        }
    }
}

// The world reads recomputed from the local values alone, as the walk up the chain makes them.
Vector3f WalkedPosition(Morva::Transform* t) {
    // Begins with the local position, which is already in the parent's space, so the transform's
    // own rotation and scale play no part.
    Vector3f v = t->GetLocalPosition();
    for (Morva::Transform* p = t->GetParent(); p != nullptr; p = p->GetParent()) {
        const Vector3f& s = p->GetLocalScale();
        v = RotateVectorByQuat(p->GetLocalRotation(), Vector3f(s.x * v.x, s.y * v.y, s.z * v.z)) +
            p->GetLocalPosition();
    }
    return v;
}
// The parent's rotation goes on the left. Floating-point products depend on how they are grouped,
// so this one, built from the transform upwards, must keep its grouping for the comparison to the
// bit to hold.
Quaternionf WalkedRotation(Morva::Transform* t) {
    Quaternionf q = t->GetLocalRotation();
    for (Morva::Transform* p = t->GetParent(); p != nullptr; p = p->GetParent()) q = p->GetLocalRotation() * q;
    return q;
}
// Goes up to the root first and multiplies on the way back, so the grouping starts at the root,
// unlike in WalkedRotation. Rotation times scale means that the scale is applied first.
Matrix3x3f WalkedRotationAndScale(Morva::Transform* t) {
    Matrix3x3f rotation, scale;
    QuaternionToMatrix(t->GetLocalRotation(), rotation);
    scale.SetScale(t->GetLocalScale());
    Matrix3x3f local = rotation * scale;
    return t->GetParent() != nullptr ? WalkedRotationAndScale(t->GetParent()) * local : local;
}
// Takes the world rotation out of the combined matrix and reads the diagonal. What turned levels
// with uneven scales leave off the diagonal is shear and is dropped, hence lossy. For a lone root
// scaled by 2, 3 and 4 the answer is about 2, 3 and 4.
Vector3f WalkedLossyScale(Morva::Transform* t) {
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(WalkedRotation(t)), inverseRotation);
    Matrix3x3f m = inverseRotation * WalkedRotationAndScale(t);
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

// A transform's kept world position, rotation and lossy scale are answered again only while nothing on its chain up
// was written: after a write at any level of a deep chain (each kind of setter, the deferred ones before they are
// announced, raw stores, re-parenting either way, scales with negative and zero components), every transform of
// both chains reads what the walk from its local values gives, to the bit, and only the written transform and those
// below it have lost their kept answers.
TEST_F(TransformTest, KeptWorldReadsAreTheWalksAnswerAfterEveryWriteAtEveryLevel) {
    // Seven levels, 17 kinds of write and two reading modes make 238 rounds, each with hierarchies
    // of its own.
    constexpr int kDepth = 7;
    static Morva::Transform* s_Deepest = nullptr;
    struct Write {
        const char* what;
        // Writes `t`; `other` is the middle of a second chain.
        void (*act)(Morva::Transform* t, Morva::Transform* other);
    };
    // The raw parent link has to stay last: the end of a round recognises this write by its being
    // the final entry, and then puts the old link back.
    const Write writes[] = {
        {"local position",
         [](Morva::Transform* t, Morva::Transform*) { t->SetLocalPosition(Vector3f(0.7f, -2.5f, 1.25f)); }},
        {"local rotation",
         [](Morva::Transform* t, Morva::Transform*) {
             t->SetLocalRotation(EulerToQuaternion(Vector3f(0.4f, -1.1f, 0.3f)));
         }},
        {"local scale, mirrored",
         [](Morva::Transform* t, Morva::Transform*) { t->SetLocalScale(Vector3f(-1.5f, 2, 0.5f)); }},
        {"local scale, flattened",
         [](Morva::Transform* t, Morva::Transform*) { t->SetLocalScale(Vector3f(0, 1.25f, -0.0f)); }},
        {"world position", [](Morva::Transform* t, Morva::Transform*) { t->SetPosition(Vector3f(3, 4, -5)); }},
        {"world rotation",
         [](Morva::Transform* t, Morva::Transform*) {
             t->SetRotationNormalized(EulerToQuaternion(Vector3f(-0.2f, 0.6f, 2.0f)));
         }},
        {"world pose unannounced",
         [](Morva::Transform* t, Morva::Transform*) {
             t->SetPositionAndRotationWithoutNotification(Vector3f(-1, 2, 8), EulerToQuaternion(Vector3f(1, 0, 0.5f)));
         }},
        {"rotate around", [](Morva::Transform* t, Morva::Transform*) { t->RotateAround(Vector3f(0, 1, 0), 0.8f); }},
        {"world rotation and scale",
         [](Morva::Transform* t, Morva::Transform*) {
             Matrix3x3f m;
             m.SetScale(Vector3f(2, -3, 0.25f));
             t->SetWorldRotationAndScale(m);
         }},
        {"raw local values",
         [](Morva::Transform* t, Morva::Transform*) {
             t->SetLocalValuesInternal(EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(9, 0, -9),
                                       Vector3f(1, 0, 1));
         }},
        {"deferred position, not yet announced",
         [](Morva::Transform* t, Morva::Transform*) { t->SetLocalPositionDeferred(Vector3f(-4, 0.5f, 6)); }},
        {"deferred rotation, not yet announced",
         [](Morva::Transform* t, Morva::Transform*) {
             t->SetLocalRotationDeferred(EulerToQuaternion(Vector3f(0.9f, 0.1f, -0.7f)));
         }},
        {"deferred scale, not yet announced",
         [](Morva::Transform* t, Morva::Transform*) { t->SetLocalScaleDeferred(Vector3f(3, -0.5f, 0)); }},
        {"re-parented keeping the world pose",
         [](Morva::Transform* t, Morva::Transform* other) { t->SetParent(other, true); }},
        {"re-parented keeping the local values",
         [](Morva::Transform* t, Morva::Transform* other) { t->SetParent(other, false); }},
        {"made a root", [](Morva::Transform* t, Morva::Transform*) { t->SetParent(nullptr, false); }},
        {"parent link stored raw",
         [](Morva::Transform* t, Morva::Transform* other) {
             // As the repair does it: the lists are the caller's, the link is the transform's own.
             t->SetParentInternal(other);
         }},
    };
    for (const Write& write : writes) {
        for (int level = 0; level < kDepth; ++level) {
            // In the second mode a message hook reads the deepest transform while the change is
            // still being announced. An answer kept at that moment could be outdated when the
            // write ends, so the values are checked afterwards; the kept flags are not, since the
            // hook may have filled some again.
            for (bool readDuringWalk : {false, true}) {
                SCOPED_TRACE(std::string(write.what) + ", level " + std::to_string(level) +
                             (readDuringWalk ? ", read during the change's walk" : ""));
                std::vector<Morva::Transform*> chain, others;
                GameObject* top = Listening("A0");
                chain.push_back(top->GetTransform());
                for (int i = 1; i < kDepth; ++i) {
                    GameObject* go = Make("A", chain.back()->GetGameObjectPtr());
                    // The top and the deepest object have lights, so a hooked read can run at both
                    // ends of the walk.
                    if (i == kDepth - 1) Attach<108>(go);  // the deepest listens
                    chain.push_back(go->GetTransform());
                }
                GameObject* otherTop = Make("B0");
                others.push_back(otherTop->GetTransform());
                for (int i = 1; i < 3; ++i)
                    others.push_back(Make("B", others.back()->GetGameObjectPtr())->GetTransform());
                for (size_t i = 0; i < chain.size(); ++i) {
                    const float f = float(i);
                    chain[i]->SetLocalPosition(Vector3f(0.5f + f, -0.25f * f, 2 - f));
                    chain[i]->SetLocalRotation(EulerToQuaternion(Vector3f(0.1f * f, 0.3f - 0.05f * f, 0.2f)));
                    // Mirrored, flattened, uneven and plain levels.
                    const Vector3f scales[] = {Vector3f(1, 1, 1), Vector3f(2, 2, 2),    Vector3f(-1, 1.5f, 1),
                                               Vector3f(1, 1, 1), Vector3f(1, 0.5f, 3), Vector3f(0.75f, -2, -1),
                                               Vector3f(1, 0, 1)};
                    // The list has one scale for each level, so it has to grow along with kDepth.
                    chain[i]->SetLocalScale(scales[i]);
                }
                chain[2]->SetLocalRotation(Quaternionf(0, 0, 0, 1));  // mirrors and stretches without turning
                chain[3]->SetLocalRotation(Quaternionf(0, 0, 0, 1));  // neither turns nor scales
                others[1]->SetLocalPosition(Vector3f(10, 0, 0));
                others[1]->SetLocalRotation(EulerToQuaternion(Vector3f(0, 1.5f, 0)));
                others[1]->SetLocalScale(Vector3f(-2, 1, 1));

                // The other chain is read first, so its stamps are older than every answer kept below.
                std::vector<Morva::Transform*> all = others;
                all.insert(all.end(), chain.begin(), chain.end());
                for (Morva::Transform* t : all) {
                    t->GetPosition();
                    t->GetRotation();
                    t->GetWorldScaleLossy();
                }
                // The answers must be kept before the write, or the later check that they are gone
                // would prove nothing.
                for (Morva::Transform* t : all) {
                    ASSERT_TRUE(t->GetParent() == nullptr || t->HasKeptWorldPosition()) << t->CountAncestors();
                    ASSERT_TRUE(t->GetParent() == nullptr || t->HasKeptWorldRotation()) << t->CountAncestors();
                    ASSERT_TRUE(t->HasKeptWorldScaleLossy()) << t->CountAncestors();
                }
                s_Deepest = chain.back();
                if (readDuringWalk)
                    MessageHooks()["OnTransformChanged"] = [](Component*) {
                        s_Deepest->GetPosition();
                        s_Deepest->GetRotation();
                        s_Deepest->GetWorldScaleLossy();
                    };
                // Remembered before the write, since the raw link overwrites it and is put back
                // from here.
                Morva::Transform* parent = chain[size_t(level)]->GetParent();
                write.act(chain[size_t(level)], others[1]);
                MessageHooks().clear();
                if (!readDuringWalk) {
                    // Only the written transform and those below it lost their kept answers.
                    for (size_t i = 0; i < chain.size(); ++i) {
                        // For a write at level 3, levels 1 and 2 still have their position and
                        // rotation, 0 to 2 have their lossy scale, and 3 to 6 have lost all three.
                        const bool above = int(i) < level;  // roots keep no position or rotation: theirs are local
                        EXPECT_EQ(chain[i]->HasKeptWorldPosition(), above && i > 0) << "position, level " << i;
                        EXPECT_EQ(chain[i]->HasKeptWorldRotation(), above && i > 0) << "rotation, level " << i;
                        EXPECT_EQ(chain[i]->HasKeptWorldScaleLossy(), above) << "lossy scale, level " << i;
                    }
                    // The second chain is not written, even when one of its transforms becomes the
                    // new parent, so its answers have to stay.
                    for (Morva::Transform* t : others) EXPECT_TRUE(t->HasKeptWorldScaleLossy());
                }
                for (int pass = 0; pass < 2; ++pass) {  // the reads that refill and the kept answers after them
                    for (Morva::Transform* t : all) {
                        // Half the levels refill through the read of both at once.
                        Vector3f both;
                        Quaternionf withIt;
                        // At odd levels the read of both comes first and refills the kept answers
                        // for the single reads; at even levels it comes after them. Either way
                        // both values are set before they are compared, and each path gets to do
                        // the refilling.
                        if (level % 2 == 1) t->GetPositionAndRotation(both, withIt);
                        const Vector3f position = t->GetPosition(), expectedPosition = WalkedPosition(t);
                        const Quaternionf rotation = t->GetRotation(), expectedRotation = WalkedRotation(t);
                        const Vector3f lossy = t->GetWorldScaleLossy(), expectedLossy = WalkedLossyScale(t);
                        EXPECT_EQ(std::memcmp(&position, &expectedPosition, sizeof position), 0)
                            << "position at depth " << t->CountAncestors() << ", pass " << pass;
                        EXPECT_EQ(std::memcmp(&rotation, &expectedRotation, sizeof rotation), 0)
                            << "rotation at depth " << t->CountAncestors() << ", pass " << pass;
                        EXPECT_EQ(std::memcmp(&lossy, &expectedLossy, sizeof lossy), 0)
                            << "lossy scale at depth " << t->CountAncestors() << ", pass " << pass;
                        if (level % 2 == 0) t->GetPositionAndRotation(both, withIt);
                        EXPECT_EQ(std::memcmp(&both, &expectedPosition, sizeof both), 0)
                            << "position read with the rotation at depth " << t->CountAncestors() << ", pass " << pass;
                        EXPECT_EQ(std::memcmp(&withIt, &expectedRotation, sizeof withIt), 0)
                            << "rotation read with the position at depth " << t->CountAncestors() << ", pass " << pass;
                    }
                }
                // The deferred values announced, and the other chain moved under the moved subtree.
                chain[size_t(level)]->SendPendingTransformChanges();
                // After a re-parenting under the second chain the written part hangs below this
                // root, so the move has to reach across the new link. In the other rounds it must
                // leave the first chain's answers right.
                others[0]->SetLocalPosition(Vector3f(0, -3, 1));
                for (Morva::Transform* t : all) {
                    const Vector3f position = t->GetPosition(), expectedPosition = WalkedPosition(t);
                    const Vector3f lossy = t->GetWorldScaleLossy(), expectedLossy = WalkedLossyScale(t);
                    EXPECT_EQ(std::memcmp(&position, &expectedPosition, sizeof position), 0)
                        << "position after the other chain moved, depth " << t->CountAncestors();
                    EXPECT_EQ(std::memcmp(&lossy, &expectedLossy, sizeof lossy), 0)
                        << "lossy scale after the other chain moved, depth " << t->CountAncestors();
                }
                // A raw link leaves the lists as they were: the link is put back before the objects go.
                if (&write == &writes[sizeof writes / sizeof writes[0] - 1])
                    chain[size_t(level)]->SetParentInternal(parent);
                // A moved subtree may have become a root of its own, so the roots are looked up
                // instead of being taken from the two tops. Destroying them here keeps the
                // hierarchies of 238 rounds from piling up.
                std::vector<GameObject*> roots;
                for (Morva::Transform* t : all)
                    if (t->GetParent() == nullptr) roots.push_back(t->GetGameObjectPtr());
                for (GameObject* root : roots) DestroyObjectImmediate(root, true);
            }
        }
    }
}

TEST_F(TransformTest, RelativeAndActivePaths) {
    GameObject* body = Make("Body");
    GameObject* two = Make("2", body);
    GameObject* arm = Make("Arm", body);
    GameObject* hand = Make("Hand", arm);
    Morva::Transform* tb = body->GetTransform();
    // An empty path is the transform itself, two dots lead to the parent and give null above a
    // root, and names are matched with their case.
    EXPECT_EQ(tb->FindRelativeTransformWithPath(""), tb);
    EXPECT_EQ(tb->FindRelativeTransformWithPath("Arm/Hand"), hand->GetTransform());
    EXPECT_EQ(two->GetTransform()->FindRelativeTransformWithPath("../Arm"), arm->GetTransform());
    EXPECT_EQ(tb->FindRelativeTransformWithPath(".."), nullptr);
    EXPECT_EQ(tb->FindRelativeTransformWithPath("arm"), nullptr);
    // The active search lets a child's name follow its parent's without a slash, so Body2 finds 2
    // under Body. A leading slash ties the first name to a root; without it the path can start
    // further down, as Arm/Hand does.
    EXPECT_EQ(Morva::Transform::FindActiveTransformWithPath("Body2"), two->GetTransform());
    EXPECT_EQ(Morva::Transform::FindActiveTransformWithPath("/Body/Arm/Hand"), hand->GetTransform());
    EXPECT_EQ(Morva::Transform::FindActiveTransformWithPath("/Arm/Hand"), nullptr);  // Arm is no root
    EXPECT_EQ(Morva::Transform::FindActiveTransformWithPath("Arm/Hand"), hand->GetTransform());
    // The two searches part here: the active one no longer finds Hand, while the relative one
    // finds it although it is switched off.
    hand->SetActive(false);
    EXPECT_EQ(Morva::Transform::FindActiveTransformWithPath("Arm/Hand"), nullptr);
    EXPECT_EQ(tb->FindRelativeTransformWithPath("Arm/Hand"), hand->GetTransform());

    // 2001 matching components nest past the limit.
    std::vector<GameObject*> chain{Make("x")};
    // This makes 2002 objects in a row, so the path of 2001 names has a match at each step and its
    // null comes from the depth limit, not from a missing child. A path of 1999 names still gets
    // through.
    for (int i = 0; i < 2001; ++i) chain.push_back(Make("x", chain.back()));
    std::string path = "x";
    for (int i = 1; i < 2001; ++i) path += "/x";
    EXPECT_EQ(chain.front()->GetTransform()->FindRelativeTransformWithPath(path.c_str()), nullptr);
    std::string shorter = "x";
    for (int i = 1; i < 1999; ++i) shorter += "/x";
    EXPECT_NE(chain.front()->GetTransform()->FindRelativeTransformWithPath(shorter.c_str()), nullptr);
}

TEST_F(TransformTest, RemovingFromTheParentClearsTheParentAndDropsOnlyThatChild) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    Morva::Transform* tr = root->GetTransform();
    a->GetTransform()->RemoveFromParent(true);
    EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
    ASSERT_EQ(tr->GetChildCount(), 1);
    EXPECT_EQ(tr->GetChild(0), b->GetTransform());
    // A stale transform that is not listed must not take the last child with it.
    a->GetTransform()->SetParentInternal(tr);
    a->GetTransform()->RemoveFromParent(false);
    ASSERT_EQ(tr->GetChildCount(), 1);
    EXPECT_EQ(tr->GetChild(0), b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
    // A has no parent now, so destroying Root would not take it along; its ID goes on the
    // fixture's list instead.
    m_Created.push_back(a->GetInstanceID());
}

TEST_F(TransformTest, SerializedFormKeepsValuesAndLinks) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    Morva::Transform* tr = root->GetTransform();
    tr->SetLocalPosition(Vector3f(1, 2, 3));
    tr->SetLocalScale(Vector3f(2, 2, 2));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*tr, bytes, 0));
    // The 68 bytes are 8 for the game object reference, 40 for ten floats (rotation 4, position 3,
    // scale 3), 4 for the child count, 8 for the one child and 8 for the parent.
    EXPECT_EQ(bytes.size(), size_t(8 + 40 + 4 + 8 + 8));
    auto* copy = static_cast<Morva::Transform*>(CreateObjectOfClass(4, 0, MemoryLabel::BaseObject, 0));
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copy->GetInternalTransformType(), kUniformScaleTransformType);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_EQ(copy->GetChild(0), child->GetTransform());
    // The copy's list names the real Child, whose parent is Root. It is emptied first so that
    // destroying the copy does not involve Child.
    copy->GetChildrenInternal().clear();
    DestroySingleObject(copy);
}

}  // namespace
}  // namespace scenetest

#include "Runtime/Serialization/TypeTree.h"

namespace scenetest {
namespace {

// Gives type, name and flags on one line, as in UInt16 m_Tag 0x0. The buffer of 32 is ample: a
// space, 0x, up to eight hex digits and the end mark take 12.
std::string Describe(const TypeTree& node) {
    std::string out = std::string(node.m_Type.c_str()) + " " + node.m_Name.c_str();
    char flags[32];
    std::snprintf(flags, sizeof(flags), " 0x%x", node.m_MetaFlag);
    out += flags;
    return out;
}

TEST_F(TransformTest, TypeTreesNameTheSerializedFields) {
    GameObject* go = Make("Described");
    TypeTree tree;
    GenerateTypeTree(*go, tree, 0);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children) fields.push_back(Describe(child));
    ASSERT_EQ(fields.size(), 5u);
    // Comparing just the start of the line leaves the flags out of the check; fields compared
    // whole have their flags checked too.
    EXPECT_EQ(fields[0].substr(0, 18), "vector m_Component");
    EXPECT_EQ(fields[1], "unsigned int m_Layer 0x0");
    EXPECT_EQ(fields[2].substr(0, 13), "string m_Name");
    EXPECT_EQ(fields[3], "UInt16 m_Tag 0x0");
    EXPECT_EQ(fields[4], "bool m_IsActive 0x0");
    // The path leads from the vector through its first child to that node's second child, which
    // describes one element: a pair whose second half is the component reference.
    const TypeTree& pair = tree.m_Children[0].m_Children[0].m_Children[1];
    EXPECT_EQ(std::string(pair.m_Type.c_str()), "pair");
    EXPECT_EQ(std::string(pair.m_Children[1].m_Type.c_str()), "PPtr<Component>");

    TypeTree transform;
    GenerateTypeTree(*go->GetTransform(), transform, 0);
    // The list is used again, and without clearing it the count below would be 5 + 6 = 11.
    fields.clear();
    for (const TypeTree& child : transform.m_Children) fields.push_back(Describe(child));
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0].substr(0, 28), "PPtr<GameObject> m_GameObjec");
    EXPECT_EQ(fields[1], "Quaternionf m_LocalRotation 0x200800");
    EXPECT_EQ(fields[2], "Vector3f m_LocalPosition 0x200800");
    EXPECT_EQ(fields[3], "Vector3f m_LocalScale 0x200800");
    EXPECT_EQ(fields[4].substr(0, 17), "vector m_Children");
    EXPECT_EQ(fields[5], "PPtr<Transform> m_Father 0x10001");
}

}  // namespace
}  // namespace scenetest
