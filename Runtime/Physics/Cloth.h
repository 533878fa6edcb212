#pragma once
// Cloth: a behaviour that owns one kit cloth built from a mesh. The base welds the mesh into the
// simulation arrays, cooks and describes the cloth, keeps the kit cloth in step with its fields,
// drives the external and random acceleration every fixed step, pauses and resumes the simulation
// and merges torn vertices into the arrays the cloth renderer draws. InteractiveCloth is the free
// cloth built from its own mesh, with friction, density, pressure, tearing and attachments to
// colliders. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/SerializeTraits.h"

class NxCloth;
class NxClothMesh;
class NxScene;
struct NxClothDesc;
namespace Morva {
class Mesh;
class Collider;
}  // namespace Morva

// The process-wide generator of the random acceleration (xorshift-128), reseeded with seed 1 at
// start-up and after every level load.
struct ClothRandom {
    uint32_t x, y, z, w;
    void Seed(uint32_t seed);
    uint32_t Next();
};
ClothRandom& GetClothRandom();

struct ClothAttachment {
    PPtr<Morva::Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;
    MORVA_DECLARE_SERIALIZE(ClothAttachment)
};

namespace Morva {

class Cloth : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Cloth, 183)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    ~Cloth() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    void FixedUpdate() override;
    void SetEnabled(bool enable) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Brings the render arrays up to date with the kit (vertices created by tearing included).
    virtual void ProcessMeshForRenderer();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    virtual void Create() = 0;
    virtual void Cleanup();

    // Setters clamp (logging an error), store, mark the parameters changed and push to a live cloth.
    void SetBendingStiffness(float value);
    void SetStretchingStiffness(float value);
    void SetDamping(float value);
    void SetThickness(float value);
    void SetUseGravity(bool value);
    void SetSelfCollision(bool value);
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }
    float GetBendingStiffness() const { return m_BendingStiffness; }
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    float GetDamping() const { return m_Damping; }
    float GetThickness() const { return m_Thickness; }
    bool GetUseGravity() const { return m_UseGravity; }
    bool GetSelfCollision() const { return m_SelfCollision; }
    Vector3f GetExternalAcceleration() const { return m_ExternalAcceleration; }
    Vector3f GetRandomAcceleration() const { return m_RandomAcceleration; }
    // A reason to pause (true) or one reason fewer (false); the renderer pauses an unseen cloth.
    void SetPauseRequest(bool add);
    bool IsPausedBySleep() const { return m_PausedBySleep; }
    int GetPauseCount() const { return m_PauseCount; }

    // Building blocks shared with the skinned cloth.
    bool SetupClothMesh(Mesh& mesh, bool transformToWorld, bool simulationOnly, int tearMultiplier);
    void SetupClothDesc(NxClothDesc& desc, bool tearable);
    NxClothMesh* CookClothMesh(bool tearable);

    NxCloth* GetKitCloth() const { return m_Cloth; }
    // The arrays the renderer draws (the simulation arrays when the layouts agree).
    const Vector3f* GetRenderPositions() const;
    const Vector3f* GetRenderNormals() const;
    const uint16_t* GetRenderIndices() const;
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    const std::vector<Vector2f>& GetUV() const { return m_UV; }
    const std::vector<Vector2f>& GetUV2() const { return m_UV2; }
    std::vector<ColorRGBA32>& GetColors() { return m_Colors; }
    const std::vector<Vector4f>& GetTangents() const { return m_Tangents; }
    bool HasRenderRemap() const { return m_HasRemap; }
    uint32_t GetWeldedVertexCount() const { return m_WeldedVertexCount; }
    // The vertex count the kit wrote with its last step; the renderer clears it once drawn.
    uint32_t GetKitVertexCount() const { return m_KitVertexCount; }
    void ClearWrittenVertexCount() { m_KitVertexCount = 0; }

    static void InitializeClass();
    static void CleanupClass();

  protected:
    // Pushes every Cloth field to the live kit cloth.
    void ApplyClothParameters();
    void SetKitFlag(uint32_t flag, bool on);
    // The kit cloth created from a filled description, or null (the cooked mesh released).
    bool CreateKitCloth(NxScene& scene, NxClothDesc& desc);

    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    NxCloth* m_Cloth = nullptr;
    NxScene* m_ClothScene = nullptr;
    int m_PauseCount = 0;
    bool m_PausedBySleep = false;
    bool m_ParametersChanged = false;

    // Welded simulation arrays (written by the kit) and its counters.
    std::vector<Vector3f> m_Positions, m_Normals;
    std::vector<uint16_t> m_Indices, m_ParentIndices;
    uint32_t m_WeldedVertexCount = 0, m_IndexCount = 0;
    uint32_t m_KitVertexCount = 0, m_KitIndexCount = 0, m_KitParentCount = 0;
    // Render arrays, used when the mesh's own vertices differ from the welded ones.
    bool m_HasRemap = false;
    std::vector<Vector3f> m_RenderPositions, m_RenderNormals;
    std::vector<uint16_t> m_RenderIndices, m_MeshIndices, m_Remap;
    // One render vertex per welded vertex (the first that maps to it), grown with tearing.
    std::vector<uint32_t> m_WeldedToRender;
    uint32_t m_RenderVertexCount = 0, m_RenderIndexCount = 0, m_MeshVertexCount = 0;
    std::vector<Vector4f> m_Tangents;
    std::vector<Vector2f> m_UV, m_UV2;
    std::vector<ColorRGBA32> m_Colors;

  private:
    ListNode m_FixedNode;
};

class InteractiveCloth : public Cloth {
    MORVA_DECLARE_OBJECT_CLASS(InteractiveCloth, 160)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Cloth Super;
    ~InteractiveCloth() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void ProcessMeshForRenderer() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    void SetMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetFriction(float value);
    void SetDensity(float value);
    void SetPressure(float value);
    void SetCollisionResponse(float value);
    void SetTearFactor(float value);
    void SetAttachmentTearFactor(float value);
    void SetAttachmentResponse(float value);
    float GetFriction() const { return m_Friction; }
    float GetDensity() const { return m_Density; }
    float GetPressure() const { return m_Pressure; }
    float GetCollisionResponse() const { return m_CollisionResponse; }
    float GetTearFactor() const { return m_TearFactor; }
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
    // Holds the cloth to the collider's shape (creating the shape when it can).
    void AttachToCollider(Collider* collider, bool twoWayInteraction, bool tearable);
    bool IsTorn() const { return m_Torn; }

  private:
    void ApplyInteractiveParameters();

    PPtr<Mesh> m_Mesh;
    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    float m_TearFactor;
    std::vector<ClothAttachment> m_AttachedColliders;

    Mesh* m_CachedMesh = nullptr;
    bool m_Torn = false;
    ListNode m_InteractiveFixedNode;
};

}  // namespace Morva
