// The managed logic of the physics, audio, animation, animator and terrain classes that needs no
// component behind it: name hashing, state-info names, records and their layouts, lent animation
// events, and pending calls failing loudly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/terrain/Terrain.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace MotionAudioTerrainApiTests {

using namespace MorvaEngine;

class MotionApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
};

int32_t ZlibHash(const std::string& bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

TEST_F(MotionApiTest, StringToHashIsZlibCrcOfTheUtf8BytesUpToTheFirstZero) {
    EXPECT_EQ(Animator::StringToHash(nullptr), 0);
    EXPECT_EQ(Animator::StringToHash(System::String::New("")), 0);
    struct Case {
        std::string text;
        std::string hashed;
    } cases[] = {
        {"Base Layer.Idle", "Base Layer.Idle"}, {"Run", "Run"},
        {"h\xc3\xa9ros", "h\xc3\xa9ros"},        // two UTF-8 bytes for one character
        {std::string("Jump\0Tail", 9), "Jump"},  // bytes after an embedded zero are not hashed
        {std::string("\0Lead", 5), ""},
    };
    for (const Case& c : cases) {
        System::String* s = System::String::New(c.text);
        EXPECT_EQ(Animator::StringToHash(s), ZlibHash(c.hashed)) << c.hashed;
    }
    // The signed view of the checksum: "Base Layer.Idle" crosses 2^31 or not, either way it is the cast.
    EXPECT_EQ(Animator::StringToHash(System::String::New("a")), int32_t(0xe8b7be43u));
}

TEST_F(MotionApiTest, StateInfoNamesTagsAndTheFullPathHash) {
    int32_t nameHash = Animator::StringToHash(System::String::New("Idle"));
    int32_t pathHash = Animator::StringToHash(System::String::New("Base Layer.Idle"));
    int32_t tagHash = Animator::StringToHash(System::String::New("Ground"));
    AnimatorStateInfo info{nameHash, pathHash, 0.5f, 2.0f, tagHash, 1};
    EXPECT_TRUE(info.IsName(System::String::New("Idle")));
    EXPECT_TRUE(info.IsName(System::String::New("Base Layer.Idle")));
    EXPECT_FALSE(info.IsName(System::String::New("Run")));
    EXPECT_EQ(info.get_nameHash(), pathHash);  // the full path, not the short name
    EXPECT_NE(info.get_nameHash(), nameHash);
    EXPECT_TRUE(info.IsTag(System::String::New("Ground")));
    EXPECT_FALSE(info.IsTag(System::String::New("Idle")));
    EXPECT_TRUE(info.get_loop());
    // Outside a transition the next state is all zero: no non-empty name matches.
    AnimatorStateInfo none{};
    EXPECT_FALSE(none.IsName(System::String::New("Idle")));
    EXPECT_TRUE(none.IsName(System::String::New("")));  // the empty name hashes to 0
    EXPECT_FALSE(none.get_loop());

    AnimatorTransitionInfo transition{nameHash, tagHash, 0.25f};
    EXPECT_TRUE(transition.IsName(System::String::New("Idle")));
    EXPECT_FALSE(transition.IsName(System::String::New("Base Layer.Idle")));
    EXPECT_TRUE(transition.IsUserName(System::String::New("Ground")));
    EXPECT_EQ(transition.get_userNameHash(), tagHash);
}

TEST_F(MotionApiTest, AnimationInfoFindsOnlyClips) {
    AnimationInfo info{0, 0.75f};
    EXPECT_EQ(info.get_clip(), nullptr);
    EXPECT_EQ(info.get_weight(), 0.75f);
    // An instance ID that names no clip gives null, not an error.
    AnimationInfo withClip{42, 1.0f};
    System::Exception* ex = managed::CatchManaged([&] { EXPECT_EQ(withClip.get_clip(), nullptr); });
    EXPECT_EQ(ex, nullptr);
}

TEST_F(MotionApiTest, RecordLayoutsMatchTheEngineRecords) {
    EXPECT_EQ(sizeof(TreeInstance), 36u);
    EXPECT_EQ(offsetof(TreeInstance, m_Color), 20u);
    EXPECT_EQ(offsetof(TreeInstance, m_Index), 28u);
    EXPECT_EQ(offsetof(TreeInstance, m_TemporaryDistance), 32u);
    EXPECT_EQ(sizeof(AnimatorStateInfo), 24u);
    EXPECT_EQ(offsetof(AnimatorStateInfo, m_Loop), 20u);
    EXPECT_EQ(sizeof(Keyframe), 16u);
    EXPECT_EQ(offsetof(Keyframe, m_OutTangent), 12u);
    EXPECT_EQ(sizeof(RaycastHit2D), 40u);
    EXPECT_EQ(offsetof(RaycastHit2D, m_Fraction), 28u);
    // The managed class places the fields the same way (its offsets count from the boxed header).
    managed::Class* k = managed::ClassOf<TreeInstance>();
    ASSERT_NE(k, nullptr);
    const managed::Field* position = k->FindField("m_Position");
    const managed::Field* index = k->FindField("m_Index");
    ASSERT_NE(position, nullptr);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetOffset() - position->GetOffset(), offsetof(TreeInstance, m_Index));
}

