/*
 * Transfers the records of an avatar constant field by field, fills the defaults of its inline
 * tables and matches skeleton nodes by ID. A human record starts with no bones assigned and with
 * the normalised default masses, which are computed once and shared. One Transfer body per record
 * serves each transfer kind, and the instantiations at the end make those bodies available to
 * other sources. The index builder runs the ID search once per node to relate two skeletons.
 */
#include "Runtime/Animator/kinetra/AvatarConstant.h"

#include "Runtime/Animator/kinetra/ConstantTransfer.h"

namespace kinetra {

namespace {
// Relative masses before normalisation, in human bone order.
const float kDefaultHumanBoneMassTable[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                                           24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                                           1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

// Divides each table entry by the sum of the table, so the masses add up to about 1. The entries
// sum to about 82.5, which makes the first mass 12 / 82.5 = 0.145 and the ninth, the largest, 24 /
// 82.5 = 0.291. The sum must be complete before the first division, hence two loops.
struct NormalisedHumanBoneMasses {
    float masses[kHumanBoneCount];
    NormalisedHumanBoneMasses() {
        float sum = 0.0f;
        for (float mass : kDefaultHumanBoneMassTable) sum += mass;
        for (int i = 0; i < kHumanBoneCount; ++i) masses[i] = kDefaultHumanBoneMassTable[i] / sum;
    }
};
}  // namespace

const float* GetDefaultHumanBoneMasses() {
    // A function-local static is built on the first call, and C++ makes concurrent first callers
    // wait until it is complete. The returned pointer covers kHumanBoneCount floats and stays
    // valid until static destruction at program exit.
    static const NormalisedHumanBoneMasses s_Masses;
    return s_Masses.masses;
}

Hand::Hand() {
    // staticvector has no constructor, so without this loop the indices would be indeterminate. -1
    // can't be mistaken for a bone, since 0 is a valid index.
    for (size_t i = 0; i < kHandBoneCount; ++i) m_HandBoneIndex[i] = -1;
}

// The three inline tables have no initialisers of their own and must be filled here; the scalar
// members take their defaults from the header. Masses are copied into the record, so changing them
// in one human leaves the shared defaults alone.
Human::Human() {
    const float* masses = GetDefaultHumanBoneMasses();
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        m_HumanBoneIndex[i] = -1;
        m_HumanBoneMass[i] = masses[i];
        m_ColliderIndex[i] = -1;
    }
}

template <class TF>
void Node::Transfer(TF& transfer) {
    TransferField(transfer, m_ParentId, "m_ParentId");
    TransferField(transfer, m_AxesId, "m_AxesId");
}

template <class TF>
void Limit::Transfer(TF& transfer) {
    TransferField(transfer, m_Min, "m_Min");
    TransferField(transfer, m_Max, "m_Max");
}

template <class TF>
void Axes::Transfer(TF& transfer) {
    TransferField(transfer, m_PreQ, "m_PreQ");
    TransferField(transfer, m_PostQ, "m_PostQ");
    TransferField(transfer, m_Sgn, "m_Sgn");
    TransferField(transfer, m_Limit, "m_Limit");
    TransferField(transfer, m_Length, "m_Length");
    TransferField(transfer, m_Type, "m_Type");
}

template <class TF>
void Skeleton::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_Count, m_Node, "m_Node");
    // m_ID has no count of its own: entry i is the ID of node i, and both arrays must hold m_Count
    // entries. It therefore follows m_Node, the array that m_Count is transferred with.
    TransferSharedCountArray(transfer, m_Count, m_ID, "m_ID");
    TransferCountedArray(transfer, m_AxesCount, m_AxesArray, "m_AxesArray");
}

template <class TF>
void SkeletonPose::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_Count, m_X, "m_X");
}

template <class TF>
void Hand::Transfer(TF& transfer) {
    // The table is inline with a fixed length of kHandBoneCount, so there is no count to transfer.
    // Changing that constant changes the size of the record.
    TransferStaticVector(transfer, m_HandBoneIndex, "m_HandBoneIndex");
}

template <class TF>
void Handle::Transfer(TF& transfer) {
    TransferField(transfer, m_X, "m_X");
    TransferField(transfer, m_ParentHumanIndex, "m_ParentHumanIndex");
    TransferField(transfer, m_ID, "m_ID");
}

template <class TF>
void Collider::Transfer(TF& transfer) {
    TransferField(transfer, m_X, "m_X");
    TransferField(transfer, m_Type, "m_Type");
    TransferField(transfer, m_XMotionType, "m_XMotionType");
    TransferField(transfer, m_YMotionType, "m_YMotionType");
    TransferField(transfer, m_ZMotionType, "m_ZMotionType");
    TransferField(transfer, m_MinLimitX, "m_MinLimitX");
    TransferField(transfer, m_MaxLimitX, "m_MaxLimitX");
    TransferField(transfer, m_MaxLimitY, "m_MaxLimitY");
    TransferField(transfer, m_MaxLimitZ, "m_MaxLimitZ");
}

