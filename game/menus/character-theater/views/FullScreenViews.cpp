/*
 * Measures the screen and drives the sheets that cover it. Each view publishes itself as its
 * class's instance in Awake and does its measuring or texture making in Start, so other views can
 * find it early but should use its results only after Start. The fill sheet switches its alpha
 * directly, while the fading sheet picks a texture and leaves alpha and shown state to the
 * FadableView on the same object.
 */
#include "game/menus/character-theater/views/FullScreenViews.h"

#include <cmath>

#include "game/menus/character-theater/views/FadableView.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Color;
using MorvaEngine::Texture2D;

Texture2D* MakeSolidTexture(Color color) {
    constexpr int32_t kSide = 4;
    auto* texture = managed::New<Texture2D>(kSide, kSide, MorvaEngine::TextureFormat::RGBA32, false);
    auto* pixels = managed::Array<Color>::New(kSide * kSide);
    for (Color& pixel : *pixels) pixel = color;
    // The array holds 4 * 4 = 16 colours, one for each pixel; both sizes derive from kSide and
    // must stay in step.
    texture->SetPixels(pixels);
    // SetPixels writes only the copy in main memory; Apply uploads it for drawing.
    texture->Apply();
    return texture;
}

System::Action* SharedNoOpCallback() {
    // Created on the first call and kept by the static root, so later calls return the same
    // delegate without allocating.
    static managed::StaticRoot<System::Action> noOp{managed::StaticImage::Game};
    if (noOp.Get() == nullptr) noOp = managed::NewDelegate<System::Action>([] {});
    return noOp.Get();
}

void FullScreenSizeView::Awake() {
    instance = this;
    widget = GetComponent<UIWidget>();
}

void FullScreenSizeView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void FullScreenSizeView::Start() {
    UIRect* parent = widget->get_parent();
    // Without a parent rectangle the sides are read in world space.
    managed::Array<MorvaEngine::Vector3>* sides =
        widget->GetSides(managed::IsAlive(parent) ? parent->get_cachedTransform() : nullptr);
    const MorvaEngine::Vector3* s = sides->Get();
    // The sides come in the order left, top, right, bottom. Adding absolute values gives the size
    // as long as the origin lies between opposite sides: -580 and 580 give 1160, and so do -500
    // and 660.
    width = static_cast<int32_t>(std::fabs(s[0].x) + std::fabs(s[2].x));
    height = static_cast<int32_t>(std::fabs(s[1].y) + std::fabs(s[3].y));
}

// With a width of 1160, column 1 is 96.67 - 580 = -483.33, cut to -483, and column 11 gives 483;
// cutting toward zero keeps the two halves symmetrical. The number is not checked, so 13 lies one
// column beyond the right edge.
int32_t FullScreenSizeView::GetXByPositionNumber(int32_t n) const {
    const float w = static_cast<float>(width);
    return static_cast<int32_t>(static_cast<float>(n) * (w / 12.0f) - w * 0.5f);
}

void FullScreenFillView::Awake() {
    instance = this;
    texture = GetComponent<UITexture>();
}

void FullScreenFillView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void FullScreenFillView::Start() {
    isFilled = true;
    texture->set_mainTexture(MakeSolidTexture(Color{0, 0, 0, 1}));
}

void FullScreenFillView::Fill() {
    texture->set_alpha(1.0f);
    isFilled = true;
}

// Only alpha and flag change; the texture stays assigned, so Fill can bring the sheet back at
// once. An outward slide calls this when it takes over the covering.
void FullScreenFillView::UnFill() {
    texture->set_alpha(0.0f);
    isFilled = false;
}

bool FullScreenFadableView::get_IsShown() const { return fade->get_IsShown(); }

void FullScreenFadableView::Awake() {
    fade = GetComponent<FadableView>();
    instance = this;
}

void FullScreenFadableView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void FullScreenFadableView::Start() {
    // Both textures are made once and held here, so a change of colour only swaps references. They
    // are empty until Start has run, so a colour should not be chosen before that.
    black = MakeSolidTexture(Color{0, 0, 0, 1});
    white = MakeSolidTexture(Color{1, 1, 1, 1});
}

void FullScreenFadableView::SetColor(FullScreenColor color) {
    if (color == FullScreenColor::White) {
        GetComponent<UITexture>()->set_mainTexture(white.Get());
    } else if (color == FullScreenColor::Black) {
        GetComponent<UITexture>()->set_mainTexture(black.Get());
    }
}

MorvaEngine::Coroutine* FullScreenFadableView::FadeIn(FadeSpeed speed, FullScreenColor color) {
    // The colour is set before the fade begins, so no frame of it is drawn in the previous colour.
    SetColor(color);
    return fade->FadeIn(speed);
}

// Takes no colour: the sheet fades out in whichever one was set last.
MorvaEngine::Coroutine* FullScreenFadableView::FadeOut(FadeSpeed speed) { return fade->FadeOut(speed); }

void FullScreenFadableView::Show(FullScreenColor color) {
    SetColor(color);
    fade->Show();
}

void FullScreenFadableView::Hide() { fade->Hide(); }

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(FullScreenSizeView) {
    MORVA_FIELD(widget);
    MORVA_FIELD(width, managed::FieldAttr::Private);
    MORVA_FIELD(height, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(Width);
    MORVA_GETTER(Height);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(GetXByPositionNumber);
}

MORVA_BIND(FullScreenFillView) {
    MORVA_FIELD(texture);
    MORVA_FIELD(isFilled, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsFilled);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(Fill);
    MORVA_METHOD(UnFill);
}

MORVA_BIND(FullScreenFadableView) {
    MORVA_FIELD(fade);
    MORVA_FIELD(black);
    MORVA_FIELD(white);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShown);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(SetColor, managed::MethodAttr::Private);
    MORVA_METHOD(FadeIn);
    MORVA_METHOD(FadeOut);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
}
