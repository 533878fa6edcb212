#pragma once
// MorvaEngine.RenderSettings and LightmapSettings: the level's fog and its baked lightmaps as scripts
// set them. Both are static classes over the level's managers; LightmapData is the plain record a
// script fills for each lightmap.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace MorvaEngine {

class Texture2D;

class RenderSettings : public Object {
    MORVA_CLASS("MorvaEngine", RenderSettings, Object)
  public:
    // Each setter re-applies the fog to the shaders at once.
    static void set_fog(bool value);
    static void set_fogColor(Color value) { INTERNAL_set_fogColor(&value); }
    static void set_fogStartDistance(float value);
    static void set_fogEndDistance(float value);

  private:
    static void INTERNAL_set_fogColor(Color* value);
};

// Values 0 to 3 are accepted by LightmapSettings.lightmapsMode.
enum class LightmapsMode : int32_t { Single = 0, Dual = 1, Directional = 2 };
MORVA_ENUM("MorvaEngine", LightmapsMode, Single, Dual, Directional)

// One lightmap of the level: the far (or single) map and the near map of dual lightmaps.
class LightmapData : public System::Object {
    MORVA_CLASS("MorvaEngine", LightmapData, System::Object)
  public:
    LightmapData() : LightmapData(managed::NoConstructorTag{}) { Ctor(); }
    explicit LightmapData(managed::NoConstructorTag) {}
    void Ctor() {}
    void set_lightmapFar(Texture2D* value) { m_Lightmap = value; }

    Texture2D* m_Lightmap = nullptr;
    Texture2D* m_IndirectLightmap = nullptr;
};

class LightmapSettings : public Object {
    MORVA_CLASS("MorvaEngine", LightmapSettings, Object)
  public:
    // Replaces the level's list (null: empty). A null element raises NullReferenceException
    // "Element <index> is null" and leaves the list as it was; a destroyed texture is stored as none.
    static void set_lightmaps(managed::Array<LightmapData*>* value);
    // ArgumentException "Invalid value for lightmapsmode" outside 0..3.
    static void set_lightmapsMode(LightmapsMode value);
};

void RegisterRenderSettingsApiClasses();

}  // namespace MorvaEngine
