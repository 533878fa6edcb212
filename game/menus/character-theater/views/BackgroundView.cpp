/*
 * Lays out and animates the full-screen picture behind a theater scene, with its margin, a tinted
 * overlay and extra copies of the picture. The adjuster turns texture size, screen size and zoom
 * into anchor offsets, and its tweens feed values back through the OnUpdated methods until an
 * OnCompleted method clears the flag its coroutine waits on. The view hands its picture to one
 * such adjuster and tracks whether a background is shown and which effect is on. Awake must run
 * before the rest in both classes, and Initialize before UseEffect, since they set up what the
 * other methods read.
 */
#include "game/menus/character-theater/views/BackgroundView.h"

#include <cmath>

#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Color;
using MorvaEngine::GameObject;

namespace {
// Writes the absolute offsets alone; whatever the anchors are attached to stays as it was.
void SetBackgroundAnchors(UITexture* tex, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    tex->leftAnchor->absolute = left;
    tex->rightAnchor->absolute = right;
    tex->topAnchor->absolute = top;
    tex->bottomAnchor->absolute = bottom;
}
}  // namespace

// --- AdjusterAsBackground ---

void AdjusterAsBackground::Awake() {
    tex = GetComponent<UITexture>();
    nowZoomAnimation = false;
    nowAlphaAnimation = false;
}

void AdjusterAsBackground::set_Zoom(float value) {
    if (value < 1.0f) {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("Can't scale down background."));
        return;
    }
    zoom = value;
    Adjust();
}

// Recomputes the whole layout from the current texture, screen and zoom, so it can be called
// repeatedly without the zoom adding up. With no texture it changes nothing, and a zoom stored
// meanwhile takes effect at the next call that finds one.
void AdjusterAsBackground::Adjust() {
    if (tex->get_mainTexture() == nullptr) return;
    // Undoes the Filled type that FitToScreen leaves behind.
    tex->set_type(UIBasicSpriteType::Simple);
    FullScreenSizeView* screen = FullScreenSizeView::get_Instance();
    const double W = screen->get_Width();
    const double H = screen->get_Height();
    const double tw = tex->get_mainTexture()->get_width();
    const double th = tex->get_mainTexture()->get_height();
    // Scale starts by matching the screen's width. The height check uses the constant, not the
    // texture's own height: if the scaled constant comes to 500 on a screen 600 high, s grows by
    // 600/500 = 1.2 and the picture becomes wider than the screen.
    double s = W / tw;
    const double reference = std::trunc(s * BackgroundTextureHeightConstant);
    if (reference < H) s *= H / reference;
    // Half the zoomed width, mirrored for the right side so the picture stays centred: s = 1, a
    // texture 1000 wide and zoom 1.5 give -750 and 750.
    const int32_t left = -int32_t(std::trunc(s * tw * 0.5 * double(zoom)));
    int32_t top = int32_t(std::trunc(s * th));
    int32_t bottom = 0;
    // Grow about the point half the screen height up, so the zoom keeps that point in place.
    const double r = (H * 0.5) / th;
    // The extra height is split between top and bottom by r. With s = 1, a texture 800 high, a
    // screen 600 high and zoom 1.5, r is 0.375 and grow is 400, so top goes from 800 to 1050 and
    // bottom from 0 to -150, 1200 in all.
    const double grow = double(top) * (double(zoom) - 1.0);
    top += int32_t(std::trunc((1.0 - r) * grow));
    bottom -= int32_t(std::trunc(r * grow));
    SetBackgroundAnchors(tex.Get(), left, -left, top, bottom);
}

// Stretches the picture to the screen without regard to its proportions or to zoom. The next
// accepted set_Zoom goes through Adjust and replaces this layout.
void AdjusterAsBackground::FitToScreen() {
    tex->set_type(UIBasicSpriteType::Filled);
    FullScreenSizeView* screen = FullScreenSizeView::get_Instance();
    const int32_t W = screen->get_Width();
    // Integer division drops the remainder on both sides alike, so a width of 1001 gives -500 and
    // 500.
    SetBackgroundAnchors(tex.Get(), W / -2, W / 2, screen->get_Height(), 0);
}

MorvaEngine::Coroutine* AdjusterAsBackground::AlphaAnimation(EaseType easeType, System::Action* callback, float start,
                                                             float end, float time) {
    return StartCoroutine(AlphaAnimationImpl(easeType, callback, start, end, time));
}

MorvaEngine::Coroutine* AdjusterAsBackground::ZoomAnimation(EaseType easeType, System::Action* callback, float start,
                                                            float end, float time) {
    return StartCoroutine(ZoomAnimationImpl(easeType, callback, start, end, time));
}

MorvaEngine::Coroutine* AdjusterAsBackground::AlphaAndZoomAnimation(float zoomStart, float zoomEnd,
                                                                    EaseType zoomEaseType, float alphaStart,
                                                                    float alphaEnd, EaseType alphaEaseType, float time,
                                                                    System::Action* callback) {
    return StartCoroutine(AlphaAndZoomAnimationImpl(zoomStart, zoomEnd, zoomEaseType, alphaStart, alphaEnd,
                                                    alphaEaseType, time, callback));
}

