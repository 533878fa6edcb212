#pragma once
// The texts of message keys for the game's records (a link skill's name and description), until the
// localization service gives them: it installs its lookup here at start-up, or its callers call it
// directly and this seam goes (see the GameMessageTexts entry of the pending-hook ledger).
namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System

namespace Vantor {

using MessageArguments = System::Collections::Generic::Dictionary<System::String*, System::String*>;
// The localized text of `key` with its named placeholders filled from `args` (null: none).
using MessageSource = System::String* (*)(System::String* key, MessageArguments* args);

// Installs the lookup (null removes it).
void InstallMessageSource(MessageSource source);
// The installed lookup's text; without one the empty text, reported once as a pending hook.
System::String* GetMessageText(System::String* key, MessageArguments* args);

}  // namespace Vantor
