/*
 * Sorts character and friend lists in place, and for the two condition overloads also sets each
 * character's Visible flag from the element switches. Each Sort copies the list's pointers into a
 * vector, picks a key, sorts the vector and refills the same list object. Filtering never drops an
 * item: hidden characters are sorted along with the shown ones. The key comparisons go through
 * Directed, except for names, which are compared as strings.
 */
#include "game/model/CharactersExtensions.h"

#include <algorithm>
#include <vector>

#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"
#include "game/model/CharacterModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Extensions {
namespace charactersort {
using Common::SortAttr;
using Common::SortAttrMap;
using Common::SortOrder;
using FriendModel = MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;

// A list's items while they are sorted, in memory the collector scans: Refill empties the list before it puts them
// back, and a collection another thread starts meanwhile must still find them.
template <class T>
using Items = std::vector<T*, managed::GcAllocator<T*>>;

// Copies pointers, not objects, so a flag set on an item of the copy is set on the list's item
// too.
template <class T>
Items<T> Copy(System::Collections::Generic::List<T*>* list) {
    Items<T> items;
    items.reserve(size_t(list->Count()));
    for (int32_t i = 0; i < list->Count(); ++i) items.push_back(list->get_Item(i));
    return items;
}

// Clears and fills the same list object, so whoever holds the list sees the new order without
// being handed another one.
template <class T>
void Refill(System::Collections::Generic::List<T*>* list, const Items<T>& items) {
    list->Clear();
    for (T* item : items) list->Add(item);
}

// An empty map answers true for both values of `on`, since no entry contradicts either. Callers
// therefore treat a condition without switches as one that filters nothing.
bool AllSwitches(SortAttrMap* attrs, bool on) {
    for (auto& entry : *attrs) {
        if (entry.value != on) return false;
    }
    return true;
}

// Hidden first, then shown when the element has a switch that is on.
void ApplyFilter(CharacterModel* character, SortAttrMap* attrs) {
    character->set_Visible(false);
    bool on = false;
    // An element with no entry in the map leaves the character hidden, just like one whose switch
    // is off.
    if (attrs->TryGetValue(SortAttr(character->get_CharacterElement()), &on)) character->set_Visible(on);
}

// Negative, zero or positive as a before b in the chosen direction.
template <class Key>
int32_t Directed(const Key& a, const Key& b, bool ascending) {
    // Compares instead of subtracting, so keys far apart cannot overflow. Directed(3, 5, true)
    // gives -1 and Directed(3, 5, false) gives 1, while equal keys give 0 both ways. The callers'
    // `< 0` test is then false for equal items in either direction, as the standard sorts require.
    const int32_t c = a < b ? -1 : (b < a ? 1 : 0);
    return ascending ? c : -c;
}
}  // namespace charactersort
using namespace charactersort;

// The key is a pointer to a getter, so one comparison serves all four sort types. An unsupported
// type returns before the list is copied or cleared.
void CharactersExtensions::Sort(CharacterList* characters, Common::SortType sortType, Common::SortOrder sortOrder) {
    int32_t (CharacterModel::*key)() const = nullptr;
    switch (sortType) {
        case Common::SortType::Rarity:
            key = &CharacterModel::get_Rarity;
            break;
        case Common::SortType::Level:
            key = &CharacterModel::get_Level;
            break;
        case Common::SortType::LimitBreakLevel:
            key = &CharacterModel::get_LimitBreakLevel;
            break;
        case Common::SortType::CharacterElement:
            key = &CharacterModel::get_CharacterElement;
            break;
        default:
            return;
    }
    // Any order other than Ascent sorts descending.
    const bool ascending = sortOrder == SortOrder::Ascent;
    Items<CharacterModel> items = Copy(managed::Ptr<CharacterList>(characters).Get());
    // The list's own comparison sort: not stable.
    std::sort(items.begin(), items.end(), [key, ascending](CharacterModel* a, CharacterModel* b) {
        return Directed((a->*key)(), (b->*key)(), ascending) < 0;
    });
    Refill(characters, items);
}

