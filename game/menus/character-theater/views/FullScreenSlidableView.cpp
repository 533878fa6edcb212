/*
 * Runs a slide as a coroutine that places the container and its two parts, starts a linear tween
 * and then waits for it. The tween calls back by name: each update moves the container's left and
 * right anchors, and the completion sets the flag that ends the wait. Side, direction and that
 * flag are members shared by the coroutine and the callbacks, so they describe one slide at a
 * time. Sizes come from FullScreenSizeView, which must have measured the screen before this view's
 * Start.
 */
#include "game/menus/character-theater/views/FullScreenSlidableView.h"

#include "game/menus/character-theater/views/FullScreenViews.h"
#include "platform/managed/Binding.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Transform;
using MorvaEngine::Vector3;

namespace {

void SetAnchor(UIRect::AnchorPoint* anchor, Transform* target, float relative, int32_t absolute) {
    anchor->target = target;
    anchor->relative = relative;
    anchor->absolute = absolute;
}

// Slides that move the container right to left as the value grows.
bool MovesLeftward(FullScreenSlidableViewSide side, bool isSlideOut) {
    // Right in and Left out move leftward; Left in and Right out move rightward. Setup and
    // OnUpdated both ask here, so the start position and the movement agree.
    return (side == FullScreenSlidableViewSide::Right) != isSlideOut;
}

}  // namespace

void FullScreenSlidableView::Awake() {
    instance = this;
    widget = GetComponent<UIWidget>();
    completed = false;
    isShown = false;
}

