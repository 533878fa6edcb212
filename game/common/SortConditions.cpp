/*
 * Builds the element switches of the sort conditions and turns them into JSON text and back. The
 * character defaults are made once, shared inside the class and copied into each new condition,
 * while the friend condition starts from a dictionary of its own. Text from the preferences should
 * come in through ReadStoredAttributes, which falls back to all switches on;
 * GetAttributesFromJsonString throws instead.
 */
#include "game/common/SortConditions.h"

#include <atomic>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Common {
namespace sortconditions {
// Enters all five keys, also when off, because the sort panels read switches with get_Item, which
// throws for a key that is absent.
SortAttrMap* Switches(bool on) {
    auto* attrs = managed::New<SortAttrMap>();
    for (SortAttr attr : {SortAttr::Attr1, SortAttr::Attr2, SortAttr::Attr3, SortAttr::Attr4, SortAttr::Attr5})
        attrs->set_Item(attr, on);
    return attrs;
}
}  // namespace sortconditions

// Hands out the shared dictionary itself, so callers may read it but must not change it or pass it
// on.
SortAttrMap* SortCharacterCondition::DefaultSortAttrs() {
    if (defaultSortAttrs.Get() == nullptr) defaultSortAttrs = sortconditions::Switches(true);
    return defaultSortAttrs.Get();
}

// A copy, so a change to one condition never reaches the next one or the default text.
SortCharacterCondition::SortCharacterCondition() : SortAttrs_(managed::New<SortAttrMap>()) {
    for (auto& entry : *DefaultSortAttrs()) SortAttrs_->set_Item(entry.key, entry.value);
}

System::String* SortCharacterCondition::get_DefaultSortAttributesJson() {
    if (System::String::IsNullOrEmpty(defaultSortAttrsJson.Get()))
        defaultSortAttrsJson = ConvertAttributesToJsonString(DefaultSortAttrs());
    return defaultSortAttrsJson.Get();
}

System::String* SortCharacterCondition::ConvertAttributesToJsonString(SortAttrMap* attrs) {
    auto* object = managed::New<managed::json::JsonObject>();
    // Boxing the key gives access to the enum's ToString, so the text carries names, as in
    // "Attr1":true, and not numbers.
    for (auto& entry : *attrs) object->set_Item(managed::Box(entry.key)->ToString(), managed::Box(entry.value));
    return managed::json::WriteString(object);
}

SortAttrMap* SortCharacterCondition::GetAttributesFromJsonString(System::String* json) {
    // Null text and JSON of another kind, such as an array, both end as null here and share the
    // exception below.
    auto* object = managed::As<managed::json::JsonObject*>(json != nullptr ? managed::json::Parse(json) : nullptr);
    if (object == nullptr) managed::ThrowNew<System::ArgumentException>("the sort attributes are not a JSON object");
    // Starts empty and takes only the names found in the text: {"attr2":false} gives a dictionary
    // with the single key Attr2.
    auto* attrs = managed::New<SortAttrMap>();
    for (auto& entry : *object) {
        // Enum parsing raises ArgumentException for a name that is no attribute.
        auto attr = static_cast<SortAttr>(managed::corlib::EnumValueOf(
            managed::corlib::EnumParse(managed::ClassOf<SortAttr>(), entry.key, /*ignoreCase=*/true)));
        // Tested before unboxing so that the exception can name the switch at fault.
        if (managed::json::KindOf(entry.value) != managed::json::Kind::Boolean)
            managed::ThrowNew<System::InvalidCastException>("the sort attribute %s is not a boolean",
                                                            entry.key->ToUTF8().c_str());
        attrs->set_Item(attr, managed::Unbox<bool>(entry.value));
    }
    return attrs;
}
SortAttrMap* SortCharacterCondition::ReadStoredAttributes(System::String* stored) {
    SortAttrMap* attrs = nullptr;
    // The assignment happens only if parsing returns, so a half-read dictionary never gets out.
    System::Exception* refused = managed::CatchManaged([&] { attrs = GetAttributesFromJsonString(stored); });
    if (refused == nullptr) return attrs;
    static std::atomic<bool> reported{false};
    // The exchange returns the earlier value, so one caller alone sees false and logs, even with
    // several threads; later failures in the same run stay silent.
    if (!reported.exchange(true))
        Pinwale::Logger::Get<SortCharacterCondition>()->Warn(System::String::Concat(
            MORVA_LITERAL("stored sort switches do not read, the defaults are used: "), refused->get_Message()));
    // A fresh dictionary rather than the shared defaults, since the caller may go on to edit it.
    return sortconditions::Switches(true);
}

SortFriendCondition::SortFriendCondition() : SortAttrs_(sortconditions::Switches(false)) {}

MORVA_BIND(SortCharacterCondition) {
    using namespace managed;
    MORVA_STATIC_FIELD(defaultSortAttrs, FieldAttr::Private);
    MORVA_STATIC_FIELD(defaultSortAttrsJson, FieldAttr::Private);
    MORVA_GETTER(DefaultSortAttributesJson, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(ConvertAttributesToJsonString, MethodAttr::Public | MethodAttr::Static).Params("attrs");
    MORVA_METHOD(GetAttributesFromJsonString, MethodAttr::Public | MethodAttr::Static).Params("json");
    MORVA_METHOD(ReadStoredAttributes, MethodAttr::Public | MethodAttr::Static).Params("stored");
    MORVA_PROPERTY(SortType);
    MORVA_PROPERTY(SortOrder);
    MORVA_PROPERTY(SortAttrs);
}

MORVA_BIND(SortFriendCondition) {
    MORVA_PROPERTY(SortType);
    MORVA_PROPERTY(SortOrder);
    MORVA_PROPERTY(SortAttrs);
}

}  // namespace Vantor::Common
