#pragma once
// Light halos and lens flares. HaloManager (class 127) is the per-level list of halo discs, drawn for a
// camera in one dynamic-buffer strip at queue 3000. FlareManager is the process-wide list of flares with
// each camera's brightness per flare; FlareLayer (class 124) on a camera's game object makes that camera
// show them. The lights reach both through the light's halo and flare services.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Camera;
class Texture;
}  // namespace Morva

// --- Halos -------------------------------------------------------------------------------------------

struct HaloRecord {
    Vector3f position;
    ColorRGBA32 color;
    float radius;
    int id;
    uint32_t layers;
};

// One vertex of the halo and flare strips: position, colour and one texture coordinate.
struct LensEffectVertex {
    Vector3f position;
    uint32_t color;
    float u, v;
};

constexpr int kMaxDrawnHalos = 3120;
constexpr int kHaloVertexCount = 21;

// Writes the camera-space strip of the first kMaxDrawnHalos records that are wholly in front of the
// camera and on a layer it renders; returns how many halos were written (21 vertices each).
int BuildHaloVertices(const HaloRecord* records, size_t count, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                      LensEffectVertex* out);

class HaloManager : public LevelGameManager, public Renderable {
    MORVA_DECLARE_OBJECT_CLASS(HaloManager, 127)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef LevelGameManager Super;
    ~HaloManager() override;
    void AwakeAfterLoad(int awakeMode) override;

    int AddHalo();
    void UpdateHalo(int id, const Vector3f& position, ColorRGBA32 color, float radius, uint32_t layers);
    void DeleteHalo(int id);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    void RenderRenderable(int queue) override;

  private:
    std::vector<HaloRecord> m_Halos;
    bool m_Registered = false;
};

HaloManager* GetHaloManagerPtr();

// --- Flares ------------------------------------------------------------------------------------------

// What drawing needs of a flare asset.
struct FlareElement {
    int imageIndex = 0;
    float position = 0.0f;
    float size = 10.0f;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    bool useLightColor = true;
    bool rotate = false;
    bool zoom = false;
    bool fade = true;
};
struct FlareAsset {
    Morva::Texture* texture = nullptr;
    int textureLayout = 0;  // 0-5
    bool useFog = true;
    std::vector<FlareElement> elements;
};
// Finds the flare asset of an instance ID. The flare asset class is not part of this engine, so nothing
// resolves unless a resolver is installed (the tests build flares in code this way).
using FlareAssetResolver = const FlareAsset* (*)(int32_t instanceID);
void SetFlareAssetResolver(FlareAssetResolver resolver);

struct FlareRecord {
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    Vector3f position = Vector3f(0, 0, 0);
    int32_t flare = 0;
    uint32_t layers = 0xFFFFFFFFu;
    uint32_t ignoredLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager {
  public:
    int AddFlare();
    void UpdateFlare(int handle, int32_t flare, const Vector3f& position, bool directional, const ColorRGBAf& color,
                     uint32_t layers, uint32_t ignoredLayers, float brightness, float fadeSpeed);
    void DeleteFlare(int handle);
    void AddCamera(const Morva::Camera* camera);
    void RemoveCamera(const Morva::Camera* camera);

    // Fades the camera's brightness towards visibility over deltaTime; nothing for a camera without a list.
    void Update(const Morva::Camera& camera, float deltaTime);
    // Draws the current camera's flares (after Update with the frame's delta time).
    void RenderFlares();

    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }
    // Null when the camera has no list.
    const std::vector<float>* GetBrightness(const Morva::Camera* camera) const;

  private:
    std::vector<FlareRecord> m_Records;
    std::map<const Morva::Camera*, std::vector<float>> m_Cameras;
};

FlareManager& GetFlareManager();

// The quads of one flare at camera-space position p: 4 vertices per element, returns the vertex count.
// halfTexel is the half-texel offset pair (hx, hy).
int BuildFlareVertices(const FlareAsset& asset, const Vector3f& p, const ColorRGBAf& lightColor, float intensity,
                       float hx, float hy, LensEffectVertex* out);

class FlareLayer : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(FlareLayer, 124)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~FlareLayer() override;
    void AddToManager() override;
    void RemoveFromManager() override;

  private:
    const Morva::Camera* m_AddedCamera = nullptr;
};

// The flare pass of a camera's render: draws flares when the camera's game object has an enabled FlareLayer.
void RenderCameraFlares(Morva::Camera& camera);

// Registers HaloManager and FlareLayer and installs the lights' halo and flare services.
void RegisterLensEffectClasses();
