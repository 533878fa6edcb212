/*
 * Answers three questions about a script class by reading the attributes on it and its bases. Each
 * question first turns the type object into a list of classes with ClassChain. Carries then tests
 * for the mere presence of an attribute, while OwnAttributes builds the attribute objects when
 * their fields are needed. The order of the chain matters to the answers: one method reads it from
 * the base end, the others from the derived end. No state is kept between calls.
 */
#include "scripting-api/behaviours/AttributeHelperEngine.h"

#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
namespace {

// The class and its bases up to (not including) MonoBehaviour, the given class first.
std::vector<managed::Class*> ClassChain(System::Type* type) {
    std::vector<managed::Class*> chain;
    managed::Class* stop = managed::ClassOf<MonoBehaviour>();
    // A null type gives an empty chain, and so does MonoBehaviour itself. A class that does not
    // derive from MonoBehaviour is followed until GetParent returns null.
    for (managed::Class* k = type != nullptr ? managed::ClassFromTypeObject(type) : nullptr; k != nullptr && k != stop;
         k = k->GetParent())
        chain.push_back(k);
    return chain;
}

// GetCustomAttributes(attributeClass, false): the class's own attributes of that class.
template <class A>
std::vector<A*> OwnAttributes(managed::Class* klass) {
    std::vector<A*> found;
    managed::Class* wanted = managed::ClassOf<A>();
    for (const managed::AttributeData& data : klass->GetAttributes()) {
        managed::Class* applied = data.klass != nullptr ? data.klass() : nullptr;
        // The class is tested before the attribute is built, so attributes of other kinds are
        // never materialized.
        if (applied == nullptr || !applied->IsSubclassOf(wanted)) continue;
        if (auto* attribute = managed::As<A*>(MaterializeAttribute(data))) found.push_back(attribute);
    }
    return found;
}

// Works like OwnAttributes but stops at the first match and builds no attribute object, which is
// enough for attributes whose presence is the whole answer.
template <class A>
bool Carries(managed::Class* klass) {
    managed::Class* wanted = managed::ClassOf<A>();
    for (const managed::AttributeData& data : klass->GetAttributes()) {
        managed::Class* applied = data.klass != nullptr ? data.klass() : nullptr;
        if (applied != nullptr && applied->IsSubclassOf(wanted)) return true;
    }
    return false;
}

}  // namespace

System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type) {
    std::vector<managed::Class*> chain = ClassChain(type);
    // Walking backwards makes the base nearest MonoBehaviour win: with the attribute on both A and
    // its subclass C, the answer for C is A.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (Carries<DisallowMultipleComponent>(*it)) return managed::TypeOfClass(*it);
    return nullptr;
}

managed::Array<System::Type*>* AttributeHelperEngine::GetRequiredComponents(System::Type* klass) {
    if (klass == nullptr) return nullptr;
    managed::Class* monoBehaviour = managed::ClassOf<MonoBehaviour>();
    // Type objects are never collected, so a plain vector may hold them.
    std::vector<System::Type*> list;
    // Kept apart from list.empty(): an attribute whose three types are all null still counts, and
    // gives an empty array instead of null.
    bool listMade = false;
    for (managed::Class* k : ClassChain(klass)) {
        std::vector<RequireComponent*> attributes = OwnAttributes<RequireComponent>(k);
        for (RequireComponent* attribute : attributes) {
            // A lone attribute with types A and B gives [A, B, null]. If a derived class already
            // contributed C, the base's types are appended instead and the result is [C, A, B].
            if (!listMade && attributes.size() == 1 && k->GetParent() == monoBehaviour) {
                auto* slots = managed::Array<System::Type*>::New(3);
                (*slots)[0] = attribute->m_Type0;
                (*slots)[1] = attribute->m_Type1;
                (*slots)[2] = attribute->m_Type2;
                return slots;
            }
            listMade = true;
            for (System::Type* type : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
                if (type != nullptr) list.push_back(type);
        }
    }
    if (!listMade) return nullptr;
    auto* result = managed::Array<System::Type*>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) (*result)[static_cast<int32_t>(i)] = list[i];
    return result;
}

bool AttributeHelperEngine::CheckIsEditorScript(System::Type* klass) {
    for (managed::Class* k : ClassChain(klass))
        if (Carries<ExecuteInEditMode>(k)) return true;
    return false;
}

MORVA_BIND(AttributeHelperEngine) {
    using namespace managed;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    MORVA_METHOD(GetParentTypeDisallowingMultipleInclusion, kPrivateStatic);
    MORVA_METHOD(GetRequiredComponents, kPrivateStatic);
    MORVA_METHOD(CheckIsEditorScript, kPrivateStatic);
}

void RegisterAttributeHelperEngineClass() {
    managed::ClassList<AttributeHelperEngine>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
