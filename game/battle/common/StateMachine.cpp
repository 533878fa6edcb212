/*
 * Raises the two managed exceptions the state machine template falls back on, and writes a value
 * and its position as text.
 */
#include "game/battle/common/StateMachine.h"

#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Games::Common::detail {

void ThrowStatesUndefined() { managed::ThrowNew<System::Exception>("ステートを定義してください"); }

void ThrowNoStateObject() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

System::String* ValueIndexPairText(System::Object* value, int32_t index) {
    std::string text = "{ value = ";
    // A null value, or one whose text is null, adds nothing: index 3 then reads "{ value = , index
    // = 3 }".
    if (value != nullptr) {
        System::String* valueText = value->ToString();
        if (valueText != nullptr) text += valueText->ToUTF8();
    }
    text += ", index = " + std::to_string(index) + " }";
    return System::String::New(text);
}

}  // namespace Vantor::Games::Common::detail