TEST_F(MotionApiTest, KeyframeConstructorsAndWebCamFlags) {
    Keyframe two{};
    two.Ctor(1.5f, 3.0f);
    EXPECT_EQ(two.get_time(), 1.5f);
    EXPECT_EQ(two.m_Value, 3.0f);
    EXPECT_EQ(two.m_InTangent, 0.0f);
    EXPECT_EQ(two.m_OutTangent, 0.0f);
    Keyframe four{};
    four.Ctor(1.0f, 2.0f, -1.0f, 4.0f);
    EXPECT_EQ(four.m_InTangent, -1.0f);
    EXPECT_EQ(four.m_OutTangent, 4.0f);

    WebCamDevice front{System::String::New("Front Camera"), 3};
    WebCamDevice back{System::String::New("Back Camera"), 2};
    EXPECT_TRUE(front.get_isFrontFacing());
    EXPECT_FALSE(back.get_isFrontFacing());
    EXPECT_EQ(front.get_name()->ToUTF8(), "Front Camera");
}

TEST_F(MotionApiTest, LentAnimationEventIsOutOfScopeOnceItsHandlerReturned) {
    // As the engine lends one to a handler: made without the constructor, owning nothing, and its
    // record pointer cleared once the handler has returned.
    auto* evt = managed::New<AnimationEvent>(managed::NoConstructorTag{});
    evt->m_Ptr = 0x1000;
    EXPECT_EQ(evt->m_OwnsData, 0);
    evt->m_Ptr = 0;
    System::Exception* ex = managed::CatchManaged([&] { evt->get_time(); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "Animation Event is out of scope");
    ex = managed::CatchManaged([&] { evt->set_functionName(System::String::New("Hit")); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "Animation Event is out of scope");
}

TEST_F(MotionApiTest, EnumeratorWithoutOuterRaisesNullReference) {
    auto* enumerator = managed::New<AnimationEnumerator>();
    System::Exception* ex = managed::CatchManaged([&] { enumerator->MoveNext(); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    ex = managed::CatchManaged([&] { enumerator->get_Current(); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
}

// Calls whose native object is missing fail loudly: the animator's without a component, the terrain's
// tree edits with no live terrain instance.
TEST_F(MotionApiTest, ComponentCallsWithoutANativeObjectRaiseNullReference) {
    auto* animator = managed::New<Animator>();
    TreeInstance tree{};
    Vector2 position{0.5f, 0.5f};
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"Animator.SetFloat", [&] { animator->SetFloat(System::String::New("Speed"), 1.0f); }},
        {"Animator.Play", [&] { animator->Play(System::String::New("Idle")); }},
        {"Terrain.AddTreeInstance",
         [&] { ICallCell<ICall::Terrain_INTERNAL_CALL_Internal_AddTreeInstance>::Invoke(nullptr, 0, &tree); }},
        {"Terrain.RemoveTrees",
         [&] {
             ICallCell<ICall::Terrain_INTERNAL_CALL_Internal_RemoveTrees>::Invoke(nullptr, 0, &position, 1.0f, -1);
         }},
    };
    for (const Case& c : cases) {
        System::Exception* ex = managed::CatchManaged(c.call);
        ASSERT_NE(ex, nullptr) << c.name;
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << c.name;
    }
}

TEST_F(MotionApiTest, TwoDimensionalQueriesWithoutAWorldGiveTheZeroHit) {
    RaycastHit2D hit = Physics2D::Raycast(Vector2{0, 0}, Vector2{1, 0}, Physics2D::kInfinity, -1);
    EXPECT_FALSE(RaycastHit2D::op_Implicit(hit));
    EXPECT_EQ(hit.get_collider(), nullptr);
    EXPECT_EQ(hit.get_fraction(), 0.0f);
    EXPECT_EQ(hit.get_transform(), nullptr);
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(Physics2D::Linecast(Vector2{0, 0}, Vector2{0, 0}, -1).get_collider(), nullptr);
    EXPECT_EQ(Physics2D::RaycastAll(Vector2{0, 0}, Vector2{1, 0}, 10.0f, -1)->Length(), 0);
    EXPECT_EQ(Physics2D::OverlapPointAll(Vector2{0, 0}, -1)->Length(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2{0, 0}, -1), nullptr);
    // The class's static list exists (and is remade after a reset of the engine image's statics).
    ASSERT_NE(Physics2D::LastDisabledRigidbody2D(), nullptr);
    EXPECT_EQ(Physics2D::LastDisabledRigidbody2D()->Count(), 0);
}

// Fills an array of records whose only reference to each new object is the record's, and hands back
// weak handles to those objects. Out of line, so no stack slot of the caller keeps them.
template <class Record, class Fill>
[[gnu::noinline]] managed::Array<Record>* RecordsHoldingOnlyReferences(int32_t n, std::vector<uint32_t>& weak,
                                                                       Fill fill) {
    auto* array = managed::Array<Record>::New(n);
    for (int32_t i = 0; i < n; ++i) {
        System::Object* held = fill((*array)[i]);
        weak.push_back(managed::NewWeakGCHandle(held));
    }
    return array;
}

template <class Record>
void ExpectRecordsKeepTheirObjects(const char* name, managed::Array<Record>* array, std::vector<uint32_t>& weak) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2000; ++j) System::String::New("churn");
        managed::Collect();
    }
    ASSERT_EQ(array->Length(), int32_t(weak.size())) << name;
    for (uint32_t handle : weak) {
        EXPECT_NE(managed::GetGCHandleTarget(handle), nullptr)
            << name << ": an object held only by a record was collected";
        managed::FreeGCHandle(handle);
    }
}

// The records that hold managed references are declared so: arrays of them are scanned.
TEST_F(MotionApiTest, ArraysOfRecordsKeepTheirReferencesThroughCollections) {
    std::vector<uint32_t> weak;
    auto* hits = RecordsHoldingOnlyReferences<RaycastHit>(16, weak, [](RaycastHit& r) -> System::Object* {
        r.m_Collider = managed::New<BoxCollider>();
        return r.m_Collider;
    });
    ExpectRecordsKeepTheirObjects("RaycastHit", hits, weak);
    weak.clear();
    auto* hits2D = RecordsHoldingOnlyReferences<RaycastHit2D>(16, weak, [](RaycastHit2D& r) -> System::Object* {
        r.m_Collider = managed::New<BoxCollider2D>();
        return r.m_Collider;
    });
    ExpectRecordsKeepTheirObjects("RaycastHit2D", hits2D, weak);
    weak.clear();
    auto* contacts = RecordsHoldingOnlyReferences<ContactPoint>(16, weak, [](ContactPoint& r) -> System::Object* {
        r.m_OtherCollider = managed::New<SphereCollider>();
        return r.m_OtherCollider;
    });
    ExpectRecordsKeepTheirObjects("ContactPoint", contacts, weak);
    weak.clear();
    auto* bones = RecordsHoldingOnlyReferences<HumanBone>(16, weak, [](HumanBone& r) -> System::Object* {
        r.m_HumanName = System::String::New(std::string("Hips") + std::to_string(reinterpret_cast<uintptr_t>(&r)));
        return r.m_HumanName;
    });
    ExpectRecordsKeepTheirObjects("HumanBone", bones, weak);
    weak.clear();
    auto* skeleton = RecordsHoldingOnlyReferences<SkeletonBone>(16, weak, [](SkeletonBone& r) -> System::Object* {
        r.name = System::String::New(std::string("Spine") + std::to_string(reinterpret_cast<uintptr_t>(&r)));
        return r.name;
    });
    ExpectRecordsKeepTheirObjects("SkeletonBone", skeleton, weak);
}

std::atomic<int> g_ReaderCalls{0};
std::atomic<bool> g_ReaderAttached{false};
std::atomic<int32_t> g_LastPosition{-1};

// A clip that makes its sound from script may call its callbacks from the mixer's thread: the call
// holds one of the bridge's attach slots and gives it back.
TEST_F(MotionApiTest, PcmCallbacksRunOnAThreadTheEngineDoesNotOwn) {
    auto* clip = managed::New<AudioClip>();
    auto* data = managed::Array<float>::New(64);
    clip->InvokePCMReaderCallback_Internal(data);  // no callback: nothing happens
    clip->InvokePCMSetPositionCallback_Internal(5);
    EXPECT_EQ(g_LastPosition.load(), -1);
    auto* fill = managed::NewDelegate<PCMReaderCallback>([](managed::Array<float>* samples) {
        g_ReaderAttached = managed::IsThreadAttached();
        for (int32_t i = 0; i < samples->Length(); ++i) (*samples)[i] = 0.5f;
        ++g_ReaderCalls;
    });
    auto* scale = managed::NewDelegate<PCMReaderCallback>([](managed::Array<float>* samples) {
        for (int32_t i = 0; i < samples->Length(); ++i) (*samples)[i] *= 2.0f;  // runs after fill
        ++g_ReaderCalls;
    });
    clip->m_PCMReaderCallback = managed::Combine(fill, scale);
    clip->m_PCMSetPositionCallback =
        managed::NewDelegate<PCMSetPositionCallback>([](int32_t position) { g_LastPosition = position; });
    bool attachedAfter = true;
    std::thread mixer([&] {
        clip->InvokePCMReaderCallback_Internal(data);
        clip->InvokePCMSetPositionCallback_Internal(44100);
        attachedAfter = managed::IsThreadAttached();
    });
    mixer.join();
    EXPECT_EQ(g_ReaderCalls.load(), 2);
    EXPECT_TRUE(g_ReaderAttached.load());
    EXPECT_FALSE(attachedAfter);
    EXPECT_EQ(g_LastPosition.load(), 44100);
    EXPECT_EQ((*data)[0], 1.0f);
    EXPECT_EQ((*data)[63], 1.0f);

    // With every attach slot held by other foreign threads, the callback is skipped, not run unattached.
    std::mutex gate;
    std::condition_variable changed;
    int holding = 0;
    bool release = false;
    std::vector<std::thread> holders;
    for (int i = 0; i < kScriptingThreadAttachSlots; ++i) {
        holders.emplace_back([&] {
            AttachCurrentThreadToScripting();
            std::unique_lock<std::mutex> lock(gate);
            ++holding;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            lock.unlock();
            DetachCurrentThreadFromScripting();
        });
    }
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return holding == kScriptingThreadAttachSlots; });
    }
    std::thread late([&] { clip->InvokePCMReaderCallback_Internal(data); });
    late.join();
    EXPECT_EQ(g_ReaderCalls.load(), 2);
    {
        std::lock_guard<std::mutex> lock(gate);
        release = true;
    }
    changed.notify_all();
    for (std::thread& t : holders) t.join();
    std::thread afterwards([&] { clip->InvokePCMReaderCallback_Internal(data); });
    afterwards.join();
    EXPECT_EQ(g_ReaderCalls.load(), 4);
}

