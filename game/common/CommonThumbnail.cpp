/*
 * Shows one obtainable thing by choosing a background, a picture, a frame and an element icon from
 * its kind. The holder loads the view prefab for its size once and passes things on to the view,
 * which fills its widgets. Pictures and backgrounds arrive through callbacks, so each request
 * takes a number from a counter and its result is dropped once a later request has raised that
 * counter. A view that is reused should go through ClearForAnother first, because showing a thing
 * turns element icons on and does not turn off those of the thing before.
 */
#include "game/common/CommonThumbnail.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/model/ObtainableThings.h"
#include "game/model/PresentModels.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Common {
namespace {
using Model::ObtainableThingsKind;

System::String* Text(const std::string& text) { return System::String::New(text.c_str()); }

// A run-time cast across from the interface to the object that implements it; null in gives null
// out. The record tests below work on this object, not on the interface.
System::Object* AsObject(Model::IObtainableThings* things) { return dynamic_cast<System::Object*>(things); }

// The master character a character-kind record stands for; null when the record keeps none.
Model::Orvels::MCharacter* MasterOf(System::Object* record) {
    int32_t id = 0;
    // Each record class keeps its character id under a different name, so the class is tested
    // first. A Present already gives its master character and skips the lookup by id at the end.
    if (auto* present = managed::As<Games::QuestBattle::Result::GridItem::ResultPresentItemModel*>(record)) {
        id = present->ContentId;
    } else if (auto* result = managed::As<Games::QuestBattle::Result::GridItem::ResultCharacterItemModel*>(record)) {
        id = result->MCharacterId;
    } else if (auto* received = managed::As<Model::ReceiveItemModel*>(record)) {
        id = received->get_ContentId();
    } else if (auto* present = managed::As<Model::Present*>(record)) {
        return present->get_MasterCharacter();
    } else {
        return nullptr;
    }
    return Model::Orvels::MCharacter::LoadFromPK(id);
}
}  // namespace

// The field holds a plain object, so the interface has to be found again on each read.
Model::IObtainableThings* CommonThumbnailView::get_Things() const {
    return managed::InterfaceCast<Model::IObtainableThings>(Things.Get());
}

void CommonThumbnailView::set_Things(Model::IObtainableThings* value) { Things = AsObject(value); }
void CommonThumbnailView::set_Things(Model::Present* value) { Things = value; }

void CommonThumbnailView::Initialize(Model::IObtainableThings* things) {
    if (things == nullptr) return;
    // Must run before the setters below, which change the very flags and sprite names it records.
    // The restKept test keeps a second call from recording the first thing's look as the prefab's.
    if (!restKept) KeepRestLook();
    set_Things(things);
    SetBackGround(things);
    SetThumbnail(things);
    SetFrame(things);
    thumbnailCollider = get_gameObject()->GetComponent<MorvaEngine::BoxCollider>();
}

void CommonThumbnailView::KeepRestLook() {
    restKept = true;
    // A missing background is recorded as disabled instead of being dereferenced.
    backgroundRest = background && background->get_enabled();
    if (enemyElement) {
        enemyElementRest = enemyElement->get_enabled();
        enemyElementRestName = enemyElement->get_spriteName();
    }
    if (characterElement) {
        characterElementRest = characterElement->get_enabled();
        characterElementRestName = characterElement->get_spriteName();
    }
}

void CommonThumbnailView::ClearForAnother() {
    // Raising both counters cancels what is still loading: a picture requested as number 3 finds
    // the counter at 4 when it arrives and is dropped. This happens before the restKept test, so
    // it also covers loads started by calling SetThumbnail or SetBackGround directly.
    ++pictureLoads;
    ++backgroundLoads;
    if (thumbnail) thumbnail->set_mainTexture(nullptr);
    if (!restKept) return;  // nothing shown yet
    if (background) {
        background->set_mainTexture(nullptr);
        // SetBackGround may have turned the widget off for a thing without a background name, so
        // the flag is put back along with clearing the texture.
        background->set_enabled(backgroundRest);
    }
    if (enemyElement) {
        enemyElement->set_spriteName(enemyElementRestName.Get());
        enemyElement->set_enabled(enemyElementRest);
    }
    if (characterElement) {
        characterElement->set_spriteName(characterElementRestName.Get());
        characterElement->set_enabled(characterElementRest);
    }
}

