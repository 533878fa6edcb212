// Stored sort-attribute texts (a preference the player's device keeps): any text either reads into
// switches or fails with one of the documented errors (a name that is no attribute, a number past the
// attribute type's range, a value that is not a boolean, a text that is no JSON object). What reads back writes and
// reads again to the same switches.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/core/logging/Logger.h"
#include "fuzz/GameFuzzWorld.h"
#include "game/common/SortConditions.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "testsupport/ScriptingSetup.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_sort_attr_json: %s\n", what.c_str());
    std::abort();
}

bool Documented(System::Exception* e) {
    // A key of digits is parsed as the attribute's number: past an Int32 the enum parse throws OverflowException.
    return managed::Is<System::ArgumentException*>(e) || managed::Is<System::InvalidCastException*>(e) ||
           managed::Is<System::OverflowException*>(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    using Vantor::Common::SortAttrMap;
    using Vantor::Common::SortCharacterCondition;
    System::String* text = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    SortAttrMap* attrs = nullptr;
    System::Exception* error =
        managed::CatchManaged([&] { attrs = SortCharacterCondition::GetAttributesFromJsonString(text); });
    if (error != nullptr) {
        if (!Documented(error)) Fault("undocumented failure: " + managed::ToUTF8(error->ToString()));
        return 0;
    }
    SortAttrMap* again = nullptr;
    error = managed::CatchManaged([&] {
        again = SortCharacterCondition::GetAttributesFromJsonString(
            SortCharacterCondition::ConvertAttributesToJsonString(attrs));
    });
    if (error != nullptr) Fault("a written text does not read back: " + managed::ToUTF8(error->ToString()));
    if (again->get_Count() != attrs->get_Count()) Fault("the round trip changed the switch count");
    for (auto& entry : *attrs)
        if (again->get_Item(entry.key) != entry.value) Fault("the round trip changed a switch");
    return 0;
}
