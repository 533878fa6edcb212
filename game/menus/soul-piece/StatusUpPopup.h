/*
 * Splits the popup into a scene that receives clicks, a command that computes, a view model that
 * holds the state and a view that is handed both. The scene creates command and view model
 * together; the command writes the bindables, and the scene's handlers read them back when a
 * purchase is chosen. The button helper and the orb panel do not depend on those four and need
 * only a master row, plus the board node for the level text. Models and widgets are only forward
 * declared, so a user of their members has to include their headers.
 */
#pragma once
// The status-up popup of a board node: what the node's next level gives and costs, and the three purchases (the
// next level with orbs and coin, with gold after a confirmation, several next levels at once). The popup does not
// buy: it writes the choice into its scene parameter, runs the board's callback and closes. Also the purchase
// button and the orb requirement panel it and the board share.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class T>
class BindableObject;
template <class T>
class BindableList;
}  // namespace Pinwale
namespace MorvaEngine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class BaseItemModel;
class BillingProductModel;
class CharacterModel;
namespace Orvels {
class MSoulPiece;
}
}  // namespace Vantor::Model
namespace Vantor::Common {
class CharacterThumbnailHolder;
class CommonThumbnailHolder;
}  // namespace Vantor::Common
class UIGrid;
class UILabel;
class UISprite;
class UITable;

namespace Vantor::Menus::SoulPiece {

class SoulPieceNode;
namespace View::PowerUp {
class LinkSlotBaseView;
}

// Selects the cost StrengthenButtonHelper::Initialize reads from the row. Coin is always available
// there, while Gold can fail and leave the button without a price.
enum class StrengthenButtonType : int32_t { Gold = 0, Coin = 1 };
MORVA_ENUM("Vantor.Menus.SoulPiece", StrengthenButtonType, Gold, Coin)

class StrengthenButtonHelper : public MorvaEngine::MonoBehaviour {
    // Initialize sets only price and label. Whether the button can be pressed is decided
    // separately through set_IsEnabled, so an owner has to call both.
    MORVA_CLASS("Vantor.Menus.SoulPiece", StrengthenButtonHelper, MorvaEngine::MonoBehaviour)
  public:
    StrengthenButtonType buttonType = StrengthenButtonType::Gold;
    // Fully transparent, so the covering sprite vanishes while the button is enabled. The disabled
    // colour is black at 128/255, about half opaque, which darkens the button beneath.
    MorvaEngine::Color enabledColor{0.0f, 0.0f, 0.0f, 0.0f};
    MorvaEngine::Color disabledColor{0.0f, 0.0f, 0.0f, 128.0f / 255.0f};
    managed::Ref<UISprite> disableSprite;
    managed::Ref<UILabel> strengthenMessageLabel;
    managed::Ref<UILabel> priceLabel;
    // Switched together with the sprite's colour in set_IsEnabled; it may be left unassigned.
    managed::Ref<MorvaEngine::BoxCollider> collider;

    void Initialize(Model::Orvels::MSoulPiece* piece);
    // Also 0 when no gold price could be read, so 0 alone does not mean that the level is free.
    int32_t get_Price() const { return price; }
    void set_Price(int32_t value);
    System::String* get_Text() const;
    void set_Text(System::String* value);
    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value);

  private:
    // Starts false without touching sprite or collider. Those keep the state they were given in
    // the scene until set_IsEnabled is first called.
    bool isEnabled = false;
    int32_t price = 0;
};

