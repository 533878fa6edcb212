#include "scripting-api/ui/core/VertexEffects.h"

#include <algorithm>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/Graphic.h"

namespace MorvaEngine::UI {
using detail::Live;

namespace {
using CanvasList = managed::List<MorvaEngine::Canvas*>;
using CanvasPool = ObjectPool<CanvasList*>;
managed::StaticRoot<CanvasPool> s_CanvasListPool{managed::StaticImage::Engine};
}  // namespace

// --- BaseVertexEffect ----------------------------------------------------------------------------

Graphic* BaseVertexEffect::get_graphic() {
    if (!Live(m_Graphic)) m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseVertexEffect::OnEnable() {
    UIBehaviour::OnEnable();
    if (Live(get_graphic())) get_graphic()->SetVerticesDirty();
}

void BaseVertexEffect::OnDisable() {
    if (Live(get_graphic())) get_graphic()->SetVerticesDirty();
    UIBehaviour::OnDisable();
}

// --- Shadow --------------------------------------------------------------------------------------

void Shadow::MarkGraphicVerticesDirty() {
    if (Live(get_graphic())) get_graphic()->SetVerticesDirty();
}

void Shadow::set_effectColor(Color value) {
    m_EffectColor = value;
    MarkGraphicVerticesDirty();
}

void Shadow::set_effectDistance(Vector2 value) {
    value.x = std::clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
    value.y = std::clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
    float dx = m_EffectDistance.x - value.x, dy = m_EffectDistance.y - value.y;
    if (dx * dx + dy * dy < 1e-10f) return;
    m_EffectDistance = value;
    MarkGraphicVerticesDirty();
}

void Shadow::set_useGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    MarkGraphicVerticesDirty();
}

void Shadow::ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y) {
    int32_t neededCapacity = verts->Count() * 2;
    if (verts->Capacity() < neededCapacity) EnsureVertexCapacity(verts, neededCapacity);
    for (int32_t i = start; i < end; ++i) {
        UIVertex vt = (*verts)[i];
        verts->Add(vt);
        vt.position.x += x;
        vt.position.y += y;
        Color32 newColor = color;
        if (m_UseGraphicAlpha) {
            newColor.a = static_cast<uint8_t>((static_cast<int32_t>(newColor.a) * (*verts)[i].color.a) / 255);
        }
        vt.color = newColor;
        (*verts)[i] = vt;
    }
}

void Shadow::ModifyVertices(VertexList* verts) {
    if (!IsActive()) return;
    ApplyShadow(verts, Color32::FromColor(m_EffectColor), 0, verts->Count(), m_EffectDistance.x, m_EffectDistance.y);
}

void Outline::ModifyVertices(VertexList* verts) {
    if (!IsActive()) return;
    Color32 color = Color32::FromColor(m_EffectColor);
    float x = m_EffectDistance.x, y = m_EffectDistance.y;
    int32_t start = 0;
    int32_t end = verts->Count();
    ApplyShadow(verts, color, start, end, x, y);
    start = end;
    end = verts->Count();
    ApplyShadow(verts, color, start, end, x, -y);
    start = end;
    end = verts->Count();
    ApplyShadow(verts, color, start, end, -x, y);
    start = end;
    end = verts->Count();
    ApplyShadow(verts, color, start, end, -x, -y);
}

void PositionAsUV1::ModifyVertices(VertexList* verts) {
    if (!IsActive()) return;
    for (int32_t i = 0; i < verts->Count(); ++i) {
        UIVertex vert = (*verts)[i];
        vert.uv1 = Vector2{vert.position.x, vert.position.y};
        (*verts)[i] = vert;
    }
}

// --- CanvasListPool and Misc ---------------------------------------------------------------------

namespace {
// Made on first use (and again after the engine image's statics were reset).
CanvasPool* CanvasListPoolInstance() {
    if (s_CanvasListPool.Get() == nullptr) {
        s_CanvasListPool = managed::New<CanvasPool>(
            nullptr, managed::NewDelegate<Events::MorvaAction<CanvasList*>>([](CanvasList* l) { l->Clear(); }));
    }
    return s_CanvasListPool.Get();
}
}  // namespace

CanvasList* CanvasListPool::Get() { return CanvasListPoolInstance()->Get(); }

// Making the pool must not take a list out of it: every release would drop one and every get
// allocate a new one.
void CanvasListPool::Release(CanvasList* toRelease) { CanvasListPoolInstance()->Release(toRelease); }

void Misc::Destroy(MorvaEngine::Object* obj) {
    if (!Live(obj)) return;
    if (Application::get_isPlaying()) {
        if (auto* go = managed::As<MorvaEngine::GameObject*>(obj)) go->get_transform()->set_parent(nullptr);
        MorvaEngine::Object::Destroy(obj);
    } else {
        MorvaEngine::Object::DestroyImmediate(obj);
    }
}

void Misc::DestroyImmediate(MorvaEngine::Object* obj) {
    if (!Live(obj)) return;
    if (Application::get_isEditor()) {
        MorvaEngine::Object::DestroyImmediate(obj);
    } else {
        MorvaEngine::Object::Destroy(obj);
    }
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(BaseVertexEffect) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    b.Interface<IVertexModifier>();
    b.ClassAttribute<ExecuteInEditMode>();
    MORVA_FIELD(m_Graphic, FieldAttr::Private);
}

MORVA_BIND(Shadow) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("UI/Effects/Shadow", 14);
    MORVA_FIELD(m_EffectColor, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_EffectDistance, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_UseGraphicAlpha, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_PROPERTY(effectColor);
    MORVA_PROPERTY(effectDistance);
    MORVA_PROPERTY(useGraphicAlpha);
    MORVA_METHOD(ModifyVertices, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(Outline) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("UI/Effects/Outline", 15);
    MORVA_METHOD(ModifyVertices, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(PositionAsUV1) {
    using namespace managed;
    b.ClassAttribute<AddComponentMenu>("UI/Effects/Position As UV1", 16);
    MORVA_METHOD(ModifyVertices, MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace MorvaEngine::UI
