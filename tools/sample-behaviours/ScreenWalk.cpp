#include "tools/sample-behaviours/ScreenWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Runtime/Textures/Texture2D.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/menus/chat/ChatScene.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Unique.h"
#include "platform/managed/Array.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace Sample {
namespace {

using MorvaEngine::Camera;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;

struct DrawingCamera {
    Camera* camera;
    int32_t mask;
    float depth;
    Transform* root;
    int32_t eventMask;  // the layers its raycast hits: those it draws and receives events from
};

// The popups shown over the screen: the common popup, the chat's room dialog (a root of its own over the chat), the
// scene manager's popup screen.
std::vector<Transform*> ShownPopups() {
    std::vector<Transform*> popups;
    if (Vantor::Common::CommonPopup::get_Instance()->get_IsShowPopup())
        if (auto* popup = FindScreen<Vantor::Common::CommonPopupComponent>(); Shown(popup))
            popups.push_back(popup->get_transform());
    if (auto* dialog = FindScreen<Vantor::Menus::Chat::RoomSelectPopup>(); Shown(dialog))
        popups.push_back(dialog->get_transform());
    MorvaEngine::GameObject* screen = Vantor::Common::SceneManager::get_Instance()->get_CurrentPopup();
    if (managed::IsAlive(screen) && screen->get_activeInHierarchy()) popups.push_back(screen->get_transform());
    return popups;
}

// The menu header shown across the screen's top, as a root for Below; none when the screen has no header.
std::vector<Transform*> ShownHeader() {
    auto* header = Vantor::Menus::Common::MenuHeaderManager::GetController();
    if (!Shown(header)) return {};
    return {header->get_transform()};
}

// The root of `roots` the object lies below (or is), else none.
Transform* RootOf(Transform* t, const std::vector<Transform*>& roots) {
    for (; managed::IsAlive(t); t = t->get_parent())
        if (std::find(roots.begin(), roots.end(), t) != roots.end()) return t;
    return nullptr;
}

bool Below(Transform* t, const std::vector<Transform*>& roots) { return RootOf(t, roots) != nullptr; }

// Its popup's root path, or empty for the screen's own.
std::string PopupOf(Transform* t, const std::vector<Transform*>& popups, PathNames& paths) {
    Transform* root = popups.empty() ? nullptr : RootOf(t, popups);
    return root != nullptr ? paths.Of(root) : std::string();
}

// The instance IDs of the textures the game has loaded from the localized images: pictures of lettering. The
// resource manager lets go of an image soon after handing it over (its shortest lifetime), so what it holds is noted
// each frame the table changed. It is read, never touched: the manager's lookups restart an item's idle clock.
std::unordered_set<int32_t>& CaptionTextures() {
    static std::unordered_set<int32_t> captions;
    return captions;
}

}  // namespace

void NoteCaptionPictures() {
    Pellings::ResourceManagerImpl* manager = Pellings::ResourceManagerImpl::get_Instance();
    if (!managed::IsAlive(manager) || manager->DB == nullptr || manager->DB->GetAll() == nullptr) return;
    // An item comes into the table with its data and never takes other data, so an unchanged table holds nothing
    // new. The table seen last is held, so that no other table can take its place and its count.
    static managed::StaticRoot<Pellings::Database::ItemMap> s_seen{managed::StaticImage::Other};
    static int32_t s_seenVersion = 0;
    Pellings::Database::ItemMap* table = manager->DB->GetAll();
    if (table == s_seen.Get() && table->Version() == s_seenVersion) return;
    s_seen = table;
    s_seenVersion = table->Version();
    constexpr std::u16string_view kFolder = u"Localize/";
    for (auto& entry : *table) {
        if (entry.key == nullptr || entry.key->View().substr(0, kFolder.size()) != kFolder) continue;
        auto* unique = managed::As<Pellings::ResourceUnique*>(entry.value);
        if (unique != nullptr && managed::IsAlive(unique->data.Get()))
            CaptionTextures().insert(unique->data->GetInstanceID());
    }
}