// The coroutine only waits; the tween does the work by calling the methods named in its strings.
// There is one flag per adjuster, so alpha animations should not overlap: the first to complete
// would release both waits.
managed::Enumerator AdjusterAsBackground::AlphaAnimationImpl(EaseType easeType, System::Action* callback, float start,
                                                             float end, float time) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    // Raised before the tween starts, so that a completion cannot be overwritten and leave the
    // loop below waiting forever.
    nowAlphaAnimation = true;
    TweenKit::Tween::ValueTo(tex->get_gameObject(),
                             TweenKit::MakeHash("from", start, "to", end, "time", time, "easetype", easeType,
                                                "onupdate", "OnUpdatedAlpha", "oncomplete", "OnCompletedAlpha",
                                                "oncompleteparams", static_cast<System::Object*>(callback)));
    while (nowAlphaAnimation) co_yield nullptr;
}

// Works as the alpha version does, with its own flag, so a zoom and a fade can run at the same
// time.
managed::Enumerator AdjusterAsBackground::ZoomAnimationImpl(EaseType easeType, System::Action* callback, float start,
                                                            float end, float time) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    nowZoomAnimation = true;
    TweenKit::Tween::ValueTo(tex->get_gameObject(),
                             TweenKit::MakeHash("from", start, "to", end, "time", time, "easetype", easeType,
                                                "onupdate", "OnUpdatedZoom", "oncomplete", "OnCompletedZoom",
                                                "oncompleteparams", static_cast<System::Object*>(callback)));
    while (nowZoomAnimation) co_yield nullptr;
}

managed::Enumerator AdjusterAsBackground::AlphaAndZoomAnimationImpl(float zoomStart, float zoomEnd,
                                                                    EaseType zoomEaseType, float alphaStart,
                                                                    float alphaEnd, EaseType alphaEaseType, float time,
                                                                    System::Action* callback) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    // Both are started before the first wait, so they run side by side. They get no callback of
    // their own, which lets the caller's run once, after both have ended.
    MorvaEngine::Coroutine* alpha = AlphaAnimation(alphaEaseType, nullptr, alphaStart, alphaEnd, time);
    MorvaEngine::Coroutine* zooming = ZoomAnimation(zoomEaseType, nullptr, zoomStart, zoomEnd, time);
    co_yield alpha;
    co_yield zooming;
    callback->Invoke();
}

void AdjusterAsBackground::OnUpdatedAlpha(float a) { tex->set_alpha(a); }

// The flag drops before the callback runs, so a callback may start the next alpha animation
// without having its flag cleared afterwards.
void AdjusterAsBackground::OnCompletedAlpha(System::Action* callback) {
    nowAlphaAnimation = false;
    if (callback != nullptr) callback->Invoke();
}

// Going through set_Zoom lays the picture out again at every step and applies the lower limit of
// 1.
void AdjusterAsBackground::OnUpdatedZoom(float z) { set_Zoom(z); }

void AdjusterAsBackground::OnCompletedZoom(System::Action* callback) {
    nowZoomAnimation = false;
    if (callback != nullptr) callback->Invoke();
}

// --- BackgroundView ---

void BackgroundView::Awake() {
    instance = this;
    fade = GetComponent<FadableView>();
}

// Clears the shared instance only if it is still this view: when a second view has woken before
// the first is destroyed, the second stays registered.
void BackgroundView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void BackgroundView::Start() { Initialize(); }

// Margin and picture stay hidden until SetTexture or FillTexture turns them on. The two effect
// textures are made once here and swapped by UseEffect; their alpha of 0.6 lets the picture show
// through.
void BackgroundView::Initialize() {
    fade->Show();
    margin->set_mainTexture(MakeSolidTexture(Color{0, 0, 0, 1}));
    sepiaTexture = MakeSolidTexture(Color{249.0f / 255.0f, 203.0f / 255.0f, 134.0f / 255.0f, 0.6f});
    maskTexture = MakeSolidTexture(Color{0, 0, 0, 0.6f});
    margin->get_gameObject()->SetActive(false);
    image->get_gameObject()->SetActive(false);
}

// The texture has to be in place before Adjust, which reads its size. A null texture still counts
// as shown, but keeps the previous anchors.
void BackgroundView::SetTexture(MorvaEngine::Texture* texture) {
    hasShownTexture = true;
    image->get_Texture()->set_mainTexture(texture);
    image->Adjust();
    margin->get_gameObject()->SetActive(true);
    image->get_gameObject()->SetActive(true);
}

