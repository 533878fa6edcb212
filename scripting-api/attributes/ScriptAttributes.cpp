#include "scripting-api/attributes/ScriptAttributes.h"

#include <string>
#include <string_view>

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace MorvaEngine {
namespace Internal {

bool DefaultValueAttribute::Equals(System::Object* obj) {
    auto* other = managed::As<DefaultValueAttribute*>(obj);
    if (other == nullptr) return false;
    if (DefaultValue == nullptr) return other->DefaultValue == nullptr;
    return DefaultValue->Equals(other->DefaultValue);
}

int32_t DefaultValueAttribute::GetHashCode() {
    return DefaultValue != nullptr ? DefaultValue->GetHashCode() : System::Attribute::GetHashCode();
}

}  // namespace Internal
}  // namespace MorvaEngine

namespace MorvaEngineInternal {

TypeInferenceRuleAttribute::TypeInferenceRuleAttribute(TypeInferenceRules rule) {
    const char* name = "";
    switch (rule) {
        case TypeInferenceRules::TypeReferencedByFirstArgument:
            name = "TypeReferencedByFirstArgument";
            break;
        case TypeInferenceRules::TypeReferencedBySecondArgument:
            name = "TypeReferencedBySecondArgument";
            break;
        case TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument:
            name = "ArrayOfTypeReferencedByFirstArgument";
            break;
        case TypeInferenceRules::TypeOfFirstArgument:
            name = "TypeOfFirstArgument";
            break;
    }
    // An undefined member prints as its number, as an enumeration's name would.
    _rule = System::String::New(*name != '\0' ? std::string(name) : std::to_string(static_cast<int32_t>(rule)));
}

}  // namespace MorvaEngineInternal

MORVA_BIND(MorvaEngineInternal::TypeInferenceRuleAttribute) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(_rule, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(ToString, kVirtual);
}

MORVA_BIND(MorvaEngineInternal::GenericStack) {}

namespace MorvaEngine {
namespace {

System::Type* TypeByFullName(std::string_view fullName) {
    const size_t dot = fullName.rfind('.');
    std::string_view ns = dot == std::string_view::npos ? std::string_view() : fullName.substr(0, dot);
    std::string_view name = dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
    managed::Class* klass = managed::FindClassAnywhere(ns, name);
    return klass != nullptr ? managed::TypeOfClass(klass) : nullptr;
}

void FillRequiredTypes(RequireComponent* attribute, std::string_view text) {
    System::Type** slots[] = {&attribute->m_Type0, &attribute->m_Type1, &attribute->m_Type2};
    size_t index = 0;
    for (size_t start = 0; index < 3 && start <= text.size(); ++index) {
        const size_t end = text.find('|', start);
        std::string_view name = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!name.empty()) *slots[index] = TypeByFullName(name);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

MORVA_BIND(RequireComponent) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(m_Type0, FieldAttr::Assembly);
    MORVA_FIELD(m_Type1, FieldAttr::Assembly);
    MORVA_FIELD(m_Type2, FieldAttr::Assembly);
}

System::Attribute* MaterializeAttribute(const managed::AttributeData& data) {
    managed::Class* klass = data.klass != nullptr ? data.klass() : nullptr;
    if (klass == nullptr || klass->IsAbstract()) return nullptr;
    auto* attribute = managed::As<System::Attribute*>(klass->CreateInstance());
    if (attribute == nullptr) return nullptr;
    System::String* text = data.text.empty() ? nullptr : System::String::New(data.text);
    if (auto* require = managed::As<RequireComponent*>(attribute)) {
        FillRequiredTypes(require, data.text);
    } else if (auto* menu = managed::As<AddComponentMenu*>(attribute)) {
        menu->m_AddComponentMenu = text;
        menu->m_Ordering = data.numbers.empty() ? 0 : int32_t(data.numbers[0]);
    } else if (auto* item = managed::As<ContextMenu*>(attribute)) {
        item->m_ItemName = text;
    } else if (auto* former = managed::As<Serialization::FormerlySerializedAsAttribute*>(attribute)) {
        former->m_oldName = text;
    } else if (auto* tooltip = managed::As<TooltipAttribute*>(attribute)) {
        tooltip->tooltip = text;
    } else if (auto* value = managed::As<Internal::DefaultValueAttribute*>(attribute)) {
        value->DefaultValue = text;
    } else if (auto* rule = managed::As<MorvaEngineInternal::TypeInferenceRuleAttribute*>(attribute)) {
        rule->_rule = text;
    }
    return attribute;
}

MORVA_BIND(SerializeField) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(SerializePrivateVariables) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(Serialization::FormerlySerializedAsAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(m_oldName, FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_GETTER(oldName);
}

MORVA_BIND(ImageEffectOpaque) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(ImageEffectTransformsToLDR) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(PropertyAttribute) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
}

MORVA_BIND(TooltipAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(tooltip, FieldAttr::Public | FieldAttr::InitOnly);
}

MORVA_BIND(SpaceAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(height, FieldAttr::Public | FieldAttr::InitOnly);
}

MORVA_BIND(RangeAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(min, FieldAttr::Public | FieldAttr::InitOnly);
    MORVA_FIELD(max, FieldAttr::Public | FieldAttr::InitOnly);
}

MORVA_BIND(MultilineAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(lines, FieldAttr::Public | FieldAttr::InitOnly);
}

MORVA_BIND(TextAreaAttribute) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(minLines, FieldAttr::Public | FieldAttr::InitOnly);
    MORVA_FIELD(maxLines, FieldAttr::Public | FieldAttr::InitOnly);
}

MORVA_BIND(SelectionBaseAttribute) {}

MORVA_BIND(Internal::DefaultValueAttribute) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    MORVA_FIELD(DefaultValue, FieldAttr::Private);
    MORVA_GETTER(Value);
    MORVA_METHOD(Equals, kVirtual);
    MORVA_METHOD(GetHashCode, kVirtual);
}

MORVA_BIND(Internal::ExcludeFromDocsAttribute) {}

MORVA_BIND(DisallowMultipleComponent) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(ExecuteInEditMode) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(AddComponentMenu) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(m_AddComponentMenu, FieldAttr::Private);
    MORVA_FIELD(m_Ordering, FieldAttr::Private);
}

MORVA_BIND(ContextMenu) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
    MORVA_FIELD(m_ItemName, FieldAttr::Private);
}

MORVA_BIND(HideInInspector) {
    using namespace managed;
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    b.ClassFlags(kSealed);
}

MORVA_BIND(NotConvertedAttribute) {}

MORVA_BIND(NotRenamedAttribute) {}

void RegisterScriptAttributeClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    managed::ClassList<SerializeField, SerializePrivateVariables, Serialization::FormerlySerializedAsAttribute,
                       ImageEffectOpaque, ImageEffectTransformsToLDR, PropertyAttribute, TooltipAttribute,
                       SpaceAttribute, RangeAttribute, MultilineAttribute, TextAreaAttribute, SelectionBaseAttribute,
                       Internal::DefaultValueAttribute, Internal::ExcludeFromDocsAttribute,
                       MorvaEngineInternal::TypeInferenceRules, MorvaEngineInternal::TypeInferenceRuleAttribute,
                       MorvaEngineInternal::GenericStack>::Register(engine);

    // Script-component attributes.
    managed::ClassList<RequireComponent, DisallowMultipleComponent, ExecuteInEditMode, AddComponentMenu, ContextMenu,
                       HideInInspector, NotConvertedAttribute, NotRenamedAttribute>::Register(engine);
}

}  // namespace MorvaEngine
