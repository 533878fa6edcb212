/*
 * Shows the current server environment and turns a choice in the popup list into a change of the
 * configuration. The chosen text is parsed back into the enum, so the list's items, apart from
 * "None", have to be spelled like the enum's names.
 */
#include "game/common/menus/EnvironmentSwitchView.h"

#include "framework/core/logging/Logger.h"
#include "game/common/Config.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIPopupList.h"

namespace Vantor::Menus::DebugMenu {

namespace {
// Boxing the value gives access to the managed ToString, which yields the name the parse below
// reads back.
System::String* EnvName(::Vantor::Common::Env env) { return managed::Box(env)->ToString(); }
}  // namespace

void EnvironmentSwitchView::Initialize() {
    logger = Pinwale::Logger::Get<EnvironmentSwitchView>();
    System::String* name = EnvName(::Vantor::Common::Config::get_CurrentEnvironment());
    label->set_text(System::String::Concat(System::String::New("Env:"), name));
    logger->Info(System::String::Concat(System::String::New("env:"), name));
}

void EnvironmentSwitchView::OnChangedEnvironment() {
    // The popup's handler may run before Initialize, so the logger is fetched here as well.
    if (logger == nullptr) logger = Pinwale::Logger::Get<EnvironmentSwitchView>();
    System::String* value = popupList->get_value();
    if (value != nullptr && value->EqualsText(u"None")) {
        // Offered only until a real choice is made.
        auto* items = popupList->items;
        if (items != nullptr) {
            // Goes from the end because RemoveAt moves later items down by one; walking forward
            // would skip the item after each one removed.
            for (int32_t i = items->get_Count() - 1; i >= 0; --i)
                if (System::String* item = items->get_Item(i); item != nullptr && item->EqualsText(u"None"))
                    items->RemoveAt(i);
        }
        // "None" names no environment, so the label and the configuration stay as they are.
        return;
    }
    label->set_text(System::String::Concat(System::String::New("Env: "), value));
    auto env = static_cast<::Vantor::Common::Env>(managed::corlib::EnumValueOf(
        managed::corlib::EnumParse(managed::ClassOf<::Vantor::Common::Env>(), value, false)));
    ::Vantor::Common::Config::set_CurrentEnvironment(env);
    logger->Info(System::String::Concat(System::String::New("Environment Switched to "), EnvName(env)));
}

MORVA_BIND(EnvironmentSwitchView) {
    using namespace managed;
    MORVA_FIELD(label);
    MORVA_FIELD(popupList);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnChangedEnvironment);
}

}  // namespace Vantor::Menus::DebugMenu
