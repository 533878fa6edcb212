#pragma once
// The header's one-line bar as the chat's "ONE_LINER_CHAT" listener, for the header's layout and for
// the chat screen, which stands the bar down while it is open and puts it back when it closes. Declared
// apart from the header's own headers so chat code needs none of them.

namespace Vantor::Menus::Chat {
// Registers MenuHeaderManager.UpdateInfoBar under "ONE_LINER_CHAT"; a listener already there stays.
void AddOneLinerChatHandler();
}  // namespace Vantor::Menus::Chat
