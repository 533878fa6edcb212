/*
 * Splits character linking into observable state, a command that changes it, static rules and
 * widgets. The scene holds the view, the view model and the command; the command is built on the
 * view model and the view is initialised with both, so they work on the same lists. Slots and
 * candidate items report taps and drags through callbacks that pass the view itself, which leaves
 * the decision to the listener. A link changes the local list first, and sending the resulting ids
 * is a separate, later step. The rules take models and lists and return plain values, so they hold
 * no state between calls.
 */
#pragma once
// The power-up screen's link tab: the view model, the command that edits the slots locally and commits them in one
// request when the tab is left, the scene component the host initialises, the link rules (slot layout, candidate
// marking, stat bonus sums), and the tab's views: the tab with its base panel, slots and candidate list, one slot,
// one candidate.
#include <cstdint>
#include <string>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
// The types declared ahead here appear below only as pointers or inside Ptr and Ref, so the header
// does not need their definitions. Code that calls their members has to include the real headers.
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
// Not the same type as System::Action: this variadic one carries the view callbacks with one or
// two arguments, while the plain one serves as the success callback.
template <class... A>
class Action;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Common {
class AbstractDragDropItem;
class CharacterThumbnailHolder;
class CharacterThumbnailView;
class SortCharacterCondition;
class SortCharacterPanel;
}  // namespace Vantor::Common
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Menus::CharacterEquipment {
class EquipmentSlotDescriptionHover;
}
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UIToggle;
class UIWidget;

// Lives in the global namespace, which the empty first macro argument mirrors; the other classes
// here pass their namespace in dotted form.
class CharacterLinkViewModel : public System::Object {
    MORVA_CLASS("", CharacterLinkViewModel, System::Object)
  public:
    using CharacterList = Pinwale::BindableList<Vantor::Model::CharacterModel*>;

    // The sort condition from "sort_characterlink_*" (id, descending, every element by default).
    CharacterLinkViewModel();

    // Two levels can be null here: the bindable itself, which starts as null like the other
    // members, and the character it holds. Check both before using the base.
    Pinwale::BindableObject<Vantor::Model::CharacterModel*>* BaseCharacter = nullptr;
    Pinwale::BindableObject<bool>* IsEditable = nullptr;
    // CharacterList means a BindableList inside this class, but a plain System List in the
    // CharacterLink namespace below. The rules and the view's create methods take the plain one,
    // so this member cannot be passed to them as it is.
    CharacterList* LinkedCharacters = nullptr;
    CharacterList* Characters = nullptr;
    Pinwale::BindableObject<int32_t>* MaxCharacter = nullptr;
    // A plain pointer, unlike its bindable neighbours, so assigning another condition notifies
    // nobody by itself.
    Vantor::Common::SortCharacterCondition* SortCondition = nullptr;
};

namespace Vantor::Menus::CharacterLink {

using Model::CharacterModel;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;

// The link rules on the models, without widgets.
struct LinkRules {
    // One exclusive state per slot. With four slots, two linked characters and an unlocked count
    // of three, indices 0 and 1 are Filled, 2 is Open and 3 is Locked.
    enum class Slot : int32_t { Filled = 0, Open = 1, Locked = 2 };
    // A default Mark describes an unrestricted candidate: enabled, without message or link mark.
    // The three fields are independent, so a rule has to set each one it cares about.
    struct Mark {
        bool enabled = true;
        // A borrowed C string that the Mark does not own, so it must outlive the Mark, as a string
        // literal does. It is a text key, whereas SetMessage on the item takes a managed string.
        const char* messageKey = nullptr;  // null: no message
        bool linkMark = false;
    };
    // Each stat starts at zero, so sums can be added onto a fresh value and an untouched Bonus
    // means no gain.
    struct Bonus {
        int32_t hp = 0, atk = 0, def = 0, crt = 0, sp = 0;
    };
    // N slots of the rarity's row: the linked ones filled, then open up to the base's unlocked count, then locked.
    static Slot SlotAt(int32_t index, int32_t linkedCount, int32_t linkSlotCount);
    // The rarity's slot count; -1 without a row.
    static int32_t SlotQuantity(int32_t rarity);
    // The first matching row of the marking table.
    static Mark MarkOf(CharacterModel* candidate, CharacterModel* base, CharacterList* linked);
    // The base character is not an argument, so the result is the links' contribution alone and
    // not a final stat.
    static Bonus BonusOf(CharacterList* linked);
    // The linked characters without the empty placeholders.
    static CharacterList* WithoutEmpty(CharacterList* list);
};

// Because the list stays compact, slot indices shift after an unlink. With A and B linked,
// UpdateSlot(5, C) gives A, B, C, and UpdateSlot(0, null) then gives B, C, with B now at index 0.
// Do not keep an index across an edit.
class CharacterLinkCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.CharacterLink", CharacterLinkCommand, System::Object)
  public:
    using Success = System::Action;
    using IdList = System::Collections::Generic::List<int32_t>;

