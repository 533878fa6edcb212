// What the managed physics, audio, animation, animator and terrain members hand to their internal
// calls: the defaults of the shorter overloads, the segment of Linecast, the terrain's settings
// pushed into its instance and pushed again on reads. Recording bodies stand in for the
// components' own, in this process only (the real suite checks the real registrations).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/InternalCalls.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/terrain/Terrain.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace ApiForwardingTests {

using namespace MorvaEngine;
using System::String;

// A function-local static is built on first use, so it exists whichever code asks first. The
// recording bodies append to it and the fixture empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::string Num(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (std::isnan(v)) return "nan";
    char text[32];
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}
std::string Vec(const Vector3& v) { return "(" + Num(v.x) + "," + Num(v.y) + "," + Num(v.z) + ")"; }
// Makes a null string visible in the log instead of following the pointer.
std::string Text(String* s) { return s != nullptr ? s->ToUTF8() : "null"; }
void Note(std::string call) { Calls().push_back(std::move(call)); }

// A recording body under the call's name, typed by the call list like a real registration.
template <ICall id>
void Record(typename ICallTraits<id>::Fn* body) {
    // The id indexes the signature list, and the text before the bracket is the name to register.
    std::string_view signature = kICallSignatures[static_cast<int32_t>(id)];
    // Copied into a string because a slice of a string_view has no terminator of its own, which
    // the raw registration's C string needs.
    std::string name(signature.substr(0, signature.find('(')));
    // The cast drops the function's type; the parameter type of Record has already made the
    // compiler check it against the call list. Bodies are plain function pointers, so the lambdas
    // below cannot capture and keep their state in globals.
    managed::AddInternalCallRaw(name.c_str(), reinterpret_cast<managed::InternalCallFn>(body));
}

// --- The terrain instance the recording bodies keep ------------------------------------------------

struct FakeTerrainInstance {
    // One slot per setting, numbered by the macro uses further down; floats and ints count
    // separately.
    float floats[16] = {};
    int32_t ints[16] = {};
    // Slot 0 holds the terrain data and slot 1 the material template.
    MorvaEngine::Object* objects[2] = {};
};
// A fixed array, so the addresses handed out as handles stay valid. Slots are given out in turn,
// and the ninth instance takes over the first slot, so no more than eight can be in use at once.
FakeTerrainInstance g_Instances[8];
int g_InstanceCount = 0;
// The handle is simply the address of the slot, so it has to come from Construct; zero must not
// get here.
FakeTerrainInstance& InstanceAt(intptr_t p) { return *reinterpret_cast<FakeTerrainInstance*>(p); }

// These two hold what the recording bodies hand out as animation states and active terrains. A
// test fills one before its calls and sets it back to null afterwards.
managed::StaticRoot<managed::Array<AnimationState*>> g_States{managed::StaticImage::Engine};
managed::StaticRoot<managed::Array<Terrain*>> g_ActiveTerrains{managed::StaticImage::Engine};

