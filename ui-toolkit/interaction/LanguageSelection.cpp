/*
 * Connects a popup list with the localization table: Start copies the languages in, OnChange
 * writes the choice back.
 */
#include "ui-toolkit/interaction/LanguageSelection.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/interaction/UIPopupList.h"

void LanguageSelection::Start() {
    mList = GetComponent<UIPopupList>();
    managed::Array<System::String*>* known = Localization::get_knownLanguages();
    // Without known languages the list keeps the items it already has.
    if (known != nullptr) {
        mList->items->Clear();
        for (int32_t i = 0; i < known->Length(); ++i) mList->items->Add(known->Get()[i]);
        mList->set_value(Localization::get_language());
    }
    // Subscribing last keeps the set_value above from reaching OnChange during setup.
    EventDelegate::Add(mList->onChange,
                       managed::NewDelegate<EventDelegate::Callback>(this, &LanguageSelection::OnChange));
}

// Reads the list that is announcing the change, so it must run from such a callback.
void LanguageSelection::OnChange() { Localization::set_language(UIPopupList::current->get_value()); }

MORVA_BIND(LanguageSelection) {
    using namespace managed;
    b.ClassAttribute<MorvaEngine::RequireComponent>("UIPopupList");
    MORVA_FIELD(mList, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnChange, MethodAttr::Private);
}
