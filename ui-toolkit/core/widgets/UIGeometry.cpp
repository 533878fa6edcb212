/*
 * Copies one widget's filled vertices through a matrix and then appends that copy, with its
 * coordinates and colours, to lists the caller passes in. The fill comes first, ApplyTransform
 * next and WriteToBuffers last, because the last reads positions only from the copy. Coordinates
 * and colours do not depend on the matrix, so they are taken straight from the fill.
 */
#include "ui-toolkit/core/widgets/UIGeometry.h"

#include "platform/managed/Binding.h"

void UIGeometry::Clear() {
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    mRtpVerts->Clear();
}

void UIGeometry::ApplyTransform(const MorvaEngine::Matrix4x4& widgetToPanel) {
    // Emptied before the count is checked, so an empty fill also drops the copy of an earlier one.
    mRtpVerts->Clear();
    int32_t count = verts->size;
    if (count == 0) return;
    const float* m = widgetToPanel.m;
    // One pass of rotation, scale and translation (no projective divide), written in place.
    mRtpVerts->AddRepeated(Vector3{0.0f, 0.0f, 0.0f}, count);
    const Vector3* in = verts->buffer->Get();
    Vector3* out = mRtpVerts->buffer->Get();
    for (int32_t i = 0; i < count; ++i) {
        const Vector3 v = in[i];
        out[i] = Vector3{m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                         m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
    }
    // One normal and one tangent serve the whole widget; normalising them keeps the matrix's scale
    // out of their length.
    mRtpNormal = Vector3::Normalize(widgetToPanel.MultiplyVector(Vector3{0.0f, 0.0f, -1.0f}));
    Vector3 tangent = Vector3::Normalize(widgetToPanel.MultiplyVector(Vector3{1.0f, 0.0f, 0.0f}));
    mRtpTan = Vector4{tangent.x, tangent.y, tangent.z, -1.0f};
}

void UIGeometry::WriteToBuffers(BetterList<Vector3>* v, BetterList<Vector2>* u, BetterList<Color32>* c,
                                BetterList<Vector3>* n, BetterList<Vector4>* t) {
    // Without a transformed copy nothing is appended, even when the fill itself has vertices.
    int32_t count = mRtpVerts->size;
    if (count == 0) return;
    v->AddRange(mRtpVerts->buffer->Get(), count);
    // A fill short of coordinates or colours stays short, so the draw call refuses it rather than drawing
    // garbage.
    if (uvs->size > 0) u->AddRange(uvs->buffer->Get(), uvs->size < count ? uvs->size : count);
    if (cols->size > 0) c->AddRange(cols->buffer->Get(), cols->size < count ? cols->size : count);
    if (n != nullptr) {
        n->AddRepeated(mRtpNormal, count);
        t->AddRepeated(mRtpTan, count);
    }
}

MORVA_BIND(UIGeometry) {
    using namespace managed;
    MORVA_FIELD(verts);
    MORVA_FIELD(uvs);
    MORVA_FIELD(cols);
    MORVA_GETTER(hasVertices);
    MORVA_GETTER(hasTransformed);
    MORVA_METHOD(Clear);
    MORVA_METHOD(ApplyTransform);
    MORVA_METHOD(WriteToBuffers);
}