// The bodies write down the arguments that matter and return something plain, mostly "no hit". The
// wording of each line is matched letter by letter by the tests, so a change here has to be made
// in the expected lists as well.
void RegisterRecordingBodies() {
    // Physics.
    Record<ICall::Physics_INTERNAL_CALL_Internal_Raycast>(
        [](Vector3* o, Vector3* d, RaycastHit*, float distance, int32_t mask) -> int32_t {
            Note("Raycast " + Vec(*o) + Vec(*d) + " " + Num(distance) + " " + std::to_string(mask));
            return 0;
        });
    Record<ICall::Physics_INTERNAL_CALL_Internal_RaycastTest>(
        [](Vector3* o, Vector3* d, float distance, int32_t mask) -> int32_t {
            Note("RaycastTest " + Vec(*o) + Vec(*d) + " " + Num(distance) + " " + std::to_string(mask));
            return 0;
        });
    Record<ICall::Physics_INTERNAL_CALL_Internal_CapsuleCast>(
        [](Vector3* p1, Vector3* p2, float radius, Vector3* d, RaycastHit*, float distance, int32_t mask) -> int32_t {
            // Both end points are noted, which lets a test see that a sphere is sent as a capsule
            // whose ends coincide.
            Note("CapsuleCast " + Vec(*p1) + Vec(*p2) + " " + Num(radius) + " " + Vec(*d) + " " + Num(distance) + " " +
                 std::to_string(mask));
            return 0;
        });
    Record<ICall::Physics_INTERNAL_CALL_OverlapSphere>(
        [](Vector3* p, float radius, int32_t mask) -> managed::ArrayBase* {
            Note("OverlapSphere " + Vec(*p) + " " + Num(radius) + " " + std::to_string(mask));
            // An empty array stands for "nothing found", so the managed side receives a real array
            // and not null.
            return managed::Array<Collider*>::New(0);
        });
    Record<ICall::Physics_INTERNAL_CALL_CheckSphere>([](Vector3*, float, int32_t mask) -> int32_t {
        Note("CheckSphere " + std::to_string(mask));
        return 0;
    });
    Record<ICall::Rigidbody_INTERNAL_CALL_AddForce>(
        [](Rigidbody*, Vector3* f, int32_t mode) { Note("AddForce " + Vec(*f) + " " + std::to_string(mode)); });
    Record<ICall::Rigidbody_INTERNAL_CALL_AddExplosionForce>([](Rigidbody*, float force, Vector3*, float radius,
                                                                float upwards, int32_t mode) {
        Note("AddExplosionForce " + Num(force) + " " + Num(radius) + " " + Num(upwards) + " " + std::to_string(mode));
    });
    Record<ICall::Rigidbody2D_INTERNAL_CALL_AddForce>(
        [](Rigidbody2D*, Vector2* f, int32_t mode) { Note("AddForce2D " + Num(f->x) + " " + std::to_string(mode)); });
    Record<ICall::Physics2D_INTERNAL_CALL_Internal_Linecast>(
        [](Vector2*, Vector2*, int32_t mask, float lo, float hi, RaycastHit2D* hit) -> int32_t {
            // The fraction is noted before it is overwritten, so the log shows what the record
            // held on entry.
            Note("Linecast2D " + std::to_string(mask) + " " + Num(lo) + " " + Num(hi) + " " + Num(hit->m_Fraction));
            hit->m_Fraction = 0.5f;  // what the body wrote comes back by value
            return 1;
        });
    Record<ICall::Physics2D_INTERNAL_CALL_OverlapCircle>(
        [](Vector2*, float, int32_t mask, float lo, float hi) -> Collider2D* {
            Note("OverlapCircle " + std::to_string(mask) + " " + Num(lo) + " " + Num(hi));
            return nullptr;
        });
    // Audio.
    Record<ICall::AudioSource_Play>([](AudioSource*, uint64_t delay) { Note("Play " + std::to_string(delay)); });
    Record<ICall::AudioSource_PlayOneShot>([](AudioSource*, AudioClip* clip, float scale) {
        // Notes whether a clip arrived and not which one, since an object's address would differ
        // from run to run.
        Note(std::string("PlayOneShot ") + (clip != nullptr ? "clip " : "null ") + Num(scale));
    });
    // Legacy animation.
    Record<ICall::Animation_PlayDefaultAnimation>([](Animation*, int32_t mode) -> int32_t {
        Note("PlayDefaultAnimation " + std::to_string(mode));
        return 1;
    });
    Record<ICall::Animation_Play>([](Animation*, String* name, int32_t mode) -> int32_t {
        Note("Play " + Text(name) + " " + std::to_string(mode));
        return 1;
    });
    Record<ICall::Animation_CrossFade>([](Animation*, String* name, float fade, int32_t mode) {
        Note("CrossFade " + Text(name) + " " + Num(fade) + " " + std::to_string(mode));
    });
    Record<ICall::Animation_AddClip>(
        [](Animation*, AnimationClip*, String* name, int32_t first, int32_t last, int32_t loop) {
            Note("AddClip " + Text(name) + " " + std::to_string(first) + " " + std::to_string(last) + " " +
                 std::to_string(loop));
        });
    // Leaves no line in the log, so calls for the count do not show up between the index reads.
    Record<ICall::Animation_GetStateCount>([](Animation*) -> int32_t { return g_States->Length(); });
    Record<ICall::Animation_GetStateAtIndex>([](Animation*, int32_t index) -> AnimationState* {
        Note("GetStateAtIndex " + std::to_string(index));
        return index >= 0 && index < g_States->Length() ? (*g_States.Get())[index] : nullptr;
    });
    // Animator.
    Record<ICall::Animator_Play>([](Animator*, int32_t hash, int32_t layer, float time) {
        Note("Play " + std::to_string(hash) + " " + std::to_string(layer) + " " + Num(time));
    });
    Record<ICall::Animator_CrossFade>([](Animator*, int32_t hash, float duration, int32_t layer, float time) {
        Note("CrossFade " + std::to_string(hash) + " " + Num(duration) + " " + std::to_string(layer) + " " + Num(time));
    });
    // Terrain: an instance that keeps what it is given (the density clamped to 0 .. 1).
    Record<ICall::Terrain_MakeSureObjectIsAlive>([](Terrain*) {});
    Record<ICall::Terrain_Construct>([](Terrain*) -> intptr_t {
        Note("Construct");
        // Takes the next slot and resets it to zeros, so nothing from a previous terrain remains
        // in a slot that is used again.
        FakeTerrainInstance& made = g_Instances[g_InstanceCount++ % 8];
        made = FakeTerrainInstance{};
        return reinterpret_cast<intptr_t>(&made);
    });
    // Notes whether the handle was set, which separates a real cleanup from one called without an
    // instance.
    Record<ICall::Terrain_Cleanup>([](intptr_t p) { Note(std::string("Cleanup ") + (p != 0 ? "instance" : "zero")); });
    Record<ICall::Terrain_Internal_OnEnable>([](intptr_t) { Note("OnEnable"); });
    Record<ICall::Terrain_get_activeTerrains>([]() -> managed::ArrayBase* {
        Note("activeTerrains");
        return g_ActiveTerrains.Get();
    });
    Record<ICall::Terrain_Internal_OnDisable>([](intptr_t) { Note("OnDisable"); });
    Record<ICall::Terrain_Internal_SetNeighbors>([](intptr_t self, intptr_t l, intptr_t t, intptr_t r, intptr_t b) {
        // The own handle is an address and appears as a word, while the neighbours are printed as
        // numbers so that a missing one reads as 0.
        Note(std::string("SetNeighbors ") + (self != 0 ? "self" : "zero") + " " + std::to_string(l) + " " +
             std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b));
    });
    Record<ICall::Terrain_INTERNAL_CALL_Internal_SampleHeight>(
        [](Terrain* self, intptr_t p, Vector3* position) -> float {
            // The words "self instance" appear when both the object and its handle arrive.
            Note(std::string("SampleHeight ") + (self != nullptr && p != 0 ? "self instance " : "") + Vec(*position));
            return 7.0f;
        });
    Record<ICall::Terrain_Internal_SetTerrainData>([](intptr_t p, TerrainData* v) {
        Note("SetTerrainData");
        InstanceAt(p).objects[0] = v;
    });
    // The getters write nothing to the log. A line that shows up during a read therefore comes
    // from a setter that the read has triggered.
    Record<ICall::Terrain_Internal_GetTerrainData>(
        [](intptr_t p) -> TerrainData* { return static_cast<TerrainData*>(InstanceAt(p).objects[0]); });
    Record<ICall::Terrain_Internal_SetMaterialTemplate>([](intptr_t p, Material* v) {
        Note("SetMaterialTemplate");
        InstanceAt(p).objects[1] = v;
    });
    Record<ICall::Terrain_Internal_GetMaterialTemplate>(
        [](intptr_t p) -> Material* { return static_cast<Material*>(InstanceAt(p).objects[1]); });
