#pragma once
// Skybox (class 45): a camera's own sky-box material, and the drawing of a sky box for a camera (one
// pass per face of a six-pass shader, or the whole cube with direction coordinates per pass).

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace Morva {
class Camera;
}
namespace Morva {
class Material;
}

class Skybox : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Skybox, 45)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~Skybox() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

    Morva::Material* GetMaterial() const;
    PPtr<Morva::Material> GetMaterialReference() const { return m_CustomSkybox; }
    void SetMaterial(Morva::Material* material);

    // Draws the sky box with the material around the camera; nothing for a null material.
    static void RenderSkybox(Morva::Material* material, const Morva::Camera& camera);

  private:
    PPtr<Morva::Material> m_CustomSkybox;
};

// The sky-box material a camera draws: its enabled Skybox component's material when that resolves,
// else the level's render settings' material; null when neither.
Morva::Material* GetCameraSkyboxMaterial(const Morva::Camera& camera);

// GL.ClearWithSkybox: the camera's sky-box projection and view, depth and stencil cleared to 1.0 when
// asked, then the sky box. Nothing for a null camera or one without a sky-box material.
void ClearWithSkybox(bool clearDepth, const Morva::Camera* camera);

// The 24 vertices of the sky-box cube (x, y, z, u, v), faces +Z, -Z, +X, -X, +Y, -Y.
const float* GetSkyboxFaceVertices();
