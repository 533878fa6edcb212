#include "ui-toolkit/core/panels/UIWarmUp.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "platform/managed/Array.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace UIWarmUp {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Material;
using MorvaEngine::Shader;
using MorvaEngine::Texture;

// The screen's formats: a colour target of 8-bit channels and a 24-bit depth buffer with stencil. The driver's code
// does not depend on the target's size, so a small one does.
constexpr int32_t kTargetSize = 16;
constexpr int32_t kTargetDepthBits = 24;
constexpr MorvaEngine::RenderTextureFormat kTargetFormat = MorvaEngine::RenderTextureFormat::ARGB32;
// A layer no camera but the warm-up's own sees while it draws (its quads live only for that draw).
constexpr int32_t kLayer = 31;

// A drawn pairing: the shader's, the main texture's and the clip texture's instance IDs (0: none).
using Pairing = std::tuple<int32_t, int32_t, int32_t>;

std::set<Pairing>& Drawn() {
    static std::set<Pairing> drawn;
    return drawn;
}

int32_t IdOf(MorvaEngine::Object* object) { return managed::IsAlive(object) ? object->GetInstanceID() : 0; }

struct Planned {
    Material* base = nullptr;
    Shader* shader = nullptr;
    Texture* texture = nullptr;
    MorvaEngine::Texture2D* clipTexture = nullptr;
};

// A panel's clipping as its draw calls see it: every clipping panel from it up counts, as the panels' own chain
// does once they are awake; a texture mask is the panel's own.
struct Clip {
    int32_t count = 0;
    bool textureMask = false;
    MorvaEngine::Texture2D* maskTexture = nullptr;
    bool operator<(const Clip& other) const {
        return std::tuple{count, textureMask, IdOf(maskTexture)} <
               std::tuple{other.count, other.textureMask, IdOf(other.maskTexture)};
    }
};

// The plans and clippings hold managed pointers: their containers live where the collector looks.
using ClipSet = std::set<Clip, std::less<Clip>, managed::GcAllocator<Clip>>;
using PlanList = std::vector<Planned, managed::GcAllocator<Planned>>;

Clip ClipOf(UIPanel* panel) {
    Clip clip;
    clip.textureMask = panel->get_clipping() == UIDrawCallClipping::TextureMask;
    clip.maskTexture = clip.textureMask ? panel->get_clipTexture() : nullptr;
    for (MorvaEngine::Transform* t = panel->get_transform(); managed::IsAlive(t); t = t->get_parent()) {
        UIPanel* above = t->get_gameObject()->GetComponent<UIPanel>();
        if (!managed::IsAlive(above)) continue;
        const UIDrawCallClipping clipping = above->get_clipping();
        if (clipping == UIDrawCallClipping::SoftClip || clipping == UIDrawCallClipping::TextureMask) ++clip.count;
    }
    return clip;
}

// What widgets drawn with `base`, `shader` and `texture` are drawn with under `clip`.
bool PlanOf(Material* base, Shader* shader, Texture* texture, const Clip& clip, Planned* out) {
    bool legacy = false;
    out->base = base;
    out->texture = texture;
    out->shader = UIDrawCall::ShaderForClipping(shader->get_name(), clip.count, clip.textureMask, &legacy);
    out->clipTexture = clip.maskTexture;
    return out->shader != nullptr;
}

MorvaEngine::Mesh* MakeQuad() {
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    mesh->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    auto* vertices = managed::Array<MorvaEngine::Vector3>::New(4);
    auto* uvs = managed::Array<MorvaEngine::Vector2>::New(4);
    auto* colors = managed::Array<MorvaEngine::Color32>::New(4);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (int32_t i = 0; i < 4; ++i) {
        (*vertices)[i] = MorvaEngine::Vector3{corners[i][0], corners[i][1], 0.0f};
        (*uvs)[i] = MorvaEngine::Vector2{corners[i][0] + 0.5f, corners[i][1] + 0.5f};
        (*colors)[i] = MorvaEngine::Color32{255, 255, 255, 255};
    }
    auto* indices = managed::Array<int32_t>::New(6);
    const int32_t order[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i) (*indices)[i] = order[i];
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_colors32(colors);
    mesh->set_triangles(indices);
    return mesh;
}

Pairing KeyOf(const Planned& plan) { return {IdOf(plan.shader), IdOf(plan.texture), IdOf(plan.clipTexture)}; }

