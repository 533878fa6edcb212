/*
 * Fills a character thumbnail from a character model and decides whether a touch on it drags the
 * thumbnail or scrolls the list. Initialize is the way in: it stores the model, sets a starting
 * visibility and then runs the setters, or clears the view when the model is null. OnPress records
 * the press, Update judges the finger's movement while the press lasts, and OnDragDropMove carries
 * a dragged item after the finger. The holder loads the view that matches its size once and passes
 * characters on to it. The blocks at the end register the members of both classes with the managed
 * runtime.
 */
#include "game/common/CharacterThumbnail.h"

#include <cmath>
#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/ButtonController.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Common {
namespace {
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

System::String* CharacterText(const std::string& text) { return System::String::New(text.c_str()); }

// 180 / pi. std::acos and std::atan answer in radians, while the drag thresholds are compared in
// degrees.
constexpr float kRadToDeg = 57.29578f;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Degrees between two directions; a zero vector gives 90 (neither toward nor away).
float AngleBetween(Vector2 a, Vector2 b) {
    // The dot product over the product of the lengths is the cosine of the angle: (1, 0) and (1,
    // 1) give 1 / 1.414 = 0.707, so 45 degrees.
    const float la = Length(a), lb = Length(b);
    if (la <= 0.0f || lb <= 0.0f) return 90.0f;
    float cosine = (a.x * b.x + a.y * b.y) / (la * lb);
    // Rounding can push the quotient just past 1 or -1 for parallel vectors. std::acos would then
    // return NaN, which fails every "less than" test, and a drag aimed straight at the target
    // would be missed.
    cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    return std::acos(cosine) * kRadToDeg;
}
}  // namespace

// --- the view ---------------------------------------------------------------------------------------

Model::CharacterModel* CharacterThumbnailView::get_Character() const { return Character.Get(); }
// Only stores the model; the widgets keep showing the old one until Initialize or the single
// setters run.
void CharacterThumbnailView::set_Character(Model::CharacterModel* value) { Character = value; }

// Switches the whole game object of the part, so its children go with it. An unassigned or
// destroyed part is skipped, which lets a layout leave out widgets it does not need.
void CharacterThumbnailView::Show(MorvaEngine::Component* part, bool visible) {
    if (managed::IsAlive(part)) part->get_gameObject()->SetActive(visible);
}

// Minus half the screen in UI units; added to a scaled touch position it moves the origin from the
// screen's corner to its centre. With a width of 1920, an adjustment of 0.5 and an active height
// of 640 it is (-480, -320). Only the width is scaled here, the active height is used as it
// stands. Zero without a root.
Vector2 CharacterThumbnailView::ScreenOffset() {
    if (!uiRoot) return Vector2{0.0f, 0.0f};
    const float width = float(MorvaEngine::Screen::get_width()) * uiRoot->get_pixelSizeAdjustment();
    return Vector2{width * -0.5f, float(uiRoot->get_activeHeight()) * -0.5f};
}

void CharacterThumbnailView::Start() {
    UIDragDropItem::Start();
    uiRoot = LiroTools::FindInParents<UIRoot>(get_gameObject());
    // Taken once for the gesture test in Update; OnDragDropMove works the offset out anew on each
    // call.
    if (uiRoot) screenOffset = ScreenOffset();
}

// In press-and-hold mode this override swallows the request. Update therefore calls the base
// version by its qualified name; a plain StartDragging() there would do nothing.
void CharacterThumbnailView::StartDragging() {
    // Press-and-hold drags start only from the gesture test in Update.
    if (get_DragDropEnable() && restriction != Restriction::PressAndHold) UIDragDropItem::StartDragging();
}

