/*
 * Lists, for each record of the controller constant, the fields that a transfer object visits and
 * the order it visits them in. Each Transfer is a template over the transfer type, so one field
 * list serves whichever transfer types the macro at the end instantiates. The walk begins at
 * ControllerConstant and goes down through layers, state machines, states, transitions and blend
 * trees by way of offset pointers. Call order, name strings and align calls together describe the
 * stored layout, so moving or renaming a line here changes the data that can be exchanged, even
 * where the struct stays the same.
 */
#include "Runtime/Animator/kinetra/ControllerConstant.h"

#include "Runtime/Animator/kinetra/ConstantTransfer.h"

namespace kinetra {

template <class TF>
void ValueConstant::Transfer(TF& transfer) {
    TransferField(transfer, m_ID, "m_ID");
    TransferField(transfer, m_TypeID, "m_TypeID");
    TransferField(transfer, m_Type, "m_Type");
    TransferField(transfer, m_Index, "m_Index");
}

template <class TF>
void ValueArrayConstant::Transfer(TF& transfer) {
    // The count and the pointer go into one call, so the array length and the field that bounds it
    // stay in step.
    TransferCountedArray(transfer, m_Count, m_ValueArray, "m_ValueArray");
}

template <class TF>
void ValueArray::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_BoolCount, m_BoolValues, "m_BoolValues");
    // Booleans take one byte each, so five of them end off a four-byte boundary. The align brings
    // the position back before the integers. The sections after this one hold elements of four or
    // sixteen bytes and need no align between them.
    TransferAlign(transfer);
    TransferCountedArray(transfer, m_IntCount, m_IntValues, "m_IntValues");
    TransferCountedArray(transfer, m_FloatCount, m_FloatValues, "m_FloatValues");
    TransferCountedArray(transfer, m_PositionCount, m_PositionValues, "m_PositionValues");
    TransferCountedArray(transfer, m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
    TransferCountedArray(transfer, m_ScaleCount, m_ScaleValues, "m_ScaleValues");
}

// Every section of a mask is made of single bytes, whatever type of value it describes, so each
// one can end off a boundary and each is followed by an align. With 3 position flags and 6
// quaternion flags, both sections need padding.
template <class TF>
void ValueArrayMask::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_BoolCount, m_BoolValues, "m_BoolValues");
    TransferAlign(transfer);
    TransferCountedArray(transfer, m_IntCount, m_IntValues, "m_IntValues");
    TransferAlign(transfer);
    TransferCountedArray(transfer, m_FloatCount, m_FloatValues, "m_FloatValues");
    TransferAlign(transfer);
    TransferCountedArray(transfer, m_PositionCount, m_PositionValues, "m_PositionValues");
    TransferAlign(transfer);
    TransferCountedArray(transfer, m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
    TransferAlign(transfer);
    TransferCountedArray(transfer, m_ScaleCount, m_ScaleValues, "m_ScaleValues");
    TransferAlign(transfer);
}

template <class TF>
void HumanPoseMask::Transfer(TF& transfer) {
    TransferField(transfer, word0, "word0");
    TransferField(transfer, word1, "word1");
}

template <class TF>
void SkeletonMaskElement::Transfer(TF& transfer) {
    TransferField(transfer, m_PathHash, "m_PathHash");
    TransferField(transfer, m_Weight, "m_Weight");
}

template <class TF>
void SkeletonMask::Transfer(TF& transfer) {
    // The elements lie in the array itself, unlike layers or states, which are reached through an
    // array of offset pointers.
    TransferCountedArray(transfer, m_Count, m_Data, "m_Data");
}

