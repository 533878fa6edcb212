/*
 * Most of these components do their work when something outside calls them: a plate is filled in
 * from a character, a button press moves an index on, a server reply switches a shake. The clouds
 * and the render queue widget work on each update instead. The longest path is the widget's:
 * get_material builds material copies from the renderer, OnUpdate writes the draw call's queue
 * into them, and OnDestroy destroys them. The bind blocks list the fields and methods by name for
 * the managed side.
 */
#include "game/menus/my-page/MyPageWidgets.h"

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/api/MissionApi.h"
#include "game/common/I18n.h"
#include "game/common/SimpleRequest.h"
#include "game/model/CharacterModel.h"
#include "game/model/MissionResponse.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::MyPage {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Material;
using MorvaEngine::Quaternion;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
}  // namespace

// --- NamePlateView ---

void NamePlateView::Initialize(Transform* parent, Model::CharacterModel* character) {
    // Checked before anything is written, so a null character leaves the labels, stars and
    // transform as they were.
    if (character == nullptr) managed::ThrowNullReference();
    name->set_text(Vantor::I18n::GetMessage(character->get_Name(), nullptr));
    // Level 12 gives "Lv.12"; unlike the name, this text does not go through the message table.
    level->set_text(System::String::Concat(
        MORVA_LITERAL("Lv."), System::String::NewUtf16(managed::corlib::ToString(character->get_Level()))));
    SetRarity(character->get_Rarity());
    Transform* transform = get_transform();
    transform->set_parent(parent);
    // Local values are relative to the parent, so position and scale are set after set_parent; set
    // earlier, they would be measured against the previous parent.
    transform->set_localPosition(Vector3{0.0f, 250.0f, 0.0f});
    transform->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
}

void NamePlateView::SetRarity(int32_t n) {
    Transform* stars = rarity->get_transform();
    const int32_t count = stars->get_childCount();
    // With five star children and n = 3, indices 0 to 2 are switched on and 3 and 4 off. An n of
    // zero or less hides the whole row, and an n above the child count shows all of it.
    for (int32_t i = 0; i < count; ++i) stars->GetChild(i)->get_gameObject()->SetActive(i < n);
    if (statusTable) statusTable->Reposition();
    Transform* label = level->get_transform();
    // The offset is added to wherever the label stands at this moment, so this step has to follow
    // the table's layout.
    label->set_localPosition(label->get_localPosition() + labelOffsetLocation);
}

// --- Vibrator ---

void Vibrator::Awake() { logger = Pinwale::Logger::Get<Vibrator>(); }

void Vibrator::set_IsEnabled(bool value) {
    // Setting the same value again does nothing, so a shake that is already running is not started
    // a second time.
    if (isEnabled == value) return;
    isEnabled = value;
    if (value) {
        Vibrate();
        return;
    }
    // The tween is stopped first and the rotation reset second: stopping can leave the object at
    // any angle of the shake, and a tween still running could turn it again after the reset.
    TweenKit::Tween::Stop(get_gameObject());
    get_transform()->set_localRotation(Quaternion::get_identity());
}

// Starts a shake about z of strength 10 that lasts vibrateTime after a wait of stopTime. With the
// defaults that is one second of shaking after two seconds of rest, looping until
// set_IsEnabled(false) stops it.
void Vibrator::Vibrate() {
    GameObject* self = get_gameObject();
    TweenKit::Tween::ShakeRotation(
        self, TweenKit::MakeHash("z", 10.0f, "time", vibrateTime, "delay", stopTime, "looptype", "loop", "oncomplete",
                                 "CompleteHandler", "oncompletetarget", static_cast<System::Object*>(self)));
}

// Named as a string in Vibrate's tween arguments, so a rename has to change both places. It puts
// the rotation back to upright when the tween reports completion.
void Vibrator::CompleteHandler() { get_transform()->set_localRotation(Quaternion::get_identity()); }