// Sets the Visible flags first, then sorts. The flags are updated even when the sort type has no
// key, and the list is refilled in its old order then.
void CharactersExtensions::Sort(CharacterList* characters, Common::SortCharacterCondition* condition) {
    managed::Ptr<Common::SortCharacterCondition> sort(condition);
    Items<CharacterModel> items = Copy(managed::Ptr<CharacterList>(characters).Get());
    SortAttrMap* attrs = sort->get_SortAttrs();
    // All on and all off both mean no filter. With switches {1: on, 2: off} neither test holds, so
    // only characters of element 1 stay visible.
    const bool showAll = AllSwitches(attrs, true) || AllSwitches(attrs, false);
    for (CharacterModel* character : items) {
        if (showAll) {
            character->set_Visible(true);
        } else {
            ApplyFilter(character, attrs);
        }
    }
    const bool ascending = sort->get_SortOrder() == SortOrder::Ascent;
    int32_t (CharacterModel::*key)() const = nullptr;
    switch (sort->get_SortType()) {
        case Common::SortType::Rarity:
            key = &CharacterModel::get_Rarity;
            break;
        case Common::SortType::Level:
            key = &CharacterModel::get_Level;
            break;
        case Common::SortType::LimitBreakLevel:
            key = &CharacterModel::get_LimitBreakLevel;
            break;
        case Common::SortType::Id:
            key = &CharacterModel::get_Id;
            break;
        // Names are strings and don't fit the int32_t getter pointer, so this case sorts on its
        // own and leaves `key` null, which skips the shared sort below.
        case Common::SortType::Name:
            std::stable_sort(items.begin(), items.end(), [ascending](CharacterModel* a, CharacterModel* b) {
                const int32_t c = managed::StringOps::Compare(a->get_Name(), b->get_Name());
                return (ascending ? c : -c) < 0;
            });
            break;
        default:
            // No key for this type: the order stays.
            break;
    }
    if (key != nullptr) {
        // Descending negates the comparison rather than reversing the result, so ties keep their
        // list order: levels 10, 30a, 30b become 30a, 30b, 10.
        std::stable_sort(items.begin(), items.end(), [key, ascending](CharacterModel* a, CharacterModel* b) {
            return Directed((a->*key)(), (b->*key)(), ascending) < 0;
        });
    }
    Refill(characters, items);
}

// Filters and sorts friends by their leader character: the Visible flag is set on the leader, not
// on the friend entry.
void CharactersExtensions::Sort(FriendList* friends, Common::SortFriendCondition* condition, System::Object* context) {
    managed::Ptr<Common::SortFriendCondition> sort(condition);
    Items<FriendModel> items = Copy(managed::Ptr<FriendList>(friends).Get());
    const bool byFriendPoint = sort->get_SortType() == Common::SortFriendType::FriendPoint;
    // Every sort type other than FriendPoint falls back to the leader's level. The key is worked
    // out anew for each comparison, so it must not change while the sort runs.
    auto keyOf = [byFriendPoint, context](FriendModel* entry) -> int32_t {
        if (byFriendPoint) return Menus::QuestStageSelect::Prepare::FriendItemView::GetFriendPoint(context, entry);
        return managed::Ptr<CharacterModel>(entry->get_LeaderCharacter())->get_Level();
    };
    const bool ascending = sort->get_SortOrder() == SortOrder::Ascent;
    SortAttrMap* attrs = sort->get_SortAttrs();
    // Unlike the character overload, only all off counts as no filter here. With all switches on,
    // the other branch runs and the friends are grouped by element.
    if (AllSwitches(attrs, false)) {
        for (FriendModel* entry : items) managed::Ptr<CharacterModel>(entry->get_LeaderCharacter())->set_Visible(true);
        std::stable_sort(items.begin(), items.end(),
                         [&](FriendModel* a, FriendModel* b) { return Directed(keyOf(a), keyOf(b), ascending) < 0; });
    } else {
        for (FriendModel* entry : items)
            ApplyFilter(managed::Ptr<CharacterModel>(entry->get_LeaderCharacter()).Get(), attrs);
        std::stable_sort(items.begin(), items.end(), [&](FriendModel* a, FriendModel* b) {
            // The element follows the chosen direction as well, and the key decides only within
            // one element. Descending, the (element, level) pairs (2, 10), (1, 50), (2, 40) become
            // (2, 40), (2, 10), (1, 50).
            const int32_t byElement = Directed(a->get_LeaderCharacter()->get_CharacterElement(),
                                               b->get_LeaderCharacter()->get_CharacterElement(), ascending);
            if (byElement != 0) return byElement < 0;
            return Directed(keyOf(a), keyOf(b), ascending) < 0;
        });
    }
    Refill(friends, items);
}

MORVA_BIND(CharactersExtensions) {
    // Sort has three overloads, so each binding spells out its signature to pick one.
    MORVA_OVERLOAD(Sort, (void(CharacterList*, Common::SortType, Common::SortOrder)))
        .Params("characters, sortType, sortOrder");
    MORVA_OVERLOAD(Sort, (void(CharacterList*, Common::SortCharacterCondition*))).Params("characters, condition");
    MORVA_OVERLOAD(Sort, (void(FriendList*, Common::SortFriendCondition*, System::Object*)))
        .Params("friends, condition, context");
}

}  // namespace Vantor::Model::Extensions