    explicit CharacterLinkCommand(CharacterLinkViewModel* model);
    // Sets nothing up: logger stays null, slotEdited false and viewModel unassigned, so an object
    // made this way cannot edit anything until its members are filled.
    explicit CharacterLinkCommand(managed::NoConstructorTag) {}

    // Call this overload first, since the one without arguments works from the base that was
    // remembered.
    void UpdateCharacter(CharacterModel* character);
    // The remembered base again from the account; nothing when it is gone.
    void UpdateCharacter();
    // null unlinks; an index past the list appends; the list stays compact.
    void UpdateSlot(int32_t index, CharacterModel* character);
    void SortCharacterList(Vantor::Common::SortCharacterCondition* condition);
    // Nothing is sent without an edit: success at once.
    void ApplyLink(IdList* linkedIds, Success* success);
    // Names the character explicitly; the shorter overload has no such argument and relies on the
    // command's own state. Neither takes a failure callback, so a caller should not count on
    // success being invoked.
    void ApplyLink(int32_t characterId, IdList* linkedIds, Success* success);
    void RequestExtendMaxCharacter();
    void SetParentObject(MorvaEngine::GameObject* parentObject);
    bool get_SlotEdited() const { return slotEdited; }

  private:
    Pinwale::ILogger* logger = nullptr;
    managed::Ptr<CharacterLinkViewModel> viewModel;
    managed::Ptr<CharacterModel> character;
    // Records that an edit took place, not which one, so it cannot tell by itself whether later
    // edits restored the earlier links.
    bool slotEdited = false;
    managed::Ref<MorvaEngine::GameObject> parent;
};

class CharacterLinkSlotView;
class CharacterLinkCharacterListItemView;

class CharacterLinkSlotView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterLink", CharacterLinkSlotView, MorvaEngine::MonoBehaviour)
  public:
    using SlotAction = Pinwale::Action<CharacterLinkSlotView*>;
    static constexpr const char* emptyMessageKey = "ui_characterlink_slot_not_selected_message";
    static constexpr const char* lockedMessageKey = "ui_characterlink_slot_require_soul_powerup_message";

    // onTap is handed in here and has its own private member, apart from the public callbacks
    // below, which listeners assign directly.
    void Initialize(CharacterModel* shown, CharacterModel* base, SlotAction* onTap);
    bool get_IsEmpty() const { return isEmpty; }
    void set_IsEmpty(bool value);
    bool get_IsRequireUnlockSoul() const { return isLocked; }
    // The public name for isLocked: the slot lies beyond the base's unlocked count.
    void set_IsRequireUnlockSoul(bool value);
    bool get_IsSelectable() const { return isSelectable; }
    void set_IsSelectable(bool value);
    bool get_IsDetachable() const { return isDetachable; }
    void set_IsDetachable(bool value);
    // The class has no depth field, so this is not a plain member read like the inline getters.
    int32_t get_SlotDepth();
    void set_SlotDepth(int32_t value);
    void OnItemSelected();
    // Returns a raw pointer while the slot keeps the reference. Slots can be empty, so be ready
    // for null.
    CharacterModel* get_Character() const { return Character.Get(); }

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnail;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<MorvaEngine::GameObject> slotViewObject;
    managed::Ref<MorvaEngine::GameObject> emptyViewObject;
    managed::Ref<UISprite> lockedSprite;
    managed::Ref<MorvaEngine::GameObject> selectArrow;
    managed::Ref<MorvaEngine::GameObject> detachMaskObject;
    managed::Ref<Vantor::Menus::CharacterEquipment::EquipmentSlotDescriptionHover> DescriptionHover;
    // These three callbacks receive the slot itself, so one handler can serve the whole row;
    // CharacterLinkView::OnListDropped has the matching signature.
    managed::Ptr<SlotAction> Selected;
    managed::Ptr<SlotAction> ListDropped;
    managed::Ptr<SlotAction> SlotDragStarted;

  private:
    bool OnDragStart(Vantor::Common::AbstractDragDropItem* item);
    // The target is a bare GameObject, so the handler has to work out for itself what the item was
    // dropped on.
    bool OnDragRelease(Vantor::Common::AbstractDragDropItem* item, MorvaEngine::GameObject* target);

    // Separate flags, where LinkRules::Slot is a single value. Nothing in the types stops a slot
    // from being both empty and locked, so the code that sets them must keep the combination
    // meaningful.
    bool isEmpty = false;
    bool isLocked = false;
    bool isSelectable = false;
    bool isDetachable = false;
    managed::Ref<UIWidget> slotWidget;
    managed::Ptr<CharacterModel> Character;
    managed::Ptr<SlotAction> onTapThumbnail;
};

class CharacterLinkCharacterListItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterLink", CharacterLinkCharacterListItemView, MorvaEngine::MonoBehaviour)
  public:
    using SelectionAction = Pinwale::Action<CharacterLinkCharacterListItemView*, bool>;
    using DropAction = Pinwale::Action<CharacterLinkCharacterListItemView*, CharacterLinkSlotView*>;

    // Takes a mark that is already worked out; the Mark method below derives it again when the
    // base or the links change. Inside this class the bare name Mark is that method, so the struct
    // needs its LinkRules qualifier.
    void Initialize(CharacterModel* shown, CharacterModel* base, LinkRules::Mark mark);
    // The marking of the link rules against the current slots.
    void Mark(CharacterModel* base, CharacterList* linked);
    bool get_IsEnabled() const { return isEnabled; }
    void set_IsEnabled(bool value);
    bool get_IsMessageVisibled() const { return isMessageVisibled; }
    void set_IsMessageVisibled(bool value);
    // Text and visibility are handled separately: IsMessageVisibled has its own flag and setter.
    void SetMessage(System::String* text);
    void OnItemSelected();
    void SetSelected(bool value);
    CharacterModel* get_Character() const { return Character.Get(); }
    bool get_DragMoving() const { return DragMoving; }
    bool get_LinkMark() const { return linkMark; }

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnail;
    managed::Ref<UILabel> characterName;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<MorvaEngine::GameObject> disabledMask;
    managed::Ref<MorvaEngine::GameObject> messageMask;
    managed::Ref<UILabel> messageLabel;
    managed::Ref<MorvaEngine::GameObject> linkMarkObject;
    managed::Ref<UIToggle> toggle;
    managed::Ptr<SelectionAction> SelectionChanged;
    managed::Ptr<DropAction> SlotDropped;
    // Has the same type as SlotDropped, so mixing the two up would still compile.
    managed::Ptr<Pinwale::Action<CharacterLinkCharacterListItemView*, CharacterLinkSlotView*>> SlotDroppingCheck;

  private:
    bool OnDragStart(Vantor::Common::AbstractDragDropItem* item);
    bool OnDragRelease(Vantor::Common::AbstractDragDropItem* item, MorvaEngine::GameObject* target);

    // The first three defaults agree with a default LinkRules::Mark: enabled, no message, no link
    // mark.
    bool isEnabled = true;
    bool isMessageVisibled = false;
    bool linkMark = false;
    bool selected = false;
    bool DragMoving = false;
    managed::Ptr<CharacterModel> Character;
};