// Registers a setter and getter pair for one setting. The density is clamped to make the instance
// disagree with the managed value: 2 is noted, but 1 is kept. The slot is pasted in as a number,
// so the lambdas still capture nothing.
#define MORVA_RECORD_FLOAT_SETTING(Name, slot)                                                                \
    Record<ICall::Terrain_Internal_Set##Name>([](intptr_t p, float v) {                                       \
        Note("Set" #Name " " + Num(v));                                                                       \
        InstanceAt(p).floats[slot] =                                                                          \
            std::string_view(#Name) == "DetailObjectDensity" ? (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)) : v; \
    });                                                                                                       \
    Record<ICall::Terrain_Internal_Get##Name>([](intptr_t p) -> float { return InstanceAt(p).floats[slot]; });
// The on/off settings go through here too and are noted as 0 or 1.
#define MORVA_RECORD_INT_SETTING(Name, slot)                              \
    Record<ICall::Terrain_Internal_Set##Name>([](intptr_t p, int32_t v) { \
        Note("Set" #Name " " + std::to_string(v));                        \
        InstanceAt(p).ints[slot] = v;                                     \
    });                                                                   \
    Record<ICall::Terrain_Internal_Get##Name>([](intptr_t p) -> int32_t { return InstanceAt(p).ints[slot]; });
    // Slot numbers must differ within the floats and within the ints and stay below 16; two
    // settings sharing one would overwrite each other's value.
    MORVA_RECORD_FLOAT_SETTING(TreeDistance, 0)
    MORVA_RECORD_FLOAT_SETTING(TreeBillboardDistance, 1)
    MORVA_RECORD_FLOAT_SETTING(TreeCrossFadeLength, 2)
    MORVA_RECORD_INT_SETTING(TreeMaximumFullLODCount, 0)
    MORVA_RECORD_FLOAT_SETTING(DetailObjectDistance, 3)
    MORVA_RECORD_FLOAT_SETTING(DetailObjectDensity, 4)
    MORVA_RECORD_FLOAT_SETTING(HeightmapPixelError, 5)
    MORVA_RECORD_INT_SETTING(HeightmapMaximumLOD, 1)
    MORVA_RECORD_FLOAT_SETTING(BasemapDistance, 6)
    MORVA_RECORD_INT_SETTING(LightmapIndex, 2)
    MORVA_RECORD_INT_SETTING(LightmapSize, 3)
    MORVA_RECORD_INT_SETTING(CastShadows, 4)
    MORVA_RECORD_INT_SETTING(DrawTreesAndFoliage, 5)
    MORVA_RECORD_INT_SETTING(CollectDetailPatches, 6)
