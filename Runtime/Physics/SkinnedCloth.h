#pragma once
// SkinnedCloth: a cloth over the skinned mesh of its game object's SkinnedMeshRenderer. Each frame
// the skinned pose becomes the particles' constraint positions and normals; the kit lets each
// particle leave its constraint by its coefficient's allowed distance (faded in after enabling), and
// the simulated particles are written back into the renderer's skinned vertex copy. The root bone's
// motion adds to the external acceleration. Main thread, except the write-back, which runs inside
// its cloth scene's step.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Physics/Cloth.h"

namespace Morva {
class SkinnedMeshRenderer;
}

struct ClothConstrainCoefficients {
    float maxDistance = 0.05f;
    float maxDistanceBias = 0;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0;
    MORVA_DECLARE_SERIALIZE(ClothConstrainCoefficients)
};

namespace Morva {

class SkinnedCloth : public Cloth {
    MORVA_DECLARE_OBJECT_CLASS(SkinnedCloth, 163)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Cloth Super;
    ~SkinnedCloth() override;

    void Reset() override;
    void LateUpdate() override;
    void SetEnabled(bool enable) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    // Releases the kit cloth and unlinks the renderer.
    void Cleanup() override;

    // The skinning pass hands over the freshly skinned vertices (stride in bytes).
    void SetSkinnedClothVertices(const void* positions, const void* normals, const void* tangents, int stride);
    // After its cloth scene's step: the simulated particles into the recorded skinned output.
    void WriteBack();
    void ApplyCoefficients();

    std::vector<ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
    float GetCurrentWeight() const { return m_CurrentWeight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    void SetTargetWeight(float weight, float fadeTime) {
        m_TargetWeight = weight;
        m_FadeTime = fadeTime;
    }
    // The mesh vertex -> particle map.
    const std::vector<uint16_t>& GetVertexToParticle() const { return m_Remap; }

  private:
    SkinnedMeshRenderer* FindRenderer() const;
    Vector3f RootPosition(SkinnedMeshRenderer& renderer) const;

    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    float m_CurrentWeight = 0;
    float m_TargetWeight = 1;
    float m_FadeTime = 0.1f;
    bool m_FirstConstraints = true;
    Vector3f m_LastRootPosition = Vector3f(0, 0, 0);
    Vector3f m_ReversedVelocity = Vector3f(0, 0, 0);
    uint8_t* m_OutPositions = nullptr;
    uint8_t* m_OutNormals = nullptr;
    uint8_t* m_OutTangents = nullptr;
    int m_OutStride = 0;
    Quaternionf m_InverseRootRotation = Quaternionf(0, 0, 0, 1);
    Mesh* m_ClothMesh = nullptr;
    ListNode m_LateNode;
};

}  // namespace Morva
