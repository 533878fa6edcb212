/*
 * Gathers the class lists of the plug-in bridges into one, so that a single Register call covers
 * the folder.
 */
#include "framework/plugins/PluginsClasses.h"

#include "framework/plugins/AudioJack.h"
#include "framework/plugins/ClientPlugin.h"
#include "framework/plugins/FriendsInvitation.h"
#include "framework/plugins/SocialNetwork.h"
#include "platform/managed/Binding.h"

namespace Pinwale {
namespace {
// In registration order: a base before the classes that derive from it.
using PluginsClassesList =
    managed::ClassList<AudioJackClasses, Vantor::Common::Plugin::ClientPluginClasses,
                       FriendsInvitationPlugin::FriendsInvitationClasses, SocialNetworkPlugin::SocialNetworkClasses>;
// The client, invitation and social lists bring 3, 7 and 7 classes, which leaves 4 of the 21 for
// AudioJackClasses.
static_assert(PluginsClassesList::kCount == PluginsClasses::kClassCount, "PluginsClasses.h counts the folder's list");
}  // namespace

void PluginsClasses::Register(managed::Image* image) { PluginsClassesList::Register(image); }
}  // namespace Pinwale
