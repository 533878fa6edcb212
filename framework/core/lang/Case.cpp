/*
 * Checks and extends the pair tables that the matcher templates share, and registers the managed
 * classes behind them. A matcher's When runs the argument test first and then the append. Register
 * fills two tables indexed by arity, which the lookups at the end read, so it has to run before a
 * matcher class is first resolved.
 */
#include "framework/core/lang/Case.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"

namespace Pinwale {
namespace {
// Indexed by the number of type arguments, so slot 0 stays null.
managed::Class* g_actionMatchers[5] = {};
// The result type counts as an argument: slots 0 and 1 stay null, and a matcher over four values
// uses slot 5.
managed::Class* g_resultMatchers[6] = {};

// Pinwale.Case: holds the argument test; no state.
class CaseClass : public System::Object {
    MORVA_CLASS_NAMED("Pinwale", CaseClass, "Case", System::Object)
};
}  // namespace

void Case::ValidateWhenArguments(System::Object* predicate, System::Object* callback) {
    if (!predicate)
        managed::ThrowNew<System::ArgumentNullException>("Argument cannot be null.\nParameter name: predicate");
    if (!callback)
        managed::ThrowNew<System::ArgumentNullException>("Argument cannot be null.\nParameter name: callback");
}

CasePairs* Case::Append(CasePairs* pairs, System::Delegate* predicate, System::Delegate* callback) {
    // The incoming list is left untouched because other matchers may still hold it.
    auto* copy = managed::New<CasePairs>(pairs->get_Count() + 1);
    copy->AddRange(pairs);
    copy->Add(managed::New<CasePair>(predicate, callback));
    return copy;
}

MORVA_BIND(CaseClass) {}

MORVA_BIND(CasePair) {
    MORVA_GETTER(Predicate);
    MORVA_GETTER(Callback);
}

void CaseDefinitions::Register(managed::Image* image) {
    using namespace managed;
    managed::ClassList<CaseClass>::Register(image);
    for (int arity = 1; arity <= 4; ++arity) {
        g_actionMatchers[arity] =
            RegisterGenericDefinition(image, "Pinwale", ("ActionMatcher`" + std::to_string(arity)).c_str(), arity);
        g_resultMatchers[arity + 1] = RegisterGenericDefinition(
            image, "Pinwale", ("ResultMatcher`" + std::to_string(arity + 1)).c_str(), arity + 1);
    }
}

}  // namespace Pinwale

namespace managed::detail {
// An arity past the table yields null instead of reading beyond the array.
Class* ActionMatcherDefinition(size_t arity) { return arity < 5 ? Pinwale::g_actionMatchers[arity] : nullptr; }
Class* ResultMatcherDefinition(size_t arity) { return arity < 6 ? Pinwale::g_resultMatchers[arity] : nullptr; }
}  // namespace managed::detail