template <class TF>
void Human::Transfer(TF& transfer) {
    TransferField(transfer, m_RootX, "m_RootX");
    TransferOffsetPtr(transfer, m_Skeleton, "m_Skeleton");
    TransferOffsetPtr(transfer, m_SkeletonPose, "m_SkeletonPose");
    TransferOffsetPtr(transfer, m_LeftHand, "m_LeftHand");
    TransferOffsetPtr(transfer, m_RightHand, "m_RightHand");
    TransferCountedArray(transfer, m_HandlesCount, m_Handles, "m_Handles");
    TransferCountedArray(transfer, m_ColliderCount, m_ColliderArray, "m_ColliderArray");
    TransferStaticVector(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
    TransferStaticVector(transfer, m_HumanBoneMass, "m_HumanBoneMass");
    TransferStaticVector(transfer, m_ColliderIndex, "m_ColliderIndex");
    TransferField(transfer, m_Scale, "m_Scale");
    TransferField(transfer, m_ArmTwist, "m_ArmTwist");
    TransferField(transfer, m_ForeArmTwist, "m_ForeArmTwist");
    TransferField(transfer, m_UpperLegTwist, "m_UpperLegTwist");
    TransferField(transfer, m_LegTwist, "m_LegTwist");
    TransferField(transfer, m_ArmStretch, "m_ArmStretch");
    TransferField(transfer, m_LegStretch, "m_LegStretch");
    TransferField(transfer, m_FeetSpacing, "m_FeetSpacing");
    TransferField(transfer, m_HasLeftHand, "m_HasLeftHand");
    TransferField(transfer, m_HasRightHand, "m_HasRightHand");
    // The field list ends with two bools, so the alignment step has to come after them.
    TransferAlign(transfer);
}

template <class TF>
void AvatarConstant::Transfer(TF& transfer) {
    // The version is given before the first field. A change to the fields below has to be weighed
    // against this number.
    TransferVersion(transfer, 3);
    TransferOffsetPtr(transfer, m_AvatarSkeleton, "m_AvatarSkeleton");
    TransferOffsetPtr(transfer, m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
    TransferOffsetPtr(transfer, m_DefaultPose, "m_DefaultPose");
    TransferCountedArray(transfer, m_SkeletonNameIDCount, m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
    TransferOffsetPtr(transfer, m_Human, "m_Human");
    TransferCountedArray(transfer, m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
    TransferCountedArray(transfer, m_HumanSkeletonReverseIndexCount, m_HumanSkeletonReverseIndexArray,
                         "m_HumanSkeletonReverseIndexArray");
    TransferField(transfer, m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    TransferField(transfer, m_RootMotionBoneX, "m_RootMotionBoneX");
    TransferOffsetPtr(transfer, m_RootMotionSkeleton, "m_RootMotionSkeleton");
    TransferOffsetPtr(transfer, m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
    TransferCountedArray(transfer, m_RootMotionSkeletonIndexCount, m_RootMotionSkeletonIndexArray,
                         "m_RootMotionSkeletonIndexArray");
    TransferAlign(transfer);
}

int32_t FindSkeletonNodeIndex(const Skeleton* skeleton, uint32_t id) {
    if (skeleton == nullptr) return -1;
    const uint32_t* ids = skeleton->m_ID.Get();
    // A skeleton may have nodes but no ID array; nothing can match then, whatever m_Count says.
    if (ids == nullptr) return -1;
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
        if (ids[i] == id) return int32_t(i);
    return -1;
}

// `out` must have room for from.m_Count entries, and each one is written, with -1 throughout if
// `from` has no IDs. For IDs {7, 9} in `from` and {9, 4, 9} in `to` the result is {-1, 0}. Each
// node scans `to` from its start, so the cost grows with the product of the two node counts.
void BuildSkeletonIndexArray(const Skeleton& from, const Skeleton& to, int32_t* out) {
    const uint32_t* ids = from.m_ID.Get();
    for (uint32_t i = 0; i < from.m_Count; ++i) out[i] = ids != nullptr ? FindSkeletonNodeIndex(&to, ids[i]) : -1;
}

}  // namespace kinetra

// The Transfer bodies are templates defined in this source, so other sources can link against them
// only through these explicit instantiations. A new record with a Transfer body here needs its own
// line, placed outside the namespace with the qualified name.
KINETRA_INSTANTIATE_TRANSFER(kinetra::Node)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Limit)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Axes)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Skeleton)
KINETRA_INSTANTIATE_TRANSFER(kinetra::SkeletonPose)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Hand)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Handle)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Collider)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Human)
KINETRA_INSTANTIATE_TRANSFER(kinetra::AvatarConstant)