std::mutex g_FinalizerLogMutex;
std::vector<std::string> g_FinalizerLog;

// A record whose finalizer always fails, standing in for a freeing call that raises.
class FailingFinalizerProbe : public System::Object {
    MORVA_CLASS("MotionTests", FailingFinalizerProbe, System::Object)
  public:
    void Finalize() { managed::ThrowNew<System::InvalidOperationException>("probe record could not be freed"); }
};
MORVA_BIND(FailingFinalizerProbe) {}

[[gnu::noinline]] void DropRecordsWhoseFreeingFails() {
    for (int i = 0; i < 32; ++i) {
        managed::New<FailingFinalizerProbe>();
        // Script-made events and curves free their records on the same thread without failing.
        managed::New<AnimationEvent>()->set_functionName(System::String::New("Dropped"));
        managed::New<AnimationCurve>();
    }
}

// A failing finalizer is logged on the finalizer thread, which goes on with the others.
TEST_F(MotionApiTest, FinalizerFailuresAreLoggedNotRethrown) {
    static std::once_flag registered;
    std::call_once(registered, [] { managed::ClassList<FailingFinalizerProbe>::Register(managed::GetGameImage()); });
    {
        std::lock_guard<std::mutex> lock(g_FinalizerLogMutex);
        g_FinalizerLog.clear();
    }
    // The runtime's own log (nothing else installs a handler in this process).
    managed::SetLogHandler([](managed::LogLevel, const char* text) {
        std::lock_guard<std::mutex> lock(g_FinalizerLogMutex);
        g_FinalizerLog.push_back(text);
    });
    DropRecordsWhoseFreeingFails();
    for (int i = 0; i < 3; ++i) managed::RunPendingFinalizers();
    managed::SetLogHandler(nullptr);
    std::lock_guard<std::mutex> lock(g_FinalizerLogMutex);
    int probe = 0, animation = 0;
    for (const std::string& m : g_FinalizerLog) {
        probe += m.find("probe record could not be freed") != std::string::npos ? 1 : 0;
        animation += m.find("AnimationEvent::Destroy") != std::string::npos ||
                             m.find("AnimationCurve::Cleanup") != std::string::npos
                         ? 1
                         : 0;
    }
    EXPECT_GT(probe, 0);
    EXPECT_EQ(animation, 0);
}