// Pairings planned but not drawn yet, first planned first. The collector scans the whole of the storage's block, so
// a slot a plan has left is cleared at once: it would keep the plan's material, shader and textures reachable long
// after their level went (a double-ended queue, besides the slots it has popped, keeps in its map the addresses of
// the blocks it gave back, and with them whatever was made in those blocks since).
class PlanQueue {
  public:
    bool empty() const { return head_ == plans_.size(); }
    size_t size() const { return plans_.size() - head_; }
    const Planned* begin() const { return plans_.data() + head_; }
    const Planned* end() const { return plans_.data() + plans_.size(); }
    void push_back(const Planned& plan) { plans_.push_back(plan); }
    Planned pop_front() {
        const Planned plan = plans_[head_];
        plans_[head_++] = Planned{};
        if (empty()) {
            clear();
        } else if (head_ >= kCompactAfter && head_ * 2 >= plans_.size()) {
            // The taken slots at the front are reused instead of growing the storage at the back.
            std::copy(plans_.begin() + ptrdiff_t(head_), plans_.end(), plans_.begin());
            Truncate(plans_.size() - head_);
            head_ = 0;
        }
        return plan;
    }
    // Takes out the plans of `key`, the others keeping their order.
    void erase(const Pairing& key) {
        const auto kept = std::remove_if(plans_.begin() + ptrdiff_t(head_), plans_.end(),
                                         [&](const Planned& p) { return KeyOf(p) == key; });
        Truncate(size_t(kept - plans_.begin()));
        if (empty()) clear();
    }
    void clear() {
        Truncate(0);
        PlanList().swap(plans_);
        head_ = 0;
    }

  private:
    static constexpr size_t kCompactAfter = 64;
    void Truncate(size_t count) {
        std::fill(plans_.begin() + ptrdiff_t(count), plans_.end(), Planned{});
        plans_.resize(count);
    }
    PlanList plans_;
    size_t head_ = 0;
};

PlanQueue& Queue() {
    static PlanQueue queue;
    return queue;
}

// The keys of the plans in Queue(), so that a later plan neither queues them twice nor takes them for drawn.
std::set<Pairing>& Queued() {
    static std::set<Pairing> queued;
    return queued;
}

// What loaded widgets are drawn with, as WarmUpLoadedWidgets says, less what an earlier call drew: into `shown`
// what a widget showing now is drawn with under its own panel's clipping (what the next frame draws anyway), into
// `later` the rest (hidden widgets, and clippings no showing widget has yet). Pairings already queued are not
// planned again, except that one a showing widget needs is taken out of the queue into `shown`.
void PlanLoadedWidgets(PlanList& shown, PlanList& later) {
    // Each clipping a loaded panel gives, none (a widget outside any panel, or a panel not clipping), and one or
    // two clipping panels, which a popup or list row made later brings as often as not.
    ClipSet clips{Clip{}, Clip{1, false, nullptr}, Clip{2, false, nullptr}};
    managed::Array<UIPanel*>* panels = MorvaEngine::Resources::ConvertObjects<UIPanel>(
        MorvaEngine::Resources::FindObjectsOfTypeAll(managed::TypeOf<UIPanel>()));
    for (int32_t i = 0; panels != nullptr && i < panels->Length(); ++i)
        if (UIPanel* panel = (*panels)[i]; managed::IsAlive(panel)) clips.insert(ClipOf(panel));
    // Each widget's shader, material and texture under each of those: a list's rows, a tab's page or a popup's
    // widgets made later under a panel already loaded, with textures already loaded or of a kind already drawn
    // with (the driver's code is per kind of texture, not per texture).
    managed::Array<UIWidget*>* widgets = MorvaEngine::Resources::ConvertObjects<UIWidget>(
        MorvaEngine::Resources::FindObjectsOfTypeAll(managed::TypeOf<UIWidget>()));
    std::set<std::tuple<int32_t, int32_t, int32_t>> kinds;
    std::set<Pairing> showing;
    PlanList planned;
    for (int32_t i = 0; widgets != nullptr && i < widgets->Length(); ++i) {
        UIWidget* widget = (*widgets)[i];
        if (!managed::IsAlive(widget)) continue;
        Shader* shader = widget->get_shader();
        if (!managed::IsAlive(shader)) continue;  // a widget without a shader draws nothing
        Material* base = widget->get_material();
        Texture* texture = widget->get_mainTexture();
        if (widget->get_isActiveAndEnabled()) {
            UIPanel* own = UIPanel::Find(widget->get_transform());
            Planned plan;
            if (PlanOf(base, shader, texture, managed::IsAlive(own) ? ClipOf(own) : Clip{}, &plan))
                showing.insert(KeyOf(plan));
        }
        if (!kinds.insert({IdOf(shader), IdOf(base), IdOf(texture)}).second) continue;
        for (const Clip& clip : clips) {
            Planned plan;
            if (PlanOf(base, shader, texture, clip, &plan)) planned.push_back(plan);
        }
    }
    std::set<Pairing> taken;
    for (const Planned& plan : planned) {
        const Pairing key = KeyOf(plan);
        if (Drawn().count(key) != 0 || !taken.insert(key).second) continue;
        const bool needed = showing.count(key) != 0;
        if (Queued().count(key) != 0) {
            if (!needed) continue;
            Queued().erase(key);
            Queue().erase(key);
        }
        (needed ? shown : later).push_back(plan);
    }
}

