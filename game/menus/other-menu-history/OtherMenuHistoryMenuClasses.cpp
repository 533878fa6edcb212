/*
 * Hands the wallet history's record, enums, model, command, views and scene to the managed runtime
 * as one ordered list, which Register passes the image to.
 */
#include "game/menus/other-menu-history/OtherMenuHistoryMenuClasses.h"

#include "game/menus/other-menu-history/HistoryItemModel.h"
#include "game/menus/other-menu-history/OtherMenuHistory.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenuHistory;
// In registration order: a base before the classes that derive from it.
using OtherMenuHistoryMenuClassesList =
    managed::ClassList<HistoryItemModel, OtherMenuHistoryViewTab, UseRecordItemViewUseRecordType,
                       OtherMenuHistoryViewModel, OtherMenuHistoryCommand, BuyRecordItemView, UseRecordItemView,
                       OtherMenuHistoryView, OtherMenuHistoryScene>;
// Enums take a place in the count too: seven classes and two enums make nine. Adding or dropping
// an entry without changing kClassCount stops the build.
static_assert(OtherMenuHistoryMenuClassesList::kCount == OtherMenuHistoryMenuClasses::kClassCount,
              "OtherMenuHistoryMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuHistoryMenuClasses::Register(managed::Image* image) { OtherMenuHistoryMenuClassesList::Register(image); }
}  // namespace Vantor
