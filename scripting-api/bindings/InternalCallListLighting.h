#pragma once
// Internal calls of the lights and the global lighting settings (LightingBindings.cpp): Light and
// the light getters of Component and GameObject, RenderSettings' fog, LightmapSettings and the
// anti-aliasing level of QualitySettings. Included by InternalCallList.h.

#include <cstdint>

namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
struct Color;
class Component;
class GameObject;
class Light;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_LIGHTING(X)                                                                              \
    /* Light: colour (derived data updated on set) and the shadow kind, stored unchanged. */                          \
    X(Light_INTERNAL_get_color, "MorvaEngine.Light::INTERNAL_get_color(MorvaEngine.Color&)", Bound,                   \
      void(MorvaEngine::Light*, MorvaEngine::Color*))                                                                 \
    X(Light_INTERNAL_set_color, "MorvaEngine.Light::INTERNAL_set_color(MorvaEngine.Color&)", Bound,                   \
      void(MorvaEngine::Light*, MorvaEngine::Color*))                                                                 \
    X(Light_get_shadows, "MorvaEngine.Light::get_shadows()", Bound, int32_t(MorvaEngine::Light*))                     \
    X(Light_set_shadows, "MorvaEngine.Light::set_shadows(MorvaEngine.LightShadows)", Bound,                           \
      void(MorvaEngine::Light*, int32_t))                                                                             \
    /* The first Light (exact class) of the game object; null without one. */                                         \
    X(Component_get_light, "MorvaEngine.Component::get_light()", Bound, MorvaEngine::Light*(MorvaEngine::Component*)) \
    X(GameObject_get_light, "MorvaEngine.GameObject::get_light()", Bound,                                             \
      MorvaEngine::Light*(MorvaEngine::GameObject*))                                                                  \
    /* RenderSettings: fog switch, colour and linear range, each re-applied to the shaders at once. */                \
    X(RenderSettings_set_fog, "MorvaEngine.RenderSettings::set_fog(System.Boolean)", Bound, void(int32_t))            \
    X(RenderSettings_INTERNAL_set_fogColor, "MorvaEngine.RenderSettings::INTERNAL_set_fogColor(MorvaEngine.Color&)",  \
      Bound, void(MorvaEngine::Color*))                                                                               \
    X(RenderSettings_set_fogStartDistance, "MorvaEngine.RenderSettings::set_fogStartDistance(System.Single)", Bound,  \
      void(float))                                                                                                    \
    X(RenderSettings_set_fogEndDistance, "MorvaEngine.RenderSettings::set_fogEndDistance(System.Single)", Bound,      \
      void(float))                                                                                                    \
    /* LightmapSettings: the level's lightmap list and mode. */                                                       \
    X(LightmapSettings_set_lightmaps, "MorvaEngine.LightmapSettings::set_lightmaps(MorvaEngine.LightmapData[])",      \
      Bound, void(managed::ArrayBase*))                                                                               \
    X(LightmapSettings_set_lightmapsMode,                                                                             \
      "MorvaEngine.LightmapSettings::set_lightmapsMode(MorvaEngine.LightmapsMode)", Bound, void(int32_t))             \
    /* QualitySettings: the current level's anti-aliasing (the back buffer is re-made on a change). */                \
    X(QualitySettings_set_antiAliasing, "MorvaEngine.QualitySettings::set_antiAliasing(System.Int32)", Bound,         \
      void(int32_t))
