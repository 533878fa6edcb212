/*
 * Turns a key into localized text and puts it on the widget of the same object. Start and OnEnable
 * both lead to OnLocalize, which looks the key up and hands the result to set_value, where the
 * kind of widget decides what gets written.
 */
#include "ui-toolkit/core/text/UILocalize.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "ui-toolkit/core/text/Localization.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace {
bool LocalizeKeyEmpty(const System::String* s) { return s == nullptr || s->Length() == 0; }
}  // namespace

void UILocalize::set_value(System::String* value) {
    // An empty result leaves the widget as it is. A widget that is neither a label nor a sprite is
    // ignored too.
    if (LocalizeKeyEmpty(value)) return;
    UIWidget* w = GetComponent<UIWidget>();
    if (auto* lbl = managed::As<UILabel*>(w)) {
        // The label of an input field shows the field's default text.
        UIInput* input = LiroTools::FindInParents<UIInput>(lbl->get_gameObject());
        if (managed::IsAlive(input) && input->label.Get() == lbl)
            input->set_defaultText(value);
        else
            lbl->set_text(value);
    } else if (auto* sp = managed::As<UISprite*>(w)) {
        // A button that swaps this sprite keeps the localized name as its normal sprite.
        UIButton* btn = LiroTools::FindInParents<UIButton>(sp->get_gameObject());
        if (managed::IsAlive(btn) && btn->tweenTarget.Get() == sp->get_gameObject()) btn->set_normalSprite(value);
        sp->set_spriteName(value);
        sp->MakePixelPerfect();
    }
}

void UILocalize::Start() {
    mStarted = true;
    OnLocalize();
}

void UILocalize::OnEnable() {
    // An enable that comes before Start does nothing, so the first refresh happens in Start. Later
    // enables refresh again, which picks up a language change missed while disabled.
    if (mStarted) OnLocalize();
}

void UILocalize::OnLocalize() {
    // The adopted text is stored in key before the label is overwritten, so later refreshes look
    // up that same key and not the translation now on show. Without a label the key stays empty
    // and nothing is set.
    if (LocalizeKeyEmpty(key)) {
        UILabel* lbl = GetComponent<UILabel>();
        if (managed::IsAlive(lbl)) key = lbl->get_text();
    }
    if (!LocalizeKeyEmpty(key)) set_value(Localization::Get(key));
}

MORVA_BIND(UILocalize) {
    using namespace managed;
    MORVA_FIELD(key);
    MORVA_FIELD(mStarted, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(set_value).Params("value");
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnLocalize);
}
