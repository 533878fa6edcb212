#pragma once
// Vantor.Common.CommonThumbnailHolder and CommonThumbnailView: one obtainable thing (a character, a master
// character, an item, a quest enemy or a hidden drop character) as a framed picture with its background and
// element icon. The holder sits in a screen's layout and builds the view prefab of its size under itself.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Object;
class String;
}  // namespace System
namespace MorvaEngine {
class BoxCollider;
class GameObject;
}  // namespace MorvaEngine
namespace Vantor::Model {
class IObtainableThings;
class Present;
enum class ObtainableThingsKind : int32_t;
}  // namespace Vantor::Model
class UISprite;
class UITexture;
class UIWidget;

namespace Vantor::Common {

class CommonThumbnailView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", CommonThumbnailView, MorvaEngine::MonoBehaviour)
  public:
    enum class ThumbnailSize : int32_t { Small = 0, Medium = 1, QuestSmall = 10 };

    static constexpr const char* RarityIconSPrefabPath = "Common/RarityIconS";
    static constexpr const char* RarityIconLPrefabPath = "Common/RarityIconL";
    static constexpr const char* EmptyItemSpriteName = "it_empty";
    static constexpr const char* EmptyCharacterSpriteName = "ch_empty";

    // Background, picture, frame and element icon of the thing; a null thing shows nothing new.
    void Initialize(Model::IObtainableThings* things);
    void SetThumbnail(Model::IObtainableThings* things);
    void SetFrame(Model::IObtainableThings* things);
    void SetBackGround(Model::IObtainableThings* things);
    void SetCharacterRarityFrame(ThumbnailSize viewSize, int32_t rarity);
    // Nothing when the sprite is missing.
    void SetElement(UISprite* sprite, int32_t element);
    void SetNull(Model::ObtainableThingsKind kind);
    void SetBackgroundEmpty(Model::ObtainableThingsKind kind);
    void VisibleMask(bool visible);
    void VisibleFrame(bool visible);
    void SetThumbnailDepth(int32_t depth);
    void SetThumbnailAlpha(float alpha);
    void SetBackgroundAlpha(float alpha);
    // Frame and character element hidden, pictures pinned top-left, depths from 6.
    void SetQuestThumbnail();
    // Every widget below the view, inactive ones included, in hierarchy order: startDepth, startDepth + 1, ...
    void CorrectDepth(int32_t startDepth);
    // Before the view shows another thing: no picture, the background and element icons as the prefab gave them,
    // and a picture or background still loading for the last thing no longer lands here.
    void ClearForAnother();

    Model::IObtainableThings* get_Things() const;
    void set_Things(Model::IObtainableThings* value);
    // The same for a present, held as the object it is (no cast from the interface).
    void set_Things(Model::Present* value);
    MorvaEngine::BoxCollider* get_Collider() const { return thumbnailCollider.Get(); }

    ThumbnailSize size = ThumbnailSize::Small;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UISprite> frame;
    managed::Ref<UITexture> background;
    managed::Ref<UISprite> enemyElement;
    managed::Ref<UISprite> characterElement;
    managed::Ref<UISprite> mask;
    managed::Ref<MorvaEngine::BoxCollider> thumbnailCollider;

  private:
    void SetElementIcon(Model::IObtainableThings* things);
    const char* SizeSuffix() const { return size == ThumbnailSize::Small ? "s" : "m"; }

    void KeepRestLook();

    // The thing as the object it is part of, where the collector sees it.
    managed::Ptr<System::Object> Things;
    // Each load asked for is numbered: only the latest of its kind is put in.
    int32_t pictureLoads = 0;
    int32_t backgroundLoads = 0;
    // The parts' look before the first thing was shown.
    bool restKept = false;
    bool backgroundRest = false;
    bool enemyElementRest = false;
    bool characterElementRest = false;
    managed::Ptr<System::String> enemyElementRestName;
    managed::Ptr<System::String> characterElementRestName;
};

class CommonThumbnailHolder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", CommonThumbnailHolder, MorvaEngine::MonoBehaviour)
  public:
    enum class ThumbnailSize : int32_t { Small = 1, Medium = 2, QuestSmall = 11 };

    static constexpr const char* thumbnailSmallPath = "Common/CommonThumbnail";
    static constexpr const char* thumbnailMediumPath = "Common/CommonThumbnailMedium";
    static constexpr const char* thumbnailQuestSmallPath = "Common/CommonThumbnailQuestSmall";

    void Start() { Initialize(); }
    // Builds the view of this size once; a prefab that does not load leaves no view (and an error line).
    void Initialize();
    void Initialize(Model::IObtainableThings* things);

    CommonThumbnailView* get_Thumbnail() const { return Thumbnail.Get(); }
    void set_Thumbnail(CommonThumbnailView* value) { Thumbnail = value; }
    UIWidget* get_ThumbnailWidget();
    int32_t get_ThumbnailDepth();
    void set_ThumbnailDepth(int32_t value);

    ThumbnailSize size = ThumbnailSize::Small;
    managed::Ref<UIWidget> thumbnailWidget;

  private:
    managed::Ref<CommonThumbnailView> Thumbnail;
};

MORVA_ENUM_NAMED("Vantor.Common", CommonThumbnailView::ThumbnailSize, "CommonThumbnailView/ThumbnailSize", Small,
                 Medium, QuestSmall)
MORVA_ENUM_NAMED("Vantor.Common", CommonThumbnailHolder::ThumbnailSize, "CommonThumbnailHolder/ThumbnailSize", Small,
                 Medium, QuestSmall)

}  // namespace Vantor::Common
