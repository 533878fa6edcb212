#include "Runtime/Animator/kinetra/ClipConstant.h"

#include "Runtime/Animator/kinetra/ConstantTransfer.h"

namespace kinetra {

ClipMuscleConstant::ClipMuscleConstant() {
    for (int32_t& index : m_IndexArray) index = -1;
}

template <class TF>
void StreamedClip::Transfer(TF& transfer) {
    TransferCountedArray(transfer, dataSize, data, "data");
    TransferField(transfer, curveCount, "curveCount");
}

template <class TF>
void DenseClip::Transfer(TF& transfer) {
    TransferField(transfer, m_FrameCount, "m_FrameCount");
    TransferField(transfer, m_CurveCount, "m_CurveCount");
    TransferField(transfer, m_SampleRate, "m_SampleRate");
    TransferField(transfer, m_BeginTime, "m_BeginTime");
    TransferCountedArray(transfer, m_SampleArraySize, m_SampleArray, "m_SampleArray");
}

template <class TF>
void ConstantClip::Transfer(TF& transfer) {
    TransferCountedArray(transfer, dataSize, data, "data");
}

template <class TF>
void Clip::Transfer(TF& transfer) {
    TransferField(transfer, m_StreamedClip, "m_StreamedClip");
    TransferField(transfer, m_DenseClip, "m_DenseClip");
    TransferField(transfer, m_ConstantClip, "m_ConstantClip");
}

}  // namespace kinetra

KINETRA_INSTANTIATE_TRANSFER(kinetra::StreamedClip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::DenseClip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::ConstantClip)
KINETRA_INSTANTIATE_TRANSFER(kinetra::Clip)
