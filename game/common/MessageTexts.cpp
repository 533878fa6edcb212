/*
 * Forwards message lookups to one installed function, held in an atomic pointer so that it can be
 * swapped while being read.
 */
#include "game/common/MessageTexts.h"

#include <atomic>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "platform/managed/String.h"

namespace Vantor {
namespace {
std::atomic<MessageSource> s_messageSource{nullptr};
}  // namespace

void InstallMessageSource(MessageSource source) {
    s_messageSource.store(source);
    // Removing the source with null does not mark the hook as filled.
    if (source) FillPendingHook(PendingHook::GameMessageTexts);
}

System::String* GetMessageText(System::String* key, MessageArguments* args) {
    // The pointer is loaded once and that copy is called, so a removal in between cannot turn it
    // null.
    if (MessageSource source = s_messageSource.load()) return source(key, args);
    ReportPendingHook(PendingHook::GameMessageTexts);
    return System::String::Empty();
}

}  // namespace Vantor
