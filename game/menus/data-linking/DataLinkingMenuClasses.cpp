/*
 * Collects the data-linking types, from the enumerations to the popups, in one compile-time list
 * and registers that list with the image it is given. The list's length is checked against the
 * count in the header, so the two have to change together.
 */
#include "game/menus/data-linking/DataLinkingMenuClasses.h"

#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/menus/data-linking/DataLinkingPopups.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::DataLinking;
// In registration order: a base before the classes that derive from it.
using DataLinkingMenuClassesList =
    managed::ClassList<DataLinkingServiceType, DataLinkingState, DataLinkingServiceTypeUtility,
                       IPlatformDataLinkingCommand, GameCenterDataLinkingCommand, GooglePlayDataLinkingCommand,
                       FacebookDataLinkingCommand, DummyDataLinkingCommand, DataLinkingCommand, ServiceLoginViewModel,
                       ServiceLoginView, DataLinkingIndexPopupScene, DataLinkingGuidancePopupScene, TransferPlayerView,
                       DataLinkingConfirmPopupScene, DataLinkingReconfirmPopupScene>;
// Adding or removing a list entry without changing kClassCount stops the build here. The two
// enumerations count as entries too.
static_assert(DataLinkingMenuClassesList::kCount == DataLinkingMenuClasses::kClassCount,
              "DataLinkingMenuClasses.h counts the folder's list");
}  // namespace

void DataLinkingMenuClasses::Register(managed::Image* image) { DataLinkingMenuClassesList::Register(image); }
}  // namespace Vantor
