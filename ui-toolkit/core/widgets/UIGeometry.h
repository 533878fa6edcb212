#pragma once
// UIGeometry: one widget's geometry between frames: the quads its fill appends in widget space, and
// their copy transformed into its panel's space, which is what draw calls receive. A moved widget is
// transformed again without being refilled.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/util/BetterList.h"

class UIGeometry : public System::Object {
    MORVA_CLASS("", UIGeometry, System::Object)
  public:
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;
    using Vector4 = MorvaEngine::Vector4;
    using Color32 = MorvaEngine::Color32;

    bool get_hasVertices() const { return verts->size > 0; }
    bool get_hasTransformed() const { return mRtpVerts->size != 0 && mRtpVerts->size == verts->size; }
    // Empties the lists; their storage stays.
    void Clear();
    // Rebuilds the panel-space copy and the shared normal and tangent.
    void ApplyTransform(const MorvaEngine::Matrix4x4& widgetToPanel);
    // Appends the panel-space geometry; n and t are both given or both null.
    void WriteToBuffers(BetterList<Vector3>* v, BetterList<Vector2>* u, BetterList<Color32>* c, BetterList<Vector3>* n,
                        BetterList<Vector4>* t);

    BetterList<Vector3>* verts = managed::New<BetterList<Vector3>>();
    BetterList<Vector2>* uvs = managed::New<BetterList<Vector2>>();
    BetterList<Color32>* cols = managed::New<BetterList<Color32>>();

  private:
    BetterList<Vector3>* mRtpVerts = managed::New<BetterList<Vector3>>();
    Vector3 mRtpNormal{0.0f, 0.0f, 0.0f};
    Vector4 mRtpTan{0.0f, 0.0f, 0.0f, 0.0f};
};
