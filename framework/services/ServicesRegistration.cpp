#include "framework/services/ServicesRegistration.h"

#include "framework/accounts/AccountsClasses.h"
#include "framework/async/AsyncClasses.h"
#include "framework/billing/BillingClasses.h"
#include "framework/network/NetworkClasses.h"
#include "framework/plugins/PluginsClasses.h"
#include "framework/social/SocialClasses.h"
#include "framework/sound/SoundClasses.h"
#include "framework/web/WebClasses.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "ui-toolkit/ToolkitRegistration.h"

namespace Pinwale {
namespace {
// One family per folder, each listing its own classes; a family whose classes derive from or take
// another folder's comes after it (the account requests of the network folder take the account
// values). The sound-event engine's binding, which the sound facade and the game call, comes first.
using ServicesClassList = managed::ClassList<SoundKit::SoundKitClasses, AccountsClasses, NetworkClasses, BillingClasses,
                                             WebClasses, PluginsClasses, AsyncClasses, SocialClasses, SoundClasses>;
bool s_ServicesClassesRegistered = false;
}  // namespace

void RegisterServicesClasses() {
    if (s_ServicesClassesRegistered) return;
    s_ServicesClassesRegistered = true;
    // The web view's layout adapters derive from and hold the toolkit's classes: the toolkit comes first
    // (a second registration of it does nothing).
    RegisterToolkitClasses();
    ServicesClassList::Register(managed::GetGameImage());
}

size_t ServicesClassCount() { return ServicesClassList::kCount; }
}  // namespace Pinwale