// In press-and-hold mode each press is judged by its movement and becomes either a drag or a
// scroll. The base Update does not run in that mode, and nothing is judged while a drag is already
// under way.
void CharacterThumbnailView::Update() {
    if (mDragging || !get_DragDropEnable()) return;
    if (restriction != Restriction::PressAndHold) {
        UIDragDropItem::Update();
        return;
    }
    // With the finger up the scroll verdict is dropped, so the next press is judged afresh.
    if (!isPress) {
        isScroll = false;
        return;
    }
    if (isScroll || !mTouch) return;
    // Touch positions are in pixels; the factor turns them into the UI units that the thresholds
    // and targetPosition are compared in.
    const float adjustment = uiRoot ? uiRoot->get_pixelSizeAdjustment() : 1.0f;
    const Vector2 moved = mTouch->totalDelta * adjustment;
    // Too short a movement decides nothing: isScroll stays false and the next frame tests again.
    if (Length(moved) <= DragThreshold) return;
    const Vector2 finger = mTouch->pos * adjustment + screenOffset;
    const Vector2 toTarget{targetPosition.x - finger.x, targetPosition.y - finger.y};
    // Compares the direction of the movement with the direction from the finger to the target.
    // With the target straight to the right, a movement of (10, 10) is 45 degrees off. A finger
    // exactly on the target yields a zero vector and so 90 degrees.
    if (AngleBetween(toTarget, moved) < TargetDirectionThreshold) {
        UIDragDropItem::StartDragging();
        return;
    }
    // A movement to the left also starts a drag if it is flat enough. For (-10, 5) the slope is
    // atan(0.5), about 26.6 degrees, and fabs treats up and down alike. Testing moved.x < 0 first
    // also keeps the division away from zero.
    if (moved.x < 0.0f && std::fabs(std::atan(moved.y / std::fabs(moved.x)) * kRadToDeg) < LeftDirectionThreshold) {
        UIDragDropItem::StartDragging();
        return;
    }
    // The rest of this press scrolls the list.
    isScroll = true;
}

void CharacterThumbnailView::OnPress(bool pressed) {
    UIDragDropItem::OnPress(pressed);
    isPress = pressed;
    // Runs on every release that arrives here, whether or not a drag began, with null as the
    // second argument.
    if (!pressed && get_ActionDragDropRelease()) get_ActionDragDropRelease()->Invoke(this, nullptr);
}

// Ignores the delta and closes half the remaining distance to the finger on each call: from x = 0
// towards 100 it goes to 50, 75, 87.5. The depth eases to 0 in the same way. The finger is
// measured from the screen centre but written as a local position, so the two match only under a
// parent whose origin lies there at scale 1.
void CharacterThumbnailView::OnDragDropMove(Vector2) {
    if (!isDragDrop || !mTouch) return;
    const float adjustment = uiRoot ? uiRoot->get_pixelSizeAdjustment() : 1.0f;
    const Vector2 finger = mTouch->pos * adjustment + ScreenOffset();
    MorvaEngine::Transform* t = get_transform();
    const Vector3 from = t->get_localPosition();
    t->set_localPosition(Vector3{from.x + (finger.x - from.x) * 0.5f, from.y + (finger.y - from.y) * 0.5f,
                                 from.z + (0.0f - from.z) * 0.5f});
}

// The clone becomes a sibling of the original under the same parent, with the same name and local
// position, and shares the original's model and callbacks.
AbstractDragDropItem* CharacterThumbnailView::CloneDragDropItem() {
    MorvaEngine::Transform* own = get_transform();
    MorvaEngine::GameObject* copy = LiroTools::AddChild(own->get_parent()->get_gameObject(), get_gameObject());
    MorvaEngine::Transform* t = copy->get_transform();
    t->set_localPosition(own->get_localPosition());
    t->set_localRotation(own->get_localRotation());
    t->set_localScale(own->get_localScale());
    copy->set_name(get_gameObject()->get_name());
    managed::Ref<CharacterThumbnailView> view = copy->GetComponent<CharacterThumbnailView>();
    view->Initialize(Character.Get(), ClickAction.Get(), get_Type());
    // Must follow Initialize, which sets the restriction to None for the type Item; copied
    // earlier, a press-and-hold setting would be lost on the clone.
    view->restriction = restriction;
    view->set_DragDropEnable(get_DragDropEnable());
    view->set_ActionDragDropStart(get_ActionDragDropStart());
    view->set_ActionDragDropMove(get_ActionDragDropMove());
    view->set_ActionDragDropRelease(get_ActionDragDropRelease());
    view->targetPosition = targetPosition;
    return view.Get();
}

