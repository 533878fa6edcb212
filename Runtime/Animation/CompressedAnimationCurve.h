#pragma once
// The packed form of a rotation curve that compressed clips store: key times as hundredths of a
// second in bit-packed deltas, rotations as 32-bit smallest-three quaternions and slopes as 6-bit
// quantised floats. Clips only ever hold plain rotation curves; this form exists in files.

#include <cstdint>
#include <string>

#include "Runtime/Meshes/MeshCompression.h"

struct QuaternionCurve;

struct CompressedAnimationCurve {
    std::string m_Path;
    PackedBitVector m_Times;
    PackedQuaternionVector m_Values;
    PackedBitVectorWithRange m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    static void CompressQuaternionCurve(CompressedAnimationCurve& out, const QuaternionCurve& rotationCurve);
    // False (the curve left empty) when the packed vectors do not describe the same keys: a bit size
    // above 32, fewer bytes than the items need, or value and slope counts that do not match the
    // key count. The curve is never decoded beyond the stored bytes.
    static bool DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, QuaternionCurve& rotationCurve);

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
