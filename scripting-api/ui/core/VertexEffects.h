#pragma once
// Vertex effects beside a graphic (Shadow, Outline, PositionAsUV1), the pooled canvas lists of the
// graphic's canvas lookup, and Misc's play-mode-aware destroy.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine::UI {

class BaseVertexEffect : public EventSystems::UIBehaviour, public IVertexModifier {
    MORVA_CLASS("MorvaEngine.UI", BaseVertexEffect, EventSystems::UIBehaviour)
  public:
    void OnEnable() override;
    void OnDisable() override;

    Graphic* m_Graphic = nullptr;

  protected:
    Graphic* get_graphic();
};

class Shadow : public BaseVertexEffect {
    MORVA_CLASS("MorvaEngine.UI", Shadow, BaseVertexEffect)
  public:
    static constexpr float kMaxEffectDistance = 600.0f;

    Color get_effectColor() const { return m_EffectColor; }
    void set_effectColor(Color value);
    Vector2 get_effectDistance() const { return m_EffectDistance; }
    // Each axis clamped to -600..600; an equal value changes nothing.
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);
    void ModifyVertices(VertexList* verts) override;

    Color m_EffectColor{0, 0, 0, 0.5f};
    Vector2 m_EffectDistance{1, -1};
    bool m_UseGraphicAlpha = true;

  protected:
    void ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y);
    void MarkGraphicVerticesDirty();
};

class Outline : public Shadow {
    MORVA_CLASS("MorvaEngine.UI", Outline, Shadow)
  public:
    void ModifyVertices(VertexList* verts) override;
};

class PositionAsUV1 : public BaseVertexEffect {
    MORVA_CLASS("MorvaEngine.UI", PositionAsUV1, BaseVertexEffect)
  public:
    void ModifyVertices(VertexList* verts) override;
};

class CanvasListPool {
  public:
    static managed::List<MorvaEngine::Canvas*>* Get();
    static void Release(managed::List<MorvaEngine::Canvas*>* toRelease);
};

class Misc {
  public:
    // Play mode: a game object is detached from its parent at once and destroyed at the end of the
    // frame; otherwise destroyed at once.
    static void Destroy(MorvaEngine::Object* obj);
    static void DestroyImmediate(MorvaEngine::Object* obj);
};

}  // namespace MorvaEngine::UI
