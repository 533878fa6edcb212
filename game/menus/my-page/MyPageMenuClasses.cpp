/*
 * Registers the home page's managed classes with an image through one compile-time list, whose
 * order decides the order of registration.
 */
#include "game/menus/my-page/MyPageMenuClasses.h"

#include "game/menus/my-page/MyPageCommand.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/my-page/MyPageWidgets.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::MyPage;
// In registration order: a base before the classes that derive from it.
using MyPageMenuClassesList = managed::ClassList<NamePlateView, Vibrator, CloudView, ButtonChangeBackground,
                                                 ButtonChangeShader, ::UIWidgetParticle, MyPageViewModel, MyPageCommand,
                                                 NotificationState::State, NotificationState, MyPageScene>;
// Adding a class to the list without raising kClassCount in the header stops the build here, so
// the two numbers cannot drift apart.
static_assert(MyPageMenuClassesList::kCount == MyPageMenuClasses::kClassCount,
              "MyPageMenuClasses.h counts the folder's list");
}  // namespace

void MyPageMenuClasses::Register(managed::Image* image) { MyPageMenuClassesList::Register(image); }
}  // namespace Vantor
