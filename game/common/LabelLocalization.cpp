#include "game/common/LabelLocalization.h"

#include "game/common/I18n.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Common::UI {

void LabelLocalization::Start() {
    label = GetComponent<UILabel>();
    if (key.Get() == nullptr || key->Length() == 0) return;
    System::String* text = I18n::GetMessage(key.Get(), nullptr);
    label->set_text(text != nullptr && text->Length() != 0 ? text : System::String::Empty());
}

MORVA_BIND(LabelLocalization) {
    MORVA_FIELD(key);
    MORVA_FIELD(label, managed::FieldAttr::Private);
    MORVA_GETTER(Key);
    MORVA_METHOD(Start);
}

}  // namespace Vantor::Common::UI