#undef MORVA_RECORD_FLOAT_SETTING
#undef MORVA_RECORD_INT_SETTING
}

// Gives each test an empty call log. The recording bodies are registered once, by the first test
// that runs, and stay for the rest of the process.
class ApiForwardingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        static std::once_flag once;
        std::call_once(once, &RegisterRecordingBodies);
        // Drops whatever the setup or an earlier test has left in the log.
        Calls().clear();
    }
    // Returns the calls made since the last Take. The explicit clear is needed because the state
    // of a vector that was moved from is not specified.
    static std::vector<std::string> Take() {
        std::vector<std::string> calls = std::move(Calls());
        Calls().clear();
        return calls;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(ApiForwardingTest, PhysicsQueriesFillInTheirDefaults) {
    // The direction has length 2 on purpose: the expected lines show it arriving unchanged,
    // through Ray as well.
    const Vector3 o{1, 2, 3}, d{0, 0, 2};
    RaycastHit hit{};
    Physics::Raycast(o, d, &hit);
    Physics::Raycast(o, d, &hit, 10.0f);
    Physics::Raycast(o, d);
    Physics::Raycast(Ray{o, d}, 4.0f);
    Physics::OverlapSphere(o, 2.0f);
    Physics::OverlapSphere(o, 2.0f, 8);
    Physics::CheckSphere(o, 1.0f);
    Physics::SphereCast(Ray{o, d}, 0.5f);
    // Without a distance, infinity is sent. The ray and check queries fill in mask -5, which has
    // all bits set but the one worth 4, while OverlapSphere fills in -1, all bits. The sphere cast
    // appears as a capsule cast with the ray's origin as both ends.
    EXPECT_EQ(Take(), (Lines{
                          "Raycast (1,2,3)(0,0,2) inf -5",
                          "Raycast (1,2,3)(0,0,2) 10 -5",
                          "RaycastTest (1,2,3)(0,0,2) inf -5",
                          "RaycastTest (1,2,3)(0,0,2) 4 -5",
                          "OverlapSphere (1,2,3) 2 -1",
                          "OverlapSphere (1,2,3) 2 8",
                          "CheckSphere -5",
                          "CapsuleCast (1,2,3)(1,2,3) 0.5 (0,0,2) inf -5",
                      }));
}

TEST_F(ApiForwardingTest, LinecastPassesTheSegmentAsDirectionAndLength) {
    RaycastHit hit{};
    // End minus start gives (0,3,4), whose length is the root of 9 + 16, so 5. The direction is
    // passed as this difference and is not scaled to length one. The overload with a hit record
    // goes to the other internal call.
    Physics::Linecast(Vector3{1, 1, 1}, Vector3{1, 4, 5});
    Physics::Linecast(Vector3{1, 1, 1}, Vector3{1, 4, 5}, &hit, 3);
    // Start and end coincide, so direction and distance are both zero; the query is still
    // forwarded and no NaN arises from a division by the length.
    Physics::Linecast(Vector3{2, 2, 2}, Vector3{2, 2, 2});  // zero length
    EXPECT_EQ(Take(), (Lines{
                          "RaycastTest (1,1,1)(0,3,4) 5 -5",
                          "Raycast (1,1,1)(0,3,4) 5 3",
                          "RaycastTest (2,2,2)(0,0,0) 0 -5",
                      }));
}

TEST_F(ApiForwardingTest, ForceOverloadsUseModeForce) {
    auto* body = managed::New<Rigidbody>();
    body->AddForce(Vector3{1, 0, 0});
    body->AddForce(Vector3{1, 0, 0}, ForceMode::Impulse);
    body->AddExplosionForce(10.0f, Vector3{0, 0, 0}, 5.0f);
    auto* body2D = managed::New<Rigidbody2D>();
    body2D->AddForce(Vector2{3, 0});
    // A mode that is left out arrives as 0, and Impulse as 1. The explosion also fills in 0 for
    // the upwards value, the third number on its line.
    EXPECT_EQ(Take(),
              (Lines{"AddForce (1,0,0) 0", "AddForce (1,0,0) 1", "AddExplosionForce 10 5 0 0", "AddForce2D 3 0"}));
}

TEST_F(ApiForwardingTest, TwoDimensionalQueriesSearchEveryDepthAndReturnTheWrittenHit) {
    // Left-out depths become minus and plus infinity, so no depth is excluded.
    RaycastHit2D hit = Physics2D::Linecast(Vector2{0, 0}, Vector2{1, 0}, 4);
    // The recording body wrote 0.5 through its pointer; seeing it here shows that the record is
    // copied into the result after the call and not before.
    EXPECT_EQ(hit.get_fraction(), 0.5f);
    Physics2D::Linecast(Vector2{0, 0}, Vector2{1, 0}, 4, -1.0f, 2.0f);
    Physics2D::OverlapCircle(Vector2{0, 0}, 1.0f, 2);
    // Each query starts from an all-zero record.
    EXPECT_EQ(Take(), (Lines{"Linecast2D 4 -inf inf 0", "Linecast2D 4 -1 2 0", "OverlapCircle 2 -inf inf"}));
}

TEST_F(ApiForwardingTest, AudioDefaults) {
    auto* source = managed::New<AudioSource>();
    source->Play();
    source->Play(44100);
    source->PlayOneShot(managed::New<AudioClip>());
    // A null clip is passed on with its scale and not held back on the managed side.
    source->PlayOneShot(nullptr, 0.25f);
    EXPECT_EQ(Take(), (Lines{"Play 0", "Play 44100", "PlayOneShot clip 1", "PlayOneShot null 0.25"}));
}

TEST_F(ApiForwardingTest, AnimationDefaults) {
    auto* animation = managed::New<Animation>();
    String* walk = String::New("Walk");
    // Play without a name reaches a different internal call than Play with one, and the 1 returned
    // by the body becomes true.
    EXPECT_TRUE(animation->Play());
    animation->Play(PlayMode::StopAll);
    animation->Play(walk);
    animation->CrossFade(walk);
    animation->CrossFade(walk, 1.0f);
    // Without a frame range the smallest and largest 32-bit integers are sent, so the range covers
    // any frame number; the loop flag left out arrives as 0.
    animation->AddClip(nullptr, walk);
    animation->AddClip(nullptr, walk, 2, 9);
    EXPECT_EQ(Take(), (Lines{
                          "PlayDefaultAnimation 0",
                          "PlayDefaultAnimation 4",
                          "Play Walk 0",
                          "CrossFade Walk 0.3 0",
                          "CrossFade Walk 1 0",
                          "AddClip Walk -2147483648 2147483647 0",
                          "AddClip Walk 2 9 0",
                      }));
}

TEST_F(ApiForwardingTest, EnumeratorYieldsEachStateThenStops) {
    auto* states = managed::Array<AnimationState*>::New(3);
    for (int32_t i = 0; i < 3; ++i) (*states)[i] = managed::New<AnimationState>();
    // Has to be set before the enumerator runs, because the recording bodies take the count and
    // the states from here.
    g_States = states;
    auto* animation = managed::New<Animation>();
    System::Collections::IEnumerator* e = animation->GetEnumerator();
    std::vector<System::Object*> seen;
    while (e->MoveNext()) seen.push_back(e->get_Current());
    ASSERT_EQ(seen.size(), 3u);
    // Compares addresses: the enumerator gives back the state objects themselves, in index order.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(seen[size_t(i)], (*states)[i]);
    // Asking again past the end still gives false. Reset then goes back to before the first state,
    // so a MoveNext is needed before the current one can be read.
    EXPECT_FALSE(e->MoveNext());
    e->Reset();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->get_Current(), (*states)[0]);
    g_States = nullptr;
}

