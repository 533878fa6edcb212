/*
 * Hands the login-bonus classes and their nested enums to the managed runtime as one ordered list,
 * registered into the given image.
 */
#include "game/menus/login-bonus/LoginBonusMenuClasses.h"

#include "game/menus/login-bonus/LoginBonusChecker.h"
#include "game/menus/login-bonus/LoginBonusScreens.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::LoginBonus;
// In registration order: a base before the classes that derive from it.
using LoginBonusMenuClassesList =
    managed::ClassList<LoginBonusChecker::BonusType, LoginBonusChecker, NewsChecker, LoginBonusBeginnerViewModel,
                       LoginBonusNormalViewModel, LoginBonusBeginnerCommand, LoginBonusNormalCommand,
                       LoginBonusItemView::AchievedState, LoginBonusItemView, LoginBonusBeginnerView::State,
                       LoginBonusBeginnerView, LoginBonusNormalView::State, LoginBonusNormalView,
                       LoginBonusBeginnerScene, LoginBonusNormalScene>;
// Adding or removing a type in the list has to go with the same change to kClassCount in the
// header, or the build stops here.
static_assert(LoginBonusMenuClassesList::kCount == LoginBonusMenuClasses::kClassCount,
              "LoginBonusMenuClasses.h counts the folder's list");
}  // namespace

void LoginBonusMenuClasses::Register(managed::Image* image) { LoginBonusMenuClassesList::Register(image); }
}  // namespace Vantor