// Sends the request and returns at once; the shake changes later, inside the success callback. A
// failed request is only logged and leaves the shake in its current state.
void Vibrator::LoadCompleteMissionInfo() {
    Vibrator* self = this;
    auto* onSuccess = managed::NewDelegate<Pinwale::Action<Model::MissionResponse*>>([self](Model::MissionResponse* r) {
        // The reply can arrive after this component has been destroyed. Then no member may be
        // used, so the message goes to a freshly fetched logger and the shake is left alone.
        if (!managed::IsAlive(self)) {
            Pinwale::Logger::Get<Vibrator>()->Debug(
                System::String::Concat(MORVA_LITERAL(">> success: "), r ? r->ToString() : nullptr));
            return;
        }
        // This runs only when the two flags differ, so negating the current one gives exactly the
        // reply's value. A null reply changes nothing.
        if (r != nullptr && r->get_IsVibration() != self->isEnabled) self->set_IsEnabled(!self->isEnabled);
        if (self->logger)
            self->logger->Debug(System::String::Concat(MORVA_LITERAL(">> success: "), r ? r->ToString() : nullptr));
    });
    auto* onError = managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
        [self](Vantor::Common::HTTPResponseWrapper* error) {
            // The member logger is used only while the component is alive and has one; otherwise
            // the class logger is fetched again, so the error is logged in either case.
            Pinwale::ILogger* log =
                managed::IsAlive(self) && self->logger ? self->logger : Pinwale::Logger::Get<Vibrator>();
            log->Error(System::String::Concat(MORVA_LITERAL(">> error: "), error ? error->ToString() : nullptr));
        });
    managed::New<Vantor::Common::Api::MissionApi>()->GetCompleteMission(onSuccess, onError, false);
}

// --- CloudView ---

void CloudView::Start() {
    screenWidth = MorvaEngine::Screen::get_width();
    const float scale = get_transform()->get_localScale().x;
    // A scale of 0.5 gives a speed of 3, 1 gives 12 and 2 gives 48, in local units per second.
    speed = scale * scale * 12.0f;
}

void CloudView::Update() {
    Transform* transform = get_transform();
    Vector3 position = transform->get_localPosition();
    position.x -= speed * MorvaEngine::Time::get_deltaTime();
    // Adding two widths instead of assigning a fixed position keeps the overshoot: with a width of
    // 640, a cloud at -643 moves to 637, so the spacing between clouds of equal speed is
    // preserved.
    if (position.x <= float(-screenWidth)) position.x += 2.0f * float(screenWidth);
    transform->set_localPosition(position);
}

// --- ButtonChangeBackground ---

void ButtonChangeBackground::ChangeBackground() {
    const int32_t count = Backgrounds->get_Count();
    if (count == 0) return;
    // With three backgrounds the index runs 0, 1, 2 and back to 0. It advances before anything is
    // shown, so from the default index of 0 the first press shows entry 1.
    currentBackgroundIndex = currentBackgroundIndex + 1 >= count ? 0 : currentBackgroundIndex + 1;
    for (int32_t i = 0; i < count; ++i) {
        // A null entry is skipped but still takes its turn in the cycle, and during that turn
        // every other background is off.
        if (GameObject* background = Backgrounds->get_Item(i)) background->SetActive(i == currentBackgroundIndex);
    }
}

// --- ButtonChangeShader ---

namespace {
Transform* FindModel(const char* modelName) {
    GameObject* instance =
        GameObject::Find(System::String::Concat(System::String::New(modelName), MORVA_LITERAL("(Clone)")));
    // Null when the instance is missing; GiveMaterials accepts that and skips the model.
    return managed::IsAlive(instance) ? instance->get_transform()->Find(MORVA_LITERAL("mdl")) : nullptr;
}

void GiveMaterials(Transform* model, ButtonChangeShader::MaterialList* body, ButtonChangeShader::MaterialList* face,
                   int32_t index) {
    // The model and its renderer are checked before the lists are read, so the lists of an absent
    // model are not touched.
    if (!managed::IsAlive(model)) return;
    auto* renderer = model->GetComponent<MorvaEngine::Renderer>();
    if (!managed::IsAlive(renderer)) return;
    // The whole material array is replaced: slot 0 takes the body material and slot 1 the face, an
    // order the model's mesh has to match.
    auto* materials = managed::Array<Material*>::New(2);
    (*materials)[0] = body->get_Item(index);
    (*materials)[1] = face->get_Item(index);
    renderer->set_materials(materials);
}
}  // namespace

// The models are looked up once, here, so they must already be in the scene when this component
// starts.
void ButtonChangeShader::Start() {
    ModelA = FindModel(ModelAName);
    ModelB = FindModel(ModelBName);
    ModelC = FindModel(ModelCName);
}

