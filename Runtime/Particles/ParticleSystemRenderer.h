#pragma once
// ParticleSystemRenderer (class 199): draws the particles of the ParticleSystem on its game object,
// together with those of child systems that have no renderer of their own. Every live particle becomes
// a quad (billboard, stretched, horizontal or vertical) or a copy of one of up to four meshes, written
// into chunks of the device's dynamic buffer (at most 5333 particles per chunk). The renderer keeps the
// bounds its system hands over, sorts particles by distance or age before drawing, and lets the render
// loop draw runs of particle renderers sharing a material as one draw call.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Particles/ParticleGeometry.h"

namespace Morva {
class Mesh;
}
class ChannelAssigns;
struct BatchInstance;

namespace Morva {
class ParticleSystem;
}

class ParticleSystemRenderer : public Morva::Renderer {
    MORVA_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, 199)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Renderer Super;
    static constexpr int kMaxMeshes = 4;
    // Particles in one chunk of the quad modes (21332 vertices).
    static constexpr int kMaxParticlesPerChunk = 5333;
    ~ParticleSystemRenderer() override;

    // --- Object slots ---
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    // --- Renderer slots ---
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateLocalAABB() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    float GetSortingFudge() const override { return m_Settings.sortingFudge; }
    // No particle system, or neither it nor its renderer-less children has a live particle.
    bool HasNothingToDraw() override;

    // --- Bounds ---
    const AABB& GetStoredLocalAABB() const { return m_LocalBounds; }
    AABB ComputeWorldAABB() const;
    // Stores the box and joins the per-frame update list.
    void SetLocalAABB(const Vector3f& center, const Vector3f& extents);
    // Merges the simulation-space bounds of the system and its renderer-less children into min/max.
    static void CombineBoundsRec(Morva::ParticleSystem& system, Vector3f& min, Vector3f& max, bool isRoot);

    // --- Drawing ---
    static void RenderInternal(Morva::ParticleSystem& system, ParticleSystemRenderer& renderer,
                               const ChannelAssigns& channels, Morva::ParticleVertex* externalVertices, int totalCount);
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
    static void RenderBatch(const BatchInstance* instances, size_t count, int totalParticles,
                            const ChannelAssigns& channels);
    // Live particles of the system and of its renderer-less children.
    static void GetParticleCountRec(int& count, Morva::ParticleSystem& system, bool isRoot);
    static void SetUsesAxisOfRotationRec(Morva::ParticleSystem& system, bool isRoot);
    // The particle system on the renderer's game object, or null.
    Morva::ParticleSystem* GetParticleSystem() const;

    // --- Settings ---
    Morva::ParticleRendererSettings& GetSettings() { return m_Settings; }
    const Morva::ParticleRendererSettings& GetSettings() const { return m_Settings; }
    int GetRenderMode() const { return m_Settings.renderMode; }
    void SetRenderMode(int mode) { m_Settings.renderMode = mode; }
    void SetSortMode(int mode) { m_Settings.sortMode = mode; }
    void SetMaxParticleSize(float size) { m_Settings.maxParticleSize = size; }
    PPtr<Morva::Mesh> GetMeshReference(int slot) const { return m_Meshes[slot]; }
    void SetMeshReference(int slot, PPtr<Morva::Mesh> mesh) { m_Meshes[slot] = mesh; }

    // --- Mesh cache ---
    void UpdateCachedMeshes();
    Morva::Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const std::vector<uint16_t>& GetCachedIndices(int slot) const { return m_CachedIndices[slot]; }
    void OnMeshDeleted(Morva::Mesh* mesh);

    static void InitializeClass();
    static void CleanupClass();

  private:
    friend struct ParticleRendererDrawAccess;

    Morva::ParticleRendererSettings m_Settings;
    PPtr<Morva::Mesh> m_Meshes[kMaxMeshes];
    AABB m_LocalBounds;
    Morva::Mesh* m_CachedMeshes[kMaxMeshes] = {};
    std::vector<uint16_t> m_CachedIndices[kMaxMeshes];
    ObjectListNode m_MeshNodes[kMaxMeshes];
};

namespace Morva {
// Registers the particle and trail renderers (and the renderer base they need) and installs what the
// particle system asks of its renderer.
void RegisterParticleSystemRendererClass();
}  // namespace Morva