// The type Item lifts any restriction, so such a thumbnail drags by the base class's rules and
// skips the gesture test in Update. A null clickAction removes the earlier one.
void CharacterThumbnailView::Initialize(Model::CharacterModel* character, ClickCallback* clickAction,
                                        ItemType itemType) {
    ClickAction = clickAction;
    set_Type(itemType);
    if (itemType == ItemType::Item) restriction = Restriction::None;
    Initialize(character);
}

// Can be called again to reuse the view for another character. Mask and select are not touched
// here and keep their state from the previous use.
void CharacterThumbnailView::Initialize(Model::CharacterModel* character) {
    Character = character;
    MorvaEngine::Transform* t = get_transform();
    t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    // This is the world rotation, unlike the local scale above, so the thumbnail stands upright
    // even under a turned parent.
    t->set_rotation(MorvaEngine::Quaternion::get_identity());

    // Starting state for a reused view. It has to come before the setters: SetLimitBreakLevel
    // turns its label back on for a value above 0, and Reset hides the level again when there is
    // no character.
    VisibleLevel(true);
    VisibleLoupe(false);
    VisibleLimitBreakLevel(false);
    VisibleFocus(false);
    VisibleLink(false);
    VisibleMaxLevel(false);

    if (character != nullptr) {
        SetThumbnail(character);
        SetRarityFrame(character->get_Rarity());
        // A character whose master record is missing shows no element icon.
        if (Model::Orvels::MCharacter* master = character->get_Master()) {
            SetElement(master->get_CharacterElement());
        } else {
            Show(element.Get(), false);
        }
        SetInTeamIcon(character->get_IsInTeam(), character->get_IsMainTeam());
        SetLimitBreakLevel(character->get_LimitBreakLevel());
        SetLevel(character->get_Level());
        SetBg(character->get_Rarity());
    } else {
        Reset();
    }
    pressAndHoldDelay = 0.3f;
    thumbnailCollider = GetComponent<MorvaEngine::BoxCollider>();
}

// A null character hides the whole content object, not just the picture.
void CharacterThumbnailView::SetThumbnail(Model::CharacterModel* character) {
    if (character == nullptr) {
        content->SetActive(false);
        return;
    }
    content->SetActive(true);
    // The callback keeps its own reference to the picture widget and tests it before use, because
    // the widget may be destroyed before the image arrives.
    managed::Ref<UITexture> target = thumb;
    CharacterImage::GetThumbnail(
        static_cast<Model::BaseCharacterModel*>(character),
        managed::NewDelegate<CharacterImage::TextureCallback>([target](MorvaEngine::Texture* t) {
            if (target) target->set_mainTexture(t);
        }));
}

// Sets the picture within the call instead of through a callback. It switches on only the
// picture's own object; the content object keeps its state.
void CharacterThumbnailView::SetThumbnail(System::String* path) {
    if (!thumb) return;
    thumb->get_gameObject()->SetActive(true);
    thumb->set_mainTexture(I18n::ResourcesLoad<MorvaEngine::Texture>(path));
}

void CharacterThumbnailView::SetRarityFrame(int32_t rarity) {
    if (!frame) return;
    // The sprite name joins rarity and size: rarity 5 at Medium is "thum_frame_5_m". A size
    // outside the three gives an empty name.
    const char* suffix = size == ThumbnailSize::Small    ? "_s"
                         : size == ThumbnailSize::Medium ? "_m"
                         : size == ThumbnailSize::Large  ? "_l"
                                                         : nullptr;
    frame->set_spriteName(CharacterText(suffix ? "thum_frame_" + std::to_string(rarity) + suffix : std::string()));
}

void CharacterThumbnailView::SetElement(int32_t value) {
    if (!element) return;
    // Large shares the Medium icons, so element 3 is "ch_element_3_m" for both.
    const char* suffix = size == ThumbnailSize::Small                                      ? "_s"
                         : (size == ThumbnailSize::Medium || size == ThumbnailSize::Large) ? "_m"
                                                                                           : nullptr;
    element->set_spriteName(CharacterText(suffix ? "ch_element_" + std::to_string(value) + suffix : std::string()));
}

