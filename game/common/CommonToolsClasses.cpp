/*
 * Registers this family of classes with the image it is given, walking one type list in order. The
 * list exists only at compile time, and its length is checked there against the count the header
 * publishes.
 */
#include "game/common/CommonToolsClasses.h"

#include "game/common/CameraInfo.h"
#include "game/common/CharacterMenu.h"
#include "game/common/GameConstant.h"
#include "game/common/WebViewBridge.h"
#include "game/common/WebViewPopup.h"
#include "game/common/debugging/DebugTools.h"
#include "game/common/menus/BattleModeSample.h"
#include "game/common/menus/EnvironmentSwitchView.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CommonToolsClassesList = managed::ClassList<
    Common::CameraInfo::AspectRatio, Common::CameraInfo, Common::GameConstant, Common::MenuConstant,
    Common::Const::QuestPauseConst, Utils::WebView, Utils::ClickableLink, Common::WebViewPopup::WindowType,
    Common::WebViewPopup, Common::WebViewPopupView, Common::CharacterMesh, Common::CharacterMenuController,
    Common::ControlEffect, Debugging::DebuggingController, Debugging::SceneSelect, Debugging::QuestBattleDebug,
    Debugging::FPSCounter, Debugging::TheaterDevelopment::EntryPoint, Debugging::DebugMenuBackScreen,
    Debugging::DebugComponent, Debugging::DebugGuideViewObject, Debugging::QuestDebugWindow,
    Menus::DebugMenu::EnvironmentSwitchView, Menus::Battle::BattleViewModel, Menus::Battle::BattleCommand,
    Menus::Battle::BattleController, Menus::Battle::BattleItemViewModel, Menus::Battle::BattleItemCommand,
    Menus::Battle::BattleItemView>;
// A class added to the list without raising kClassCount, now 29, stops the build here. Only the
// number is compared, so a base placed after its derived class, or one class swapped for another,
// goes unnoticed.
static_assert(CommonToolsClassesList::kCount == CommonToolsClasses::kClassCount,
              "CommonToolsClasses.h counts the folder's list");
}  // namespace

// Order matters to the caller too: base classes from outside this list should already be
// registered.
void CommonToolsClasses::Register(managed::Image* image) { CommonToolsClassesList::Register(image); }
}  // namespace Vantor