// Draws the plans into a small off-screen target and marks them drawn. Returns how many it drew.
int32_t DrawPlans(const PlanList& plans) {
    if (plans.empty()) return 0;
    auto* holder = managed::New<GameObject>(MORVA_LITERAL("UIWarmUp"));
    holder->set_layer(kLayer);
    auto* view = holder->AddComponent<MorvaEngine::Camera>();
    view->set_enabled(false);
    view->set_orthographic(true);
    view->set_orthographicSize(1.0f);
    view->set_nearClipPlane(-10.0f);
    view->set_farClipPlane(10.0f);
    view->set_cullingMask(1 << kLayer);
    view->set_clearFlags(MorvaEngine::CameraClearFlags::SolidColor);
    MorvaEngine::Mesh* quad = MakeQuad();
    std::vector<Material*, managed::GcAllocator<Material*>> made;
    int32_t drawn = 0;
    for (const Planned& plan : plans) {
        Drawn().insert(KeyOf(plan));
        Material* material = UIDrawCall::MakeMaterial(plan.base, plan.shader);
        if (material == nullptr) continue;
        made.push_back(material);
        ++drawn;
        if (managed::IsAlive(plan.texture)) material->set_mainTexture(plan.texture);
        if (managed::IsAlive(plan.clipTexture)) material->SetTexture(MORVA_LITERAL("_ClipTex"), plan.clipTexture);
        auto* item = managed::New<GameObject>(MORVA_LITERAL("UIWarmUpQuad"));
        item->set_layer(kLayer);
        item->get_transform()->set_parent(holder->get_transform());
        item->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(quad);
        auto* one = managed::Array<Material*>::New(1);
        (*one)[0] = material;
        item->AddComponent<MorvaEngine::MeshRenderer>()->set_sharedMaterials(one);
    }
    MorvaEngine::RenderTexture* target =
        MorvaEngine::RenderTexture::GetTemporary(kTargetSize, kTargetSize, kTargetDepthBits, kTargetFormat);
    view->set_targetTexture(target);
    view->Render();
    view->set_targetTexture(nullptr);
    MorvaEngine::RenderTexture::ReleaseTemporary(target);
    MorvaEngine::Object::DestroyImmediate(holder);
    for (Material* material : made) MorvaEngine::Object::DestroyImmediate(material);
    MorvaEngine::Object::DestroyImmediate(quad);
    return drawn;
}

bool DrawsOffScreen() {
    return MorvaEngine::SystemInfo::get_supportsRenderTextures() &&
           MorvaEngine::SystemInfo::SupportsRenderTextureFormat(kTargetFormat);
}

}  // namespace

int32_t WarmUpLoadedWidgets() {
    if (!DrawsOffScreen()) return 0;
    PlanList plans, later;
    PlanLoadedWidgets(plans, later);
    plans.insert(plans.end(), later.begin(), later.end());
    // What was queued before is drawn too: nothing loaded is left for later.
    for (const Planned& plan : Queue())
        if (managed::IsAlive(plan.shader)) plans.push_back(plan);
    Queue().clear();
    Queued().clear();
    return DrawPlans(plans);
}

int32_t WarmUpShownWidgetsAndQueueTheRest() {
    if (!DrawsOffScreen()) return 0;
    PlanList shown, later;
    PlanLoadedWidgets(shown, later);
    for (const Planned& plan : later) {
        Queued().insert(KeyOf(plan));
        Queue().push_back(plan);
    }
    return DrawPlans(shown);
}

int32_t WarmUpQueued(int32_t count) {
    PlanList plans;
    PlanQueue& queue = Queue();
    while (!queue.empty() && int32_t(plans.size()) < count) {
        const Planned plan = queue.pop_front();
        Queued().erase(KeyOf(plan));
        // What the queue's pairing read may have gone with its level since.
        const bool texturesLive = (plan.texture == nullptr || managed::IsAlive(plan.texture)) &&
                                  (plan.clipTexture == nullptr || managed::IsAlive(plan.clipTexture));
        if (managed::IsAlive(plan.shader) && texturesLive && (plan.base == nullptr || managed::IsAlive(plan.base)))
            plans.push_back(plan);
    }
    if (plans.empty() || !DrawsOffScreen()) return 0;
    // Nothing waits for these pairings: where the driver can build their code on a thread of its own, the frame only
    // describes their draws.
    DriverWarmUpScope background;
    return DrawPlans(plans);
}

int32_t QueuedWarmUps() { return int32_t(Queue().size()); }

int32_t WarmUpWidgetPairing(Material* base, Shader* shader, Texture* texture, int32_t clipCount) {
    if (!managed::IsAlive(shader) || clipCount < 0 || !DrawsOffScreen()) return 0;
    PlanList plans(1);
    if (!PlanOf(managed::IsAlive(base) ? base : nullptr, shader, managed::IsAlive(texture) ? texture : nullptr,
                Clip{clipCount, false, nullptr}, &plans[0]))
        return 0;
    const Pairing key = KeyOf(plans[0]);
    if (Drawn().count(key) != 0) return 0;
    if (Queued().erase(key) != 0) Queue().erase(key);
    // Nothing waits for it either.
    DriverWarmUpScope background;
    return DrawPlans(plans);
}

}  // namespace UIWarmUp