void CharacterThumbnailView::SetLevel(int32_t value) {
    if (level) level->set_text(CharacterText("Lv." + std::to_string(value)));
}

// Judges by the number passed in, while VisibleLimitBreakLevel reads the stored character. Zero
// and negative values hide the label.
void CharacterThumbnailView::SetLimitBreakLevel(int32_t value) {
    if (!limitBreakLevel) return;
    limitBreakLevel->set_text(Utils::StringUtils::GetStringValueWithSign(value));
    Show(limitBreakLevel.Get(), value > 0);
}

// The background has no size suffix: rarity 4 loads "Thumbnail/ch_frame_bg4" at any size. As with
// the thumbnail, the callback checks that the widget is still there.
void CharacterThumbnailView::SetBg(int32_t rarity) {
    if (!bg) return;
    managed::Ref<UITexture> target = bg;
    RawImageLoader::LoadAsync(
        CharacterText("Thumbnail/ch_frame_bg" + std::to_string(rarity)),
        managed::NewDelegate<RawImageLoader::Callback>([target](System::String*, MorvaEngine::Texture2D* texture) {
            if (target) target->set_mainTexture(texture);
        }));
}

void CharacterThumbnailView::SetInTeamIcon(bool isInTeam, bool isMainTeam) {
    if (!inTeamIcon) return;
    inTeamIcon->set_spriteName(MORVA_LITERAL("ico_mainteam"));
    // Both flags are needed, so a member of some other team shows no icon. The sprite is set even
    // when hidden, which leaves it ready for VisibleInTeamIcon.
    Show(inTeamIcon.Get(), isInTeam && isMainTeam);
}

void CharacterThumbnailView::VisibleLevel(bool visible) { Show(level.Get(), visible); }
void CharacterThumbnailView::VisibleLoupe(bool visible) { Show(loupe.Get(), visible); }
void CharacterThumbnailView::VisibleLink(bool visible) { Show(link.Get(), visible); }
void CharacterThumbnailView::VisibleInTeamIcon(bool visible) { Show(inTeamIcon.Get(), visible); }
void CharacterThumbnailView::VisibleFocus(bool visible) {
    // Focus, select and mask are game objects rather than components, so they are switched
    // directly and not through Show.
    if (focus) focus->SetActive(visible);
}
void CharacterThumbnailView::VisibleSelect(bool visible) {
    if (select) select->SetActive(visible);
}
void CharacterThumbnailView::VisibleMask(bool visible) {
    if (mask) mask->SetActive(visible);
}

// A request to show is granted only when a character is stored and its limit break level is above
// 0; hiding always works. VisibleMaxLevel follows the same pattern with the level cap.
void CharacterThumbnailView::VisibleLimitBreakLevel(bool visible) {
    Show(limitBreakLevel.Get(), visible && Character && Character->get_LimitBreakLevel() > 0);
}

void CharacterThumbnailView::VisibleMaxLevel(bool visible) {
    Show(maxLevel.Get(), visible && Character && Character->get_IsLevelMaxInSpec());
}

void CharacterThumbnailView::InTeamIconDepth(int32_t depth) {
    if (inTeamIcon) inTeamIcon->set_depth(depth);
}
void CharacterThumbnailView::InTeamIconColor(Color color) {
    if (inTeamIcon) inTeamIcon->set_color(color);
}
void CharacterThumbnailView::LinkIconDepth(int32_t depth) {
    if (link) link->set_depth(depth);
}
void CharacterThumbnailView::LinkIconColor(Color color) {
    if (link) link->set_color(color);
}

MorvaEngine::Color CharacterThumbnailView::get_ThumbnailColor() {
    // White is the neutral tint, returned when there is no picture widget to ask.
    return thumb ? thumb->get_color() : Color::get_white();
}
void CharacterThumbnailView::set_ThumbnailColor(Color value) {
    if (thumb) thumb->set_color(value);
}

bool CharacterThumbnailView::get_PlayDefaultSe() { return buttonController ? buttonController->get_PlaySe() : false; }
void CharacterThumbnailView::set_PlayDefaultSe(bool value) {
    if (buttonController) buttonController->set_PlaySe(value);
}

