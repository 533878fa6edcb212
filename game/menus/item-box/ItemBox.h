#pragma once
// The item box: what the player owns in two tabs (soul pieces by type and size, characters in the box's order),
// the sale of up to ten characters or an amount of one soul piece, and the storage extension. The view model and
// command hold the lists, the selection and the requests; the view, its two kinds of rows and the two sell
// confirmations show them.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "game/common/ListReach.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
template <class T>
class ListChangedEventArgs;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Common {
class ButtonController;
class CharacterThumbnailHolder;
class CharacterThumbnailView;
class CommonThumbnailHolder;
class SortCharacterCondition;
class SortCharacterPanel;
namespace UI {
class TabController;
}
}  // namespace Vantor::Common
namespace Vantor::Model {
class BaseItemModel;
class CharacterModel;
class SceneParameter;
class SoulPieceItem;
namespace Orvels {
class MCharacterLinkSlot;
class MItemSoulPieceCategory;
}  // namespace Orvels
}  // namespace Vantor::Model
class UIGrid;
class UILabel;
class UIScrollView;
class UISlider;
class UISprite;

namespace Vantor::Menus::ItemBox {

using Model::CharacterModel;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;
using CategoryList = System::Collections::Generic::List<Model::Orvels::MItemSoulPieceCategory*>;
using CategoryGroups = System::Collections::Generic::List<CategoryList*>;
using LinkSlotList = System::Collections::Generic::List<Model::Orvels::MCharacterLinkSlot*>;

class ItemBoxView;

class ItemBoxViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.ItemBox", ItemBoxViewModel, System::Object)
  public:
    using Characters = Pinwale::BindableList<CharacterModel*>;
    using Items = Pinwale::BindableList<Model::SoulPieceItem*>;

    ItemBoxViewModel();

    Items* ItemList = nullptr;
    Characters* CharacterList = nullptr;
    Characters* SelectedCharacter = nullptr;
    Pinwale::BindableObject<System::String*>* ErrorString = nullptr;
    Pinwale::BindableObject<int32_t>* MaxCharacter = nullptr;
};

enum class ItemBoxCommandTabIndex : int32_t { Item = 0, Character = 1, Max = 2 };
enum class ItemBoxCommandErrorType : int32_t { None = 0, CommError = 1 };

class ItemBoxCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.ItemBox", ItemBoxCommand, System::Object)
  public:
    using TabIndex = ItemBoxCommandTabIndex;
    using ErrorType = ItemBoxCommandErrorType;
    static constexpr int32_t CharacterMax = 10;

    ItemBoxCommand(ItemBoxViewModel* model, ItemBoxView* view);
    explicit ItemBoxCommand(managed::NoConstructorTag) {}

    void LoadItemBoxLists(System::Action* callback);
    // Six groups, atk, hp, crt, def, sp, exp, of the category rows in table order.
    CategoryGroups* FormatItemsList();
    // A sorted copy of the account's characters, each marked visible by the attribute filter.
    static CharacterList* SortCharacters();
    // The sort panel's answer: kept, persisted, and the list reordered.
    void SortCharacters(Vantor::Common::SortCharacterCondition* condition);
    static Vantor::Common::SortCharacterCondition* get_SortCondition();
    static void set_SortCondition(Vantor::Common::SortCharacterCondition* condition);
    LinkSlotList* get_characterLinkSlots() const { return characterLinkSlots.Get(); }
    // The slot count of the rarity's row; -1 without one.
    int32_t SlotQuantityOf(int32_t rarity) const;

    void AddSelectedCharacter(CharacterModel* character);
    void RemoveSelectedCharacter(CharacterModel* character);
    bool IsSelectedCharacter(CharacterModel* character);
    // The number the next chosen character would get.
    int32_t GetSelectedCharacterCount();
    int32_t GetSelectedCharacterIndex(CharacterModel* character);
    void SetSelectedCharacter(Model::SceneParameter* parameter);

    int32_t GetCharactersSellValue();
    // The selection's prices summed without overflow, for the coin-cap checks.
    int64_t GetCharactersSellValue64();
    System::String* GetPriceSum(int32_t itemId, int32_t amount);

    void SellRequestCharacters(CharacterList* characters);
    void SellRequestSoulPieces(int32_t itemId, int32_t amount);
    void RequestExtendMaxCharacter();
    // Every call reaches the error handler, an equal text too.
    void ForceUpdateErrorString(System::String* text);

    // Tests: the next use reads the preferences again.
    static void ResetSortConditionForTests();

  private:
    void OnSold();

    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<ItemBoxViewModel> viewModel;
    managed::Ref<ItemBoxView> itemBoxView;
    managed::Ptr<LinkSlotList> characterLinkSlots;
};

class ItemBoxScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.ItemBox", ItemBoxScene, Vantor::Common::BaseScene)
  public:
    managed::Ref<ItemBoxView> view;

    void Initialize();
    void OnLoadItemBoxListsFinished();
    ItemBoxCommand* get_Command() const { return command.Get(); }
    ItemBoxViewModel* get_ViewModel() const { return viewModel.Get(); }

  protected:
    void RegisteringTaskPhase() override;

  private:
    managed::Ptr<ItemBoxViewModel> viewModel;
    managed::Ptr<ItemBoxCommand> command;
};

class CharacterListItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.ItemBox", CharacterListItemView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t CharacterMax = 10;
    static constexpr const char* selectedOnBtnSpriteName = "bt_toggle1_on";
    static constexpr const char* selectedOffBtnSpriteName = "bt_toggle1_off";
    static constexpr const char* baseButtonSpriteName = "base_bt";
    static constexpr const char* SelectChrModel = "select_chr_model";

    // `whenShown`: the thumbnail and the link slots' objects wait until ShowWaitingParts (a list makes them for the
    // rows it shows); the row's texts, marks and buttons are set at once.
    void Initialize(ItemBoxCommand* itemBoxCommand, CharacterModel* character, bool whenShown = false);
    void OnClickSell();
    void OnClickCharacter();
    void ViewReInitializeCheck();
    void UpdateCheckedNum();
    void UpdateLinksGrid();
    // Makes what a row made with `whenShown` has waiting, as the row would have shown it made at once.
    void ShowWaitingParts();
    bool get_PartsPending() const { return linksPending || thumbnailPending; }
    CharacterModel* get_Character() const { return characterModel.Get(); }
    int32_t get_CheckedNumber() const { return checkedNumber; }

    managed::Ref<UISprite> selectButtonSprite;
    managed::Ref<UILabel> selectButtonLabel;
    managed::Ref<MorvaEngine::GameObject> checkedLabel;
    managed::Ref<UILabel> checkedNum;
    managed::Ref<MorvaEngine::GameObject> checkedButtonSprite;
    managed::Ref<MorvaEngine::GameObject> checkMaxMask;
    managed::Ref<Vantor::Common::ButtonController> sellButton;
    managed::Ref<MorvaEngine::GameObject> sellbuttonMask;
    managed::Ref<UILabel> characterName;
    managed::Ref<UILabel> characterLevel;
    managed::Ref<MorvaEngine::GameObject> levelMax;
    managed::Ref<MorvaEngine::GameObject> limitBreakObj;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> thumbnail;
    managed::Ref<MorvaEngine::GameObject> linkedArrow;
    managed::Ref<UIGrid> gridBgLink;
    managed::Ref<UIGrid> gridLink;
    managed::Ref<MorvaEngine::GameObject> linkAttention;
    managed::Ref<MorvaEngine::GameObject> linkEmpty;
    managed::Ref<MorvaEngine::GameObject> linked;
    managed::Ref<MorvaEngine::GameObject> isLinkParent;
    managed::Ref<MorvaEngine::GameObject> charaLinkSlotPrefab;
    managed::Ref<MorvaEngine::GameObject> emptyBgPrefab;
    managed::Ref<MorvaEngine::GameObject> lockPrefab;

  private:
    // In a team, or linked to one: never chosen.
    bool Fixed() const;
    void ShowSelected(bool selected);
    void SetLoupe(bool visible);
    void MakeLinkSlots();
    // Makes the thumbnail's view and gives it the character and what the row has set on it.
    void DressThumbnail();
    // The thumbnail's view once made; null while it waits.
    Vantor::Common::CharacterThumbnailView* ShownThumbnail() const;

    managed::Ptr<ItemBoxCommand> command;
    managed::Ptr<CharacterModel> characterModel;
    int32_t checkedNumber = 0;
    bool notSell = false;
    bool partsWhenShown = false;
    bool linksPending = false;
    bool thumbnailPending = false;
    // What the thumbnail shows beside its character, kept for a thumbnail still to be made.
    bool loupeShown = false;
    bool inCurrentTeam = false;
    bool linkMarkShown = false;
};

class SoulPieceListItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.ItemBox", SoulPieceListItemView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(ItemBoxCommand* itemBoxCommand, CategoryList* group);
    void SetCurrentButtonSmall();
    void SetCurrentButtonMiddle();
    void SetCurrentButtonLarge();
    System::String* get_Type() const { return type; }

    managed::Ref<UILabel> soulPieceName;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> rarity1icon;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> rarity2icon;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> rarity3icon;
    managed::Ref<UILabel> rarity1Amount;
    managed::Ref<UILabel> rarity2Amount;
    managed::Ref<UILabel> rarity3Amount;
    managed::Ref<MorvaEngine::GameObject> rarity1Mask;
    managed::Ref<MorvaEngine::GameObject> rarity2Mask;
    managed::Ref<MorvaEngine::GameObject> rarity3Mask;

  private:
    void OpenSellConfirm(const char* size);

    managed::Ptr<ItemBoxCommand> command;
    managed::Ptr<CategoryList> soulPieceAllData;
    System::String* type = nullptr;
};

class ItemBoxView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.ItemBox", ItemBoxView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* CharacterListItemPrefabPath = "Menus/ItemBox/BoxCharacterItem";
    static constexpr const char* SoulPieceItemPrefabPath = "Menus/ItemBox/BoxSoulPieceItem";

    void Initialize(ItemBoxCommand* itemBoxCommand, ItemBoxViewModel* model);
    void OnChangeItems();
    void OnChangeCharacters(Pinwale::ListChangedEventArgs<CharacterModel*>* args);
    void OnchangeSelectedCharacters();
    void OnChangeMaxCharacter();
    void OnError(System::String* text);
    void OnClickTab(int32_t index);
    void OnChangeTab(int32_t index);
    void OnClickSort();
    void OnCompletedTransition() {}
    void OnClickExtendMaxCharacter();
    void OnClickSellCharacters();
    void CharactersSellConfirmOkButtonClicked();
    void SellConfirmCancelButtonClicked();
    void CharactersSellRequest();
    void CallPlaySellSE();
    managed::Enumerator PlaySellSE();
    void LateUpdate();
    CharacterList* get_SelectedCharacters() const { return selectedCharacters.Get(); }

    managed::Ref<Vantor::Common::UI::TabController> tab;
    managed::Ref<UIScrollView> uiCharacterScrollView;
    managed::Ref<UIGrid> gridCharacter;
    managed::Ref<UIScrollView> uiSoulScrollView;
    managed::Ref<UIGrid> gridSoul;
    managed::Ref<UILabel> haveCharacter;
    managed::Ref<Vantor::Common::ButtonController> executeSellCharacterBtn;
    managed::Ref<MorvaEngine::GameObject> sellCharacterBtnMask;
    managed::Ref<UISprite> extendCharacterButtonSprite;
    managed::Ref<Vantor::Common::SortCharacterPanel> sortPanel;
    managed::Ref<MorvaEngine::GameObject> sortButton;

  private:
    void UpdateCount();
    void WarmThumbnails();
    // Makes what the character rows within a clip's height of the list's view have waiting.
    void ShowRowsInView();

    managed::Ptr<ItemBoxCommand> command;
    managed::Ptr<ItemBoxViewModel> viewModel;
    managed::Ptr<CharacterList> characterList;
    managed::Ptr<System::Collections::Generic::List<Model::SoulPieceItem*>> itemList;
    managed::Ptr<CharacterList> selectedCharacters;
    managed::Ptr<CategoryGroups> soulPieceList;
    Pinwale::ILogger* logger = nullptr;
    int32_t maxCharacterStorageSize = 0;
    // Rows whose thumbnail or link slots wait to be shown, and where the list's view stood when they were last
    // looked at.
    int32_t rowsWaiting = 0;
    Vantor::Common::ListReach reach;
};

class CharactersSellConfirmScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.ItemBox", CharactersSellConfirmScene, Vantor::Common::BasePopupScene)
  public:
    static constexpr const char* CharacterThumbnailPrefabPath = "Common/CharacterThumbnailSmall";

    void Initialize();
    void SellConfirmOkButtonClicked();
    void SellConfirmCancelButtonClicked();

    managed::Ref<MorvaEngine::GameObject> sellConfirmObject;
    managed::Ref<UIGrid> gridConfirmThumbNail;
    managed::Ref<UILabel> sellPriceValueLabel;
    managed::Ref<MorvaEngine::GameObject> rarityCheckAttention;
    managed::Ref<MorvaEngine::GameObject> linkedCheckAttention;
    managed::Ref<UIGrid> attentionLabelGrid;

  protected:
    void RegisteringTaskPhase() override;

  private:
    managed::Ref<ItemBoxView> charaView;
    managed::Ptr<CharacterList> characterModels;
    bool rarityCheck = false;
    bool linkedCherk = false;
};

class SoulPieceSellConfirmScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.ItemBox", SoulPieceSellConfirmScene, Vantor::Common::BasePopupScene)
  public:
    static constexpr const char* YellowColor = "[ffff00]";

    void Initialize();
    void SetSoulPieceInfo(int32_t mItemId);
    float ConvertSliderValue();
    int32_t ConverAmountValue();
    void SetAmountSum();
    void SetPriceSum();
    void IncreaseAmount();
    void DecreaseAmount();
    void ChangeSliderValue();
    void SellConfirmOkButtonClicked();
    void SellConfirmCancelButtonClicked();
    int32_t get_SellAmount() const { return sellAmount; }

    managed::Ref<MorvaEngine::GameObject> sellConfirmObject;
    managed::Ref<MorvaEngine::GameObject> sellConfirmRarityCheckObject;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> sellConfirmSoulThumbnailView;
    managed::Ref<UILabel> soulPieceName;
    managed::Ref<UILabel> soulPieceHaveAmount;
    managed::Ref<UILabel> sellPriceValueLabel;
    managed::Ref<UILabel> sellPriceValueSumLabel;
    managed::Ref<UILabel> sellItemAmountSumLabel;
    managed::Ref<UISlider> slider;

  protected:
    void RegisteringTaskPhase() override;

  private:
    int32_t Owned() const;
    void SetSlider(float value);

    managed::Ptr<Model::BaseItemModel> itemModel;
    int32_t itemId = 0;
    int32_t sellAmount = 1;
    bool settingSlider = false;
    managed::Ptr<ItemBoxCommand> command;
};

MORVA_ENUM_NAMED("Vantor.Menus.ItemBox", ItemBoxCommandTabIndex, "ItemBoxCommand/TabIndex", Item, Character, Max)
MORVA_ENUM_NAMED("Vantor.Menus.ItemBox", ItemBoxCommandErrorType, "ItemBoxCommand/ErrorType", None, CommError)

}  // namespace Vantor::Menus::ItemBox