// A null model gives an empty picture. Passing false for showMargin leaves the margin as it is and
// does not hide one already visible.
void BackgroundView::FillTexture(Model::CharacterTheaterResourceManagerModel* resourceModel, int32_t backgroundId,
                                 bool showMargin) {
    image->get_Texture()->set_mainTexture(resourceModel != nullptr ? resourceModel->GetBackground(backgroundId)
                                                                   : nullptr);
    image->FitToScreen();
    if (showMargin) margin->get_gameObject()->SetActive(true);
    image->get_gameObject()->SetActive(true);
    // Depends on the id alone: the reserved transparent background counts as nothing shown, while
    // any other id counts even if no texture was found.
    hasShownTexture = backgroundId != Model::CharacterTheaterResourceManagerModel::ReservedTransparentBackgroundId;
}

void BackgroundView::UseEffect(BackgroundEffectType effectType) {
    switch (effectType) {
        case BackgroundEffectType::Sepia:
            transparentEffect->set_alpha(1.0f);
            transparentEffect->set_mainTexture(sepiaTexture.Get());
            break;
        case BackgroundEffectType::Mask:
            transparentEffect->set_alpha(1.0f);
            transparentEffect->set_mainTexture(maskTexture.Get());
            break;
        case BackgroundEffectType::Default:
            // Hides the overlay but keeps its last texture, which is why the other cases raise
            // alpha again.
            transparentEffect->set_alpha(0.0f);
            break;
    }
    currentEffect = effectType;
}

void BackgroundView::FadeOut() { fade->FadeOut(FadeSpeed::Fast); }

float BackgroundView::get_Zoom() const { return image->get_Zoom(); }
void BackgroundView::set_Zoom(float value) { image->set_Zoom(value); }

// Adds a copy under this view that takes the picture's texture as it is now; a later SetTexture
// does not reach it. The copy is not laid out here, so the caller has to call Adjust, FitToScreen
// or set_Zoom on it. The source object needs a UITexture, which the new adjuster looks up in its
// Awake.
AdjusterAsBackground* BackgroundView::CreatePOV() {
    auto* copy = managed::Cast<GameObject*>(MorvaEngine::Object::Instantiate(povSource.Get()));
    // False keeps the copy's local position, rotation and scale rather than its place in the
    // world.
    copy->get_transform()->SetParent(get_transform(), false);
    auto* adjuster = copy->AddComponent<AdjusterAsBackground>();
    adjuster->get_Texture()->set_mainTexture(image->get_Texture()->get_mainTexture());
    return adjuster;
}

// A count of zero or less gives an empty list, not null.
BackgroundView::AdjusterList* BackgroundView::CreatePOV(int32_t count) {
    auto* list = managed::New<AdjusterList>();
    for (int32_t i = 0; i < count; ++i) list->Add(CreatePOV());
    return list;
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(AdjusterAsBackground) {
    MORVA_GETTER(Texture);
    MORVA_PROPERTY(Zoom);
    MORVA_FIELD(tex, managed::FieldAttr::Private);
    MORVA_FIELD(zoom, managed::FieldAttr::Private);
    MORVA_FIELD(nowZoomAnimation, managed::FieldAttr::Private);
    MORVA_FIELD(nowAlphaAnimation, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Adjust);
    MORVA_METHOD(FitToScreen);
    MORVA_METHOD(AlphaAnimation);
    MORVA_METHOD(ZoomAnimation);
    MORVA_METHOD(AlphaAndZoomAnimation);
    // The tweens refer to these four methods by strings, so a rename has to be made there as well.
    MORVA_METHOD(OnUpdatedAlpha);
    MORVA_METHOD(OnCompletedAlpha);
    MORVA_METHOD(OnUpdatedZoom);
    MORVA_METHOD(OnCompletedZoom);
    MORVA_METHOD(AlphaAnimationImpl, managed::MethodAttr::Private);
    MORVA_METHOD(ZoomAnimationImpl, managed::MethodAttr::Private);
    MORVA_METHOD(AlphaAndZoomAnimationImpl, managed::MethodAttr::Private);
}

MORVA_BIND(BackgroundView) {
    MORVA_GETTER(Instance);
    MORVA_GETTER(HasShownTexture);
    MORVA_GETTER(HasAppliedEffect);
    MORVA_GETTER(Adjuster);
    MORVA_GETTER(EndPageButton);
    MORVA_PROPERTY(Zoom);
    MORVA_FIELD(margin);
    MORVA_FIELD(image);
    MORVA_FIELD(transparentEffect);
    MORVA_FIELD(endPageButton);
    MORVA_FIELD(povSource);
    MORVA_FIELD(fade);
    MORVA_FIELD(sepiaTexture, managed::FieldAttr::Private);
    MORVA_FIELD(maskTexture, managed::FieldAttr::Private);
    MORVA_FIELD(hasShownTexture, managed::FieldAttr::Private);
    MORVA_FIELD(currentEffect, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetTexture);
    MORVA_METHOD(FillTexture);
    MORVA_METHOD(UseEffect);
    MORVA_METHOD(FadeOut);
    // The signatures are spelled out because the name alone does not tell the two overloads apart.
    MORVA_OVERLOAD(CreatePOV, (AdjusterAsBackground * ()));
    MORVA_OVERLOAD(CreatePOV, (BackgroundView::AdjusterList * (int32_t)));
}