// Numbers all widgets below this object, inactive ones included, in the order the query returns
// them: a start of 10 with three widgets gives 10, 11 and 12. This overwrites earlier depths, so
// InTeamIconDepth and LinkIconDepth must be called afterwards to have a lasting effect.
void CharacterThumbnailView::CorrectDepth(int32_t startDepth) {
    managed::Array<UIWidget*>* widgets = get_gameObject()->GetComponentsInChildren<UIWidget>(true);
    for (int32_t i = 0; i < widgets->Length(); ++i) (*widgets)[i]->set_depth(startDepth + i);
}

// Puts the view into its empty state, with the frame and background of rarity 1. ClickAction stays
// set, so a click on an empty thumbnail is still reported.
void CharacterThumbnailView::Reset() {
    Character = nullptr;
    if (content) content->SetActive(false);
    SetRarityFrame(1);
    SetLevel(0);
    SetBg(1);
    Show(inTeamIcon.Get(), false);
    Show(link.Get(), false);
    Show(level.Get(), false);
    Show(limitBreakLevel.Get(), false);
    Show(loupe.Get(), false);
}

void CharacterThumbnailView::OnClickThumbnail() {
    // The character passed is null after Reset, and the receiver has to allow for that.
    if (ClickAction) ClickAction->Invoke(Character.Get());
}

// --- the holder -------------------------------------------------------------------------------------

void CharacterThumbnailHolder::Initialize() {
    // The view is loaded once; later calls keep the existing one, so every Initialize overload may
    // be called repeatedly.
    if (Thumbnail) return;
    const char* path = "";
    switch (size) {
        case ThumbnailSize::Large:
            path = thumbnailLargePath;
            break;
        case ThumbnailSize::Small:
            path = thumbnailSmallPath;
            break;
        case ThumbnailSize::Medium:
            path = thumbnailMediumPath;
            break;
    }
    MorvaEngine::GameObject* view = I18n::ResourcesLoad<MorvaEngine::GameObject>(
        System::String::New(path), get_transform(), Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    // A failed load leaves Thumbnail unset, and the next call tries again.
    if (!managed::IsAlive(view)) return;
    MorvaEngine::Transform* transform = view->get_transform();
    // Scale 1 and position zero place the view on its parent's origin, whatever transform it was
    // loaded with.
    transform->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    transform->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
    Thumbnail = view->GetComponent<CharacterThumbnailView>();
}

void CharacterThumbnailHolder::Initialize(Model::CharacterModel* character,
                                          CharacterThumbnailView::ClickCallback* clicked) {
    Initialize();
    // Passing Item clears the view's restriction, so thumbnails set up through this overload never
    // use the press-and-hold gesture test.
    Thumbnail->Initialize(character, clicked, AbstractDragDropItem::ItemType::Item);
}

UIWidget* CharacterThumbnailHolder::get_ThumbnailWidget() {
    // Looked up on first use and then kept. Before the view exists nothing is stored, so a later
    // call can still find the widget.
    if (!thumbnailWidget && Thumbnail) thumbnailWidget = Thumbnail->get_gameObject()->GetComponent<UIWidget>();
    return thumbnailWidget.Get();
}

int32_t CharacterThumbnailHolder::get_ThumbnailDepth() {
    UIWidget* widget = get_ThumbnailWidget();
    // 0 stands both for a real depth of 0 and for no widget; the caller cannot tell them apart.
    return managed::IsAlive(widget) ? widget->get_depth() : 0;
}

// Without a widget the value is dropped and not remembered, so set the depth after Initialize has
// loaded the view.
void CharacterThumbnailHolder::set_ThumbnailDepth(int32_t value) {
    if (UIWidget* widget = get_ThumbnailWidget(); managed::IsAlive(widget)) widget->set_depth(value);
}

}  // namespace Vantor::Common

using Vantor::Common::CharacterThumbnailHolder;
using Vantor::Common::CharacterThumbnailView;

