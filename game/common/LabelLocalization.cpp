/*
 * Writes the text for a key into the label on the same object, noting the language change count so
 * that OnEnable can tell an outdated text. Until Start has found the label, OnEnable and
 * OnLocalize do nothing.
 */
#include "game/common/LabelLocalization.h"

#include "game/common/I18n.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Common::UI {

void LabelLocalization::Start() {
    label = GetComponent<UILabel>();
    started = true;
    Show();
}

// A label hidden when the language changed heard nothing: it catches up as it shows again.
void LabelLocalization::OnEnable() {
    if (started && shownAtChange != I18n::get_LanguageChanges()) Show();
}

void LabelLocalization::OnLocalize() {
    if (started) Show();
}

void LabelLocalization::Show() {
    // Recorded before the early return, so a label without a key isn't tried again at each enable.
    shownAtChange = I18n::get_LanguageChanges();
    if (key.Get() == nullptr || key->Length() == 0 || !label) return;
    System::String* text = I18n::GetMessage(key.Get(), nullptr);
    label->set_text(text != nullptr && text->Length() != 0 ? text : System::String::Empty());
}

MORVA_BIND(LabelLocalization) {
    MORVA_FIELD(key);
    MORVA_FIELD(label, managed::FieldAttr::Private);
    MORVA_GETTER(Key);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnLocalize);
}

}  // namespace Vantor::Common::UI