void CommonThumbnailView::SetBackGround(Model::IObtainableThings* things) {
    // The number is taken before the name is checked, so a thing without a background also cancels
    // the load of the one before. With load 1 pending, such a thing raises the counter to 2 and
    // load 1 no longer matches.
    const int32_t ticket = ++backgroundLoads;
    System::String* name = things->get_BackgroundSpriteName();
    if (System::String::IsNullOrEmpty(name)) {
        background->set_enabled(false);
        return;
    }
    // The callback holds references it can test, as the widget or the whole view may be destroyed
    // while the texture loads.
    managed::Ref<UITexture> target = background;
    managed::Ref<CommonThumbnailView> self(this);
    RawImageLoader::LoadAsync(System::String::Concat(MORVA_LITERAL("Thumbnail/"), name),
                              managed::NewDelegate<RawImageLoader::Callback>(
                                  [target, self, ticket](System::String*, MorvaEngine::Texture2D* texture) {
                                      if (!target || !self || self->backgroundLoads != ticket) return;
                                      // A failed load leaves the background as it was, neither
                                      // enabled nor cleared.
                                      if (texture == nullptr) return;
                                      // Needed when an earlier thing without a background name had
                                      // turned the widget off.
                                      target->set_enabled(true);
                                      target->set_mainTexture(texture);
                                  }));
}

void CommonThumbnailView::SetThumbnail(Model::IObtainableThings* things) {
    managed::Ref<UITexture> target = thumbnail;
    managed::Ref<CommonThumbnailView> self(this);
    const int32_t ticket = ++pictureLoads;
    // Shared by all the loaders below. Unlike the background callback it passes a null texture on,
    // which empties the picture.
    auto put = [target, self, ticket](MorvaEngine::Texture* texture) {
        if (target && self && self->pictureLoads == ticket) target->set_mainTexture(texture);
    };
    switch (things->get_ObtainableThingsKind()) {
        case ObtainableThingsKind::Character:
        case ObtainableThingsKind::MasterCharacter:
            CharacterImage::GetThumbnail(things, managed::NewDelegate<CharacterImage::TextureCallback>(put));
            break;
        case ObtainableThingsKind::Item:
            ItemImage::GetThumbnail(things, managed::NewDelegate<ItemImage::TextureCallback>(put));
            break;
        // This loader's callback takes a Texture2D, so a small wrapper hands it to put as the base
        // Texture.
        case ObtainableThingsKind::QuestEnemy:
            QuestEnemyImage::GetThumbnailAsync(things, managed::NewDelegate<QuestEnemyImage::Texture2DCallback>(
                                                           [put](MorvaEngine::Texture2D* texture) { put(texture); }));
            break;
        case ObtainableThingsKind::DropCharacter:
            ItemImage::GetDropCharacterThumbnail(things, managed::NewDelegate<ItemImage::TextureCallback>(put));
            break;
    }
}

void CommonThumbnailView::SetFrame(Model::IObtainableThings* things) {
    switch (things->get_ObtainableThingsKind()) {
        case ObtainableThingsKind::Character:
        case ObtainableThingsKind::MasterCharacter:
            // Character frames carry the rarity in their names, while the item and enemy frames
            // below depend on the size alone.
            SetCharacterRarityFrame(size, things->get_Rarity());
            break;
        // Appended rather than concatenated: GCC 12 misreads the moved temporary as out of bounds.
        case ObtainableThingsKind::Item:
        case ObtainableThingsKind::DropCharacter: {
            // Small gives "thum_frame_item_s"; Medium and QuestSmall both give
            // "thum_frame_item_m", since SizeSuffix singles out Small.
            std::string name("thum_frame_item_");
            name += SizeSuffix();
            frame->set_spriteName(Text(name));
            break;
        }
        case ObtainableThingsKind::QuestEnemy: {
            std::string name("zk_frame_");
            name += SizeSuffix();
            frame->set_spriteName(Text(name));
            break;
        }
    }
    // Runs after the switch for every kind; kinds without an element fall through to the default
    // there.
    SetElementIcon(things);
}

