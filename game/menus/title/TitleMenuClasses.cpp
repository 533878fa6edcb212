/*
 * Registers the title folder's thirteen managed classes with an image, from one ordered type list
 * whose length is checked at compile time against the count the header publishes.
 */
#include "game/menus/title/TitleMenuClasses.h"

#include "game/menus/title/Download.h"
#include "game/menus/title/TitleCommands.h"
#include "game/menus/title/TitleScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Title;
// In registration order: a base before the classes that derive from it.
using TitleMenuClassesList =
    managed::ClassList<PlayerIdView, VersionNoView, TitleView, AuthenticationCommand, LoginCommand, InitUserCommand,
                       PlayerWarningCommand, GameServiceCommand, DownloadBGView, DownloadView, DownloadCommand,
                       TitleCommand, TitleScene>;
// Adding or dropping a class in the list without changing kClassCount stops the build here.
static_assert(TitleMenuClassesList::kCount == TitleMenuClasses::kClassCount,
              "TitleMenuClasses.h counts the folder's list");
}  // namespace

void TitleMenuClasses::Register(managed::Image* image) { TitleMenuClassesList::Register(image); }
}  // namespace Vantor
