#pragma once
// The serialized form of a float curve: "AnimationCurve" (version 2) { m_Curve "vector" of
// "Keyframe" (time, value, inSlope, outSlope), m_PreInfinity int, m_PostInfinity int }. Every
// serialized curve of the engine (audio sources and filters, particles, animation clips, script
// fields) goes through these four transfers. Include from .cpp files that transfer curves.

#include "Runtime/Core/Math/AnimationCurve.h"

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;

// Key count, the keys' 16 bytes each, then the two wrap modes (12 bytes for an empty curve).
void TransferAnimationCurve(BinaryWriteTransfer& transfer, AnimationCurve& curve);
// Reads the same; keys redirected to the resource image are used in place (not owned), and the
// curve's cache is invalidated. A count the bytes left cannot hold reads as an empty curve.
void TransferAnimationCurve(BinaryReadTransfer& transfer, AnimationCurve& curve);
// The node table above, meta flag 1 on m_Curve, m_PreInfinity and m_PostInfinity.
void TransferAnimationCurve(TypeTreeTransfer& transfer, AnimationCurve& curve);
// A curve holds no references.
inline void TransferAnimationCurve(PPtrRemapTransfer&, AnimationCurve&) {}

// A curve field in an object's Transfer: transfer.Transfer(m_Curve, "m_Curve").
template <class T>
struct SerializeTraits;
template <>
struct SerializeTraits<AnimationCurveTpl<float>> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 12;
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    static void Transfer(AnimationCurveTpl<float>& data, TransferFunction& transfer) {
        TransferAnimationCurve(transfer, data);
    }
};