bool TerrainFieldSerialized(const char* name) {
    ScriptingClass* klass = managed::ClassOf<Terrain>();
    ScriptingField* field = FindScriptingField(klass, name);
    EXPECT_NE(field, nullptr) << name;
    ScriptTransferCommandList list;
    uint32_t meta = 0;
    bool result = field != nullptr && ShouldSerializeScriptField(list, klass, 0, field, meta);
    FreeScriptTransferCommandList(list);
    return result;
}

// The terrain's settings are its serialized fields; the instance handle never is.
TEST_F(MotionApiTest, TerrainSerializesItsSettingsButNotItsInstance) {
    for (const char* name :
         {"m_TerrainData", "m_TreeDistance", "m_TreeBillboardDistance", "m_TreeCrossFadeLength",
          "m_TreeMaximumFullLODCount", "m_DetailObjectDistance", "m_DetailObjectDensity", "m_HeightmapPixelError",
          "m_SplatMapDistance", "m_HeightmapMaximumLOD", "m_CastShadows", "m_LightmapIndex", "m_LightmapSize",
          "m_DrawTreesAndFoliage", "m_CollectDetailPatches", "m_MaterialTemplate"})
        EXPECT_TRUE(TerrainFieldSerialized(name)) << name;
    EXPECT_FALSE(TerrainFieldSerialized("m_TerrainInstance"));
    // A new component carries the defaults before any native instance exists.
    auto* terrain = managed::New<Terrain>(managed::NoConstructorTag{});
    EXPECT_EQ(terrain->m_TreeDistance, 5000.0f);
    EXPECT_EQ(terrain->m_LightmapIndex, -1);
    EXPECT_EQ(terrain->m_LightmapSize, 1024);
    EXPECT_EQ(terrain->m_SplatMapDistance, 1000.0f);
    EXPECT_TRUE(terrain->m_CollectDetailPatches);
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
}

// The terrain is a script behaviour of the engine image: it is added like a game's script and keeps its
// defaults; enabling it makes its native instance (the terrain manager's active terrain), destroying it
// frees the instance and forgets it, all without an error.
TEST_F(MotionApiTest, TerrainIsAddedAsAScriptBehaviour) {
    std::vector<std::string> errors;
    static std::vector<std::string>* s_Errors = nullptr;
    s_Errors = &errors;
    SetLogReceivedCallback(
        [](const std::string& message, const std::string&, ::LogType) { s_Errors->push_back(message); }, false);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    auto* go = managed::New<GameObject>(System::String::New("Ground"));
    Terrain* terrain = go->AddComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->m_TreeDistance, 5000.0f);
    EXPECT_NE(terrain->m_TerrainInstance, 0);
    EXPECT_EQ(Terrain::get_activeTerrain(), terrain);
    MorvaEngine::Object::DestroyImmediate(go);
    SetLogReceivedCallback(nullptr, false);
    SetConsoleFilterCallback(nullptr);
    s_Errors = nullptr;
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
    EXPECT_EQ(Terrain::get_activeTerrain(), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace MotionAudioTerrainApiTests