TEST_F(ApiForwardingTest, AnimatorStateChangesHashNamesAndFillDefaults) {
    auto* animator = managed::New<Animator>();
    String* idle = String::New("Idle");
    // The expected hash comes from the class itself, so the test checks that names are hashed on
    // the way and does not depend on the hash's value.
    int32_t hash = Animator::StringToHash(idle);
    animator->Play(idle);
    animator->Play(idle, 0);
    animator->Play(idle, 0, 0.0f);
    animator->CrossFade(idle, 0.25f);
    // The literal 0 is an int and selects the overload that takes a hash, so it reaches the call
    // unhashed.
    animator->CrossFade(0, 0.5f, -1);
    // Ends up as a Play call with hash 0 and layer 0, with the given time as its last argument.
    animator->ForceStateNormalizedTime(0.75f);
    std::string h = std::to_string(hash);
    EXPECT_EQ(Take(), (Lines{
                          "Play " + h + " -1 -inf",
                          "Play " + h + " 0 -inf",
                          "Play " + h + " 0 0",
                          "CrossFade " + h + " 0.25 -1 -inf",
                          "CrossFade 0 0.5 -1 -inf",
                          "Play 0 0 0.75",
                      }));
}

TEST_F(ApiForwardingTest, TerrainCreatesItsInstanceOnceAndPushesEverySettingInOrder) {
    auto* terrain = managed::New<Terrain>();
    // Constructing the managed object creates no instance; the first access does. Here that is the
    // getter on the next line.
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
    EXPECT_EQ(terrain->get_treeDistance(), 5000.0f);
    // One construct and then sixteen setters in a fixed order. The getter adds no line of its own,
    // because the instance holds the managed value by then.
    EXPECT_EQ(Take(), (Lines{
                          "Construct",
                          "SetTerrainData",
                          "SetTreeDistance 5000",
                          "SetTreeBillboardDistance 50",
                          "SetTreeCrossFadeLength 5",
                          "SetTreeMaximumFullLODCount 50",
                          "SetDetailObjectDistance 80",
                          "SetDetailObjectDensity 1",
                          "SetHeightmapPixelError 5",
                          "SetBasemapDistance 1000",
                          "SetHeightmapMaximumLOD 0",
                          "SetCastShadows 1",
                          "SetLightmapIndex -1",
                          "SetLightmapSize 1024",
                          "SetDrawTreesAndFoliage 1",
                          "SetCollectDetailPatches 1",
                          "SetMaterialTemplate",
                      }));
    // The defaults read back without pushing anything again.
    EXPECT_EQ(terrain->get_treeBillboardDistance(), 50.0f);
    EXPECT_EQ(terrain->get_treeCrossFadeLength(), 5.0f);
    EXPECT_EQ(terrain->get_treeMaximumFullLODCount(), 50);
    EXPECT_EQ(terrain->get_detailObjectDistance(), 80.0f);
    EXPECT_EQ(terrain->get_detailObjectDensity(), 1.0f);
    EXPECT_EQ(terrain->get_heightmapPixelError(), 5.0f);
    EXPECT_EQ(terrain->get_basemapDistance(), 1000.0f);
    // Another name for the basemap distance, with the same value behind it.
    EXPECT_EQ(terrain->get_splatmapDistance(), 1000.0f);
    EXPECT_EQ(terrain->get_heightmapMaximumLOD(), 0);
    EXPECT_TRUE(terrain->get_castShadows());
    EXPECT_EQ(terrain->get_lightmapIndex(), -1);
    EXPECT_EQ(terrain->get_lightmapSize(), 1024);
    EXPECT_TRUE(terrain->get_drawTreesAndFoliage());
    EXPECT_TRUE(terrain->get_collectDetailPatches());
    EXPECT_EQ(terrain->get_terrainData(), nullptr);
    // Each read found the instance's value equal to the managed one, so nothing had to be sent.
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(ApiForwardingTest, TerrainManagedSettingWinsOnEveryRead) {
    auto* terrain = managed::New<Terrain>();
    // Creates the instance now, so that Take can drop the construct and default lines and the next
    // list holds just the calls of interest.
    terrain->get_InstanceObject();
    Take();
    // The set sends 2 and the clamp keeps 1. Each read then finds 1 where the managed side has 2,
    // sends 2 again and returns 2, which makes three equal lines for one set and two reads.
    terrain->set_detailObjectDensity(2.0f);  // the instance keeps 1
    EXPECT_EQ(terrain->get_detailObjectDensity(), 2.0f);
    EXPECT_EQ(terrain->get_detailObjectDensity(), 2.0f);
    EXPECT_EQ(Take(), (Lines{"SetDetailObjectDensity 2", "SetDetailObjectDensity 2", "SetDetailObjectDensity 2"}));
    terrain->set_splatmapDistance(300.0f);
    EXPECT_EQ(terrain->get_basemapDistance(), 300.0f);
    terrain->set_heightmapPixelError(std::numeric_limits<float>::quiet_NaN());
    // Removes the lines of the sets and the read above, so the next list shows what the NaN read
    // alone causes.
    Take();
    EXPECT_TRUE(std::isnan(terrain->get_heightmapPixelError()));
    EXPECT_EQ(Take(), (Lines{"SetHeightmapPixelError nan"}));  // a NaN never compares equal
    // The shift is added to the default index: -1 + 3 gives 2.
    terrain->ShiftLightmapIndex(3);
    EXPECT_EQ(terrain->get_lightmapIndex(), 2);
}

TEST_F(ApiForwardingTest, TerrainNeighboursMessagesAndDestroy) {
    auto* terrain = managed::New<Terrain>();
    // Also the first access to the instance, so the construct and the settings come before this
    // call's own line. Null neighbours are sent as handle 0.
    terrain->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(terrain->SampleHeight(Vector3{1, 2, 3}), 7.0f);
    terrain->OnEnable();
    terrain->OnDestroy();
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
    std::vector<std::string> calls = Take();
    // Guards the iterator arithmetic below: stepping five back from the end of a shorter vector
    // would be undefined.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "Construct");
    // Looks at the last five lines, skipping the settings pushed at creation, which another test
    // covers. They show that destroying disables the terrain before its instance is cleaned up.
    std::vector<std::string> tail(calls.end() - 5, calls.end());
    EXPECT_EQ(tail, (Lines{"SetNeighbors self 0 0 0 0", "SampleHeight self instance (1,2,3)", "OnEnable", "OnDisable",
                           "Cleanup instance"}));
    // A later access makes a new instance and pushes the settings again.
    terrain->get_InstanceObject();
    // The handle was reset to zero by the destroy, and zero is what makes the next access
    // construct again.
    EXPECT_EQ(Take().front(), "Construct");
}

// Terrains whose data is gone are disabled; the walk is over a copy of the manager's list.
TEST_F(ApiForwardingTest, ReconnectDisablesTerrainsWithoutData) {
    // Neither terrain is ever given terrain data, so both count as having lost it.
    auto* active = managed::Array<Terrain*>::New(2);
    (*active)[0] = managed::New<Terrain>();
    (*active)[1] = managed::New<Terrain>();
    g_ActiveTerrains = active;
    Terrain::ReconnectTerrainData();
    g_ActiveTerrains = nullptr;
    std::vector<std::string> calls = Take();
    std::vector<std::string> kept;
    // Leaves out the construct and setting lines that each terrain produces on its first access.
    // What remains shows the list being fetched once, two disables and no enable.
    for (const std::string& c : calls)
        if (c == "activeTerrains" || c == "OnDisable" || c == "OnEnable") kept.push_back(c);
    EXPECT_EQ(kept, (Lines{"activeTerrains", "OnDisable", "OnDisable"}));
}

}  // namespace ApiForwardingTests