class CharacterLinkView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterLink", CharacterLinkView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* slotItemPrefabPath = "Menus/CharacterLink/CharacterLinkSlot";
    static constexpr const char* listItemPrefabPath = "Menus/CharacterLink/CharacterItem";
    static constexpr const char* yesKey = "ui_yes";
    static constexpr const char* noKey = "ui_no";
    static constexpr const char* confirmCaptionKey = "ui_characterlink_confirm_caption";
    static constexpr const char* confirmMessageKey = "ui_characterlink_confirm_message";
    // Contains a hyphen where the neighbouring keys use underscores. Keep the spelling, since a
    // key must match its text entry exactly.
    static constexpr const char* alreadyLinkedMessageKey = "ui_characterlink_already-linked_message";
    using SlotList = System::Collections::Generic::List<CharacterLinkSlotView*>;
    using ItemList = System::Collections::Generic::List<CharacterLinkCharacterListItemView*>;

    // Comes before the other methods: it is the only one that receives the view model and the
    // command, and both members are empty until then.
    void Initialize(CharacterLinkViewModel* viewModel, CharacterLinkCommand* command);
    void CreateSlotList(CharacterList* linked);
    void CreateCharacterList(CharacterList* characters);
    void ActiveSelection(CharacterLinkCharacterListItemView* item);
    void DeactiveSelection();
    // The two popups and the link or unlink itself.
    void CheckLink(CharacterLinkSlotView* slot, CharacterModel* base, CharacterModel* chosen);
    // Handles one slot and the chosen character, unlike CharacterLinkCommand::ApplyLink, which
    // sends the complete id list.
    void ApplyLink(CharacterLinkSlotView* slot, CharacterModel* chosen);
    // A list item may land on the slot.
    bool CanDrop(CharacterModel* dragged, CharacterLinkSlotView* slot);
    void UpdateCharacterStorageInfo();
    void OnClickExtendMaxCharacter();
    void OpenSortPanel();
    // Does nothing, so no setup of this tab may rely on the end of a transition.
    void OnCompletedTransition() {}
    // Takes a callback because the commit on leaving may need a request that finishes later.
    // Without an edit the command reports success at once, so the callback may already have run
    // when this returns.
    void OnClickBack(System::Action* success);
    void OnClickGotoTeamTop();
    void UpdatePowerupParent(MorvaEngine::GameObject* parent);
    void UpdateCharacterModel();
    void OpenFirstViewTutorial(Vantor::Menus::CharacterTheater::CharacterTheaterController* theater);
    // Hands out the view's own list rather than a copy, so changes made by a caller affect the
    // tab.
    SlotList* get_Slots() const { return linkedSlotViewList.Get(); }
    ItemList* get_Items() const { return characterList.Get(); }

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnail;
    managed::Ref<UILabel> characterLevelLabel;
    // Value and diff labels come in pairs, in the order of the LinkRules::Bonus fields: hp, atk,
    // def, crt, sp.
    managed::Ref<UILabel> hpValueLabel;
    managed::Ref<UILabel> hpDiffLabel;
    managed::Ref<UILabel> attackValueLabel;
    managed::Ref<UILabel> attackDiffLabel;
    managed::Ref<UILabel> defenceValueLabel;
    managed::Ref<UILabel> defenceDiffLabel;
    managed::Ref<UILabel> criticalValueLabel;
    managed::Ref<UILabel> criticalDiffLabel;
    managed::Ref<UILabel> spValueLabel;
    managed::Ref<UILabel> spDiffLabel;
    managed::Ref<MorvaEngine::GameObject> limitBreakLevelContainer;
    managed::Ref<UIGrid> characterLinkSlotsGrid;
    managed::Ref<UIGrid> characterListGrid;
    managed::Ref<UIScrollView> characterListScrollView;
    managed::Ref<Vantor::Common::SortCharacterPanel> sortPanel;
    managed::Ref<MorvaEngine::GameObject> cannotEditObject;
    managed::Ref<MorvaEngine::GameObject> extendCharacterObject;
    // SlotQuantity gives -1, not 0, for a rarity without a row, so a test for having no slots must
    // cover negative counts.
    managed::Ref<MorvaEngine::GameObject> hasNoSlotsObject;
    managed::Ref<MorvaEngine::GameObject> dropAreaMask;
    managed::Ref<UILabel> characterListCount;
    managed::Ref<UISprite> storageBuyButton;

  private:
    void ShowBase(CharacterModel* base);
    // One link or unlink can change the mark of several candidates, since marks depend on the
    // whole linked list, so marking just the touched item would leave others stale.
    void RemarkItems();
    void OnSort(Vantor::Common::SortCharacterCondition* condition);
    CharacterLinkCharacterListItemView* ItemOf(CharacterModel* shown);
    void OnListDropped(CharacterLinkSlotView* slot);
    CharacterModel* Base();

    managed::Ptr<CharacterLinkViewModel> viewModel;
    managed::Ptr<CharacterLinkCommand> command;
    // Holds a single item, so at most one candidate is remembered as selected at a time.
    managed::Ref<CharacterLinkCharacterListItemView> selection;
    int32_t maxStorageSize = 0;
    managed::Ptr<SlotList> linkedSlotViewList;
    managed::Ptr<ItemList> characterList;
};

class CharacterLinkScene : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterLink", CharacterLinkScene, MorvaEngine::MonoBehaviour)
  public:
    // The signatures force the order: the command's constructor needs the view model, and the
    // view's Initialize needs both.
    void Initialize();

    managed::Ref<CharacterLinkView> view;

  private:
    // The command and the view keep their own references to this object, so replacing it here
    // alone would leave them on the old one.
    managed::Ptr<CharacterLinkViewModel> viewModel;
    managed::Ptr<CharacterLinkCommand> command;
};

}  // namespace Vantor::Menus::CharacterLink
