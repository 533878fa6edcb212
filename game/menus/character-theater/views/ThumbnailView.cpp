/*
 * Lays out a row of reward thumbnails and drives their fading and twinkling. FadeIn copies the
 * given things, fills one slot per thing, hides the slots left over, then positions the row and
 * fades it through the FadableView beside it. Changing the scale, spacing, position or height lays
 * the row out again at once from the stored things. Each slot moves its thumbnail and its twinkle
 * effect together, and its alpha of 1 or 0 tells the row whether it takes part.
 */
#include "game/menus/character-theater/views/ThumbnailView.h"

#include <algorithm>

#include "game/common/CommonThumbnail.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/ObtainableThings.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/List.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::CharacterTheater {

// --- one slot ---------------------------------------------------------------------------------------

bool ThumbnailItemView::get_IsShown() {
    // The exact comparison works because this class writes only 1 and 0 to the alpha. A thumbnail
    // that is missing or destroyed counts as not shown.
    UIWidget* thumbnail = holder->get_ThumbnailWidget();
    return managed::IsAlive(thumbnail) && thumbnail->get_alpha() == 1.0f;
}

void ThumbnailItemView::Awake() { twinkling->SetActive(false); }

void ThumbnailItemView::SetThumbnail(Model::IObtainableThings* thing) {
    // The holder builds its view at its Start; a slot filled before that builds it here.
    holder->Initialize();
    managed::Ref<UIWidget> thumbnail = holder->get_ThumbnailWidget();
    // A reused slot may still be at alpha 0 from Hide.
    thumbnail->set_alpha(1.0f);
    holder->Initialize(thing);
}

void ThumbnailItemView::Positioning(float x, float y, float scale) {
    MorvaEngine::Transform* own = holder->get_transform();
    own->set_localPosition(MorvaEngine::Vector3{x, y, 0.0f});
    own->set_localScale(MorvaEngine::Vector3{scale, scale, 1.0f});
    // A row at 90 percent gives a thumbnail scale of 0.9 and a twinkle scale of 0.8.
    const float twinkle = scale * 0.8888889f;
    MorvaEngine::Transform* effect = twinkling->get_transform();
    effect->set_localPosition(MorvaEngine::Vector3{x, y, 0.0f});
    effect->set_localScale(MorvaEngine::Vector3{twinkle, twinkle, 1.0f});
}

void ThumbnailItemView::Hide() {
    if (UIWidget* thumbnail = holder->get_ThumbnailWidget(); managed::IsAlive(thumbnail)) thumbnail->set_alpha(0.0f);
    twinkling->SetActive(false);
}

MorvaEngine::Coroutine* ThumbnailItemView::Twinkling() { return StartCoroutine(TwinklingImpl()); }

managed::Enumerator ThumbnailItemView::TwinklingImpl() {
    // Off for the rest of a frame, so the effect starts over when it comes back.
    if (twinkling->get_activeSelf()) {
        twinkling->SetActive(false);
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    }
    // When the effect was already off, this is reached without waiting a frame.
    twinkling->SetActive(true);
}

// --- the row ----------------------------------------------------------------------------------------

void ThumbnailView::Awake() {
    instance = this;
    if (things == nullptr) things = managed::New<ThingList>();
    fade = GetComponent<FadableView>();
    widget = GetComponent<UIWidget>();
}

void ThumbnailView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

MorvaEngine::Coroutine* ThumbnailView::FadeIn(ThingList* newThings) {
    // The row keeps its own copy, because later layouts count these things again. newThings must
    // be a different list from things, which is emptied first.
    things->Clear();
    for (int32_t i = 0; i < newThings->get_Count(); ++i) things->Add(newThings->get_Item(i));
    for (int32_t i = 0; i < thumbnails->Length(); ++i) {
        managed::Ptr<ThumbnailItemView> slot = (*thumbnails)[i];
        if (i < things->get_Count()) {
            slot->SetThumbnail(managed::InterfaceCast<Model::IObtainableThings>(things->get_Item(i)));
        } else {
            slot->Hide();
        }
    }
    // Comes after the list is filled, as the row's width depends on the number of things.
    Positioning();
    return fade->FadeIn(FadeSpeed::Fast);
}

MorvaEngine::Coroutine* ThumbnailView::FadeOut() { return fade->FadeOut(FadeSpeed::Fast); }

// Unlike FadeOut, which leaves the slots at alpha 1 inside the faded row, this also resets them
// once the fade has ended.
managed::Enumerator ThumbnailView::FadeOutImpl() {
    co_yield fade->FadeOut(FadeSpeed::Fast);
    HideAllTwinkling();
}

