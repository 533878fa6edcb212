#include "game/menus/friend-invitation/FriendInvitationMenuClasses.h"

#include "game/menus/friend-invitation/FriendInvitationScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using FriendInvitationMenuClassesList = managed::ClassList<Vantor::Menus::FriendInvitation::InvitationUriRequest,
                                                           Vantor::Menus::FriendInvitation::FriendInvitationScene>;
static_assert(FriendInvitationMenuClassesList::kCount == FriendInvitationMenuClasses::kClassCount,
              "FriendInvitationMenuClasses.h counts the folder's list");
}  // namespace

void FriendInvitationMenuClasses::Register(managed::Image* image) { FriendInvitationMenuClassesList::Register(image); }
}  // namespace Vantor
