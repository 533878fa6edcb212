#pragma once
// TrailRenderer (class 96): a ribbon behind a moving game object. While the object moves it records its
// world position whenever it has gone farther than the minimum distance from the newest point, drops
// points older than m_Time seconds, and draws the points as a camera-facing strip whose width runs from
// the start width at the object to the end width at the oldest point, through five colours. With
// m_Autodestruct the game object destroys itself once the trail has died back to one point.

#include <cstdint>
#include <deque>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/Renderer.h"

class ChannelAssigns;

// Five colours spaced evenly along the trail (stored as the trail's own "Gradient").
struct TrailColors {
    ColorRGBA32 m_Color[5];

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

namespace Morva {
class TrailRenderer : public Renderer {
    MORVA_DECLARE_OBJECT_CLASS(TrailRenderer, 96)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Renderer Super;
    // Points whose per-draw copy stays on the stack.
    static constexpr int kStackPoints = 165;
    ~TrailRenderer() override;

    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void OnTransformChanged();

    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float GetStartWidth() const { return m_StartWidth; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetWidths(float start, float end) {
        m_StartWidth = start;
        m_EndWidth = end;
    }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool value) { m_Autodestruct = value; }
    TrailColors& GetColors() { return m_Colors; }
    // Newest first.
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }
    const std::deque<float>& GetPointTimes() const { return m_Times; }
    bool HadPoints() const { return m_HadPoints; }
    const Vector3f& GetTrailMin() const { return m_BoxMin; }
    const Vector3f& GetTrailMax() const { return m_BoxMax; }

    static void InitializeClass();

  private:
    float m_Time = 0.0f;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    TrailColors m_Colors;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;

    std::deque<Vector3f> m_Points;
    std::deque<float> m_Times;
    bool m_Moved = false;
    bool m_HadPoints = false;
    Vector3f m_BoxMin{0, 0, 0};
    Vector3f m_BoxMax{0, 0, 0};
};
}  // namespace Morva

namespace Morva {
// Registers the trail renderer after the renderer base.
void RegisterTrailRendererClass();
}  // namespace Morva