MORVA_BIND(CharacterThumbnailView) {
    using namespace managed;
    using Vantor::Model::CharacterModel;
    MORVA_FIELD(size);
    MORVA_FIELD(content);
    MORVA_FIELD(thumb);
    MORVA_FIELD(frame);
    MORVA_FIELD(inTeamIcon);
    MORVA_FIELD(element);
    MORVA_FIELD(level);
    MORVA_FIELD(loupe);
    MORVA_FIELD(limitBreakLevel);
    MORVA_FIELD(bg);
    MORVA_FIELD(link);
    MORVA_FIELD(mask);
    MORVA_FIELD(focus);
    MORVA_FIELD(maxLevel);
    MORVA_FIELD(select);
    MORVA_FIELD(buttonController);
    MORVA_FIELD(isPress, FieldAttr::Private);
    MORVA_FIELD(isScroll, FieldAttr::Private);
    MORVA_FIELD(targetPosition, FieldAttr::Private);
    MORVA_FIELD(screenOffset, FieldAttr::Private);
    MORVA_FIELD(thumbnailCollider, FieldAttr::Private);
    // Left out of serialization; Start finds the root again for each instance from its own
    // parents.
    MORVA_FIELD(uiRoot, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(Character, FieldAttr::Private);
    MORVA_FIELD(ClickAction, FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(Update, kVirtualMethod);
    MORVA_METHOD(StartDragging, kVirtualMethod);
    MORVA_METHOD(OnDragDropMove, kVirtualMethod).Params("delta");
    MORVA_METHOD(VisibleMask, kVirtualMethod).Params("visible");
    MORVA_METHOD(CloneDragDropItem, kVirtualMethod);
    MORVA_METHOD(OnPress).Params("pressed");
    // Initialize and SetThumbnail are overloaded, so each version is registered with its full
    // signature to tell them apart.
    MORVA_OVERLOAD(Initialize, (void(CharacterModel*, CharacterThumbnailView::ClickCallback*,
                                     Vantor::Common::AbstractDragDropItem::ItemType)));
    MORVA_OVERLOAD(Initialize, (void(CharacterModel*)));
    MORVA_METHOD(UpdateView);
    MORVA_METHOD(UpdateCharacter);
    MORVA_OVERLOAD(SetThumbnail, (void(CharacterModel*)));
    MORVA_OVERLOAD(SetThumbnail, (void(System::String*)));
    MORVA_METHOD(SetRarityFrame);
    MORVA_METHOD(SetElement);
    MORVA_METHOD(SetLevel);
    MORVA_METHOD(SetLimitBreakLevel);
    MORVA_METHOD(SetBg);
    MORVA_METHOD(SetInTeamIcon);
    MORVA_METHOD(VisibleLevel);
    MORVA_METHOD(VisibleLoupe);
    MORVA_METHOD(VisibleLink);
    MORVA_METHOD(VisibleInTeamIcon);
    MORVA_METHOD(VisibleFocus);
    MORVA_METHOD(VisibleSelect);
    MORVA_METHOD(VisibleLimitBreakLevel);
    MORVA_METHOD(VisibleMaxLevel);
    MORVA_METHOD(InTeamIconDepth);
    MORVA_METHOD(InTeamIconColor);
    MORVA_METHOD(LinkIconDepth);
    MORVA_METHOD(LinkIconColor);
    MORVA_PROPERTY(ThumbnailColor);
    MORVA_PROPERTY(PlayDefaultSe);
    MORVA_METHOD(CorrectDepth);
    MORVA_METHOD(Reset);
    MORVA_METHOD(OnClickThumbnail);
    MORVA_PROPERTY(Character);
    MORVA_PROPERTY(ClickAction);
    MORVA_PROPERTY(TargetPosition);
    MORVA_GETTER(Collider);
}

MORVA_BIND(CharacterThumbnailHolder) {
    using Vantor::Model::CharacterModel;
    MORVA_FIELD(size);
    MORVA_FIELD(thumbnailWidget);
    MORVA_FIELD(Thumbnail, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_OVERLOAD(Initialize, (void()));
    MORVA_OVERLOAD(Initialize, (void(CharacterModel*)));
    MORVA_OVERLOAD(Initialize, (void(CharacterModel*, CharacterThumbnailView::ClickCallback*)));
    MORVA_PROPERTY(Thumbnail);
    MORVA_GETTER(ThumbnailWidget);
    MORVA_PROPERTY(ThumbnailDepth);
}
