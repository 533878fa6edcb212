#pragma once
// Sorting of the list screens' characters in place, with the element filter marked on each character's
// Visible flag (hidden characters stay in the list).
#include "game/common/SortConditions.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System

namespace Vantor::Model {
class CharacterModel;
namespace MainQuest::FriendsFollowing {
class MainQuestFriendsFollowingModel;
}
}  // namespace Vantor::Model

namespace Vantor::Model::Extensions {

class CharactersExtensions : public System::Object {
    MORVA_CLASS("Vantor.Model.Extensions", CharactersExtensions, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using FriendList = System::Collections::Generic::List<MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel*>;

    // By rarity, level, limit-break level or element, descending unless Ascent; equal keys in no set order;
    // another type leaves the list as it is. Visible is not touched.
    static void Sort(CharacterList* characters, Common::SortType sortType, Common::SortOrder sortOrder);
    // Stable, by the condition's key (Name compares the message keys as texts); a type without a key keeps
    // the order. Every character visible when the switches are all on or all off, else only those whose
    // element's switch is on.
    static void Sort(CharacterList* characters, Common::SortCharacterCondition* condition);
    // Stable; all switches off shows everyone and sorts by the key alone, any other map shows the switched
    // elements and groups by the leader's element first. The context goes to the friend-point lookup.
    static void Sort(FriendList* friends, Common::SortFriendCondition* condition, System::Object* context);
};

}  // namespace Vantor::Model::Extensions