// Shows the orb cost of one piece against what the user holds. It takes a snapshot: amounts are
// read when UpdatePiece is called, so after orbs are spent or gained it has to be called again.
class SoulPieceStatusUpView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece", SoulPieceStatusUpView, MorvaEngine::MonoBehaviour)
  public:
    // Colour of an amount that covers the cost; a shortfall is drawn in plain red instead.
    MorvaEngine::Color enabledColor{25.0f / 255.0f, 25.0f / 255.0f, 37.0f / 255.0f, 1.0f};
    managed::Ref<Vantor::Common::CommonThumbnailHolder> smallHolder, mediumHolder, largeHolder;
    managed::Ref<UILabel> smallConsumeLabel, mediumConsumeLabel, largeConsumeLabel;
    managed::Ref<UILabel> smallPossessionLabel, mediumPossessionLabel, largePossessionLabel;
    managed::Ref<UILabel> messageLabel;
    managed::Ref<UILabel> soulLevelLabel;

    // The only entry that refreshes the panel. Passing a null piece keeps the orb rows and the
    // flags of the previous one.
    void UpdatePiece(SoulPieceNode* node, Model::Orvels::MSoulPiece* piece);
    System::String* get_Message() const;
    void set_Message(System::String* value);
    // The three flags are true for orbs the current piece consumes at least one of, whether or not
    // the user has enough. They are false before the first piece is shown.
    bool get_IsRequiredSmallOrb() const { return isRequiredSmallOrb; }
    bool get_IsRequiredMediumOrb() const { return isRequiredMediumOrb; }
    bool get_IsRequiredLargeOrb() const { return isRequiredLargeOrb; }
    // The three transforms are null when the matching holder is not assigned, so callers must test
    // them.
    MorvaEngine::Transform* get_SmallOrbTransform() const;
    MorvaEngine::Transform* get_MediumOrbTransform() const;
    MorvaEngine::Transform* get_LargeOrbTransform() const;

  private:
    void UpdateRequired();

    managed::Ptr<Model::Orvels::MSoulPiece> currentPiece;
    managed::Ref<SoulPieceNode> currentNode;
    bool isRequiredSmallOrb = false, isRequiredMediumOrb = false, isRequiredLargeOrb = false;
};

// The user's item of that master item id (the first); null when none is held.
Model::BaseItemModel* HeldItem(int32_t mItemId);
// The gold price of a soul piece; false, said once, when a size it consumes has no item row of its kind: the
// popup then offers no gold purchase.
bool TryReadGoldPrice(Model::Orvels::MSoulPiece* piece, int32_t& price);

namespace View::PowerUp::Status {

// Declared ahead because the scene refers to the view, whose full class comes after it.
class StatusUpPopupView;

// Pure state with no logic: the command is the writer, and the scene reads the next row and the
// jump list from it when answering. The bindable objects are created once and never replaced; only
// their contents change, so a subscription stays valid for the life of the model.
class StatusUpPopupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Status", StatusUpPopupViewModel, System::Object)
  public:
    using Piece = Model::Orvels::MSoulPiece;
    using CharacterValue = Pinwale::BindableObject<Model::CharacterModel*>;
    using NodeValue = Pinwale::BindableObject<SoulPieceNode*>;
    using PieceValue = Pinwale::BindableObject<Piece*>;
    using PieceList = Pinwale::BindableList<Piece*>;
    using ItemValue = Pinwale::BindableObject<Model::BaseItemModel*>;
    using FlagValue = Pinwale::BindableObject<bool>;

    // Creates every bindable up front. The view can therefore subscribe before the command has
    // published anything.
    StatusUpPopupViewModel();

    CharacterValue* get_Character() const { return character; }
    NodeValue* get_NodeView() const { return nodeView; }
    // The row the popup was opened with. It supplies the orb kinds and the node id for the jump,
    // and its type picks the wording of the gold confirmation.
    PieceValue* get_BasePiece() const { return basePiece; }
    PieceList* get_MasterPieces() const { return masterPieces; }
    PieceList* get_UnlockedPieces() const { return unlockedPieces; }
    // Null while no level of the node is unlocked, which the command treats as level 0.
    PieceValue* get_CurrentPiece() const { return currentPiece; }
    // Null when no row lies above the current level; the gold purchase is then ignored.
    PieceValue* get_NextPiece() const { return nextPiece; }
    // The levels that can be bought in one go, starting with the next one and without gaps. Empty
    // when even that one costs too much orbs or coin.
    PieceList* get_JumpUpPieces() const { return jumpUpPieces; }
    // These three hold the user's item, not a number, and are null when none is held. Test before
    // reading the amount.
    ItemValue* get_SmallOrbPossession() const { return smallOrbPossession; }
    ItemValue* get_MediumOrbPossession() const { return mediumOrbPossession; }
    ItemValue* get_LargeOrbPossession() const { return largeOrbPossession; }
    // A signal more than a value: the command forces an update on it once all other bindables are
    // set.
    FlagValue* get_UpdateView() const { return updateView; }

