/*
 * Joins the chat folder's managed classes into one list and registers them with an image in a
 * single call. The list's order is the registration order, so a new entry belongs after its base.
 */
#include "game/menus/chat/ChatMenuClasses.h"

#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/ChatNameClickableLink.h"
#include "game/menus/chat/ChatScene.h"
#include "game/menus/chat/ChatServicesBridge.h"
#include "game/menus/chat/IrcEvent.h"
#include "game/menus/chat/IrcService.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Chat;
// In registration order: a base before the classes that derive from it.
using ChatMenuClassesList =
    managed::ClassList<ChatMessageType, ChatMessageDisplaySceneType, ChatMessage, IrcEvent, IrcService,
                       ChatRoomAnswerDelegate, ChatMessageEventDelegate, ChatConnectEventDelegate, ChatController,
                       ChatNameClickableLink, ChatAspectScaleController, RoomSelectPopup, ChatScene>;
// Adding a class to the list without raising kClassCount, now 13, stops the build here, so the two
// change together.
static_assert(ChatMenuClassesList::kCount == ChatMenuClasses::kClassCount,
              "ChatMenuClasses.h counts the folder's list");
}  // namespace

void ChatMenuClasses::Register(managed::Image* image) { ChatMenuClassesList::Register(image); }
}  // namespace Vantor
