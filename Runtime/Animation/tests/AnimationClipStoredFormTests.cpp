/*
 * Tests the stored form of animation clips: exact byte layout, round trips, type tree, reference
 * remapping, packed rotation curves, damaged input and bindings held in a resource image. Most
 * tests build a clip in code, write it to a byte vector, read that into a fresh clip, then compare
 * fields and often write again to compare bytes. Several tests compute byte offsets by hand from
 * the order of the stored fields, so a change of layout has to be followed there. The helpers'
 * literal values are shared too: ids, names and the muscle size set in them are expected by the
 * tests further down.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/GenerateIDFunctor.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

using namespace legacyanimtest;

namespace {

// Takes the clip by non-const reference because writing can change it: a clip without a muscle
// clip is given a default one. A failed write is reported here, and the bytes gathered so far are
// still returned.
std::vector<uint8_t> WriteClip(Morva::AnimationClip& clip) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteObjectToVector(clip, bytes, 0));
    return bytes;
}

// A fresh clip read from bytes; ok tells whether the reader found the data whole.
Morva::AnimationClip* ReadClip(const std::vector<uint8_t>& bytes, bool* ok = nullptr) {
    // The clip comes back even when the read failed, so that tests of damaged data can go on using
    // it. The caller destroys it.
    Morva::AnimationClip* clip = MakeClip("");
    bool read = ReadObjectFromVector(*clip, bytes, 0);
    if (ok != nullptr) *ok = read;
    return clip;
}

// The argument's type decides how many bytes are added, which is why callers spell out int32_t or
// uint32_t for plain literals.
template <class T>
void AppendWord(std::vector<uint8_t>& bytes, T value) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// Copies instead of casting the pointer, so the offset need not be aligned. The caller keeps
// offset + sizeof(T) within the bytes.
template <class T>
T WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, &bytes[offset], sizeof(T));
    return value;
}

// Builds the curve key by key; the values and both slope lists must be at least as long as times,
// whose size sets the key count.
QuaternionCurve RotationCurve(const char* path, const std::vector<float>& times, const std::vector<Quaternionf>& values,
                              const std::vector<Quaternionf>& inSlopes, const std::vector<Quaternionf>& outSlopes) {
    QuaternionCurve curve;
    curve.path = path;
    std::vector<KeyframeTpl<Quaternionf>> keys(times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        keys[i].time = times[i];
        keys[i].value = values[i];
        keys[i].inSlope = inSlopes[i];
        keys[i].outSlope = outSlopes[i];
    }
    curve.curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// A generic clip with a muscle clip of 3 streamed words, 2 frames of 2 dense curves and 1 constant.
kinetra::ClipMuscleConstant* BuildMuscleClip(Morva::AnimationClip& clip) {
    // Each part is constructed in the clip's own muscle memory, so nothing is released by hand
    // here and the parts belong with this clip.
    kinetra::memory::ChainedAllocator& memory = clip.GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    kinetra::Clip* parts = memory.Construct<kinetra::Clip>();
    uint32_t* words = memory.ConstructArray<uint32_t>(3);
    words[0] = 7, words[1] = 8, words[2] = 9;
    parts->m_StreamedClip.data = words;
    parts->m_StreamedClip.dataSize = 3;
    parts->m_StreamedClip.curveCount = 1;
    float* samples = memory.ConstructArray<float>(4);
    samples[0] = 0.5f, samples[1] = 1.5f, samples[2] = 2.5f, samples[3] = 3.5f;
    parts->m_DenseClip.m_FrameCount = 2;
    parts->m_DenseClip.m_CurveCount = 2;
    parts->m_DenseClip.m_SampleRate = 30.0f;
    parts->m_DenseClip.m_BeginTime = 0.25f;
    parts->m_DenseClip.m_SampleArray = samples;
    // Must equal frames times curves: 2 * 2 = 4 samples.
    parts->m_DenseClip.m_SampleArraySize = 4;
    float* constants = memory.ConstructArray<float>(1);
    constants[0] = -4.0f;
    parts->m_ConstantClip.data = constants;
    parts->m_ConstantClip.dataSize = 1;
    kinetra::ValueArrayConstant* binding = memory.Construct<kinetra::ValueArrayConstant>();
    kinetra::ValueConstant* values = memory.ConstructArray<kinetra::ValueConstant>(2);
    // Entry 0 keeps its defaults and entry 1 gets values of its own, so a reader that mixed up the
    // entries or their fields would be noticed.
    values[1].m_ID = 77;
    values[1].m_Type = kinetra::kFloatType;
    values[1].m_Index = 1;
    binding->m_ValueArray = values;
    binding->m_Count = 2;
    parts->m_Binding = binding;
    muscle->m_Clip = parts;
    muscle->m_StartTime = 0.25f;
    muscle->m_StopTime = 1.25f;
    // Single entries away from the start of their tables are set, so a table read short or shifted
    // gives a difference; the remaining entries of this one keep their default of -1.
    muscle->m_IndexArray[3] = 2;
    muscle->m_DeltaPose.m_GoalArray[2].m_WeightT = 0.75f;
    muscle->m_DeltaPose.m_RightHandPose.m_DoFArray[19] = 0.5f;
    muscle->m_DeltaPose.m_DoFArray[51] = -0.125f;
    muscle->m_MotionStopX.t = kinetra::float4(1, 2, 3, 0);
    kinetra::ValueDelta* deltas = memory.ConstructArray<kinetra::ValueDelta>(1);
    deltas[0].m_Start = 1.0f;
    deltas[0].m_Stop = 2.0f;
    muscle->m_ValueArrayDelta = deltas;
    muscle->m_ValueArrayDeltaCount = 1;
    muscle->m_LoopTime = true;
    muscle->m_HeightFromFeet = true;
    // The size 2048 is written to the stream just ahead of the muscle clip. The test of oversized
    // tables finds the muscle clip by searching for this number, so both must change together.
    clip.SetMuscleClip(muscle, 2048);
    return muscle;
}

// A clip with every kind of content, made in code.
Morva::AnimationClip* MakeFullClip() {
    // The first rotation key has different in and out slopes (y 0.1 and 0.2), so the compressed
    // form of this clip has to store the out half as well.
    Morva::AnimationClip* clip = MakeClip("Full");
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    clip->SetSampleRate(24.0f);
    clip->SetWrapMode(2);
    clip->m_BoundsCenter = Vector3f(1, 2, 3);
    clip->m_BoundsExtent = Vector3f(4, 5, 6);
    clip->GetRotationCurves().push_back(RotationCurve(
        "Root/Arm", {0.0f, 0.5f}, {Quaternionf(0, 0, 0, 1), Quaternionf(0, 0.6f, 0, 0.8f)},
        {Quaternionf(0, 0.1f, 0, 0), Quaternionf(0, 0, 0, 0)}, {Quaternionf(0, 0.2f, 0, 0), Quaternionf(0, 0, 0, 0)}));
    Vector3Curve position;
    position.path = "Root";
    position.curve = LinearXCurve({{0.0f, 0.0f}, {1.0f, 3.0f}});
    position.curve.SetPostInfinityInternal(kInternalRepeat);
    clip->GetPositionCurves().push_back(position);
    Vector3Curve scale;
    scale.path = "Root/Arm/Hand";
    scale.curve = LinearXCurve({{0.0f, 1.0f}, {0.75f, 2.0f}});
    clip->GetScaleCurves().push_back(scale);
    FloatCurve value;
    // The object ids in this clip (4242, 11, 12, 31, 21, 22, 55) all differ, which lets the
    // remapping test tell from the recorded order which reference was visited when.
    value.path = "Root";
    value.attribute = "m_Foo";  // five characters: three padding bytes follow
    value.classID = 114;
    value.script = PPtr<MonoScript>(4242);
    value.curve = LinearCurve({{0.0f, 0.0f}, {0.5f, 1.0f}});
    clip->GetFloatCurves().push_back(value);
    PPtrCurve swaps;
    swaps.path = "Root";
    swaps.attribute = "m_Sprite";
    swaps.classID = 212;
    swaps.curve = {PPtrKeyframe{0.0f, PPtr<Morva::Object>(11)}, PPtrKeyframe{0.5f, PPtr<Morva::Object>(12)}};
    clip->GetPPtrCurves().push_back(swaps);
    GenericBinding binding;
    binding.path = 0x12345678;
    binding.attribute = 1;
    binding.script = 31;
    binding.classID = 4;
    binding.customType = 3;
    binding.isPPtrCurve = 1;
    clip->GetBindingConstant().genericBindings.push_back(binding);
    clip->GetBindingConstant().pptrCurveMapping.push_back(21);
    clip->GetBindingConstant().pptrCurveMapping.push_back(22);
    // Stored order is kept as is, even out of time order.
    Morva::AnimationEvent late = MakeEvent(0.9f, "Late");
    late.data = "text";
    late.objectReferenceParameter = PPtr<Morva::Object>(55);
    late.floatParameter = 1.5f;
    late.intParameter = -3;
    late.messageOptions = 1;
    clip->SetEvents({late, MakeEvent(0.1f, "Early")});
    BuildMuscleClip(*clip);
    return clip;
}

// Compares with exact equality, since floats are stored as their bits and must come back
// unchanged. It looks at selected fields; the rest of a pose is covered where a test writes the
// read clip again and compares all bytes.
void ExpectSamePoses(const kinetra::HumanPose& a, const kinetra::HumanPose& b) {
    EXPECT_EQ(a.m_RootX.q, b.m_RootX.q);
    EXPECT_EQ(a.m_LookAtWeight, b.m_LookAtWeight);
    for (int g = 0; g < kinetra::kHumanGoalCount; ++g) {
        EXPECT_EQ(a.m_GoalArray[g].m_X.t, b.m_GoalArray[g].m_X.t);
        EXPECT_EQ(a.m_GoalArray[g].m_WeightT, b.m_GoalArray[g].m_WeightT);
        EXPECT_EQ(a.m_GoalArray[g].m_WeightR, b.m_GoalArray[g].m_WeightR);
    }
    EXPECT_EQ(std::memcmp(a.m_LeftHandPose.m_DoFArray, b.m_LeftHandPose.m_DoFArray, sizeof(float) * 20), 0);
    EXPECT_EQ(std::memcmp(a.m_RightHandPose.m_DoFArray, b.m_RightHandPose.m_DoFArray, sizeof(float) * 20), 0);
    EXPECT_EQ(a.m_RightHandPose.m_Grab, b.m_RightHandPose.m_Grab);
    EXPECT_EQ(std::memcmp(a.m_DoFArray, b.m_DoFArray, sizeof(a.m_DoFArray)), 0);
}

// A failed ASSERT leaves this helper but not the calling test. The count comparisons use it
// because the loops after them index both arrays by the first one's count. Both constants need a
// clip and a binding, or the comparison stops at the null checks.
void ExpectSameMuscleClips(const kinetra::ClipMuscleConstant& a, const kinetra::ClipMuscleConstant& b) {
    ExpectSamePoses(a.m_DeltaPose, b.m_DeltaPose);
    EXPECT_EQ(a.m_MotionStopX.t, b.m_MotionStopX.t);
    EXPECT_EQ(a.m_StartTime, b.m_StartTime);
    EXPECT_EQ(a.m_StopTime, b.m_StopTime);
    EXPECT_EQ(std::memcmp(a.m_IndexArray, b.m_IndexArray, sizeof(a.m_IndexArray)), 0);
    ASSERT_EQ(a.m_ValueArrayDeltaCount, b.m_ValueArrayDeltaCount);
    for (uint32_t i = 0; i < a.m_ValueArrayDeltaCount; ++i) {
        EXPECT_EQ(a.m_ValueArrayDelta[i].m_Start, b.m_ValueArrayDelta[i].m_Start);
        EXPECT_EQ(a.m_ValueArrayDelta[i].m_Stop, b.m_ValueArrayDelta[i].m_Stop);
    }
    EXPECT_EQ(a.m_LoopTime, b.m_LoopTime);
    EXPECT_EQ(a.m_KeepOriginalPositionY, b.m_KeepOriginalPositionY);
    EXPECT_EQ(a.m_HeightFromFeet, b.m_HeightFromFeet);
    const kinetra::Clip* ca = a.m_Clip.Get();
    const kinetra::Clip* cb = b.m_Clip.Get();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    ASSERT_EQ(ca->m_StreamedClip.dataSize, cb->m_StreamedClip.dataSize);
    for (uint32_t i = 0; i < ca->m_StreamedClip.dataSize; ++i)
        EXPECT_EQ(ca->m_StreamedClip.data[i], cb->m_StreamedClip.data[i]);
    EXPECT_EQ(ca->m_StreamedClip.curveCount, cb->m_StreamedClip.curveCount);
    EXPECT_EQ(ca->m_DenseClip.m_FrameCount, cb->m_DenseClip.m_FrameCount);
    EXPECT_EQ(ca->m_DenseClip.m_CurveCount, cb->m_DenseClip.m_CurveCount);
    EXPECT_EQ(ca->m_DenseClip.m_SampleRate, cb->m_DenseClip.m_SampleRate);
    EXPECT_EQ(ca->m_DenseClip.m_BeginTime, cb->m_DenseClip.m_BeginTime);
    ASSERT_EQ(ca->m_DenseClip.m_SampleArraySize, cb->m_DenseClip.m_SampleArraySize);
    for (uint32_t i = 0; i < ca->m_DenseClip.m_SampleArraySize; ++i)
        EXPECT_EQ(ca->m_DenseClip.m_SampleArray[i], cb->m_DenseClip.m_SampleArray[i]);
    ASSERT_EQ(ca->m_ConstantClip.dataSize, cb->m_ConstantClip.dataSize);
    for (uint32_t i = 0; i < ca->m_ConstantClip.dataSize; ++i)
        EXPECT_EQ(ca->m_ConstantClip.data[i], cb->m_ConstantClip.data[i]);
    const kinetra::ValueArrayConstant* ba = ca->m_Binding.Get();
    const kinetra::ValueArrayConstant* bb = cb->m_Binding.Get();
    ASSERT_NE(ba, nullptr);
    ASSERT_NE(bb, nullptr);
    ASSERT_EQ(ba->m_Count, bb->m_Count);
    for (uint32_t i = 0; i < ba->m_Count; ++i) {
        EXPECT_EQ(ba->m_ValueArray[i].m_ID, bb->m_ValueArray[i].m_ID);
        EXPECT_EQ(ba->m_ValueArray[i].m_Type, bb->m_ValueArray[i].m_Type);
        EXPECT_EQ(ba->m_ValueArray[i].m_Index, bb->m_ValueArray[i].m_Index);
    }
}

// Compares the keys as one block of memory starting at key 0, so they must lie next to each other,
// and values match bit for bit: 0 and -0 would count as different. The block is skipped for an
// empty curve, which has no key 0 to take the address of.
template <class Curve>
void ExpectSameKeys(const Curve& a, const Curve& b) {
    ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount());
    if (a.GetKeyCount() > 0) {
        EXPECT_EQ(std::memcmp(&a.GetKey(0), &b.GetKey(0), sizeof(a.GetKey(0)) * size_t(a.GetKeyCount())), 0);
    }
    EXPECT_EQ(a.m_PreInfinity, b.m_PreInfinity);
    EXPECT_EQ(a.m_PostInfinity, b.m_PostInfinity);
}

// Pins the layout byte by byte. The expected head is 72 bytes: 4 for the name's length, 4 for the
// type, 4 for the bools and padding, 24 for six list counts, 4 for the rate, 4 for the wrap mode,
// 24 for the bounds and 4 for the muscle size. With 1688 for the muscle clip and 12 for three
// empty lists, the clip takes 1772 bytes.
TEST(AnimationClipStoredFormTest, AnEmptyClipWritesItsFieldsInTheStoredOrder) {
    Morva::AnimationClip* clip = MakeClip("");
    ASSERT_EQ(clip->GetMuscleClipMemory().GetHead(), nullptr);
    std::vector<uint8_t> bytes = WriteClip(*clip);
    // Name, type 1, the two bools and two padding bytes, then six empty curve lists.
    std::vector<uint8_t> head;
    AppendWord(head, int32_t(0));
    AppendWord(head, int32_t(1));
    head.insert(head.end(), {0, 1, 0, 0});
    for (int i = 0; i < 6; ++i) AppendWord(head, int32_t(0));
    AppendWord(head, 60.0f);
    AppendWord(head, int32_t(0));
    for (int i = 0; i < 6; ++i) AppendWord(head, 0.0f);
    AppendWord(head, uint32_t(0));
    // Must hold before the comparison below, which takes head.size() bytes from the start of the
    // written data.
    ASSERT_GT(bytes.size(), head.size() + 12);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    // A default muscle clip (1688 bytes: the pose's tables at full capacity, an empty clip and
    // binding, 134 indices), then two empty binding lists and no events.
    EXPECT_EQ(bytes.size(), head.size() + 1688 + 12);
    for (size_t tail = bytes.size() - 12; tail < bytes.size(); ++tail) EXPECT_EQ(bytes[tail], 0) << tail;
    // Writing gave the clip a default muscle clip in its muscle memory.
    EXPECT_NE(clip->GetMuscleClipMemory().GetHead(), nullptr);

    // Read back: the default constant's values.
    Morva::AnimationClip* read = ReadClip(bytes);
    read->SetMuscleClip(const_cast<kinetra::ClipMuscleConstant*>(read->GetMuscleClip()), 0);
    EXPECT_EQ(read->GetMuscleClip(), nullptr);  // a stored size of 0 means no muscle clip
    // With no muscle clip to be seen, writing stores the default one and a size of 0 again, so the
    // bytes match the first clip's.
    EXPECT_EQ(WriteClip(*read), bytes);
    DestroySingleObject(read);
    DestroySingleObject(clip);
}

// The muscle clip is set with a size other than 0, so that the read clip reports it instead of
// null. The expected values are the constant's defaults after a trip through the stream.
TEST(AnimationClipStoredFormTest, ADefaultMuscleClipReadsBackWithItsDefaults) {
    Morva::AnimationClip* clip = MakeClip("Defaults");
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    kinetra::ClipMuscleConstant* muscle = clip->GetMuscleClipMemory().Construct<kinetra::ClipMuscleConstant>();
    clip->SetMuscleClip(muscle, 4096);
    std::vector<uint8_t> bytes = WriteClip(*clip);
    // Writing linked an empty clip and binding to the constant, which keeps them.
    ASSERT_NE(muscle->m_Clip.Get(), nullptr);
    EXPECT_NE(muscle->m_Clip->m_Binding.Get(), nullptr);

    Morva::AnimationClip* read = ReadClip(bytes);
    const kinetra::ClipMuscleConstant* back = read->GetMuscleClip();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_StartTime, 0.0f);
    EXPECT_EQ(back->m_StopTime, 1.0f);
    EXPECT_TRUE(back->m_KeepOriginalPositionY);
    for (int i = 0; i < kinetra::kClipMuscleIndexCount; ++i) EXPECT_EQ(back->m_IndexArray[i], -1);
    EXPECT_EQ(back->m_StartX.q, kinetra::float4(0, 0, 0, 1));
    EXPECT_EQ(back->m_DeltaPose.m_GoalArray[3].m_X.s, kinetra::float4(1, 1, 1, 1));
    // Has to come after WriteClip: the comparison requires a clip and a binding, and this constant
    // got both when it was written.
    ExpectSameMuscleClips(*muscle, *back);
    // Stop time minus start time, 1 - 0.
    EXPECT_FLOAT_EQ(read->GetLength(), 1.0f);
    DestroySingleObject(read);
    DestroySingleObject(clip);
}

// Checks the fields one by one first, so that a failure names the field, and then compares the
// bytes of a second write, which also covers fields not listed here.
TEST(AnimationClipStoredFormTest, AClipMadeInCodeRoundTripsEveryField) {
    Morva::AnimationClip* clip = MakeFullClip();
    std::vector<uint8_t> bytes = WriteClip(*clip);
    bool ok = false;
    Morva::AnimationClip* read = ReadClip(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(read->GetName(), "Full");
    EXPECT_EQ(read->GetAnimationType(), Morva::AnimationClip::kGeneric);
    EXPECT_EQ(read->GetSampleRate(), 24.0f);
    EXPECT_EQ(read->GetWrapMode(), 2);
    EXPECT_EQ(read->m_BoundsCenter, Vector3f(1, 2, 3));
    EXPECT_EQ(read->m_BoundsExtent, Vector3f(4, 5, 6));
    ASSERT_EQ(read->GetRotationCurves().size(), 1u);
    EXPECT_EQ(read->GetRotationCurves()[0].path, "Root/Arm");
    ExpectSameKeys(read->GetRotationCurves()[0].curve, clip->GetRotationCurves()[0].curve);
    ASSERT_EQ(read->GetPositionCurves().size(), 1u);
    ExpectSameKeys(read->GetPositionCurves()[0].curve, clip->GetPositionCurves()[0].curve);
    EXPECT_EQ(read->GetPositionCurves()[0].curve.m_PostInfinity, kInternalRepeat);
    ASSERT_EQ(read->GetScaleCurves().size(), 1u);
    EXPECT_EQ(read->GetScaleCurves()[0].path, "Root/Arm/Hand");
    ExpectSameKeys(read->GetScaleCurves()[0].curve, clip->GetScaleCurves()[0].curve);
    ASSERT_EQ(read->GetFloatCurves().size(), 1u);
    const FloatCurve& value = read->GetFloatCurves()[0];
    EXPECT_EQ(value.attribute, "m_Foo");
    EXPECT_EQ(value.path, "Root");
    EXPECT_EQ(value.classID, 114);
    EXPECT_EQ(value.script.GetInstanceID(), 4242);
    ExpectSameKeys(value.curve, clip->GetFloatCurves()[0].curve);
    ASSERT_EQ(read->GetPPtrCurves().size(), 1u);
    ASSERT_EQ(read->GetPPtrCurves()[0].curve.size(), 2u);
    EXPECT_EQ(read->GetPPtrCurves()[0].curve[1].value.GetInstanceID(), 12);
    EXPECT_EQ(read->GetPPtrCurves()[0].curve[1].time, 0.5f);
    EXPECT_EQ(read->GetPPtrCurves()[0].classID, 212);
    const AnimationClipBindingConstant& bindings = read->GetBindingConstant();
    ASSERT_EQ(bindings.genericBindings.size(), 1u);
    // The binding is compared as 16 raw bytes, so its small fields at the end are included without
    // being named.
    EXPECT_EQ(std::memcmp(&bindings.genericBindings[0], &clip->GetBindingConstant().genericBindings[0], 16), 0);
    ASSERT_EQ(bindings.pptrCurveMapping.size(), 2u);
    EXPECT_EQ(bindings.pptrCurveMapping[1], 22);
    ASSERT_EQ(read->GetEvents().size(), 2u);
    EXPECT_EQ(read->GetEvents()[0].functionName, "Late");  // stored order, not sorted
    EXPECT_EQ(read->GetEvents()[0].data, "text");
    EXPECT_EQ(read->GetEvents()[0].objectReferenceParameter.GetInstanceID(), 55);
    EXPECT_EQ(read->GetEvents()[0].floatParameter, 1.5f);
    EXPECT_EQ(read->GetEvents()[0].intParameter, -3);
    EXPECT_EQ(read->GetEvents()[0].messageOptions, 1);
    ASSERT_NE(read->GetMuscleClip(), nullptr);
    ExpectSameMuscleClips(*clip->GetMuscleClip(), *read->GetMuscleClip());
    EXPECT_FLOAT_EQ(read->GetLength(), 1.0f);
    // The whole stored form again, byte for byte.
    EXPECT_EQ(WriteClip(*read), bytes);

    // Reading again into a clip that already has a muscle clip reads into it.
    const kinetra::ClipMuscleConstant* before = read->GetMuscleClip();
    // The second read must reuse the constant already there: the pointer stays the same and its
    // contents are right again, with no leftovers from the first read.
    ASSERT_TRUE(ReadObjectFromVector(*read, bytes, 0));
    EXPECT_EQ(read->GetMuscleClip(), before);
    ExpectSameMuscleClips(*clip->GetMuscleClip(), *read->GetMuscleClip());
    DestroySingleObject(read);
    DestroySingleObject(clip);
}

// Follows the offsets through a clip with a single float curve. The list count is at 4 + 4 + 4 +
// 16 = 28 and the attribute's length at 44. Its five characters fill 48 to 52, padding fills 53 to
// 55, the path's length is at 56 and its one character at 60.
TEST(AnimationClipStoredFormTest, AFloatCurveAttributeIsPaddedBeforeItsPath) {
    Morva::AnimationClip* clip = MakeClip("");
    FloatCurve value;
    value.attribute = "abcde";
    value.path = "p";
    clip->GetFloatCurves().push_back(value);
    std::vector<uint8_t> bytes = WriteClip(*clip);
    // Name, type, bools, then rotation, compressed, position and scale counts, then the float list.
    size_t at = 4 + 4 + 4 + 16;
    EXPECT_EQ(WordAt<int32_t>(bytes, at), 1);
    at += 4 + 12;  // the empty curve: key count and the two wrap modes
    EXPECT_EQ(WordAt<int32_t>(bytes, at), 5);
    EXPECT_EQ(std::string(bytes.begin() + at + 4, bytes.begin() + at + 9), "abcde");
    EXPECT_EQ(bytes[at + 9], 0);
    EXPECT_EQ(bytes[at + 10], 0);
    EXPECT_EQ(bytes[at + 11], 0);
    EXPECT_EQ(WordAt<int32_t>(bytes, at + 12), 1);
    EXPECT_EQ(bytes[at + 16], 'p');
    DestroySingleObject(clip);
}

// Looks up nodes by dotted path. A list contributes the steps \"Array\" and \"data\" to a path, an
// offset pointer just \"data\". The packed quaternions are expected under the type name
// PackedBitVector, which they share with times and slopes.
TEST(AnimationClipStoredFormTest, TheTypeTreeDescribesTheStoredFields) {
    Morva::AnimationClip* clip = MakeClip("");
    TypeTree tree;
    GenerateTypeTree(*clip, tree, 0);
    EXPECT_EQ(tree.m_Type, "AnimationClip");
    EXPECT_EQ(tree.m_Version, 4);
    const char* const expected[][2] = {
        {"m_Compressed", "bool"},
        {"m_RotationCurves.Array.data.curve.m_Curve.Array.data.value", "Quaternionf"},
        {"m_RotationCurves.Array.data.path", "string"},
        {"m_CompressedRotationCurves.Array.data.m_Times.m_BitSize", "UInt8"},
        {"m_CompressedRotationCurves.Array.data.m_Slopes.m_Range", "float"},
        {"m_CompressedRotationCurves.Array.data.m_Values", "PackedBitVector"},
        {"m_PositionCurves.Array.data.curve.m_Curve.Array.data.inSlope", "Vector3f"},
        {"m_FloatCurves.Array.data.script", "PPtr<MonoScript>"},
        {"m_PPtrCurves.Array.data.curve.Array.data.value", "PPtr<Object>"},
        {"m_Bounds", "AABB"},
        {"m_Bounds.m_Extent", "Vector3f"},
        {"m_MuscleClip", "ClipMuscleConstant"},
        {"m_MuscleClip.m_DeltaPose.m_GoalArray", "staticvector"},
        {"m_MuscleClip.m_Clip", "OffsetPtr"},
        {"m_MuscleClip.m_Clip.data.m_DenseClip.m_SampleArray", "vector"},
        {"m_MuscleClip.m_Clip.data.m_Binding.data.m_ValueArray.Array.data.m_Type", "unsigned int"},
        {"m_MuscleClip.m_ValueArrayDelta.Array.data.m_Stop", "float"},
        {"m_ClipBindingConstant.genericBindings.Array.data.customType", "UInt8"},
        {"m_ClipBindingConstant.pptrCurveMapping.Array.data", "PPtr<Object>"},
        {"m_Events.Array.data.objectReferenceParameter", "PPtr<Object>"},
    };
    for (const auto& row : expected) {
        const TypeTree* node = FindTypeTreeChildByPath(tree, row[0]);
        // Stops the test at the first path that is not found, because the next line reads through
        // the node; a wrong type name is reported and the loop goes on.
        ASSERT_NE(node, nullptr) << row[0];
        EXPECT_EQ(node->m_Type, row[1]) << row[0];
    }
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Compressed")->m_MetaFlag & 0x10u, 0x10u);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_RotationCurves.Array.data.curve")->m_Version, 2);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_MuscleClip")->m_Version, 2);
    DestroySingleObject(clip);
}

// Records each id it is asked about and answers with that id plus 1000, so a test can check both
// the order of the visits and that the answers were written back, as 21 becoming 1021.
struct RecordingIDFunctor : GenerateIDFunctor {
    std::vector<int32_t> seen;
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override {
        seen.push_back(oldInstanceID);
        return oldInstanceID + 1000;
    }
};

// The clip holds its references in the order the stored form lists them. Null references are
// visited too: the two zeros are the script of the sprite curve, which was left unset, and the
// object of the \"Early\" event.
TEST(AnimationClipStoredFormTest, RemappingVisitsEveryReferenceInStoredOrder) {
    Morva::AnimationClip* clip = MakeFullClip();
    RecordingIDFunctor functor;
    RemapObjectReferences(*clip, functor, true, 0);
    // Float curve script; reference keys then their script; the binding's script; the mapping; the
    // event's object.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{4242, 11, 12, 0, 31, 21, 22, 55, 0}));
    // The functor's answers must end up in the clip itself, here in a mapping entry, a binding's
    // script and an event.
    EXPECT_EQ(clip->GetBindingConstant().pptrCurveMapping[0], 1021);
    EXPECT_EQ(clip->GetBindingConstant().genericBindings[0].script, 1031);
    EXPECT_EQ(clip->GetEvents()[0].objectReferenceParameter.GetInstanceID(), 1055);
    DestroySingleObject(clip);
}

// Adding a clip under a name other than its own makes the animation play a copy that bears the new
// name. The copy must have the source's stored state, including events that are out of time order.
TEST(AnimationClipStoredFormTest, AClipAddedUnderAnotherNameCopiesItsStoredState) {
    Morva::AnimationClip* source = MakeClip("Source");
    source->SetWrapMode(2);
    source->m_BoundsExtent = Vector3f(1, 2, 3);
    FloatCurve value;
    value.attribute = "m_Value";
    value.curve = LinearCurve({{0.0f, 0.0f}, {1.0f, 2.0f}});
    source->GetFloatCurves().push_back(value);
    source->SetEvents({MakeEvent(0.75f, "Late"), MakeEvent(0.25f, "Early")});
    Morva::Animation* animation = CreateObject<Morva::Animation>();
    animation->AddClip(*source, "Renamed", INT_MIN, INT_MAX, false);
    Morva::AnimationState* state = animation->GetState("Renamed");
    ASSERT_NE(state, nullptr);
    Morva::AnimationClip* copy = state->GetClip();
    ASSERT_NE(copy, source);
    EXPECT_STREQ(copy->GetName(), "Renamed");
    EXPECT_EQ(copy->GetWrapMode(), 2);
    EXPECT_EQ(copy->m_BoundsExtent, Vector3f(1, 2, 3));
    ASSERT_EQ(copy->GetFloatCurves().size(), 1u);
    ExpectSameKeys(copy->GetFloatCurves()[0].curve, source->GetFloatCurves()[0].curve);
    ASSERT_EQ(copy->GetEvents().size(), 2u);
    EXPECT_EQ(copy->GetEvents()[0].functionName, "Late");
    // This clip has no muscle clip, so the length comes from the last key of its float curve, at 1
    // second.
    EXPECT_FLOAT_EQ(copy->GetLength(), 1.0f);
    // The copy is an object of its own and is destroyed apart from the animation, after it, since
    // the animation's state refers to the copy.
    DestroySingleObject(animation);
    DestroySingleObject(copy);
    DestroySingleObject(source);
}

// --- Compressed rotations ------------------------------------------------------------------------

CompressedAnimationCurve Compress(const QuaternionCurve& curve) {
    CompressedAnimationCurve packed;
    CompressedAnimationCurve::CompressQuaternionCurve(packed, curve);
    return packed;
}

// Returns the deltas as stored, not summed, so the tests see what the packer wrote instead of what
// decoding makes of it.
std::vector<uint32_t> PackedTimes(const CompressedAnimationCurve& packed) {
    std::vector<uint32_t> deltas(packed.m_Times.m_NumItems);
    packed.m_Times.UnpackInts(deltas.data());
    return deltas;
}

const Quaternionf kNoSlope(0, 0, 0, 0);
const Quaternionf kIdentity(0, 0, 0, 1);

// The bit size follows from the largest delta: 50 and 33 fit in 6 bits (up to 63), 100 needs 7. A
// curve that starts after 0 is not shifted, so a single key at 0.333 stores 33 and comes back as
// 0.33. Decoded times are compared exactly, because the tick count is scaled in double before it
// is rounded to float.
TEST(CompressedRotationCurveTest, KeyTimesAreStoredAsHundredthDeltas) {
    struct Row {
        std::vector<float> times;
        std::vector<uint32_t> deltas;
        uint8_t bits;
        std::vector<float> decoded;
    };
    const Row rows[] = {
        {{0.0f, 0.5f, 1.0f}, {0, 50, 50}, 6, {0.0f, 0.5f, 1.0f}},
        {{-0.25f, 0.75f}, {0, 100}, 7, {0.0f, 1.0f}},  // shifted so that the first key is at 0
        {{0.333f}, {33}, 6, {0.33f}},
        {{}, {}, 0, {}},
    };
    for (const Row& row : rows) {
        std::vector<Quaternionf> same(row.times.size(), kIdentity), slopes(row.times.size(), kNoSlope);
        QuaternionCurve curve = RotationCurve("p", row.times, same, slopes, slopes);
        CompressedAnimationCurve packed = Compress(curve);
        EXPECT_EQ(PackedTimes(packed), row.deltas);
        EXPECT_EQ(packed.m_Times.m_BitSize, row.bits);
        QuaternionCurve back;
        ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(packed, back));
        ASSERT_EQ(size_t(back.curve.GetKeyCount()), row.decoded.size());
        for (size_t i = 0; i < row.decoded.size(); ++i) EXPECT_EQ(back.curve.GetKey(int(i)).time, row.decoded[i]);
        EXPECT_EQ(back.path, "p");
    }
}

// The low two bits of a header are the index of the dropped component and the next bit, worth 4,
// says that it was negative. For (0.1, -0.9, 0.1, 0.4) the largest is y, index 1, and negative,
// which gives 1 + 4 = 5. On a tie the first component wins.
TEST(CompressedRotationCurveTest, QuaternionHeadersNameTheDroppedComponentAndItsSign) {
    struct Row {
        Quaternionf q;
        uint8_t header;
    };
    const Row rows[] = {
        {Quaternionf(0, 0, 0, 1), 3},
        {Quaternionf(0, 0, 0, -1), 7},
        {Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 0},   // all equal: x is kept as the dropped one
        {Quaternionf(-0.7071f, 0, 0, 0.7071f), 4},  // |x| = |w|: x, negative
        {Quaternionf(0.1f, -0.9f, 0.1f, 0.4f), 5},
    };
    for (const Row& row : rows) {
        QuaternionCurve curve = RotationCurve("", {0.0f}, {row.q}, {kNoSlope}, {kNoSlope});
        CompressedAnimationCurve packed = Compress(curve);
        ASSERT_EQ(packed.m_Values.m_Data.size(), 4u);
        EXPECT_EQ(packed.m_Values.m_Data[0] & 7, row.header) << row.q.x << " " << row.q.w;
        QuaternionCurve back;
        ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(packed, back));
        const Quaternionf& d = back.curve.GetKey(0).value;
        // Stored components within a step; the rebuilt largest one within a few.
        EXPECT_NEAR(d.x, row.q.x, 6.0f / 511);
        EXPECT_NEAR(d.y, row.q.y, 6.0f / 511);
        EXPECT_NEAR(d.z, row.q.z, 6.0f / 511);
        EXPECT_NEAR(d.w, row.q.w, 6.0f / 511);
        // The sign must survive, although q and -q are the same rotation. It is compared for w,
        // which is not 0 in any row; a stored 0 decodes to a small value of either sign, so the
        // other components could not be compared like this.
        EXPECT_EQ(d.w < 0, row.q.w < 0);
    }
}

// Normalising four normally distributed numbers gives rotations spread evenly over all
// orientations, so each component gets its turn as the dropped one. The engine's seed is fixed,
// which makes runs repeatable. Errors of stored and rebuilt components are collected apart because
// their bounds differ.
TEST(CompressedRotationCurveTest, RandomRotationsComeBackWithinOneQuantisationStep) {
    std::mt19937 random(1234);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    const int kCount = 2000;
    std::vector<float> times(kCount);
    std::vector<Quaternionf> values(kCount), slopes(kCount, kNoSlope);
    for (int i = 0; i < kCount; ++i) {
        Quaternionf q(normal(random), normal(random), normal(random), normal(random));
        float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        values[i] = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
        times[i] = float(i) * 0.01f;
    }
    QuaternionCurve curve = RotationCurve("", times, values, slopes, slopes);
    QuaternionCurve back;
    ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(Compress(curve), back));
    ASSERT_EQ(back.curve.GetKeyCount(), kCount);
    float worstStored = 0.0f, worstDropped = 0.0f;
    for (int i = 0; i < kCount; ++i) {
        const Quaternionf& a = values[i];
        const Quaternionf& b = back.curve.GetKey(i).value;
        const float pa[4] = {a.x, a.y, a.z, a.w}, pb[4] = {b.x, b.y, b.z, b.w};
        // Finds the component the packer dropped, by the same rule: the strict comparison keeps
        // the first of equal magnitudes.
        int largest = 0;
        for (int k = 1; k < 4; ++k)
            if (std::fabs(pa[k]) > std::fabs(pa[largest])) largest = k;
        for (int k = 0; k < 4; ++k) {
            float error = std::fabs(pa[k] - pb[k]);
            if (k == largest)
                worstDropped = std::max(worstDropped, error);
            else
                worstStored = std::max(worstStored, error);
        }
    }
    // A stored component loses at most one step of 9 bits over [-1, 1]; the rebuilt one follows
    // from the other three (it is at least 1/2, so its error is at most about twice theirs).
    EXPECT_LE(worstStored, 2.0f / 511 + 1e-6f);
    // Three steps of the nine-bit scale, about 0.0117, against about 0.0039 for a component that
    // was stored.
    EXPECT_LE(worstDropped, 3.0f * 2.0f / 511);
}

// Two keys give 2 * 4 = 8 items when both are smooth, and 2 * 8 = 16 as soon as one key's out
// slope differs from its in slope, even though the other key is still smooth.
TEST(CompressedRotationCurveTest, SlopesStoreTheOutHalfOnlyWhenAKeyDiffers) {
    const Quaternionf a(0.1f, -0.2f, 0.3f, 0.0f), b(-0.5f, 0.25f, 0.0f, 0.125f);
    QuaternionCurve smooth = RotationCurve("", {0.0f, 1.0f}, {kIdentity, kIdentity}, {a, b}, {a, b});
    CompressedAnimationCurve packedSmooth = Compress(smooth);
    EXPECT_EQ(packedSmooth.m_Slopes.m_NumItems, 8u);
    EXPECT_EQ(packedSmooth.m_Slopes.m_BitSize, 6);
    QuaternionCurve back;
    ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(packedSmooth, back));
    // Compared bit for bit, because a smooth key's out slope is a copy of the decoded in slope and
    // not a second decoding.
    EXPECT_EQ(std::memcmp(&back.curve.GetKey(1).inSlope, &back.curve.GetKey(1).outSlope, sizeof(Quaternionf)), 0);

    QuaternionCurve broken = RotationCurve("", {0.0f, 1.0f}, {kIdentity, kIdentity}, {a, b}, {a, a});
    CompressedAnimationCurve packedBroken = Compress(broken);
    EXPECT_EQ(packedBroken.m_Slopes.m_NumItems, 16u);
    ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(packedBroken, back));
    // The 64 codes divide the range into 63 steps. The slopes run from -0.5 to 0.3, so a step is
    // 0.8 / 63, about 0.0127.
    const float step = packedBroken.m_Slopes.m_Range / 63.0f;
    EXPECT_NEAR(back.curve.GetKey(1).inSlope.x, b.x, step);
    EXPECT_NEAR(back.curve.GetKey(1).outSlope.x, a.x, step);
    EXPECT_NEAR(back.curve.GetKey(1).outSlope.z, a.z, step);

    // Flat tangents everywhere: range 0, every slope decodes exactly to the start.
    QuaternionCurve flat =
        RotationCurve("", {0.0f, 1.0f}, {kIdentity, kIdentity}, {kNoSlope, kNoSlope}, {kNoSlope, kNoSlope});
    CompressedAnimationCurve packedFlat = Compress(flat);
    EXPECT_EQ(packedFlat.m_Slopes.m_Range, 0.0f);
    ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(packedFlat, back));
    EXPECT_EQ(back.curve.GetKey(1).outSlope.y, 0.0f);

    // No keys: empty vectors, the slope start and range of an empty search.
    QuaternionCurve none;
    CompressedAnimationCurve packedNone = Compress(none);
    EXPECT_EQ(packedNone.m_Times.m_BitSize, 0);
    EXPECT_EQ(packedNone.m_Values.m_NumItems, 0u);
    EXPECT_EQ(packedNone.m_Slopes.m_Start, std::numeric_limits<float>::infinity());
    EXPECT_EQ(packedNone.m_Slopes.m_Range, -std::numeric_limits<float>::infinity());
    // An empty curve is valid and decodes with success. The target still holds the two keys of the
    // flat curve, so the count of 0 also shows that old keys are dropped.
    ASSERT_TRUE(CompressedAnimationCurve::DecompressQuaternionCurve(packedNone, back));
    EXPECT_EQ(back.curve.GetKeyCount(), 0);
}

// Each row spoils one field of a good two-key curve and must be refused on its own. With 200 items
// at 6 bits the times would need 150 bytes, while 2 are stored; 12 slope items are neither 2 * 4
// nor 2 * 8.
TEST(CompressedRotationCurveTest, MismatchedPackedVectorsAreRefusedNotDecoded) {
    QuaternionCurve curve =
        RotationCurve("p", {0.0f, 0.5f}, {kIdentity, kIdentity}, {kNoSlope, kNoSlope}, {kNoSlope, kNoSlope});
    const CompressedAnimationCurve good = Compress(curve);
    struct Row {
        const char* what;
        void (*damage)(CompressedAnimationCurve&);
    };
    const Row rows[] = {
        {"bit size above 32", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 33; }},
        {"times shorter than items", [](CompressedAnimationCurve& c) { c.m_Times.m_NumItems = 200; }},
        {"fewer values than keys", [](CompressedAnimationCurve& c) { c.m_Values.m_NumItems = 1; }},
        {"value bytes short", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.pop_back(); }},
        {"slopes neither 4n nor 8n", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 12; }},
        {"slope bit size above 32", [](CompressedAnimationCurve& c) { c.m_Slopes.m_BitSize = 40; }},
        {"slope bytes short", [](CompressedAnimationCurve& c) { c.m_Slopes.m_Data.clear(); }},
    };
    for (const Row& row : rows) {
        CompressedAnimationCurve damaged = good;
        row.damage(damaged);
        // Starts with the keys of the good curve, so that a refusal has to empty the target for
        // the count below to be 0.
        QuaternionCurve back = curve;
        EXPECT_FALSE(CompressedAnimationCurve::DecompressQuaternionCurve(damaged, back)) << row.what;
        EXPECT_EQ(back.curve.GetKeyCount(), 0) << row.what;
    }
}

// Rotations go to the packed list and come back within a quantisation step, while position, scale
// and float curves must stay bit for bit the same. The two curves added here start before 0, yet
// the write may log just one message, tied to the clip.
TEST(CompressedRotationCurveTest, CompressedClipsStoreRotationsPackedAndTheRestExactly) {
    Morva::AnimationClip* clip = MakeFullClip();
    clip->SetCompressed(true);
    // A second curve also before 0: the warning is made once per compression.
    clip->GetRotationCurves().push_back(
        RotationCurve("A", {-0.5f, 0.5f}, {kIdentity, kIdentity}, {kNoSlope, kNoSlope}, {kNoSlope, kNoSlope}));
    clip->GetRotationCurves().push_back(
        RotationCurve("B", {-0.25f, 0.5f}, {kIdentity, kIdentity}, {kNoSlope, kNoSlope}, {kNoSlope, kNoSlope}));
    std::vector<uint8_t> bytes;
    {
        ScopedLogCapture logs;
        bytes = WriteClip(*clip);
        EXPECT_EQ(logs.Count("Animation Clip Full contains negative time keys."), 1);
        ASSERT_EQ(CapturedLogs().size(), 1u);
        EXPECT_EQ(CapturedLogs()[0].mode, uint32_t(kLogModeLog));
        EXPECT_EQ(CapturedLogs()[0].instanceID, clip->GetInstanceID());
    }
    // The plain rotation list is stored empty.
    EXPECT_EQ(WordAt<int32_t>(bytes, 4 + 4 + 4 + 4), 0);
    // After the name's length, \"Full\", the type and the bools, 16 bytes in all, the plain count
    // is at 16 and the compressed count at 20.
    EXPECT_EQ(WordAt<int32_t>(bytes, 4 + 4 + 4 + 4 + 4), 3);

    Morva::AnimationClip* read = ReadClip(bytes);
    ASSERT_EQ(read->GetRotationCurves().size(), 3u);
    const AnimationCurveQuat& arm = read->GetRotationCurves()[0].curve;
    ASSERT_EQ(arm.GetKeyCount(), 2);
    EXPECT_EQ(arm.GetKey(1).time, 0.5f);
    EXPECT_NEAR(arm.GetKey(1).value.y, 0.6f, 2.0f / 511);
    // The slopes of this curve lie between 0 and 0.2, so one of the 63 steps is 0.2 / 63; the
    // small extra allows for float rounding.
    EXPECT_NEAR(arm.GetKey(0).outSlope.y, 0.2f, 0.2f / 63 + 1e-6f);
    EXPECT_EQ(read->GetRotationCurves()[1].curve.GetKey(1).time, 1.0f);  // shifted from -0.5
    ExpectSameKeys(read->GetPositionCurves()[0].curve, clip->GetPositionCurves()[0].curve);
    ExpectSameKeys(read->GetScaleCurves()[0].curve, clip->GetScaleCurves()[0].curve);
    ExpectSameKeys(read->GetFloatCurves()[0].curve, clip->GetFloatCurves()[0].curve);
    // Plain keys stored beside a compressed list are not used.
    clip->SetCompressed(false);
    std::vector<uint8_t> plain = WriteClip(*clip);
    plain[12] =
        1;  // m_Compressed (after the name "Full" and the type), with the plain list kept and the compressed list empty
    Morva::AnimationClip* mixed = ReadClip(plain);
    // The flag alone decides which list is used: it was set by hand here, so the reader takes the
    // empty compressed list and drops the plain keys it has read past.
    EXPECT_TRUE(mixed->GetRotationCurves().empty());
    DestroySingleObject(mixed);
    DestroySingleObject(read);
    DestroySingleObject(clip);
}

// --- Damaged data ------------------------------------------------------------------------------

TEST(AnimationClipStoredFormTest, DamagedClipsReadWithoutHarm) {
    Morva::AnimationClip* clip = MakeFullClip();
    // Compressing puts the packed vectors into the bytes as well, so their counts and sizes are
    // among the data cut and overwritten below.
    clip->SetCompressed(true);
    std::vector<uint8_t> bytes = WriteClip(*clip);
    // Every truncation: the reader stops, nothing crashes, nothing is read past the end.
    for (size_t cut = 0; cut < bytes.size(); cut += 5) {
        // The cut moves by 5 bytes, not by a multiple of 4, so data ends at each position within a
        // word in turn. The full length is not among the cuts, which is why every read here must
        // report failure.
        ScopedLogCapture quiet;
        bool ok = true;
        Morva::AnimationClip* read = ReadClip(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), &ok);
        EXPECT_FALSE(ok) << cut;
        // A clip read in part must still answer questions about itself, not just be destroyed.
        read->GetLength();
        DestroySingleObject(read);
    }
    // Every 4-byte word made huge in turn: counts are checked against the bytes left.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        // As signed counts these are the largest positive number, -1 and 65536, the last being
        // plausible enough to pass a bare sign or limit test. The read result is not compared,
        // because a changed word may be plain data, such as a float, and leave the stream whole.
        for (uint32_t value : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u}) {
            ScopedLogCapture quiet;
            std::vector<uint8_t> damaged = bytes;
            std::memcpy(&damaged[at], &value, 4);
            Morva::AnimationClip* read = ReadClip(damaged);
            read->GetRange();
            DestroySingleObject(read);
        }
    }
    DestroySingleObject(clip);
}

// With an empty name the rate is at 4 + 4 + 4 + 24 = 36. Each turn overwrites the same four bytes,
// so zero, negative, NaN and infinite rates are tried one at a time with the rest of the clip
// intact, and each must log one message.
TEST(AnimationClipStoredFormTest, AnInvalidSampleRateFallsBackTo60) {
    Morva::AnimationClip* clip = MakeClip("");
    std::vector<uint8_t> bytes = WriteClip(*clip);
    const size_t rateAt = 4 + 4 + 4 + 24;
    ASSERT_EQ(WordAt<float>(bytes, rateAt), 60.0f);
    for (float rate : {0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        std::memcpy(&bytes[rateAt], &rate, 4);
        ScopedLogCapture logs;
        Morva::AnimationClip* read = ReadClip(bytes);
        EXPECT_EQ(read->GetSampleRate(), 60.0f) << rate;
        EXPECT_EQ(logs.Count("has an invalid sample rate"), 1) << rate;
        DestroySingleObject(read);
    }
    DestroySingleObject(clip);
}

// A stored table may hold more items than its fixed array. The reader has to consume all of them
// and keep those that fit, otherwise the fields that follow would be read from the wrong place.
TEST(AnimationClipStoredFormTest, OversizedFixedTablesKeepTheStreamInStep) {
    Morva::AnimationClip* clip = MakeFullClip();
    std::vector<uint8_t> bytes = WriteClip(*clip);
    // The muscle clip starts after the header, the curve lists, rate, wrap mode, bounds and size.
    // Find the goal table's count (4) right after the pose's root transform and look-at values.
    const size_t muscleAt = [&] {
        // The stored muscle size (2048) precedes the muscle clip.
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
            if (WordAt<uint32_t>(bytes, at) == 2048u) return at + 4;
        return size_t(0);
    }();
    // An offset of 0 means that the search found no muscle size.
    ASSERT_NE(muscleAt, 0u);
    const size_t goalCountAt = muscleAt + 48 + 16 + 16;
    ASSERT_EQ(WordAt<int32_t>(bytes, goalCountAt), 4);
    // Six goals stored where four fit: the two extra are read and dropped.
    std::vector<uint8_t> grown(bytes.begin(), bytes.begin() + goalCountAt);
    AppendWord(grown, int32_t(6));
    // A goal takes 56 bytes, or 14 words. The four real goals are copied first, then two more are
    // made of 28 words of 9.0, and the rest of the clip follows, so the stream grows by 112 bytes.
    grown.insert(grown.end(), bytes.begin() + goalCountAt + 4, bytes.begin() + goalCountAt + 4 + 4 * 56);
    for (int extra = 0; extra < 2 * 14; ++extra) AppendWord(grown, 9.0f);
    grown.insert(grown.end(), bytes.begin() + goalCountAt + 4 + 4 * 56, bytes.end());
    ScopedLogCapture logs;
    bool ok = false;
    Morva::AnimationClip* read = ReadClip(grown, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(logs.Count("'m_GoalArray' holds 6 items, more than its 4"), 1);
    ASSERT_NE(read->GetMuscleClip(), nullptr);
    ExpectSameMuscleClips(*clip->GetMuscleClip(), *read->GetMuscleClip());
    // Events are stored after the muscle clip, so finding both of them shows that reading went on
    // at the right place.
    ASSERT_EQ(read->GetEvents().size(), 2u);
    // The extra goals were dropped, so writing gives the original bytes, not the grown ones.
    EXPECT_EQ(WriteClip(*read), bytes);
    DestroySingleObject(read);
    DestroySingleObject(clip);
}

}  // namespace

namespace {

// Reads a binding constant from stream bytes with the resource image active for its first array.
bool ReadBindingsWithImage(const std::vector<uint8_t>& bytes, ResourceImage& image,
                           AnimationClipBindingConstant& constant) {
    // The cache reader takes a non-const vector; the cast lets the tests pass constant rows, which
    // are just read here.
    MemoryCacheReader cache(const_cast<std::vector<uint8_t>&>(bytes));
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    ResourceImage* images[CachedReader::kResourceImageCount] = {&image, nullptr, nullptr};
    reader.SetResourceImages(images);
    // Selects the image in slot 0, the one slot that is filled. This has to be set before the
    // transfer starts, as the bindings come first in the constant.
    reader.SetActiveResourceImage(0);
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    ReadAnimationClipBindingConstant(transfer, constant);
    // Asked before the reader is ended. It speaks of the stream alone: a range refused in the
    // image leaves it true.
    const bool whole = !reader.IsOutOfBounds();
    reader.End();
    return whole;
}

// The stream holds just a count and an offset for the bindings, whose data is in a separate file.
// A range that does not fit the file must give no bindings, yet leave the stream in step so that
// the mapping after it still reads.
TEST(AnimationClipStoredFormTest, BindingsKeptInAResourceImageAreReadFromItAndDamagedRangesRefused) {
    testsupport::StartAnimationEngine();
    GenericBinding stored[2];
    stored[0].path = 0x11223344u;
    stored[0].attribute = 2;
    stored[0].classID = 4;
    stored[1].path = 7;
    stored[1].attribute = 0xCAFEu;
    stored[1].script = 42;
    stored[1].classID = 114;
    stored[1].customType = 24;
    stored[1].isPPtrCurve = 1;
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-clip_bindings.resS";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Puts the bindings at offset 4 instead of 0, so a reader that ignored the stored offset would
    // return wrong data.
    const uint32_t pad = 0;
    std::fwrite(&pad, 4, 1, f);
    std::fwrite(stored, sizeof(stored), 1, f);
    std::fclose(f);
    ResourceImage image(path.c_str(), false);

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;  // image count and offset, then the stream's pptrCurveMapping
        size_t bindings;
        bool whole;
    };
    // Bytes are little-endian words: {2, 0, 0, 0, 4, 0, 0, 0} is count 2 at offset 4, and the last
    // four are an empty mapping. The truncated row ends in the middle of the offset, the one case
    // where the stream itself is too short.
    const Row rows[] = {
        {"in range", {2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, 2, true},
        {"count past the image", {3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, 0, true},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0, 0, 0, 0}, 0, true},
        {"offset past the image", {1, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0}, 0, true},
        {"truncated stream", {2, 0, 0, 0, 4, 0}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AnimationClipBindingConstant constant;
        // Starts with one old binding, so a refused range must clear the list and not merely leave
        // it alone.
        constant.genericBindings.push_back(GenericBinding());
        EXPECT_EQ(ReadBindingsWithImage(row.bytes, image, constant), row.whole);
        ASSERT_EQ(constant.genericBindings.size(), row.bindings);
        EXPECT_TRUE(constant.pptrCurveMapping.empty());
        // Refused rows have no bindings to compare; for the others the whole block must equal what
        // was written to the file.
        if (row.bindings == 0) continue;
        EXPECT_EQ(std::memcmp(constant.genericBindings.data(), stored, sizeof(stored)), 0);
    }
    std::remove(path.c_str());
}

}  // namespace