// The enabled UI cameras.
std::vector<DrawingCamera> UICameras() {
    std::vector<DrawingCamera> cameras;
    BetterList<UICamera*>* list = UICamera::list.Get();
    for (int32_t i = 0; list != nullptr && i < list->size; ++i) {
        UICamera* ui = (*list->buffer)[i];
        if (!managed::IsAlive(ui) || !ui->get_isActiveAndEnabled()) continue;
        Camera* camera = ui->get_cachedCamera();
        if (!managed::IsAlive(camera) || !camera->get_isActiveAndEnabled()) continue;
        cameras.push_back({camera, camera->get_cullingMask(), camera->get_depth(), RootOf(camera->get_transform()),
                           camera->get_cullingMask() & ui->eventReceiverMask.m_Mask});
    }
    return cameras;
}

// The UI camera drawing the object's layer: one of its own hierarchy first (screens and popups each bring one).
const DrawingCamera* CameraFor(const std::vector<DrawingCamera>& cameras, Transform* t) {
    const int32_t layer = t->get_gameObject()->get_layer();
    const DrawingCamera* found = nullptr;
    Transform* root = nullptr;
    for (const DrawingCamera& camera : cameras) {
        if ((camera.mask & (1 << layer)) == 0) continue;
        if (root == nullptr) root = RootOf(t);
        if (camera.root == root) return &camera;
        if (found == nullptr) found = &camera;
    }
    return found;
}

// The UI camera whose raycast hits the object's layer, the one tried first (the deepest camera: the toolkit tries
// them deepest first and the first that hits takes the touch).
const DrawingCamera* HittingCamera(const std::vector<DrawingCamera>& cameras, Transform* t) {
    const int32_t layer = t->get_gameObject()->get_layer();
    const DrawingCamera* found = nullptr;
    for (const DrawingCamera& camera : cameras)
        if ((camera.eventMask & (1 << layer)) != 0 && (found == nullptr || camera.depth > found->depth))
            found = &camera;
    return found;
}

// The screen rectangle around the world points.
ScreenRect OnScreen(Camera* camera, const Vector3* points, int count) {
    ScreenRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < count; ++i) {
        const Vector3 at = camera->WorldToScreenPoint(points[i]);
        r.x0 = std::min(r.x0, at.x);
        r.y0 = std::min(r.y0, at.y);
        r.x1 = std::max(r.x1, at.x);
        r.y1 = std::max(r.y1, at.y);
    }
    return r;
}

ScreenRect CornersOnScreen(Camera* camera, managed::Array<Vector3>* corners) {
    if (corners == nullptr || corners->Length() != 4) return {};
    const Vector3 points[4] = {(*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]};
    return OnScreen(camera, points, 4);
}