void FullScreenSlidableView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void FullScreenSlidableView::Start() {
    UISpriteData* data = sprite->get_atlas()->GetSprite(sprite->get_spriteName());
    // The padding is added back because the atlas entry's width and height leave out the trimmed
    // margins; the edge is measured with them.
    spriteSize = MorvaEngine::Vector2{static_cast<float>(data->width + data->paddingLeft + data->paddingRight),
                                      static_cast<float>(data->height + data->paddingTop + data->paddingBottom)};
    // A sprite 50 x 325 on a screen 650 high gives a ratio of 2 and an edge 100 wide. The height
    // is 0 until FullScreenSizeView's Start has run, and the ratio is not worked out again later.
    zoomRatio = static_cast<float>(FullScreenSizeView::get_Instance()->get_Height()) / spriteSize.y;
    widget->set_width(0);
    widget->set_alpha(0.0f);
    texture->set_mainTexture(MakeSolidTexture(MorvaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
}

float FullScreenSlidableView::EnumToSpeed(SlideSpeed speed) { return speed == SlideSpeed::Fast ? 0.4f : 0.75f; }

// Truncated to whole units. Every layout step goes through this value, so body and edge meet
// without a gap.
int32_t FullScreenSlidableView::EdgeWidth() const { return static_cast<int32_t>(zoomRatio * spriteSize.x); }

int32_t FullScreenSlidableView::GetTotalWidth() const {
    return FullScreenSizeView::get_Instance()->get_Width() + EdgeWidth();
}

MorvaEngine::Coroutine* FullScreenSlidableView::SlideInFromLeft(SlideSpeed speed) {
    return StartCoroutine(Slide(Side::Left, speed, false));
}
MorvaEngine::Coroutine* FullScreenSlidableView::SlideInFromRight(SlideSpeed speed) {
    return StartCoroutine(Slide(Side::Right, speed, false));
}
MorvaEngine::Coroutine* FullScreenSlidableView::SlideOutToLeft(SlideSpeed speed) {
    return StartCoroutine(Slide(Side::Left, speed, true));
}
MorvaEngine::Coroutine* FullScreenSlidableView::SlideOutToRight(SlideSpeed speed) {
    return StartCoroutine(Slide(Side::Right, speed, true));
}

void FullScreenSlidableView::Hide() {
    widget->set_alpha(0.0f);
    isShown = false;
}

managed::Enumerator FullScreenSlidableView::Slide(Side side, SlideSpeed speed, bool isSlideOut) {
    FullScreenFillView* fill = FullScreenFillView::get_Instance();
    // No yield stands between dropping the fill sheet and Setup making this one opaque, so the
    // screen stays covered as one takes over from the other.
    if (isSlideOut && managed::IsAlive(fill) && fill->get_IsFilled()) fill->UnFill();
    Setup(side, isSlideOut);
    // Cleared before the tween starts: a value left true by the previous slide would end the wait
    // below at once.
    completed = false;
    // The update callback receives only the tween's number, so side and direction are kept here
    // for it.
    currentSide = side;
    currentIsSlideOut = isSlideOut;
    TweenKit::Tween::ValueTo(
        get_gameObject(), TweenKit::MakeHash("from", 0.0f, "to", static_cast<float>(GetTotalWidth()), "easetype",
                                             TweenKit::EaseType::linear, "time", EnumToSpeed(speed), "onupdate",
                                             "OnUpdated", "oncomplete", "OnCompleted", "oncompleteparams", isSlideOut));
    while (!completed) co_yield nullptr;
}

// Puts the container at its position for tween value 0. With a total of 1260, Right in starts at 0
// to 1260 from the panel's right side, wholly off screen, and Right out starts at -1260 to 0,
// covering it. Left uses the same offsets from the panel's left side, with the directions swapped.
void FullScreenSlidableView::Setup(Side side, bool isSlideOut) {
    Transform* panel = widget->get_cachedTransform()->get_parent();
    const float relative = side == Side::Right ? 1.0f : 0.0f;
    const int32_t total = GetTotalWidth();
    const bool leftward = MovesLeftward(side, isSlideOut);
    SetAnchor(widget->leftAnchor, panel, relative, leftward ? 0 : -total);
    SetAnchor(widget->rightAnchor, panel, relative, leftward ? total : 0);

    Transform* edge = sprite->get_cachedTransform();
    Vector3 scale = edge->get_localScale();
    // The edge art is mirrored for the right side, where it sits at the container's left end
    // instead of its right end.
    scale.x = side == Side::Right ? -1.0f : 1.0f;
    edge->set_localScale(scale);

    // The container is placed before its parts, since they are anchored to it, and is made visible
    // only once everything is in position.
    widget->ResetAndUpdateAnchors();
    LayoutParts(side);
    widget->set_alpha(1.0f);
}

// The edge goes on the end that faces the screen: right for Left, left for Right. The body takes
// the rest, so a container of 1260 with an edge of 100 leaves 1160, the screen's full width.
void FullScreenSlidableView::LayoutParts(Side side) {
    Transform* container = widget->get_cachedTransform();
    const int32_t e = EdgeWidth();
    UIWidget* edge = sprite.Get();
    UIWidget* body = texture.Get();
    if (side == Side::Left) {
        SetAnchor(edge->leftAnchor, container, 1.0f, -e);
        SetAnchor(edge->rightAnchor, container, 1.0f, 0);
        SetAnchor(body->leftAnchor, container, 0.0f, 0);
        SetAnchor(body->rightAnchor, container, 1.0f, -e);
    } else {
        SetAnchor(edge->leftAnchor, container, 0.0f, 0);
        SetAnchor(edge->rightAnchor, container, 0.0f, e);
        SetAnchor(body->leftAnchor, container, 0.0f, e);
        SetAnchor(body->rightAnchor, container, 1.0f, 0);
    }
    for (UIWidget* part : {edge, body}) {
        SetAnchor(part->bottomAnchor, container, 0.0f, 0);
        SetAnchor(part->topAnchor, container, 1.0f, 0);
        part->ResetAndUpdateAnchors();
    }
}

// Both anchors move by the same amount, so the width stays at the total. For Right in with a total
// of 1260, value 0 gives 0 to 1260, value 630 gives -630 to 630, and value 1260 gives -1260 to 0,
// which leaves the edge just past the screen's left side.
void FullScreenSlidableView::OnUpdated(float x) {
    const auto n = static_cast<int32_t>(x);
    const int32_t total = GetTotalWidth();
    if (MovesLeftward(currentSide, currentIsSlideOut)) {
        widget->rightAnchor->absolute = total - n;
        widget->leftAnchor->absolute = -n;
    } else {
        widget->rightAnchor->absolute = n;
        widget->leftAnchor->absolute = n - total;
    }
}

// The flag arrives through the tween's oncompleteparams. IsShown changes only here and in Hide, so
// during a slide it still tells the state before it.
void FullScreenSlidableView::OnCompleted(bool isSlideOut) {
    completed = true;
    isShown = !isSlideOut;
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(FullScreenSlidableView) {
    MORVA_FIELD(sprite);
    MORVA_FIELD(texture);
    MORVA_FIELD(widget);
    MORVA_FIELD(spriteSize);
    MORVA_FIELD(zoomRatio);
    MORVA_FIELD(completed);
    MORVA_FIELD(currentSide);
    MORVA_FIELD(currentIsSlideOut);
    MORVA_FIELD(isShown, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShown);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(SlideInFromLeft);
    MORVA_METHOD(SlideInFromRight);
    MORVA_METHOD(SlideOutToLeft);
    MORVA_METHOD(SlideOutToRight);
    MORVA_METHOD(Hide);
    MORVA_METHOD(EnumToSpeed);
    MORVA_METHOD(GetTotalWidth);
    // Slide passes these two names to the tween as strings, so renaming either method means
    // changing the strings too.
    MORVA_METHOD(OnUpdated);
    MORVA_METHOD(OnCompleted);
    MORVA_METHOD(Slide, managed::MethodAttr::Private);
    MORVA_METHOD(Setup, managed::MethodAttr::Private);
}