void ButtonChangeShader::ChangeMaterial() {
    // The length of ModelABody alone sets the cycle. The other lists are read at the same index,
    // so those of each model present need at least as many entries.
    const int32_t count = ModelABody->get_Count();
    if (count == 0) return;
    currentMaterialIndex = currentMaterialIndex + 1 >= count ? 0 : currentMaterialIndex + 1;
    GiveMaterials(ModelA.Get(), ModelABody.Get(), ModelAFace.Get(), currentMaterialIndex);
    GiveMaterials(ModelB.Get(), ModelBBody.Get(), ModelBFace.Get(), currentMaterialIndex);
    GiveMaterials(ModelC.Get(), ModelCBody.Get(), ModelCFace.Get(), currentMaterialIndex);
}

MORVA_BIND(NamePlateView) {
    MORVA_FIELD(labelOffsetLocation);
    MORVA_FIELD(name);
    MORVA_FIELD(level);
    MORVA_FIELD(rarity);
    MORVA_FIELD(statusTable);
    MORVA_METHOD(Initialize).Params("parent, character");
    MORVA_METHOD(SetRarity).Params("n");
}

MORVA_BIND(Vibrator) {
    using namespace managed;
    // Not serialized, as Awake fetches it anew.
    MORVA_FIELD(logger, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(isEnabled, FieldAttr::Private);
    MORVA_FIELD(vibrateTime);
    MORVA_FIELD(stopTime);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_PROPERTY(IsEnabled);
    MORVA_METHOD(Vibrate);
    MORVA_METHOD(CompleteHandler);
    MORVA_METHOD(LoadCompleteMissionInfo);
}

MORVA_BIND(CloudView) {
    using namespace managed;
    MORVA_FIELD(screenWidth, FieldAttr::Private);
    MORVA_FIELD(speed, FieldAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}

MORVA_BIND(ButtonChangeBackground) {
    MORVA_FIELD(Backgrounds);
    MORVA_FIELD(currentBackgroundIndex);
    MORVA_METHOD(ChangeBackground);
}

MORVA_BIND(ButtonChangeShader) {
    using namespace managed;
    MORVA_FIELD(ModelABody);
    MORVA_FIELD(ModelAFace);
    MORVA_FIELD(ModelBBody);
    MORVA_FIELD(ModelBFace);
    MORVA_FIELD(ModelCBody);
    MORVA_FIELD(ModelCFace);
    MORVA_FIELD(ModelA, FieldAttr::Private);
    MORVA_FIELD(ModelB, FieldAttr::Private);
    MORVA_FIELD(ModelC, FieldAttr::Private);
    MORVA_FIELD(currentMaterialIndex, FieldAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(ChangeMaterial);
}

}  // namespace Vantor::Menus::MyPage

// --- UIWidgetParticle ---

using MorvaEngine::Material;

MorvaEngine::Renderer* UIWidgetParticle::get_cachedRenderer() {
    // A lookup that finds nothing is not remembered as final: the next call tries again, so a
    // renderer added later is still picked up.
    if (!mRenderer) mRenderer = GetComponent<MorvaEngine::Renderer>();
    return mRenderer.Get();
}

// One missing or destroyed entry fails the whole array. Callers rely on this to read element 0 and
// loop over the rest without further checks.
bool UIWidgetParticle::CheckMaterial(MaterialArray* materials) {
    if (materials == nullptr || materials->Length() == 0) return false;
    for (int32_t i = 0; i < materials->Length(); ++i)
        if (!managed::IsAlive((*materials)[i])) return false;
    return true;
}

bool UIWidgetParticle::ExistSharedMaterial0() {
    MorvaEngine::Renderer* renderer = get_cachedRenderer();
    // Every slot is tested, not just the first, so an empty second slot also gives false.
    return managed::IsAlive(renderer) && CheckMaterial(renderer->get_sharedMaterials());
}

Material* UIWidgetParticle::get_material() {
    if (!ExistSharedMaterial0()) {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("Renderer or Material is not found."));
        return nullptr;
    }
    MorvaEngine::Renderer* renderer = get_cachedRenderer();
    MaterialArray* shared = renderer->get_sharedMaterials();
    if (allowSharedMaterial) return (*shared)[0];
    // Copies are made on the first call and reused afterwards; they are rebuilt only if the array
    // fails the check, for instance because one copy was destroyed.
    if (!CheckMaterial(mMats.Get())) {
        // Private copies, so a queue set here never reaches other users of the shared materials.
        auto* copies = MaterialArray::New(shared->Length());
        for (int32_t i = 0; i < shared->Length(); ++i) {
            Material* copy = managed::New<Material>((*shared)[i]);
            copy->set_name(System::String::Concat((*shared)[i]->get_name(), MORVA_LITERAL(" (Copy)")));
            (*copies)[i] = copy;
        }
        mMats = copies;
        // The renderer is handed the copies only in play mode; outside it, it keeps the materials
        // it already has.
        if (MorvaEngine::Application::get_isPlaying() && CheckMaterial(mMats.Get()))
            renderer->set_materials(mMats.Get());
    }
    return (*mMats)[0];
}

// Neither setter touches mMats or the renderer here; both pass the value on to the base class.
void UIWidgetParticle::set_material(Material* value) { UIWidget::set_material(value); }
void UIWidgetParticle::set_shader(MorvaEngine::Shader* value) { UIWidget::set_shader(value); }

MorvaEngine::Shader* UIWidgetParticle::get_shader() {
    if (allowSharedMaterial) {
        if (!ExistSharedMaterial0()) return nullptr;
        return (*get_cachedRenderer()->get_sharedMaterials())[0]->get_shader();
    }
    // Unlike get_material, this makes no copies, so it returns null until get_material has built
    // them.
    return CheckMaterial(mMats.Get()) ? (*mMats)[0]->get_shader() : nullptr;
}

void UIWidgetParticle::OnUpdate() {
    UIWidget::OnUpdate();
    if (!drawCall) return;
    if (allowSharedMaterial) {
        if (!ExistSharedMaterial0()) return;
        renderQueue = drawCall->get_finalRenderQueue();
        MaterialArray* shared = get_cachedRenderer()->get_sharedMaterials();
        // In this mode the queue is written into the shared materials themselves, so everything
        // else that uses them is moved to the same queue.
        for (int32_t i = 0; i < shared->Length(); ++i) (*shared)[i]->set_renderQueue(renderQueue);
        return;
    }
    if (!CheckMaterial(mMats.Get())) return;
    // The queue is read again on each update, so the copies follow the draw call when its place in
    // the order changes.
    renderQueue = drawCall->get_finalRenderQueue();
    for (int32_t i = 0; i < mMats->Length(); ++i) {
        Material* copy = (*mMats)[i];
        if (copy->get_renderQueue() != renderQueue) copy->set_renderQueue(renderQueue);
    }
}

void UIWidgetParticle::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    // Far outside any panel: it only gives the widget a draw call.
    const Vector3 away{10000.0f, 10000.0f, 0.0f};
    // All four corners lie on one point, so the quad has no area. The positions, texture
    // coordinates and colours must stay at four each, one per vertex.
    for (int32_t i = 0; i < 4; ++i) verts->Add(away);
    uvs->Add(Vector2{0.0f, 0.0f});
    uvs->Add(Vector2{0.0f, 1.0f});
    uvs->Add(Vector2{1.0f, 1.0f});
    uvs->Add(Vector2{1.0f, 0.0f});
    const Color32 colour = Color32::FromColor(get_color());
    for (int32_t i = 0; i < 4; ++i) cols->Add(colour);
}

void UIWidgetParticle::OnDestroy() {
    if (mMats) {
        // Only the copies belong to this widget, so only they are destroyed; the shared materials
        // they were made from are left alone.
        for (int32_t i = 0; i < mMats->Length(); ++i) MorvaEngine::Object::DestroyImmediate((*mMats)[i]);
        mMats = nullptr;
    }
    UIWidget::OnDestroy();
}

MORVA_BIND(UIWidgetParticle) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_FIELD(allowSharedMaterial);
    // These three are working state and are not saved: the renderer is looked up on demand, the
    // queue is read from the draw call in OnUpdate, and the copies are made by get_material.
    MORVA_FIELD(mRenderer, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(renderQueue, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mMats, FieldAttr::Private | FieldAttr::NotSerialized);
    // Bound as a getter alone, since the class has no setter for it.
    MORVA_GETTER(cachedRenderer);
    MORVA_METHOD(ExistSharedMaterial0);
    MORVA_METHOD(CheckMaterial).Params("materials");
    MORVA_PROPERTY(material, kVirtual);
    MORVA_PROPERTY(shader, kVirtual);
    MORVA_METHOD(OnFill, kVirtual);
    MORVA_METHOD(OnDestroy);
}