// Where the widget's geometry lands: the box around its vertices, in its own space, carried to the screen.
ScreenRect GeometryOnScreen(Camera* camera, UIWidget* widget) {
    BetterList<Vector3>* verts = widget->geometry != nullptr ? widget->geometry->verts : nullptr;
    if (verts == nullptr || verts->size == 0) return {};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const Vector3* v = verts->buffer->Get();
    for (int32_t i = 0; i < verts->size; ++i) {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    const MorvaEngine::Matrix4x4 toWorld = widget->get_cachedTransform()->get_localToWorldMatrix();
    const Vector3 points[4] = {
        toWorld.MultiplyPoint3x4(Vector3{x0, y0, 0}), toWorld.MultiplyPoint3x4(Vector3{x1, y0, 0}),
        toWorld.MultiplyPoint3x4(Vector3{x1, y1, 0}), toWorld.MultiplyPoint3x4(Vector3{x0, y1, 0})};
    return OnScreen(camera, points, 4);
}

// Letters other than spaces and line breaks.
size_t Letters(System::String* text) {
    if (text == nullptr) return 0;
    size_t count = 0;
    for (char c : managed::ToUTF8(LiroText::StripSymbols(text))) count += c != ' ' && c != '\n' && c != '\t' ? 1 : 0;
    return count;
}

bool MarkedOverlay(MorvaEngine::Transform* t) {
    if (!managed::IsAlive(t)) return false;
    if (System::String* tag = t->get_gameObject()->get_tag(); tag != nullptr && tag->EqualsUtf8(kOverlayAloneTag))
        return true;
    for (; managed::IsAlive(t); t = t->get_parent())
        if (System::String* tag = t->get_gameObject()->get_tag(); tag != nullptr && tag->EqualsUtf8(kOverlayTag))
            return true;
    return false;
}

bool Shaken(MorvaEngine::Transform* t) {
    for (; managed::IsAlive(t); t = t->get_parent()) {
        managed::Array<TweenKit::TweenRunner*>* running = t->get_gameObject()->GetComponents<TweenKit::TweenRunner>();
        for (int32_t i = 0; running != nullptr && i < running->Length(); ++i) {
            TweenKit::TweenRunner* tween = (*running)[i];
            if (tween != nullptr && tween->get_isRunning() &&
                (tween->get_kind() == TweenKit::TweenKind::Shake ||
                 tween->get_kind() == TweenKit::TweenKind::ShakeRotation))
                return true;
        }
    }
    return false;
}

// Draw order: the camera's depth, then the draw call's render queue, then the widget's depth.
int64_t OrderOf(const DrawingCamera& camera, UIWidget* widget) {
    const int64_t cameraRank = std::clamp<int64_t>(std::llround(camera.depth) + 1000, 0, 4095);
    UIDrawCall* call = widget->drawCall.Get();
    const int64_t queue = std::clamp<int64_t>(managed::IsAlive(call) ? call->get_renderQueue() : 0, 0, (1 << 23) - 1);
    const int64_t depth = std::clamp<int64_t>(int64_t(widget->get_depth()) + (1 << 19), 0, (1 << 20) - 1);
    return (cameraRank << 44) | (queue << 20) | depth;
}

// The panels above the widget's that clip it, their regions met, and whether one of them scrolls.
void ClippingOf(Camera* camera, UIPanel* panel, ScreenItem& item) {
    for (UIPanel* p = panel; managed::IsAlive(p); p = p->get_parentPanel()) {
        if (!p->get_hasClipping()) continue;
        const ScreenRect region = CornersOnScreen(camera, p->get_worldCorners());
        item.clip = item.clipped ? ScreenRect{std::max(item.clip.x0, region.x0), std::max(item.clip.y0, region.y0),
                                              std::min(item.clip.x1, region.x1), std::min(item.clip.y1, region.y1)}
                                 : region;
        item.clipped = true;
        if (auto* scroll = p->get_gameObject()->GetComponent<UIScrollView>())
            if (scroll->get_isActiveAndEnabled() &&
                (scroll->get_shouldMoveVertically() || scroll->get_shouldMoveHorizontally()))
                item.clipScrolls = true;
    }
}

void AddButton(std::vector<ScreenItem>& items, const std::unordered_map<Transform*, size_t>& widgets,
               const std::vector<Transform*>& popups, const std::vector<Transform*>& header, PathNames& paths,
               MorvaEngine::Component* button) {
    if (!Shown(button)) return;
    Transform* t = button->get_transform();
    ScreenItem item;
    item.kind = ScreenItem::Kind::Button;
    item.path = paths.Of(t);
    // Its own widget's rectangle, else the one around the widgets drawn below it.
    if (auto own = widgets.find(t); own != widgets.end()) {
        const ScreenItem& widget = items[own->second];
        item.drawn = widget.widget;
        item.alpha = widget.alpha;
        item.order = widget.order;
        item.frame = widget.frame;
        item.clipped = widget.clipped;
        item.clip = widget.clip;
        item.clipScrolls = widget.clipScrolls;
    } else {
        bool any = false;
        const std::string below = item.path + "/";
        for (size_t i = 0, n = items.size(); i < n; ++i) {
            const ScreenItem& part = items[i];
            if (part.kind == ScreenItem::Kind::Button || part.path.compare(0, below.size(), below) != 0) continue;
            item.drawn =
                any ? ScreenRect{std::min(item.drawn.x0, part.drawn.x0), std::min(item.drawn.y0, part.drawn.y0),
                                 std::max(item.drawn.x1, part.drawn.x1), std::max(item.drawn.y1, part.drawn.y1)}
                    : part.drawn;
            item.order = any ? std::min(item.order, part.order) : part.order;
            item.alpha = any ? std::max(item.alpha, part.alpha) : part.alpha;
            item.clipped = part.clipped;
            item.clip = part.clip;
            item.clipScrolls = part.clipScrolls;
            any = true;
        }
        // A tap area drawing nothing is not a button a player sees.
        if (!any) return;
    }
    item.widget = item.drawn;
    item.overlay = MarkedOverlay(t) || Shaken(t);
    item.popupRoot = PopupOf(t, popups, paths);
    item.popup = !item.popupRoot.empty();
    item.header = !header.empty() && Below(t, header);
    items.push_back(std::move(item));
}

bool SpriteIsFrame(UISprite* sprite) {
    return managed::IsAlive(sprite) && sprite->get_type() == UIBasicSpriteType::Sliced && sprite->get_hasBorder();
}

// Read at a grid of points.
bool PlainPicture(MorvaEngine::Texture* texture) {
    static std::unordered_map<int32_t, bool> known;
    if (!managed::IsAlive(texture)) return true;
    const int32_t id = texture->GetInstanceID();
    if (auto found = known.find(id); found != known.end()) return found->second;
    bool plain = false;
    if (Morva::Texture2D* native = Texture2DFromScriptingWrapper(texture); native != nullptr && native->IsReadable()) {
        constexpr int kGrid = 5;
        constexpr float kSame = 2.0f / 255.0f;
        const ColorRGBAf first = native->GetPixelBilinear(0, 0.1f, 0.1f);
        plain = true;
        for (int i = 0; i < kGrid * kGrid && plain; ++i) {
            const ColorRGBAf c =
                native->GetPixelBilinear(0, 0.1f + 0.2f * float(i % kGrid), 0.1f + 0.2f * float(i / kGrid));
            plain = std::fabs(c.r - first.r) <= kSame && std::fabs(c.g - first.g) <= kSame &&
                    std::fabs(c.b - first.b) <= kSame && std::fabs(c.a - first.a) <= kSame;
        }
    }
    known.emplace(id, plain);
    return plain;
}

void DragReaches(MorvaEngine::GameObject* go, PathNames& paths, std::vector<std::string>& views) {
    auto add = [&](MorvaEngine::GameObject* from) {
        managed::Array<UIDragScrollView*>* drags = from->GetComponents<UIDragScrollView>();
        for (int32_t i = 0; drags != nullptr && i < drags->Length(); ++i) {
            UIDragScrollView* drag = (*drags)[i];
            if (!managed::IsAlive(drag) || !LiroTools::GetActive(drag)) continue;
            // Its view as it finds it: the one it was given, else the nearest above it.
            UIScrollView* view = drag->scrollView.Get();
            if (!managed::IsAlive(view)) view = LiroTools::FindInParents<UIScrollView>(drag->get_transform());
            if (managed::IsAlive(view)) views.push_back(paths.Of(view->get_transform()));
        }
    };
    if (managed::IsAlive(go)) add(go);
    // The generic event handler hears every event the pressed object hears.
    if (MorvaEngine::GameObject* generic = UICamera::get_genericEventHandler();
        managed::IsAlive(generic) && !(generic == go))
        add(generic);
}

namespace {

// The scroll views that can move now, as items, and the colliders in their content and on the objects walked (those
// that may cover them), each where the UI cameras' raycast finds it.
void AddColliders(std::vector<ScreenItem>& items, const std::vector<DrawingCamera>& cameras,
                  const std::vector<Transform*>& walked, const std::vector<Transform*>& popups,
                  const std::vector<Transform*>& header, PathNames& paths) {
    std::vector<MorvaEngine::Collider*> colliders;
    std::unordered_set<MorvaEngine::Collider*> seen;
    auto take = [&](managed::Array<MorvaEngine::Collider*>* found) {
        for (int32_t i = 0; found != nullptr && i < found->Length(); ++i)
            if (seen.insert((*found)[i]).second) colliders.push_back((*found)[i]);
    };
    BetterList<UIScrollView*>* views = UIScrollView::list.Get();
    for (int32_t i = 0; views != nullptr && i < views->size; ++i) {
        UIScrollView* view = (*views->buffer)[i];
        if (!managed::IsAlive(view) || !view->get_isActiveAndEnabled() || !managed::IsAlive(view->get_panel()))
            continue;
        ScreenItem item;
        item.kind = ScreenItem::Kind::ScrollView;
        item.path = paths.Of(view->get_transform());
        item.movesX = view->get_canMoveHorizontally() && view->get_shouldMoveHorizontally();
        item.movesY = view->get_canMoveVertically() && view->get_shouldMoveVertically();
        if (const DrawingCamera* camera = CameraFor(cameras, view->get_transform()))
            item.drawn = item.widget = CornersOnScreen(camera->camera, view->get_panel()->get_worldCorners());
        if (item.movesX || item.movesY) take(view->GetComponentsInChildren<MorvaEngine::Collider>(false));
        items.push_back(std::move(item));
    }
    for (Transform* t : walked)
        if (t->get_gameObject()->GetComponent<MorvaEngine::Collider>() != nullptr)
            take(t->get_gameObject()->GetComponents<MorvaEngine::Collider>());
    for (MorvaEngine::Collider* collider : colliders) {
        if (!managed::IsAlive(collider) || !collider->get_enabled()) continue;
        MorvaEngine::GameObject* go = collider->get_gameObject();
        Transform* t = go->get_transform();
        if (!go->get_activeInHierarchy()) continue;
        const DrawingCamera* camera = HittingCamera(cameras, t);
        if (camera == nullptr) continue;
        // What the raycast turns down: a hidden widget, an object faded out whole, one with no widget to rank it.
        if (UIWidget* widget = go->GetComponent<UIWidget>()) {
            if (!widget->get_isVisible()) continue;
        } else if (UIRect* rect = LiroTools::FindInParents<UIRect>(go); rect != nullptr && rect->finalAlpha < 0.001f) {
            continue;
        }
        const int32_t depth = LiroTools::CalculateRaycastDepth(go);
        if (depth == INT32_MAX) continue;
        ScreenItem item;
        item.kind = ScreenItem::Kind::Collider;
        item.path = paths.Of(t);
        if (auto* box = managed::As<MorvaEngine::BoxCollider*>(collider)) {
            const Vector3 c = box->get_center(), half = box->get_size() * 0.5f;
            const MorvaEngine::Matrix4x4 toWorld = t->get_localToWorldMatrix();
            Vector3 points[8];
            for (int k = 0; k < 8; ++k)
                points[k] = toWorld.MultiplyPoint3x4(Vector3{c.x + ((k & 1) ? half.x : -half.x),
                                                             c.y + ((k & 2) ? half.y : -half.y),
                                                             c.z + ((k & 4) ? half.z : -half.z)});
            item.drawn = OnScreen(camera->camera, points, 8);
        } else {
            const MorvaEngine::Bounds bounds = collider->get_bounds();
            const Vector3 lo = bounds.get_min(), hi = bounds.get_max();
            const Vector3 points[2] = {lo, hi};
            item.drawn = OnScreen(camera->camera, points, 2);
        }
        item.widget = item.drawn;
        const int64_t cameraRank = std::clamp<int64_t>(std::llround(camera->depth) + 1000, 0, 4095);
        item.order = (cameraRank << 32) | (int64_t(depth) + (int64_t(1) << 31));
        item.popupRoot = PopupOf(t, popups, paths);
        item.popup = !item.popupRoot.empty();
        item.header = !header.empty() && Below(t, header);
        ClippingOf(camera->camera, LiroTools::FindInParents<UIPanel>(go), item);
        DragReaches(go, paths, item.dragsTo);
        items.push_back(std::move(item));
    }
}

}  // namespace

std::vector<ScreenItem> WalkScreen() {
    std::vector<ScreenItem> items;
    const std::vector<DrawingCamera> cameras = UICameras();
    if (cameras.empty()) return items;
    const std::vector<Transform*> popups = ShownPopups();
    const std::vector<Transform*> header = ShownHeader();
    NoteCaptionPictures();
    const std::unordered_set<int32_t>& captions = CaptionTextures();
    PathNames paths;
    std::unordered_map<Transform*, size_t> widgets;  // the item of each object's widget
    std::vector<Transform*> walked;                  // each item's object, in order
    managed::List<UIPanel*>* panels = UIPanel::get_list();
    for (int32_t p = 0; panels != nullptr && p < panels->get_Count(); ++p) {
        UIPanel* panel = (*panels)[p];
        if (!managed::IsAlive(panel) || panel->widgets == nullptr) continue;
        for (int32_t w = 0; w < panel->widgets->get_Count(); ++w) {
            UIWidget* widget = (*panel->widgets)[w];
            if (!managed::IsAlive(widget) || !widget->get_isVisible() || !widget->get_hasVertices()) continue;
            ScreenItem item;
            UILabel* label = managed::As<UILabel*>(widget);
            if (label != nullptr)
                item.kind = ScreenItem::Kind::Label;
            else if (auto* texture = managed::As<UITexture*>(widget))
                item.kind = ScreenItem::Kind::Texture,
                item.caption = managed::IsAlive(texture->get_mainTexture()) &&
                               captions.count(texture->get_mainTexture()->GetInstanceID()) != 0,
                item.frame = PlainPicture(texture->get_mainTexture());
            else if (auto* sprite = managed::As<UISprite*>(widget))
                item.kind = ScreenItem::Kind::Sprite, item.frame = SpriteIsFrame(sprite);
            else
                continue;
            Transform* t = widget->get_cachedTransform();
            const DrawingCamera* camera = CameraFor(cameras, t);
            if (camera == nullptr) continue;
            item.path = paths.Of(t);
            item.drawn = GeometryOnScreen(camera->camera, widget);
            item.widget = CornersOnScreen(camera->camera, widget->get_worldCorners());
            item.alpha = widget->finalAlpha;
            item.order = OrderOf(*camera, widget);
            item.overlay = MarkedOverlay(t) || Shaken(t);
            item.popupRoot = PopupOf(t, popups, paths);
            item.popup = !item.popupRoot.empty();
            item.header = !header.empty() && Below(t, header);
            ClippingOf(camera->camera, panel, item);
            if (label != nullptr) {
                item.text = PlainText(label);
                // Letters the layout left out: a clamped text that does not fit loses its tail.
                item.textCut = Letters(label->get_processedText()) < Letters(label->get_text());
                item.fitsText = label->get_overflowMethod() == UILabelOverflow::ResizeFreely;
            }
            widgets.emplace(t, items.size());
            walked.push_back(t);
            items.push_back(std::move(item));
        }
    }
    // A button a player sees draws a widget of its own or below it, so the buttons are found on the drawn widgets'
    // objects and their parents, each object looked at once: searching every object of the world by its class, for
    // both kinds of button, had been half of a look.
    std::vector<MorvaEngine::Component*> buttons;
    std::unordered_set<Transform*> visited;
    std::vector<Transform*> climbed;  // the objects looked at, in order
    for (Transform* from : walked) {
        for (Transform* t = from; managed::IsAlive(t) && visited.insert(t).second; t = t->get_parent()) {
            climbed.push_back(t);
            ButtonsOn(t->get_gameObject(), buttons);
        }
    }
    for (MorvaEngine::Component* button : buttons) AddButton(items, widgets, popups, header, paths, button);
    AddColliders(items, cameras, climbed, popups, header, paths);
    return items;
}

void ButtonsOn(MorvaEngine::GameObject* go, std::vector<MorvaEngine::Component*>& buttons) {
    if (go->GetComponent<UIButton>() != nullptr) {
        managed::Array<UIButton*>* own = go->GetComponents<UIButton>();
        for (int32_t i = 0; own != nullptr && i < own->Length(); ++i) buttons.push_back((*own)[i]);
    } else if (go->GetComponent<Vantor::Common::ButtonController>() != nullptr) {
        managed::Array<Vantor::Common::ButtonController*>* own = go->GetComponents<Vantor::Common::ButtonController>();
        for (int32_t i = 0; own != nullptr && i < own->Length(); ++i) buttons.push_back((*own)[i]);
    } else if (UIToggle* toggle = go->GetComponent<UIToggle>(); toggle != nullptr) {
        // A check box or a tab a player ticks is a button too: one showing nothing but its frame (its tick hidden
        // while it is off) says nothing of what it does.
        buttons.push_back(toggle);
    }
}

const ScreenCheckContext& ScreenContext() {
    static ScreenCheckContext context;
    static int32_t read = -1;
    context.width = float(MorvaEngine::Screen::get_width());
    context.height = float(MorvaEngine::Screen::get_height());
    using Vantor::Model::Orvels::BaseMasterData;
    using Vantor::Model::Orvels::MDictionary;
    Vantor::Model::Orvels::RecordCache* cache = BaseMasterData::GetCache<MDictionary>();
    const int32_t count = cache != nullptr ? cache->get_Count() : 0;
    if (count == read || cache == nullptr) return context;
    read = count;
    context.formatKeys.clear();
    context.dictionaryKeys.clear();
    cache->ForEach([](System::String* key, Vantor::Model::Orvels::BaseMasterData* value) {
        if (key != nullptr) context.dictionaryKeys.insert(managed::ToUTF8(key));
        auto* entry = managed::As<MDictionary*>(value);
        if (entry == nullptr) return;
        AddFormatKeys(managed::ToUTF8(entry->get_ContentJa()), context.formatKeys);
        AddFormatKeys(managed::ToUTF8(entry->get_ContentEn()), context.formatKeys);
    });
    return context;
}

}  // namespace Sample