// Turns an icon on but never off: for an item, or a record of an unexpected class, both icons stay
// as they are. Enemies and characters have separate widgets, so showing an enemy after a character
// leaves the character's icon on unless ClearForAnother ran between.
void CommonThumbnailView::SetElementIcon(Model::IObtainableThings* things) {
    System::Object* record = AsObject(things);
    switch (things->get_ObtainableThingsKind()) {
        case ObtainableThingsKind::QuestEnemy:
            if (auto* enemy = managed::As<Model::Orvels::MEnemy*>(record)) {
                enemyElement->set_enabled(true);
                SetElement(enemyElement.Get(), static_cast<int32_t>(enemy->get_CharacterElementType()));
            }
            break;
        case ObtainableThingsKind::MasterCharacter:
            if (auto* master = managed::As<Model::Orvels::MCharacter*>(record)) {
                characterElement->set_enabled(true);
                SetElement(characterElement.Get(), master->get_CharacterElement());
            }
            break;
        case ObtainableThingsKind::Character:
            // A record whose master character is missing shows no element.
            if (Model::Orvels::MCharacter* master = MasterOf(record)) {
                characterElement->set_enabled(true);
                SetElement(characterElement.Get(), master->get_CharacterElement());
            }
            break;
        default:
            break;
    }
}

void CommonThumbnailView::SetCharacterRarityFrame(ThumbnailSize viewSize, int32_t rarity) {
    // Uses the size passed in, not the view's own field. Rarity 5 gives "thum_frame_5_s" for Small
    // and "thum_frame_5_m" for the other sizes.
    frame->set_spriteName(
        Text("thum_frame_" + std::to_string(rarity) + "_" + (viewSize == ThumbnailSize::Small ? "s" : "m")));
}

void CommonThumbnailView::SetElement(UISprite* sprite, int32_t element) {
    if (!managed::IsAlive(sprite)) return;
    std::string name;
    if (size == ThumbnailSize::Small) {
        name = "ch_element_" + std::to_string(element) + "_s";
    } else if (size == ThumbnailSize::Medium || size == ThumbnailSize::QuestSmall) {
        // Element 3 gives "ch_element_3_m" here and "ch_element_3_s" in the Small branch, so the
        // atlas needs a sprite for each element in both sizes.
        name = "ch_element_" + std::to_string(element) + "_m";
    }
    sprite->set_spriteName(Text(name));
}

void CommonThumbnailView::SetNull(Model::ObtainableThingsKind kind) {
    thumbnail->set_mainTexture(nullptr);
    SetBackgroundEmpty(kind);
}

// The kind makes no difference. The widget is turned off but keeps its texture.
void CommonThumbnailView::SetBackgroundEmpty(Model::ObtainableThingsKind) { background->set_enabled(false); }

// Switches the whole game object, not the widget's enabled flag. ClearForAnother restores enabled
// flags only, so an object hidden this way, here or in the next method, stays hidden for the next
// thing.
void CommonThumbnailView::VisibleMask(bool visible) { mask->get_gameObject()->SetActive(visible); }
void CommonThumbnailView::VisibleFrame(bool visible) { frame->get_gameObject()->SetActive(visible); }
void CommonThumbnailView::SetThumbnailDepth(int32_t depth) { thumbnail->set_depth(depth); }
void CommonThumbnailView::SetThumbnailAlpha(float alpha) { thumbnail->set_alpha(alpha); }
void CommonThumbnailView::SetBackgroundAlpha(float alpha) { background->set_alpha(alpha); }

void CommonThumbnailView::SetQuestThumbnail() {
    frame->get_gameObject()->SetActive(false);
    // SetElementIcon may still enable the widget later, but it stays out of sight while its object
    // is inactive.
    characterElement->get_gameObject()->SetActive(false);
    background->set_pivot(UIWidgetPivot::TopLeft);
    thumbnail->set_pivot(UIWidgetPivot::TopLeft);
    CorrectDepth(6);
}

void CommonThumbnailView::CorrectDepth(int32_t startDepth) {
    // The argument true includes inactive objects, such as the frame SetQuestThumbnail has just
    // hidden, so they take up depths too. Four widgets starting from 6 get 6, 7, 8 and 9,
    // replacing the depths set in the prefab.
    managed::Array<UIWidget*>* widgets = get_gameObject()->GetComponentsInChildren<UIWidget>(true);
    for (int32_t i = 0; i < widgets->Length(); ++i) (*widgets)[i]->set_depth(startDepth + i);
}

