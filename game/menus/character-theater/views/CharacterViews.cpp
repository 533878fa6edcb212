/*
 * Shows the theater's standing characters: places them, scales them to the screen, swaps faces and
 * runs entrances, exits, highlights and shakes. CharacterPositionContainerView builds one
 * CharacterPositionView per position and keys it by name. A position view holds picture, face,
 * zoom and base x, and changes to them take effect through Positioning, which recomputes scale and
 * rectangle. CharacterSlidableView tweens an x value and feeds it back into Positioning, while its
 * coroutines poll a flag that the tween's completion sets. Awake fetches the sibling components,
 * so it has to run before any of this.
 */
#include "game/menus/character-theater/views/CharacterViews.h"

#include <cmath>
#include <cstdlib>

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::CharacterTheater {

using Model::CharacterFaceType;
using Model::TheaterPosition;
using Model::Orvels::MCharacterVisual;
using Model::Orvels::VisualSizeType;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using MorvaEngine::WaitForEndOfFrame;
using MorvaEngine::WaitForSeconds;

namespace {
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The name is both the key in the container's view map and the name of the created object, so each
// position needs its own. Any other value is treated as Center.
System::String* PositionName(TheaterPosition position) {
    switch (position) {
        case TheaterPosition::Left:
            return MORVA_LITERAL("Left");
        case TheaterPosition::Right:
            return MORVA_LITERAL("Right");
        default:
            return MORVA_LITERAL("Center");
    }
}

// This order is also the order of the list from get_Positions and of the calls made by ForShown.
constexpr TheaterPosition kPositions[] = {TheaterPosition::Left, TheaterPosition::Center, TheaterPosition::Right};
}  // namespace

// --- CharacterSlidableView ---

void CharacterSlidableView::Awake() {
    widget = GetComponent<UIWidget>();
    view = GetComponent<CharacterPositionView>();
    fade = GetComponent<TwoStepFadableView>();
}

// Finds the x at which the picture lies just past the screen's edge: half the picture's width plus
// half the screen's, counted from the centre. A screen 1000 wide and a picture 300 wide give -650
// for Left and 650 for the right side.
int32_t CharacterSlidableView::GetOffScreenX(Side side) {
    const int32_t sign = side == Side::Left ? -1 : 1;
    const int32_t W = FullScreenSizeView::get_Instance()->get_Width();
    CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
    Transform* space = nullptr;
    if (managed::IsAlive(container) && managed::IsAlive(container->get_Panel()))
        space = container->get_Panel()->get_cachedTransform();
    // The sides come in the order left, top, right, bottom, so entries 0 and 2 span the width.
    // Measured in the panel's space, that width includes the scale Positioning puts on the
    // transform.
    managed::Array<Vector3>* sides = widget->GetSides(space);
    const auto S = static_cast<int32_t>(std::fabs((*sides)[2].x - (*sides)[0].x));
    return sign * (S / 2) + sign * (W / 2);
}

// Starts the tween shared by all the slides. The flag cleared here is the one the coroutines wait
// on, so it must be reset before the tween can complete. The hide value travels as the tween's
// parameter and tells OnCompleted whether the character ends up hidden or shown.
void CharacterSlidableView::Launch(float from, float to, EaseType easeType, float time, bool hide) {
    completed = false;
    TweenKit::Tween::ValueTo(get_gameObject(),
                             TweenKit::MakeHash("from", from, "to", to, "easetype", easeType, "time", time, "onupdate",
                                                "OnUpdated", "oncomplete", "OnCompleted", "oncompleteparams", hide));
}

MorvaEngine::Coroutine* CharacterSlidableView::SlideTo(int32_t to) { return SlideTo(to, EaseType::easeOutExpo, 0.3f); }
MorvaEngine::Coroutine* CharacterSlidableView::SlideTo(int32_t to, EaseType easeType, float time) {
    return StartCoroutine(SlideToImpl(to, easeType, time));
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideInFromLeft() {
    return SlideInFromLeft(EaseType::easeOutCubic, true, 0.3f);
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideInFromLeft(EaseType easeType, bool doFade, float time) {
    return StartCoroutine(SlideIn(Side::Left, easeType, doFade, time));
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideInFromRight() {
    return SlideInFromRight(EaseType::easeOutCubic, true, 0.3f);
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideInFromRight(EaseType easeType, bool doFade, float time) {
    return StartCoroutine(SlideIn(Side::Right, easeType, doFade, time));
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideOutToLeft() {
    return SlideOutToLeft(EaseType::easeInQuad, true, 0.3f);
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideOutToLeft(EaseType easeType, bool doFade, float time) {
    return StartCoroutine(SlideOut(Side::Left, easeType, doFade, time));
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideOutToRight() {
    return SlideOutToRight(EaseType::easeInQuad, true, 0.3f);
}
MorvaEngine::Coroutine* CharacterSlidableView::SlideOutToRight(EaseType easeType, bool doFade, float time) {
    return StartCoroutine(SlideOut(Side::Right, easeType, doFade, time));
}

// Starts from base x, not from where the picture stands at the moment, and leaves base x
// unchanged. A later Positioning without arguments therefore takes the character back there.
managed::Enumerator CharacterSlidableView::SlideToImpl(int32_t to, EaseType easeType, float time) {
    Launch(static_cast<float>(view->get_BaseX()), static_cast<float>(to), easeType, time, false);
    while (!completed) co_yield nullptr;
}

managed::Enumerator CharacterSlidableView::SlideIn(Side side, EaseType easeType, bool doFade, float time) {
    Launch(static_cast<float>(GetOffScreenX(side)), static_cast<float>(view->get_BaseX()), easeType, time, false);
    // The fade is 0.1 seconds shorter than the slide, so the character is opaque before it stops:
    // a slide of 0.3 fades in over 0.2. A slide of 0.1 or less leaves no time for a fade.
    if (doFade && time > 0.1f) {
        fade->FadeIn(false, time - 0.1f, 1.0f);
    } else {
        // Waiting for the frame's end gives the tween a chance to move the picture to its start;
        // shown at once, it could appear for a frame at its old place.
        co_yield managed::New<WaitForEndOfFrame>();
        fade->Show();
    }
    while (!completed) co_yield nullptr;
}

// The reverse of SlideIn, from base x to beyond the edge. The tween gets hide = true, so
// OnCompleted hides the character at the end whether or not a fade ran beside the motion.
managed::Enumerator CharacterSlidableView::SlideOut(Side side, EaseType easeType, bool doFade, float time) {
    Launch(static_cast<float>(view->get_BaseX()), static_cast<float>(GetOffScreenX(side)), easeType, time, true);
    const bool fading = doFade && time > 0.1f;
    if (fading) fade->FadeOut(time - 0.1f);
    while (!completed) co_yield nullptr;
    if (!fading) fade->Hide();
}

// Uses the Positioning that takes an x, so base x stays as it was while the picture moves. The
// fraction of the tweened value is cut off.
void CharacterSlidableView::OnUpdated(float value) { view->Positioning(static_cast<int32_t>(value), 0); }

// Settles the final visibility whatever the fade has done. SlideTo passes false, so it too ends
// with the character shown, even one that was hidden before.
void CharacterSlidableView::OnCompleted(bool hide) {
    completed = true;
    if (hide) {
        fade->Hide();
    } else {
        fade->Show();
    }
}

// --- EmotionView ---

void EmotionView::Awake() { widget = GetComponent<UIWidget>(); }

// Derives a mark's place from the visual's size class, its face offset and the width of its first
// face picture. The result is meant for SetPosition, where a larger x moves the mark to the left
// and a larger y moves it down.
EmotionView::Placement EmotionView::PlacementOf(EmotionIcon icon, MCharacterVisual* visual) {
    int32_t x0 = 35;
    const int32_t faceX = visual->get_FaceXOffset();
    MorvaEngine::Texture2D* standing = visual->get_HasResource2DId() ? visual->get_Texture() : nullptr;
    const int32_t halfWidth = managed::IsAlive(standing) ? standing->get_width() / 2 : 0;
    // The visual's own face offset replaces the default 35 only if FaceXOffset is at least 1 and
    // below half the picture's width: a picture 600 wide accepts 1 to 299. Without a live picture
    // halfWidth is 0, so the default stays.
    if (visual->get_HasResource2DId() && faceX >= 1 && faceX < halfWidth)
        x0 = static_cast<int32_t>(visual->get_FaceOffset().x);
    int32_t y0 = 186;
    // A smaller y0 puts the mark higher: S with 286 has the lowest mark and L2 with 100 the
    // highest. Sizes without a case keep 186.
    switch (visual->get_VisualSizeType()) {
        case VisualSizeType::S:
            y0 = 286;
            break;
        case VisualSizeType::M1:
            y0 = 234;
            break;
        case VisualSizeType::M3:
            y0 = 158;
            break;
        case VisualSizeType::L1:
            y0 = 124;
            break;
        case VisualSizeType::L2:
            y0 = 100;
            break;
        default:
            break;
    }
    const bool hasFaces = visual->get_HasFaces();
    MorvaEngine::Texture2D* faceOne = hasFaces ? visual->GetFaceOne() : nullptr;
    const int32_t faceWidth = managed::IsAlive(faceOne) ? faceOne->get_width() : 0;
    // Shifts a mark to the right of x0, by the face's width plus k if the visual has faces and by
    // the fixed d if not. With x0 = 35 and a face 120 wide, Exclamation gets 35 - 130 = -95;
    // without faces it gets 35 - 75 = -40.
    auto F = [&](int32_t k, int32_t d) { return hasFaces ? x0 - (faceWidth + k) : x0 - d; };
    switch (icon) {
        case EmotionIcon::Exclamation:
            return {F(10, 75), y0 - 5, -15.0f};
        case EmotionIcon::Star:
            return {x0 + 10, y0 - 20, 0.0f};
        case EmotionIcon::Angry:
            return {F(15, 80), y0 - 10, 0.0f};
        case EmotionIcon::Sweat:
            return {x0, y0, 0.0f};
        case EmotionIcon::Ill:
            return {x0 + 40, y0 - 40, 0.0f};
        case EmotionIcon::ExclamationAndQuestion:
            return {F(10, 75), y0, -15.0f};
        case EmotionIcon::Question:
            return {F(9, 74), y0 - 10, -15.0f};
        case EmotionIcon::Excite:
            // The one mark that ignores x0, so it stays at the same x whatever the face offset is.
            return {0, y0, 0.0f};
        case EmotionIcon::Surprise:
            return {x0, y0 - 15, 0.0f};
        default:
            return {x0, y0, 0.0f};
    }
}

// The icon is stored before SetPosition, which reads it to choose the mark. The placement is
// worked out even for Default, so the visual must not be null.
void EmotionView::Show(EmotionIcon icon, MCharacterVisual* visual) {
    const Placement p = PlacementOf(icon, visual);
    currentIcon = icon;
    SetPosition(p.x, p.y, p.rotation);
}

// Replaces the current mark. The old one is destroyed before any check, so Default, no playing
// theater or no mark for the icon all leave the character without one.
void EmotionView::SetPosition(int32_t x, int32_t y, float rotation) {
    if (managed::IsAlive(currentObject.Get())) MorvaEngine::Object::Destroy(currentObject.Get());
    currentObject = nullptr;
    if (currentIcon == EmotionIcon::Default) return;
    Model::CharacterTheaterResourceManagerModel* resource = CharacterTheaterController::get_CurrentResource();
    if (resource == nullptr) return;
    GameObject* mark = resource->GetEmotion(currentIcon);
    if (!managed::IsAlive(mark)) return;
    mark->SetActive(true);
    Utils::Liro::AddChild(widget->get_gameObject(), mark);
    mark->get_transform()->Rotate(0.0f, 0.0f, rotation);
    currentObject = mark;
    // Passing true includes inactive children, so sprites that are switched on later also have the
    // widget's depth.
    for (UI2DSprite* sprite : *mark->GetComponentsInChildren<UI2DSprite>(true)) sprite->set_depth(widget->get_depth());
    // Opposite anchors take the same offset. For y = 281 and x = -95, top and bottom become 359
    // and left and right become 95.
    widget->topAnchor->absolute = 640 - y;
    widget->bottomAnchor->absolute = 640 - y;
    widget->leftAnchor->absolute = -x;
    widget->rightAnchor->absolute = -x;
}

void EmotionView::SetHighlightColor(Color color) {
    if (!managed::IsAlive(currentObject.Get())) return;
    for (UI2DSprite* sprite : *currentObject->GetComponentsInChildren<UI2DSprite>(true)) sprite->set_color(color);
}

// --- CharacterPOVView ---

void CharacterPOVView::Initialize(CharacterPositionView* slot) {
    // The ratio is taken once, at the time of copying, and Resize relies on it; a later change of
    // the slot's display ratio does not update it.
    ratio = slot->get_DisplayRatio();
    texture = GetComponent<UITexture>();
    texture->set_depth(8);
}

// A value below 1.0 is logged and dropped, leaving zoom and anchors as they were. The zoom tween
// comes through here too, so its steps obey the same limit.
void CharacterPOVView::set_Zoom(float value) {
    if (value < 1.0f) {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("Can't set zoom value lesser than 1.0 on CharacterPOVView"));
        return;
    }
    zoom = value;
    Resize();
}

float CharacterPOVView::get_Alpha() const { return texture->get_alpha(); }
void CharacterPOVView::set_Alpha(float value) { texture->set_alpha(value); }

// Zooms by moving the anchors, not by scaling the transform. The extra width is split evenly, the
// extra height by f. With a screen height of 1000, a picture 800 by 1600, ratio 1 and zoom 1.5, f
// is 400 / 1600 = 0.25 and E is 800: top moves by 600, bottom by -200 and the sides by 200 each.
// At zoom 1.0 all four offsets are 0.
void CharacterPOVView::Resize() {
    MorvaEngine::Texture* picture = texture->get_mainTexture();
    if (picture == nullptr) return;
    const float tw = static_cast<float>(picture->get_width());
    const float th = static_cast<float>(picture->get_height());
    const float H = static_cast<float>(FullScreenSizeView::get_Instance()->get_Height());
    // The share of the picture below the point 40 % of the screen height above its bottom, which stays put.
    const float f = H * 0.5f * 0.8f / (th * ratio);
    const float E = th * zoom - th;
    const float X = (tw * zoom - tw) * 0.5f;
    texture->topAnchor->absolute = static_cast<int32_t>((1.0f - f) * E);
    texture->bottomAnchor->absolute = -static_cast<int32_t>(f * E);
    texture->leftAnchor->absolute = -static_cast<int32_t>(X);
    texture->rightAnchor->absolute = static_cast<int32_t>(X);
}

// The tween's steps go to the method named by onUpdate, while alpha and zoom share OnCompleted,
// which does nothing but run the callback. That is why both can run at once on the same object.
void CharacterPOVView::Launch(const char* onUpdate, System::Action* callback, float from, float to, float time) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    TweenKit::Tween::ValueTo(
        get_gameObject(),
        TweenKit::MakeHash("from", from, "to", to, "time", time, "onupdate", onUpdate, "oncomplete", "OnCompleted",
                           "oncompleteparams", static_cast<System::Object*>(callback)));
}

// Returns null because the tween runs by itself, without a coroutine. A caller that has to know
// the end must pass a callback; the same goes for ZoomAnimation.
MorvaEngine::Coroutine* CharacterPOVView::AlphaAnimation(System::Action* callback, float from, float to, float time) {
    Launch("OnUpdatedAlpha", callback, from, to, time);
    return nullptr;
}

MorvaEngine::Coroutine* CharacterPOVView::ZoomAnimation(System::Action* callback, float from, float to, float time) {
    Launch("OnUpdatedZoom", callback, from, to, time);
    return nullptr;
}

MorvaEngine::Coroutine* CharacterPOVView::AlphaAndZoomAnimation(float alphaStart, float alphaEnd, float zoomStart,
                                                                float zoomEnd, float time) {
    return StartCoroutine(AlphaAndZoomAnimationImpl(alphaStart, alphaEnd, zoomStart, zoomEnd, time));
}

managed::Enumerator CharacterPOVView::AlphaAndZoomAnimationImpl(float alphaStart, float alphaEnd, float zoomStart,
                                                                float zoomEnd, float time) {
    // Set to 2 before either tween starts, so that no completion is overwritten. Both tweens share
    // the delegate that counts down, and the wait ends with the later of the two.
    running_ = 2;
    System::Action* done = managed::NewDelegate<System::Action>([self = this] { --self->running_; });
    AlphaAnimation(done, alphaStart, alphaEnd, time);
    ZoomAnimation(done, zoomStart, zoomEnd, time);
    while (running_ > 0) co_yield nullptr;
}

void CharacterPOVView::OnUpdatedAlpha(float value) { set_Alpha(value); }
void CharacterPOVView::OnUpdatedZoom(float value) { set_Zoom(value); }
void CharacterPOVView::OnCompleted(System::Action* callback) {
    if (callback != nullptr) callback->Invoke();
}

// --- CharacterPositionView ---

void CharacterPositionView::Awake() {
    currentVisual = nullptr;
    position = TheaterPosition::Center;
    displayRatio = 1.0f;
    widget = GetComponent<UIWidget>();
    fade = GetComponent<TwoStepFadableView>();
    slidable = GetComponent<CharacterSlidableView>();
}

// Takes 1 to 11 and throws for anything else. The number decides base x, the place that
// Positioning without arguments uses. Setting the current number again returns early and does not
// look base x up again.
void CharacterPositionView::set_PositionNumber(int32_t value) {
    if (value < 1 || value > 11)
        managed::ThrowNew<System::ArgumentOutOfRangeException>("Invalid position number: %d", value);
    if (value == positionNumber) return;
    baseX = FullScreenSizeView::get_Instance()->GetXByPositionNumber(value);
    positionNumber = value;
    Positioning();
}

void CharacterPositionView::set_Zoom(float value) {
    zoom = value;
    Positioning();
}

// The face lies one step above the body, so that it is drawn over it.
void CharacterPositionView::set_Depth(DepthLevel value) {
    currentDepth = value;
    mainCharacterTexture->set_depth(int32_t(value));
    faceTexture->set_depth(int32_t(value) + 1);
}

bool CharacterPositionView::get_IsShown() const { return fade->get_IsShown(); }

// Read from the body's tint and not from a flag, so during an animated highlight it turns true
// only once the tint is back at white.
bool CharacterPositionView::get_IsHighlighted() const { return mainCharacterTexture->get_color() == kWhite; }

void CharacterPositionView::SetCharacter(Visual* visual) {
    currentVisual = visual;
    mainCharacterTexture->set_mainTexture(visual != nullptr ? visual->get_Texture() : nullptr);
    // Reset before Highlight, which already calls Positioning and would otherwise look up the old
    // face in the new visual. With a null visual, Positioning returns early and SetFace and
    // SetEmotion have no effect.
    currentFace = CharacterFaceType::Default;
    Highlight(true);
    Positioning();
}

void CharacterPositionView::SetFace(CharacterFaceType face) {
    if (currentVisual == nullptr) return;
    currentFace = face;
    Positioning();
}

void CharacterPositionView::SetEmotion(EmotionIcon icon) {
    if (currentVisual == nullptr || !currentVisual->get_HasResource2DId()) return;
    // The entry is picked by the icon's numeric value, so the order here has to follow
    // EmotionIcon.
    static constexpr Common::SeEvent kSounds[] = {Common::SeEvent::None,        Common::SeEvent::EmoBikkuri,
                                                  Common::SeEvent::EmoJoyStar,  Common::SeEvent::EmoAngry,
                                                  Common::SeEvent::EmoSweat,    Common::SeEvent::EmoTrouble,
                                                  Common::SeEvent::EmoQuestion, Common::SeEvent::EmoQuestion2,
                                                  Common::SeEvent::EmoFun,      Common::SeEvent::EmoShock};
    const auto index = static_cast<size_t>(icon);
    // A sound plays only when the icon changes to something other than Default, so this check must
    // come before Show stores the new icon. The size test keeps larger values from reading past
    // the table.
    if (icon != EmotionIcon::Default && icon != emotion->get_CurrentIcon() && index < std::size(kSounds))
        Common::SoundManager::get_Instance()->PlaySe(kSounds[index], nullptr);
    emotion->Show(icon, currentVisual);
}

// Body, emotion mark and face are tinted together; tinting one alone would make the face stand out
// from the body.
void CharacterPositionView::SetHighlighColor(Color color) {
    mainCharacterTexture->set_color(color);
    emotion->SetHighlightColor(color);
    faceTexture->set_color(color);
}

void CharacterPositionView::Highlight(bool on) {
    SetHighlighColor(on ? kWhite : HighlightColor);
    zoom = on ? 1.0f : 0.95f;
    Positioning();
}

// If the character is already in the wanted state, the callback runs at once and null is returned,
// so the caller hears of completion either way.
MorvaEngine::Coroutine* CharacterPositionView::AnimatedHighlight(bool on, System::Action* callback) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    if (on == get_IsHighlighted()) {
        callback->Invoke();
        return nullptr;
    }
    return StartCoroutine(AnimatedHighlightImpl(on, callback));
}

managed::Enumerator CharacterPositionView::AnimatedHighlightImpl(bool on, System::Action* callback) {
    float v = 0.0f;
    // One step of 0.01 per frame, so the length depends on the frame rate and not on a set time.
    while (v <= 0.05f) {
        if (on) {
            OnAnimatedHighlightEnable(v);
        } else {
            OnAnimatedHighlightDisable(v);
        }
        co_yield managed::New<WaitForEndOfFrame>();
        v += 0.01f;
    }
    // Repeated adding of 0.01 need not land exactly on 0.05. The last step uses the exact value,
    // so the zoom and tint end precisely where they should, which matters to get_IsHighlighted and
    // its comparison with white.
    if (on) {
        OnAnimatedHighlightEnable(0.05f);
    } else {
        OnAnimatedHighlightDisable(0.05f);
    }
    callback->Invoke();
}

// Takes v from 0 to 0.05 and raises zoom from 0.95 to 1.0 and the grey from 0.5 to 1.0. At v =
// 0.02 the zoom is 0.97 and the grey 0.7.
void CharacterPositionView::OnAnimatedHighlightEnable(float v) {
    zoom = 0.95f + v;
    const float g = v / 0.05f * 0.5f + 0.5f;
    SetHighlighColor(Color{g, g, g, 1.0f});
    Positioning();
}

void CharacterPositionView::OnAnimatedHighlightDisable(float v) {
    zoom = 1.0f - v;
    const float g = v / -0.05f * 0.5f + 1.0f;
    SetHighlighColor(Color{g, g, g, 1.0f});
    Positioning();
}

void CharacterPositionView::Positioning() { Positioning(baseX, 0); }

// The layout step behind nearly every change: fits the face over the body, then sets scale and
// rectangle. The x is the picture's centre and is not stored, so slides and shakes can pass
// passing values. Without a visual or a live picture it returns and the last layout stays.
void CharacterPositionView::Positioning(int32_t x, int32_t yOffset) {
    if (currentVisual == nullptr) return;
    MorvaEngine::Texture2D* picture = currentVisual->get_Texture();
    if (!managed::IsAlive(picture)) return;
    const float w = static_cast<float>(picture->get_width());
    const float h = static_cast<float>(picture->get_height());
    // The default face needs no overlay, so the body picture is left to show by itself.
    if (currentFace == CharacterFaceType::Default) {
        faceTexture->set_alpha(0.0f);
        faceTexture->set_mainTexture(nullptr);
    } else {
        Model::CharacterFaceModel* face = currentVisual->GetFace(currentFace);
        MorvaEngine::Texture2D* faceTex = face != nullptr ? face->get_Texture() : nullptr;
        if (managed::IsAlive(faceTex)) {
            const MorvaEngine::Vector2 offset = currentVisual->get_FaceOffset();
            // The face's x offset counts to the left from the picture's centre. With a body 600
            // wide, an offset of (40, 300) and a face 120 by 100, left is 300 - 40 = 260, right is
            // 260 + 120 + 1 = 381, top is 300 and bottom is 200.
            const auto left = static_cast<int32_t>(w * 0.5f - offset.x);
            faceTexture->leftAnchor->absolute = left;
            faceTexture->rightAnchor->absolute = left + faceTex->get_width() + 1;
            faceTexture->topAnchor->absolute = static_cast<int32_t>(offset.y);
            faceTexture->bottomAnchor->absolute = static_cast<int32_t>(offset.y) - faceTex->get_height();
            faceTexture->ResetAndUpdateAnchors();
            faceTexture->set_alpha(1.0f);
            faceTexture->set_mainTexture(faceTex);
        } else {
            // Without a live face picture the overlay keeps its last texture and alpha; the miss
            // is logged and the body is still laid out below.
            System::String* path = face != nullptr ? face->get_FaceRawImagePath() : System::String::Empty();
            MorvaEngine::Debug::Log(System::String::Concat(MORVA_LITERAL("表情テクスチャが見つかりません:"), path));
        }
    }
    // At zoom 1.0 this scale makes a picture of TextureHeightConstant units as high as the screen.
    // A screen twice that height gives 2.0, and 1.9 for a character dimmed to 0.95.
    displayRatio = static_cast<float>(FullScreenSizeView::get_Instance()->get_Height()) / TextureHeightConstant * zoom;
    Transform* t = widget->get_cachedTransform();
    Vector3 scale = t->get_localScale();
    scale.x = displayRatio;
    scale.y = displayRatio;
    t->set_localScale(scale);
    // Needs the new displayRatio, which CalculateYOffsetForScale reads. The rectangle is given in
    // unscaled size, and half the width is taken off because x is the centre.
    widget->SetRect(static_cast<float>(x) - w * 0.5f, static_cast<float>(yOffset) - CalculateYOffsetForScale(), w, h);
}

// Gives the gap that scaling about the middle opens below the picture, so that Positioning can
// keep its bottom edge on the base line. A picture 800 high at ratio 0.5 gives 200: the rectangle
// starts at -200, its middle lies at 200, and the scaled half height of 200 ends at 0. Above ratio
// 1.0 the result is negative and the rectangle moves up.
float CharacterPositionView::CalculateYOffsetForScale() {
    if (currentVisual == nullptr) return 0.0f;
    MorvaEngine::Texture2D* picture = currentVisual->get_Texture();
    if (!managed::IsAlive(picture)) return 0.0f;
    const float h = static_cast<float>(picture->get_height());
    return (h - h * displayRatio) * 0.5f;
}

MorvaEngine::Coroutine* CharacterPositionView::SlideTo(int32_t x) {
    return slidable->SlideTo(x, TweenKit::EaseType::easeOutExpo, 0.3f);
}

MorvaEngine::Coroutine* CharacterPositionView::Appear(AppearanceType type, CharacterPositionView* tackleTarget) {
    return StartCoroutine(AppearImpl(type, tackleTarget));
}

// Each branch yields the inner coroutine, so this one ends when the motion does. The tackle types
// need a tackleTarget; the others do not look at it.
managed::Enumerator CharacterPositionView::AppearImpl(AppearanceType type, CharacterPositionView* tackleTarget) {
    using Ease = TweenKit::EaseType;
    switch (type) {
        case AppearanceType::SlideInFromLeft:
            co_yield slidable->SlideInFromLeft(Ease::easeOutCubic, true, 0.3f);
            break;
        case AppearanceType::SlideInFromRight:
            co_yield slidable->SlideInFromRight(Ease::easeOutCubic, true, 0.3f);
            break;
        case AppearanceType::TackleFromLeft:
            co_yield StartCoroutine(Tackle(CharacterSlidableView::Side::Left, tackleTarget));
            break;
        case AppearanceType::TackleFromRight:
            co_yield StartCoroutine(Tackle(CharacterSlidableView::Side::Right, tackleTarget));
            break;
        default:
            // A fade starts from the default face, while the slides and tackles keep the face
            // already set.
            if (currentVisual != nullptr) {
                currentFace = CharacterFaceType::Default;
                Positioning();
            }
            // The animated highlight sets red, green and blue alike, so the red channel alone is
            // handed on as the body's brightness.
            co_yield fade->FadeIn(true, 0.3f, mainCharacterTexture->get_color().r);
            break;
    }
}

MorvaEngine::Coroutine* CharacterPositionView::Exit(ExitType type) { return StartCoroutine(ExitImpl(type)); }

// The counterpart of AppearImpl without tackles: any type other than the two slides goes back to
// the default face and fades out.
managed::Enumerator CharacterPositionView::ExitImpl(ExitType type) {
    using Ease = TweenKit::EaseType;
    switch (type) {
        case ExitType::SlideOutToLeft:
            co_yield slidable->SlideOutToLeft(Ease::easeInQuad, true, 0.3f);
            break;
        case ExitType::SlideOutToRight:
            co_yield slidable->SlideOutToRight(Ease::easeInQuad, true, 0.3f);
            break;
        default:
            if (currentVisual != nullptr) {
                currentFace = CharacterFaceType::Default;
                Positioning();
            }
            co_yield fade->FadeOut(0.3f);
            break;
    }
}

// Runs in strict order: slide in, jolt the screen with its sound, then push the target out on the
// far side. From the left, this view takes 0.25 seconds to come in and the target 0.2 seconds to
// leave to the right. The target is used directly, so it must not be null.
managed::Enumerator CharacterPositionView::Tackle(CharacterSlidableView::Side from, CharacterPositionView* target) {
    using Ease = TweenKit::EaseType;
    set_Depth(DepthLevel::Attention);
    if (from == CharacterSlidableView::Side::Left) {
        co_yield slidable->SlideInFromLeft(Ease::linear, false, 0.25f);
    } else {
        co_yield slidable->SlideInFromRight(Ease::linear, false, 0.25f);
    }
    CameraShakeView* shake = CameraShakeView::get_Instance();
    shake->Shake(ShakeType::Short, nullptr);
    Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::ScenePunch, nullptr);
    if (from == CharacterSlidableView::Side::Left) {
        co_yield target->slidable->SlideOutToRight(Ease::linear, false, 0.2f);
    } else {
        co_yield target->slidable->SlideOutToLeft(Ease::linear, false, 0.2f);
    }
    // Takes over the target's depth once the target has left, ending the raised depth used for the
    // attack. The wait that follows keeps the tackle from ending while the camera still shakes.
    set_Depth(target->get_Depth());
    while (shake->get_IsShaking()) co_yield nullptr;
}

// Each pair is an offset from base x and the base line, not from the step before, and is held for
// 0.03 seconds, so six steps last about 0.18. Both tables must hold that many entries and outlive
// this coroutine, which is why the callers make them static. The last call puts the picture back
// exactly.
managed::Enumerator CharacterPositionView::Shake(const int32_t* dx, const int32_t* dy, int32_t steps) {
    const int32_t b = baseX;
    for (int32_t i = 0; i < steps; ++i) {
        Positioning(b + dx[i], dy[i]);
        co_yield managed::New<WaitForSeconds>(0.03f);
    }
    Positioning(b, 0);
}

MorvaEngine::Coroutine* CharacterPositionView::ShakeHorizontal() {
    static constexpr int32_t kDx[] = {-4, 4, -4, 4, -4, 4};
    static constexpr int32_t kDy[] = {0, 0, 0, 0, 0, 0};
    return StartCoroutine(Shake(kDx, kDy, 6));
}

// With base x at 100 the picture visits 96, 108, 96, 96, 104 and 96. The y offsets are zero or
// negative, so it dips below the base line and does not rise above it.
MorvaEngine::Coroutine* CharacterPositionView::ShakeHorizontalAndVertical() {
    static constexpr int32_t kDx[] = {-4, 8, -4, -4, 4, -4};
    static constexpr int32_t kDy[] = {-4, -12, -4, -16, 0, -12};
    return StartCoroutine(Shake(kDx, kDy, 6));
}

// Starts slightly enlarged at 1.02 and settles to 1.0; both tween callbacks go through
// Positioning, so the feet stay on the base line meanwhile.
void CharacterPositionView::Bounce(System::Action* callback) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    TweenKit::Tween::ValueTo(
        get_gameObject(),
        TweenKit::MakeHash("from", 1.02f, "to", 1.0f, "time", 0.3f, "easetype", TweenKit::EaseType::linear, "onupdate",
                           "OnUpdatedBouncing", "oncomplete", "OnCompletedBouncing", "oncompleteparams",
                           static_cast<System::Object*>(callback)));
}

void CharacterPositionView::OnUpdatedBouncing(float value) {
    zoom = value;
    Positioning();
}

void CharacterPositionView::OnCompletedBouncing(System::Action* callback) {
    // Set exactly, whatever the last tween step was. A character dimmed to 0.95 also ends at 1.0
    // here, though its tint is left alone.
    zoom = 1.0f;
    Positioning();
    if (callback != nullptr) callback->Invoke();
}

void CharacterPositionView::Hide() { fade->Hide(); }

// Copies the body's texture object with its current picture and tint. Parenting with false keeps
// the local placement, so the copy takes on this view's scale. Initialize must come before any
// other use of the new component, since it fetches the texture the other methods work on.
CharacterPOVView* CharacterPositionView::CreatePOV() {
    auto* copy = managed::Cast<GameObject*>(MorvaEngine::Object::Instantiate(mainCharacterTexture->get_gameObject()));
    copy->get_transform()->SetParent(get_transform(), false);
    auto* pov = copy->AddComponent<CharacterPOVView>();
    pov->Initialize(this);
    return pov;
}

// The copies are separate objects stacked at the same place; a count of zero or less gives an
// empty list.
CharacterPositionView::POVList* CharacterPositionView::CreatePOV(int32_t count) {
    auto* list = managed::New<POVList>();
    for (int32_t i = 0; i < count; ++i) list->Add(CreatePOV());
    return list;
}

// --- CharacterPositionContainerView ---

void CharacterPositionContainerView::Awake() { instance = this; }

void CharacterPositionContainerView::OnDestroy() {
    // Clears the instance only if it is still this one, so a newer container that has registered
    // in its Awake stays reachable.
    if (instance.Get() == this) instance = nullptr;
}

void CharacterPositionContainerView::Start() { Initialize(); }

// May run more than once: the map is kept, and a live view from an earlier run is destroyed before
// its entry is overwritten. If the prefab does not load, the entry becomes null.
void CharacterPositionContainerView::Initialize() {
    if (views == nullptr) views = managed::New<ViewMap>();
    for (TheaterPosition position : kPositions) {
        System::String* name = PositionName(position);
        CharacterPositionView* old = nullptr;
        if (views->TryGetValue(name, &old) && managed::IsAlive(old))
            MorvaEngine::Object::Destroy(old->get_gameObject());
        views->set_Item(name, CreateView(position));
    }
}

// Returns null if the prefab cannot be loaded. The view is not put into the map here; Initialize
// and Replace do that themselves.
CharacterPositionView* CharacterPositionContainerView::CreateView(TheaterPosition position) {
    GameObject* go = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CharacterPositionViewPrefabPath));
    if (!managed::IsAlive(go)) return nullptr;
    go->set_name(PositionName(position));
    Utils::Liro::AddChild(get_gameObject(), go);
    auto* view = go->GetComponent<CharacterPositionView>();
    if (view != nullptr) view->SetPosition(position);
    return view;
}

// Null before Initialize has run, or if the position's entry holds no view.
CharacterPositionView* CharacterPositionContainerView::GetPositionView(TheaterPosition position) {
    CharacterPositionView* view = nullptr;
    if (views != nullptr) views->TryGetValue(PositionName(position), &view);
    return view;
}

// Has an entry for each position, in the order left, center, right; a position without a view
// gives null, so callers must check.
CharacterPositionContainerView::ViewList* CharacterPositionContainerView::get_Positions() {
    auto* list = managed::New<ViewList>();
    for (TheaterPosition position : kPositions) list->Add(GetPositionView(position));
    return list;
}

// Puts a new view into the position and hands back the old one, which is neither hidden nor
// destroyed: it is now the caller's to animate and remove. The position must already hold a view,
// because its number is read, and that number has to be within 1 to 11 or the setter throws.
CharacterPositionView* CharacterPositionContainerView::Replace(TheaterPosition position) {
    CharacterPositionView* old = GetPositionView(position);
    CharacterPositionView* fresh = CreateView(position);
    fresh->set_PositionNumber(old->get_PositionNumber());
    views->set_Item(PositionName(position), fresh);
    GameObject* go = fresh->get_gameObject();
    // Tells the new object from the old one, which still bears the plain name. The map key stays
    // the plain position name.
    go->set_name(System::String::Concat(go->get_name(), MORVA_LITERAL("(Replace)")));
    return old;
}

// Null, destroyed and hidden views are skipped, so the action can use its argument without
// checking it.
void CharacterPositionContainerView::ForShown(ViewAction* action) {
    for (TheaterPosition position : kPositions) {
        CharacterPositionView* view = GetPositionView(position);
        if (managed::IsAlive(view) && view->get_IsShown()) action->Invoke(view);
    }
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(CharacterSlidableView) {
    MORVA_FIELD(widget);
    MORVA_FIELD(view);
    MORVA_FIELD(fade);
    MORVA_FIELD(completed);
    MORVA_METHOD(Awake);
    MORVA_OVERLOAD(SlideTo, (MorvaEngine::Coroutine * (int32_t)));
    MORVA_OVERLOAD(SlideInFromLeft, (MorvaEngine::Coroutine * ()));
    MORVA_OVERLOAD(SlideInFromLeft, (MorvaEngine::Coroutine * (TweenKit::EaseType, bool, float)));
    MORVA_OVERLOAD(SlideInFromRight, (MorvaEngine::Coroutine * ()));
    MORVA_OVERLOAD(SlideInFromRight, (MorvaEngine::Coroutine * (TweenKit::EaseType, bool, float)));
    MORVA_OVERLOAD(SlideOutToLeft, (MorvaEngine::Coroutine * ()));
    MORVA_OVERLOAD(SlideOutToLeft, (MorvaEngine::Coroutine * (TweenKit::EaseType, bool, float)));
    MORVA_OVERLOAD(SlideOutToRight, (MorvaEngine::Coroutine * ()));
    MORVA_OVERLOAD(SlideOutToRight, (MorvaEngine::Coroutine * (TweenKit::EaseType, bool, float)));
    // These two names must match the strings Launch gives the tween.
    MORVA_METHOD(OnUpdated);
    MORVA_METHOD(OnCompleted);
    MORVA_METHOD(SlideToImpl, managed::MethodAttr::Private);
    MORVA_METHOD(SlideIn, managed::MethodAttr::Private);
    MORVA_METHOD(SlideOut, managed::MethodAttr::Private);
}

MORVA_BIND(EmotionView) {
    MORVA_FIELD(character);
    MORVA_FIELD(widget);
    MORVA_FIELD(currentIcon, managed::FieldAttr::Private);
    MORVA_FIELD(currentObject, managed::FieldAttr::Private);
    MORVA_GETTER(CurrentIcon);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Show);
    MORVA_METHOD(SetPosition);
    MORVA_METHOD(SetHighlightColor);
}

MORVA_BIND(CharacterPOVView) {
    MORVA_FIELD(texture);
    MORVA_FIELD(ratio);
    MORVA_FIELD(zoom);
    MORVA_PROPERTY(Zoom);
    MORVA_PROPERTY(Alpha);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(AlphaAnimation);
    MORVA_METHOD(ZoomAnimation);
    MORVA_METHOD(AlphaAndZoomAnimation);
    // Launch and its callers pass these three names to the tween as strings, so a rename has to be
    // made in both places.
    MORVA_METHOD(OnUpdatedAlpha);
    MORVA_METHOD(OnUpdatedZoom);
    MORVA_METHOD(OnCompleted);
    MORVA_METHOD(AlphaAndZoomAnimationImpl, managed::MethodAttr::Private);
}

MORVA_BIND(CharacterPositionView) {
    MORVA_FIELD(HighlightColor);
    MORVA_FIELD(mainCharacterTexture);
    MORVA_FIELD(faceTexture);
    MORVA_FIELD(emotion);
    MORVA_FIELD(widget);
    MORVA_FIELD(fade);
    MORVA_FIELD(slidable);
    MORVA_FIELD(currentDepth, managed::FieldAttr::Private);
    MORVA_FIELD(zoom, managed::FieldAttr::Private);
    MORVA_FIELD(currentFace, managed::FieldAttr::Private);
    MORVA_FIELD(positionNumber, managed::FieldAttr::Private);
    MORVA_PROPERTY(PositionNumber);
    MORVA_PROPERTY(BaseX);
    MORVA_PROPERTY(Position);
    MORVA_PROPERTY(DisplayRatio);
    MORVA_PROPERTY(Zoom);
    MORVA_PROPERTY(Depth);
    MORVA_PROPERTY(CurrentVisual);
    MORVA_GETTER(IsShown);
    MORVA_GETTER(IsHighlighted);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetPosition);
    MORVA_METHOD(SetCharacter);
    MORVA_METHOD(SetFace);
    MORVA_METHOD(SetEmotion);
    MORVA_METHOD(Highlight);
    MORVA_METHOD(AnimatedHighlight);
    MORVA_METHOD(SetHighlighColor);
    MORVA_OVERLOAD(Positioning, (void()));
    MORVA_OVERLOAD(Positioning, (void(int32_t, int32_t)));
    MORVA_METHOD(CalculateYOffsetForScale);
    MORVA_METHOD(SlideTo);
    MORVA_METHOD(Appear);
    MORVA_METHOD(Exit);
    MORVA_METHOD(ShakeHorizontal);
    MORVA_METHOD(ShakeHorizontalAndVertical);
    MORVA_METHOD(Bounce);
    MORVA_METHOD(Hide);
    MORVA_OVERLOAD(CreatePOV, (CharacterPOVView * ()));
    MORVA_OVERLOAD(CreatePOV, (CharacterPositionView::POVList * (int32_t)));
    // Bounce names these two as strings for its tween; the names must stay in step.
    MORVA_METHOD(OnUpdatedBouncing);
    MORVA_METHOD(OnCompletedBouncing);
    MORVA_METHOD(OnAnimatedHighlightEnable);
    MORVA_METHOD(OnAnimatedHighlightDisable);
    MORVA_METHOD(AnimatedHighlightImpl, managed::MethodAttr::Private);
    MORVA_METHOD(AppearImpl, managed::MethodAttr::Private);
    MORVA_METHOD(ExitImpl, managed::MethodAttr::Private);
    MORVA_METHOD(Tackle, managed::MethodAttr::Private);
}

MORVA_BIND(CharacterPositionContainerView) {
    MORVA_FIELD(parentPanel);
    MORVA_FIELD(views, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(Panel);
    MORVA_GETTER(Positions);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(GetPositionView);
    MORVA_METHOD(Replace);
    MORVA_METHOD(ForShown);
}