template <class TF>
void LayerConstant::Transfer(TF& transfer) {
    TransferField(transfer, m_StateMachineIndex, "m_StateMachineIndex");
    TransferField(transfer, m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
    TransferField(transfer, m_BodyMask, "m_BodyMask");
    TransferOffsetPtr(transfer, m_SkeletonMask, "m_SkeletonMask");
    TransferField(transfer, m_Binding, "m_Binding");
    // The string is the field's name, cast included, and is not evaluated as code. Tidying it
    // would change the name the transfer sees.
    TransferField(transfer, m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    TransferField(transfer, m_DefaultWeight, "m_DefaultWeight");
    TransferField(transfer, m_IKPass, "m_IKPass");
    TransferField(transfer, m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
    // Closes the two one-byte flags above, so that whatever follows the layer starts on a
    // boundary.
    TransferAlign(transfer);
}

template <class TF>
void ConditionConstant::Transfer(TF& transfer) {
    TransferField(transfer, m_ConditionMode, "m_ConditionMode");
    TransferField(transfer, m_EventID, "m_EventID");
    TransferField(transfer, m_EventThreshold, "m_EventThreshold");
    TransferField(transfer, m_ExitTime, "m_ExitTime");
}

template <class TF>
void TransitionConstant::Transfer(TF& transfer) {
    // Uses the pointer-array form because each condition is a record of its own behind an
    // OffsetPtr. TransferCountedArray is for arrays that hold their elements directly.
    TransferOffsetPtrArray(transfer, m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray");
    TransferField(transfer, m_DestinationState, "m_DestinationState");
    TransferField(transfer, m_ID, "m_ID");
    TransferField(transfer, m_UserID, "m_UserID");
    TransferField(transfer, m_TransitionDuration, "m_TransitionDuration");
    TransferField(transfer, m_TransitionOffset, "m_TransitionOffset");
    TransferField(transfer, m_Atomic, "m_Atomic");
    TransferField(transfer, m_CanTransitionToSelf, "m_CanTransitionToSelf");
    // m_Atomic and m_CanTransitionToSelf take two bytes; the align pads them out.
    TransferAlign(transfer);
}

template <class TF>
void Blend1dDataConstant::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray");
}

template <class TF>
void MotionNeighborList::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_NeighborCount, m_NeighborArray, "m_NeighborArray");
}

template <class TF>
void Blend2dDataConstant::Transfer(TF& transfer) {
    // Each of the five arrays carries its own count, so the pair and neighbour arrays need not be
    // as long as the child array. A new array here needs a count field too.
    TransferCountedArray(transfer, m_ChildCount, m_ChildPositionArray, "m_ChildPositionArray");
    TransferCountedArray(transfer, m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
    TransferCountedArray(transfer, m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray");
    TransferCountedArray(transfer, m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
    TransferCountedArray(transfer, m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray");
}

template <class TF>
void BlendTreeNodeConstant::Transfer(TF& transfer) {
    // The version is announced before any field. This is the only record here that declares one,
    // so a change to its field list has to be weighed against that number.
    TransferVersion(transfer, 2);
    TransferField(transfer, m_BlendType, "m_BlendType");
    TransferField(transfer, m_BlendEventID, "m_BlendEventID");
    TransferField(transfer, m_BlendEventYID, "m_BlendEventYID");
    TransferCountedArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
    // Both blend data pointers are transferred whatever m_BlendType says, so the field list is the
    // same for each kind of node.
    TransferOffsetPtr(transfer, m_Blend1dData, "m_Blend1dData");
    TransferOffsetPtr(transfer, m_Blend2dData, "m_Blend2dData");
    TransferField(transfer, m_ClipID, "m_ClipID");
    TransferField(transfer, m_ClipIndex, "m_ClipIndex");
    TransferField(transfer, m_Duration, "m_Duration");
    TransferField(transfer, m_CycleOffset, "m_CycleOffset");
    TransferField(transfer, m_Mirror, "m_Mirror");
    TransferAlign(transfer);
}

template <class TF>
void BlendTreeConstant::Transfer(TF& transfer) {
    TransferOffsetPtrArray(transfer, m_NodeCount, m_NodeArray, "m_NodeArray");
}

template <class TF>
void LeafInfoConstant::Transfer(TF& transfer) {
    TransferCountedArray(transfer, m_Count, m_IDArray, "m_IDArray");
    TransferField(transfer, m_IndexOffset, "m_IndexOffset");
}

template <class TF>
void StateConstant::Transfer(TF& transfer) {
    TransferOffsetPtrArray(transfer, m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray");
    // This call handles m_BlendTreeConstantIndexCount along with the indices. It has to stay ahead
    // of the leaf info call, which relies on the same count.
    TransferCountedArray(transfer, m_BlendTreeConstantIndexCount, m_BlendTreeConstantIndexArray,
                         "m_BlendTreeConstantIndexArray");
    // Has no count of its own: with a count of 2 there are two indices and two leaf infos.
    // Changing one array's length without the other breaks the pair.
    TransferSharedCountArray(transfer, m_BlendTreeConstantIndexCount, m_LeafInfoArray, "m_LeafInfoArray");
    // The trees have a separate count, since several indices may name one tree.
    TransferOffsetPtrArray(transfer, m_BlendTreeCount, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
    TransferField(transfer, m_NameID, "m_NameID");
    TransferField(transfer, m_PathID, "m_PathID");
    TransferField(transfer, m_TagID, "m_TagID");
    TransferField(transfer, m_Speed, "m_Speed");
    TransferField(transfer, m_CycleOffset, "m_CycleOffset");
    TransferField(transfer, m_IKOnFeet, "m_IKOnFeet");
    TransferField(transfer, m_Loop, "m_Loop");
    TransferField(transfer, m_Mirror, "m_Mirror");
    // Pads the three flag bytes that end the state.
    TransferAlign(transfer);
}

template <class TF>
void StateMachineConstant::Transfer(TF& transfer) {
    TransferOffsetPtrArray(transfer, m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray");
    // Any-state transitions use the same record as those stored in a state, so a change to
    // TransitionConstant affects both lists.
    TransferOffsetPtrArray(transfer, m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray,
                           "m_AnyStateTransitionConstantArray");
    TransferField(transfer, m_DefaultState, "m_DefaultState");
    TransferField(transfer, m_MotionSetCount, "m_MotionSetCount");
}

template <class TF>
void ControllerConstant::Transfer(TF& transfer) {
    TransferOffsetPtrArray(transfer, m_LayerCount, m_LayerArray, "m_LayerArray");
    TransferOffsetPtrArray(transfer, m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
    // The parameter list and its default values are single records, not arrays; their lengths are
    // stored inside them.
    TransferOffsetPtr(transfer, m_Values, "m_Values");
    TransferOffsetPtr(transfer, m_DefaultValues, "m_DefaultValues");
}

}  // namespace kinetra

// The Transfer bodies are visible only in this .cpp, so other translation units can link only to
// what is instantiated here. A new record type needs its own line, or its use elsewhere fails at
// link time. The lines stand outside the namespace and therefore name each type in full.
KINETRA_INSTANTIATE_TRANSFER(kinetra::ValueConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ValueArrayConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ValueArray)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ValueArrayMask)
KINETRA_INSTANTIATE_TRANSFER(kinetra::HumanPoseMask)
KINETRA_INSTANTIATE_TRANSFER(kinetra::SkeletonMaskElement)
KINETRA_INSTANTIATE_TRANSFER(kinetra::SkeletonMask)
KINETRA_INSTANTIATE_TRANSFER(kinetra::LayerConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ConditionConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::TransitionConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Blend1dDataConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::MotionNeighborList)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Blend2dDataConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::BlendTreeNodeConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::BlendTreeConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::LeafInfoConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::StateConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::StateMachineConstant)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ControllerConstant)