void CommonThumbnailHolder::Initialize() {
    // Start and Initialize with a thing both come through here, in either order; whichever is
    // first builds the view and the other returns at once.
    if (Thumbnail) return;
    const char* path = "";
    // These are the holder's own size values (1, 2, 11), which differ from the view's (0, 1, 10),
    // so a size must not be cast from one enum to the other.
    switch (size) {
        case ThumbnailSize::Small:
            path = thumbnailSmallPath;
            break;
        case ThumbnailSize::Medium:
            path = thumbnailMediumPath;
            break;
        case ThumbnailSize::QuestSmall:
            path = thumbnailQuestSmallPath;
            break;
    }
    MorvaEngine::GameObject* view = I18n::ResourcesLoad<MorvaEngine::GameObject>(
        System::String::New(path), get_transform(), Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    if (!managed::IsAlive(view)) return;
    MorvaEngine::Transform* transform = view->get_transform();
    // Reset relative to the holder, its parent, so the view sits exactly at the holder's place and
    // takes its scale.
    transform->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    transform->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    Thumbnail = view->GetComponent<CommonThumbnailView>();
}

void CommonThumbnailHolder::Initialize(Model::IObtainableThings* things) {
    Initialize();
    Thumbnail->Initialize(things);
}

UIWidget* CommonThumbnailHolder::get_ThumbnailWidget() {
    // Looked up on first use and then kept; a widget already assigned to the field is used
    // instead. Before the view is built the result is null and the next call tries again.
    if (!thumbnailWidget && Thumbnail) thumbnailWidget = Thumbnail->get_gameObject()->GetComponent<UIWidget>();
    return thumbnailWidget.Get();
}

int32_t CommonThumbnailHolder::get_ThumbnailDepth() {
    UIWidget* widget = get_ThumbnailWidget();
    // Without a widget the depth reads as 0, and the setter below does nothing.
    return managed::IsAlive(widget) ? widget->get_depth() : 0;
}

void CommonThumbnailHolder::set_ThumbnailDepth(int32_t value) {
    if (UIWidget* widget = get_ThumbnailWidget(); managed::IsAlive(widget)) widget->set_depth(value);
}

}  // namespace Vantor::Common

using Vantor::Common::CommonThumbnailHolder;
using Vantor::Common::CommonThumbnailView;

MORVA_BIND(CommonThumbnailView) {
    namespace FieldAttr = managed::FieldAttr;
    MORVA_FIELD(size);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(frame);
    MORVA_FIELD(background);
    MORVA_FIELD(enemyElement);
    MORVA_FIELD(characterElement);
    MORVA_FIELD(mask);
    MORVA_FIELD(thumbnailCollider);
    MORVA_FIELD(Things, FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetThumbnail);
    MORVA_METHOD(SetFrame);
    MORVA_METHOD(SetBackGround);
    MORVA_METHOD(SetCharacterRarityFrame);
    MORVA_METHOD(SetElement);
    MORVA_METHOD(SetNull);
    MORVA_METHOD(SetBackgroundEmpty);
    MORVA_METHOD(VisibleMask);
    MORVA_METHOD(VisibleFrame);
    MORVA_METHOD(SetThumbnailDepth);
    MORVA_METHOD(SetThumbnailAlpha);
    MORVA_METHOD(SetBackgroundAlpha);
    MORVA_METHOD(SetQuestThumbnail);
    MORVA_METHOD(CorrectDepth);
    MORVA_GETTER(Collider);
}

MORVA_BIND(CommonThumbnailHolder) {
    MORVA_FIELD(size);
    MORVA_FIELD(thumbnailWidget);
    MORVA_FIELD(Thumbnail, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    // Two methods share this name, so each is bound with its signature; the name alone would not
    // say which one is meant.
    MORVA_OVERLOAD(Initialize, (void()));
    MORVA_OVERLOAD(Initialize, (void(Vantor::Model::IObtainableThings*)));
    MORVA_PROPERTY(Thumbnail);
    MORVA_GETTER(ThumbnailWidget);
    MORVA_PROPERTY(ThumbnailDepth);
}
