/*
 * Defines the stored layout of a clip's curve data and its muscle constant. A Transfer body lists
 * its fields once in stream order, and that one list serves reading, writing, remapping and type
 * description, so the directions can't drift apart. Control runs from ClipMuscleConstant down
 * through its poses and the clip pointer to the three curve groups, while fixed tables go through
 * TransferMuscleTable. Changing a field's order, name or type changes the stored form.
 */
#include "Runtime/Animator/kinetra/ClipConstant.h"

#include "Runtime/Animator/kinetra/ConstantTransfer.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace kinetra {

namespace {

// A goal's transform (three float4s) and its two weights.
constexpr size_t kStoredGoalBytes = 56;

// A fixed inline table of the human pose or the clip's index table, stored as a "staticvector":
// written with its full capacity as the count; on reading, items beyond the capacity are read to
// keep the stream in step and then dropped, and the damage is reported.
template <class TF, class T, size_t N>
void TransferMuscleTable(TF& transfer, T (&items)[N], const char* name, size_t itemBytes) {
    // A type description needs one sample element, so a default T is visited once and the capacity
    // stands in for the count.
    if constexpr (TF::kIsTypeTree) {
        int32_t count = int32_t(N);
        (void)itemBytes;
        transfer.BeginTransfer(name, "staticvector", items, 0);
        transfer.BeginArrayTransfer("Array", "Array", &count, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TF::kIsRemapping) {
        (void)items;
        (void)name;
        (void)itemBytes;
    } else if constexpr (TF::kIsReading) {
        int32_t stored = 0;
        // A failed count leaves the table as it was, so a newly built index table keeps its -1
        // entries.
        if (!transfer.ReadCount(stored, itemBytes)) return;
        // A short table is accepted without a report. With 130 stored and N of 134, items 0 to 129
        // are read and the last four keep the values they had before.
        const size_t keep = size_t(stored) < N ? size_t(stored) : N;
        for (size_t i = 0; i < keep; ++i) transfer.Transfer(items[i], "data");
        if (size_t(stored) <= N) return;
        // With 136 stored and N of 134, items 134 and 135 land in a temporary, so the table is not
        // written past its end.
        for (size_t i = N; i < size_t(stored); ++i) {
            T surplus{};
            transfer.Transfer(surplus, "data");
        }
        ReportLogFormat(kLogModeError,
                        "A stored muscle clip's '%s' holds %d items, more than its %d: the data is corrupted", name,
                        int(stored), int(N));
    } else {
        (void)itemBytes;
        transfer.GetCachedWriter().Write(int32_t(N));
        for (size_t i = 0; i < N; ++i) transfer.Transfer(items[i], "data");
    }
}

}  // namespace

// -1 marks a slot that no curve drives. The samplers test for a negative index, so a slot left at
// 0 would wrongly read curve 0, which is a real curve.
ClipMuscleConstant::ClipMuscleConstant() {
    for (int32_t& index : m_IndexArray) index = -1;
}

// dataSize counts 32-bit words, not bytes or keys; SeekStreamedClip multiplies it by 4. curveCount
// is stored apart because blocks hold varying numbers of keys, so it can't be worked out from the
// size.
template <class TF>
void StreamedClip::Transfer(TF& transfer) {
    TransferCountedArray(transfer, dataSize, data, "data");
    TransferField(transfer, curveCount, "curveCount");
}

// m_SampleArraySize counts floats over all frames: 3 frames of 4 curves take 12. Nothing here ties
// it to the frame and curve counts, so the sampling works out for itself how many whole frames are
// present.
template <class TF>
void DenseClip::Transfer(TF& transfer) {
    TransferField(transfer, m_FrameCount, "m_FrameCount");
    TransferField(transfer, m_CurveCount, "m_CurveCount");
    TransferField(transfer, m_SampleRate, "m_SampleRate");
    TransferField(transfer, m_BeginTime, "m_BeginTime");
    TransferCountedArray(transfer, m_SampleArraySize, m_SampleArray, "m_SampleArray");
}

// dataSize is at once the length of the array and the number of constant curves, one float each.
template <class TF>
void ConstantClip::Transfer(TF& transfer) {
    TransferCountedArray(transfer, dataSize, data, "data");
}

// The groups go in the order in which curves are numbered. With 6 streamed, 3 dense and 2 constant
// curves, they own indices 0 to 5, 6 to 8 and 9 to 10.
template <class TF>
void Clip::Transfer(TF& transfer) {
    TransferField(transfer, m_StreamedClip, "m_StreamedClip");
    TransferField(transfer, m_DenseClip, "m_DenseClip");
    TransferField(transfer, m_ConstantClip, "m_ConstantClip");
    TransferOffsetPtr(transfer, m_Binding, "m_Binding");
}

template <class TF>
void ValueDelta::Transfer(TF& transfer) {
    TransferField(transfer, m_Start, "m_Start");
    TransferField(transfer, m_Stop, "m_Stop");
}

// This field list must agree with kStoredGoalBytes: 48 bytes of transform plus 4 for each weight.
// A field added here needs that constant raised too.
template <class TF>
void HumanGoal::Transfer(TF& transfer) {
    transfer.Transfer(m_X, "m_X");
    transfer.Transfer(m_WeightT, "m_WeightT");
    transfer.Transfer(m_WeightR, "m_WeightR");
}

template <class TF>
void HandPose::Transfer(TF& transfer) {
    transfer.Transfer(m_GrabX, "m_GrabX");
    TransferMuscleTable(transfer, m_DoFArray, "m_DoFArray", sizeof(float));
    transfer.Transfer(m_Override, "m_Override");
    transfer.Transfer(m_CloseOpen, "m_CloseOpen");
    transfer.Transfer(m_InOut, "m_InOut");
    transfer.Transfer(m_Grab, "m_Grab");
}

template <class TF>
void HumanPose::Transfer(TF& transfer) {
    transfer.Transfer(m_RootX, "m_RootX");
    transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
    transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
    // The size passed is that of a goal in the stream, which need not equal sizeof(HumanGoal) in
    // memory.
    TransferMuscleTable(transfer, m_GoalArray, "m_GoalArray", kStoredGoalBytes);
    transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
    transfer.Transfer(m_RightHandPose, "m_RightHandPose");
    TransferMuscleTable(transfer, m_DoFArray, "m_DoFArray", sizeof(float));
}

template <class TF>
void ClipMuscleConstant::Transfer(TF& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(m_StartX, "m_StartX");
    transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(m_MotionStartX, "m_MotionStartX");
    transfer.Transfer(m_MotionStopX, "m_MotionStopX");
    transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
    // Reading and writing both meet a null clip (and binding) with a new empty one, so the stored
    // form always carries them and the constant keeps them.
    TransferOffsetPtr(transfer, m_Clip, "m_Clip");
    transfer.Transfer(m_StartTime, "m_StartTime");
    transfer.Transfer(m_StopTime, "m_StopTime");
    transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    TransferMuscleTable(transfer, m_IndexArray, "m_IndexArray", sizeof(int32_t));
    TransferCountedArray(transfer, m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta");
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.Transfer(m_LoopTime, "m_LoopTime");
    transfer.Transfer(m_LoopBlend, "m_LoopBlend");
    transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    // The flags end the record, so the stream is aligned once after the last of them and not after
    // each one.
    transfer.Align();
}

}  // namespace kinetra

// The Transfer templates have their bodies in this source, so other sources can link only to the
// instantiations made here. A new record type needs its own line.
KINETRA_INSTANTIATE_TRANSFER(kinetra::StreamedClip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::DenseClip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ConstantClip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Clip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ValueDelta)

// The muscle constant and the human pose travel through the engine transfers only.
#define KINETRA_INSTANTIATE_ENGINE_TRANSFER(Record)                            \
    template void Record::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&); \
    template void Record::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);   \
    template void Record::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);     \
    template void Record::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
KINETRA_INSTANTIATE_ENGINE_TRANSFER(kinetra::HumanGoal)
KINETRA_INSTANTIATE_ENGINE_TRANSFER(kinetra::HandPose)
KINETRA_INSTANTIATE_ENGINE_TRANSFER(kinetra::HumanPose)
KINETRA_INSTANTIATE_ENGINE_TRANSFER(kinetra::ClipMuscleConstant)
