#pragma once
// Vantor.Common.CharacterThumbnailHolder and CharacterThumbnailView: one of the player's characters as a framed
// picture with its level, limit break and badges. The view is also a drag-and-drop item whose press-and-hold
// gesture tells a drag toward the drop target (or to the left) from a scroll of the list it sits in.

#include <cstdint>

#include "game/common/DragDropItem.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class BoxCollider;
class GameObject;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
class UILabel;
class UIRoot;
class UISprite;
class UITexture;
class UIWidget;

namespace Vantor::Common {

class ButtonController;

class CharacterThumbnailView : public AbstractDragDropItem {
    MORVA_CLASS("Vantor.Common", CharacterThumbnailView, AbstractDragDropItem)
  public:
    enum class ThumbnailSize : int32_t { Small = 0, Medium = 1, Large = 2 };
    using ClickCallback = Pinwale::Action<Model::CharacterModel*>;
    using Color = MorvaEngine::Color;

    static constexpr float DragThreshold = 40.0f;
    static constexpr float TargetDirectionThreshold = 50.0f;  // degrees
    static constexpr float LeftDirectionThreshold = 60.0f;    // degrees

    void Awake() { Reset(); }
    void Start() override;
    void Update() override;
    void StartDragging() override;
    void OnPress(bool pressed);

    void Initialize(Model::CharacterModel* character, ClickCallback* clickAction, ItemType itemType);
    void Initialize(Model::CharacterModel* character);
    void UpdateView() { Initialize(Character.Get()); }
    void UpdateCharacter(Model::CharacterModel* character) { Initialize(character); }

    void SetThumbnail(Model::CharacterModel* character);
    void SetThumbnail(System::String* path);
    void SetRarityFrame(int32_t rarity);
    void SetElement(int32_t element);
    void SetLevel(int32_t value);
    void SetLimitBreakLevel(int32_t value);
    void SetBg(int32_t rarity);
    void SetInTeamIcon(bool isInTeam, bool isMainTeam);

    void VisibleLevel(bool visible);
    void VisibleLoupe(bool visible);
    void VisibleLink(bool visible);
    void VisibleInTeamIcon(bool visible);
    void VisibleFocus(bool visible);
    void VisibleSelect(bool visible);
    void VisibleMask(bool visible) override;
    // Only with a character whose limit-break level is above 0.
    void VisibleLimitBreakLevel(bool visible);
    // Only with a character at its maximum level.
    void VisibleMaxLevel(bool visible);
    void InTeamIconDepth(int32_t depth);
    void InTeamIconColor(Color color);
    void LinkIconDepth(int32_t depth);
    void LinkIconColor(Color color);

    Color get_ThumbnailColor();
    void set_ThumbnailColor(Color value);
    bool get_PlayDefaultSe();
    void set_PlayDefaultSe(bool value);

    // Every widget below the view, inactive ones included, in hierarchy order: startDepth, startDepth + 1, ...
    void CorrectDepth(int32_t startDepth);
    void Reset();
    void OnClickThumbnail();
    AbstractDragDropItem* CloneDragDropItem() override;

    Model::CharacterModel* get_Character() const;
    void set_Character(Model::CharacterModel* value);
    ClickCallback* get_ClickAction() const { return ClickAction.Get(); }
    void set_ClickAction(ClickCallback* value) { ClickAction = value; }
    MorvaEngine::Vector2 get_TargetPosition() const { return targetPosition; }
    void set_TargetPosition(MorvaEngine::Vector2 value) { targetPosition = value; }
    MorvaEngine::BoxCollider* get_Collider() const { return thumbnailCollider.Get(); }

    ThumbnailSize size = ThumbnailSize::Small;
    managed::Ref<MorvaEngine::GameObject> content;
    managed::Ref<UITexture> thumb;
    managed::Ref<UISprite> frame;
    managed::Ref<UISprite> inTeamIcon;
    managed::Ref<UISprite> element;
    managed::Ref<UILabel> level;
    managed::Ref<UISprite> loupe;
    managed::Ref<UILabel> limitBreakLevel;
    managed::Ref<UITexture> bg;
    managed::Ref<UISprite> link;
    managed::Ref<MorvaEngine::GameObject> mask;
    managed::Ref<MorvaEngine::GameObject> focus;
    managed::Ref<UISprite> maxLevel;
    managed::Ref<MorvaEngine::GameObject> select;
    managed::Ref<ButtonController> buttonController;

  protected:
    void OnDragDropMove(Vector2 delta) override;

  private:
    static void Show(MorvaEngine::Component* part, bool visible);
    // Minus half the screen in UI units, from the screen width and the root's active height.
    MorvaEngine::Vector2 ScreenOffset();

    bool isPress = false;
    bool isScroll = false;
    MorvaEngine::Vector2 targetPosition{-270.0f, 100.0f};
    MorvaEngine::Vector2 screenOffset{0.0f, 0.0f};
    managed::Ref<MorvaEngine::BoxCollider> thumbnailCollider;
    managed::Ref<UIRoot> uiRoot;
    managed::Ptr<Model::CharacterModel> Character;
    managed::Ptr<ClickCallback> ClickAction;
};

class CharacterThumbnailHolder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", CharacterThumbnailHolder, MorvaEngine::MonoBehaviour)
  public:
    enum class ThumbnailSize : int32_t { Large = 0, Small = 1, Medium = 2 };

    static constexpr const char* thumbnailLargePath = "Common/CharacterThumbnail";
    static constexpr const char* thumbnailSmallPath = "Common/CharacterThumbnailSmall";
    static constexpr const char* thumbnailMediumPath = "Common/CharacterThumbnailLarge";

    void Start() { Initialize(); }
    // Builds the view of this size once; a prefab that does not load leaves no view (and an error line).
    void Initialize();
    void Initialize(Model::CharacterModel* character) { Initialize(character, nullptr); }
    void Initialize(Model::CharacterModel* character, CharacterThumbnailView::ClickCallback* clicked);

    CharacterThumbnailView* get_Thumbnail() const { return Thumbnail.Get(); }
    void set_Thumbnail(CharacterThumbnailView* value) { Thumbnail = value; }
    UIWidget* get_ThumbnailWidget();
    int32_t get_ThumbnailDepth();
    void set_ThumbnailDepth(int32_t value);

    ThumbnailSize size = ThumbnailSize::Large;
    managed::Ref<UIWidget> thumbnailWidget;

  private:
    managed::Ref<CharacterThumbnailView> Thumbnail;
};

MORVA_ENUM_NAMED("Vantor.Common", CharacterThumbnailView::ThumbnailSize, "CharacterThumbnailView/ThumbnailSize", Small,
                 Medium, Large)
MORVA_ENUM_NAMED("Vantor.Common", CharacterThumbnailHolder::ThumbnailSize, "CharacterThumbnailHolder/ThumbnailSize",
                 Large, Small, Medium)

}  // namespace Vantor::Common