void ThumbnailView::Hide() {
    fade->Hide();
    HideAllTwinkling();
}

void ThumbnailView::TwinklingAll() {
    for (int32_t i = 0; i < thumbnails->Length(); ++i) {
        managed::Ptr<ThumbnailItemView> slot = (*thumbnails)[i];
        if (slot->get_IsShown()) slot->Twinkling();
    }
}

// Hides the thumbnails as well as their twinkles, since the slot's Hide does both.
void ThumbnailView::HideAllTwinkling() {
    for (int32_t i = 0; i < thumbnails->Length(); ++i) {
        managed::Ptr<ThumbnailItemView> slot = (*thumbnails)[i];
        if (slot->get_IsShown()) slot->Hide();
    }
}

// With three things and a padding of 50, the first slot is 50 left of the position's x, the second
// on it and the third 50 right of it. An empty row moves nothing.
void ThumbnailView::Positioning() {
    managed::Ref<FullScreenSizeView> screen = FullScreenSizeView::get_Instance();
    const int32_t count = things->get_Count();
    // Centred on the position's x; the spacing's half in whole units.
    int32_t x = screen->GetXByPositionNumber(positionNum) - (padding * (count - 1)) / 2;
    // The negative of what get_Y computes by default, so an untouched y puts the row at local
    // height 0. With a height of 640 and an anchor of 100, dy is -270 and y is 270; writing 300 to
    // y raises the row by 30.
    const int32_t dy = (widget->bottomAnchor->absolute - screen->get_Height()) / 2;
    const float scale = float(expand) / 100.0f;
    for (int32_t i = 0; i < count; ++i) {
        managed::Ptr<ThumbnailItemView>((*thumbnails)[i])->Positioning(float(x), float(dy + get_Y()), scale);
        x += padding;
    }
}

// Like the other setters, this lays out immediately and so needs the widget and list that Awake
// sets up.
void ThumbnailView::set_Expand(int32_t value) {
    expand = value;
    Positioning();
}

void ThumbnailView::set_Padding(int32_t value) {
    padding = value;
    Positioning();
}

void ThumbnailView::set_PositionNumber(int32_t value) {
    positionNum = value;
    Positioning();
}

int32_t ThumbnailView::get_Y() {
    // -1 marks a height not computed yet. The result is stored, so later changes to the screen or
    // the anchor do not alter it.
    if (y == -1) {
        managed::Ref<FullScreenSizeView> screen = FullScreenSizeView::get_Instance();
        y = (screen->get_Height() - widget->bottomAnchor->absolute) / 2;
    }
    return y;
}

void ThumbnailView::set_Y(int32_t value) {
    // Raising negatives to 0 also keeps a written value from matching the -1 marker: writing -1
    // gives 0, not the default height.
    y = std::max(0, value);
    Positioning();
}

}  // namespace Vantor::Menus::CharacterTheater

using Vantor::Menus::CharacterTheater::ThumbnailItemView;
using Vantor::Menus::CharacterTheater::ThumbnailView;

MORVA_BIND(ThumbnailItemView) {
    MORVA_FIELD(holder);
    MORVA_FIELD(twinkling);
    MORVA_GETTER(IsShown);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetThumbnail).Params("thing");
    MORVA_METHOD(Positioning).Params("x, y, scale");
    MORVA_METHOD(Hide);
    MORVA_METHOD(Twinkling);
    MORVA_METHOD(TwinklingImpl, managed::MethodAttr::Private);
}

MORVA_BIND(ThumbnailView) {
    namespace FieldAttr = managed::FieldAttr;
    MORVA_STATIC_FIELD(instance, FieldAttr::Private);
    MORVA_FIELD(thumbnails);
    MORVA_FIELD(things);
    MORVA_FIELD(expand);
    MORVA_FIELD(padding);
    MORVA_FIELD(positionNum);
    MORVA_FIELD(y);
    MORVA_FIELD(fade, FieldAttr::Private);
    MORVA_FIELD(widget, FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(FadeIn).Params("things");
    MORVA_METHOD(FadeOut);
    MORVA_METHOD(FadeOutImpl);
    MORVA_METHOD(Hide);
    MORVA_METHOD(TwinklingAll);
    MORVA_METHOD(HideAllTwinkling);
    MORVA_METHOD(Positioning);
    MORVA_PROPERTY(Expand);
    MORVA_PROPERTY(Padding);
    MORVA_PROPERTY(PositionNumber);
    MORVA_PROPERTY(Y);
}