  private:
    CharacterValue* character = nullptr;
    NodeValue* nodeView = nullptr;
    PieceValue* basePiece = nullptr;
    PieceList* masterPieces = nullptr;
    PieceList* unlockedPieces = nullptr;
    PieceValue* currentPiece = nullptr;
    PieceValue* nextPiece = nullptr;
    PieceList* jumpUpPieces = nullptr;
    ItemValue* smallOrbPossession = nullptr;
    ItemValue* mediumOrbPossession = nullptr;
    ItemValue* largeOrbPossession = nullptr;
    FlagValue* updateView = nullptr;
};

// Holds the inputs for one opening of the popup and computes the view model from them. The lists
// are never null once the main constructor has run, whereas character, node view and base row may
// be.
class StatusUpPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Status", StatusUpPopupCommand, System::Object)
  public:
    using Piece = Model::Orvels::MSoulPiece;
    using Pieces = System::Collections::Generic::List<Piece*>;
    using ProductList = System::Collections::Generic::List<Model::BillingProductModel*>;

    StatusUpPopupCommand(StatusUpPopupViewModel* viewModel, Pieces* masterPieces, Pieces* unlockedPieces,
                         Model::CharacterModel* character, SoulPieceNode* nodeView, Piece* basePiece);
    // Leaves all fields at their defaults. The methods use the model and the lists without a null
    // test, so they need an object made by the other constructor.
    explicit StatusUpPopupCommand(managed::NoConstructorTag) {}

    // Runs the complete refresh, including the two steps below, in the order they need.
    void ApplyCurrentItemToView();
    void UpdatePossession();
    // Needs the current row and the orb amounts already in the view model, so after a change in
    // holdings UpdatePossession has to go first.
    void CheckStepUp();
    void GoldPurchase();
    static ProductList* GetGoldItemList();

  private:
    managed::Ptr<StatusUpPopupViewModel> viewModel;
    managed::Ptr<Model::CharacterModel> character;
    managed::Ref<SoulPieceNode> nodeView;
    managed::Ptr<Piece> basePiece;
    managed::Ptr<Pieces> masterPieces;
    managed::Ptr<Pieces> unlockedPieces;
};

// Data comes in through the scene parameter and the answer goes out through the same one. Handlers
// for gold and several levels only open a dialog; the answer is given from its OK button, so
// cancelling leaves the popup open and the parameter as it was.
class StatusUpPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Status", StatusUpPopupScene, Vantor::Common::BasePopupScene)
  public:
    // May be unassigned: Initialize then still builds command and view model and completes its
    // task.
    managed::Ref<StatusUpPopupView> view;

    // Replaces view model and command with new ones on each call, then publishes the first values.
    void Initialize();
    void OnClickStrengthenWithCoin();
    void OnStrengthenWithGold();
    void OnClickStrengthenJumpup();
    void OnClickClose();
    // Requires the view model, so it must not be called before Initialize.
    System::String* GetConfirmGoldStrengthenPopupMessage();
    static System::String* GetKeyPrefix(System::String* type);
    // Any sequence of rows the board hands over (a list, a bindable list, an array) as a list; empty for none.
    static StatusUpPopupCommand::Pieces* ToPieces(System::Object* sequence);

    // Null until Initialize has run as a task, which is later than RegisteringTaskPhase.
    StatusUpPopupViewModel* get_ViewModel() const { return viewModel.Get(); }

  protected:
    void RegisteringTaskPhase() override;

  private:
    // Takes coin, gold or stepup. Only stepup sends the whole jump list; the other two send the
    // next row.
    void Answer(const char* consumeType);

    managed::Ptr<StatusUpPopupCommand> command;
    managed::Ptr<StatusUpPopupViewModel> viewModel;
    // The two messages are format strings, looked up once in Initialize and filled at each click.
    // Their format items must match the argument order used there: type, parameter and gold for
    // the first, the target level for the second.
    managed::Ptr<System::String> confirmGoldStrengthenMessage;
    managed::Ptr<System::String> confirmJumpStrengthenMessage;
    managed::Ptr<System::String> confirmTitle;
    // Never null after Initialize, as a callback that does nothing takes the place of a missing
    // one.
    managed::Ptr<System::Action> strengthenCallback;
};

class StatusUpPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Status", StatusUpPopupView, MorvaEngine::MonoBehaviour)
  public:
    // The multiplication sign, not the letter x that SoulPieceStatusUpView puts before its counts.
    static constexpr const char* amountPrefix = "\u00d7";
    static constexpr const char* soulLevelKey = "ui_soulpiece_soul-level";
    static constexpr const char* statusUpDetailKey = "ui_soulpiece_status_detail";
    static constexpr const char* levelMessageKey = "ui_soulpiece_level-limit_after-powerup_message";
    static constexpr const char* nextLevelKey = "ui_soulpiece_level-to";
    MorvaEngine::Color notEnoughColor{235.0f / 255.0f, 31.0f / 255.0f, 31.0f / 255.0f, 1.0f};

    managed::Ref<UILabel> titleLabel, soulLevelLabel, messageLabel, nodeMaxParamLabel;
    managed::Ref<UISprite> nodeSprite;
    managed::Ref<MorvaEngine::GameObject> statusUpPanel, soulLinkPanel, linkSlotPanel, levelUpPanel;
    managed::Ref<UILabel> statusDetailLabel, statusBeforeLabel, statusAfterLabel;
    managed::Ref<UISprite> statusTypeSprite;
    managed::Ref<UILabel> soulNameLabel, soulBeforeLabel, soulAfterLabel, soulDetailLabel;
    managed::Ref<UISprite> soulStatusTypeSprite;
    managed::Ref<UITable> soulBeforeAfterTable;
    managed::Ref<UIGrid> linkBaseGrid, linkCharacterGrid;
    managed::Ptr<managed::Array<View::PowerUp::LinkSlotBaseView*>> linkBaseGridList;
    managed::Ptr<managed::Array<Vantor::Common::CharacterThumbnailHolder*>> linkThumbnails;
    managed::Ref<UILabel> levelDetailLabel, levelBeforeLabel, levelAfterLabel;
    managed::Ref<UITable> levelBeforeAfterTable;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> smallHolder, mediumHolder, largeHolder;
    managed::Ref<UILabel> smallPossessionLabel, mediumPossessionLabel, largePossessionLabel;
    managed::Ref<UITable> smallRequireTable, mediumRequireTable, largeRequireTable, requireTable;
    managed::Ref<UILabel> smallNextRequireLabel, mediumNextRequireLabel, largeNextRequireLabel;
    managed::Ref<UILabel> smallJumpUpRequireLabel, mediumJumpUpRequireLabel, largeJumpUpRequireLabel;
    managed::Ref<MorvaEngine::GameObject> nextLevelPanel, jumpUpLevelPanel;
    managed::Ref<UILabel> nextLevelLeftLabel, nextLevelRightLabel, jumpUpLevelLeftLabel, jumpUpLevelRightLabel;
    managed::Ref<UITable> strengthenButtonsTable;
    managed::Ref<StrengthenButtonHelper> goldButton, jumpUpButton, coinButton;

    // Called before the command has published, so the bindables still hold their initial contents
    // at this point and the real values arrive afterwards.
    void Initialize(StatusUpPopupViewModel* viewModel, StatusUpPopupCommand* command);
    static System::String* GetTypeSpriteName(System::String* type);

  private:
    void OnCharacter(Model::CharacterModel* character);
    void OnNodeView(SoulPieceNode* node);
    void Refresh();
    void OnJumpUp();
    void HideJumpUpRequirements();
    void ShowStatusUpPanel(Model::Orvels::MSoulPiece* base, Model::Orvels::MSoulPiece* shown, bool complete);
    void ShowSoulLinkPanel(Model::Orvels::MSoulPiece* base, bool complete);
    void ShowLinkSlotPanel();
    void ShowLevelLimitPanel(Model::Orvels::MSoulPiece* base, bool complete);
    void ShowOnly(MorvaEngine::GameObject* panel);

    managed::Ptr<StatusUpPopupViewModel> viewModel;
    managed::Ptr<StatusUpPopupCommand> command;
};

}  // namespace View::PowerUp::Status
}  // namespace Vantor::Menus::SoulPiece
