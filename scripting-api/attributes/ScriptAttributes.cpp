#include "scripting-api/attributes/ScriptAttributes.h"

#include <string>
#include <string_view>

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

void RegisterScriptAttributeClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    constexpr uint32_t kSealed = TypeAttr::Public | TypeAttr::Sealed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    ClassBuilder<SerializeField, System::Attribute>(engine, "MorvaEngine", "SerializeField", kSealed);
    ClassBuilder<SerializePrivateVariables, System::Attribute>(engine, "MorvaEngine", "SerializePrivateVariables",
                                                               kSealed);
    ClassBuilder<Serialization::FormerlySerializedAsAttribute, System::Attribute>(
        engine, "MorvaEngine.Serialization", "FormerlySerializedAsAttribute", kSealed)
        .Field<&Serialization::FormerlySerializedAsAttribute::m_oldName>("m_oldName",
                                                                         FieldAttr::Private | FieldAttr::InitOnly)
        .Property<&Serialization::FormerlySerializedAsAttribute::get_oldName>("oldName");
    ClassBuilder<ImageEffectOpaque, System::Attribute>(engine, "MorvaEngine", "ImageEffectOpaque", kSealed);
    ClassBuilder<ImageEffectTransformsToLDR, System::Attribute>(engine, "MorvaEngine", "ImageEffectTransformsToLDR",
                                                                kSealed);
    ClassBuilder<PropertyAttribute, System::Attribute>(engine, "MorvaEngine", "PropertyAttribute",
                                                       TypeAttr::Public | TypeAttr::Abstract);
    ClassBuilder<TooltipAttribute, PropertyAttribute>(engine, "MorvaEngine", "TooltipAttribute", kSealed)
        .Field<&TooltipAttribute::tooltip>("tooltip", FieldAttr::Public | FieldAttr::InitOnly);
    ClassBuilder<SpaceAttribute, PropertyAttribute>(engine, "MorvaEngine", "SpaceAttribute", kSealed)
        .Field<&SpaceAttribute::height>("height", FieldAttr::Public | FieldAttr::InitOnly);
    ClassBuilder<RangeAttribute, PropertyAttribute>(engine, "MorvaEngine", "RangeAttribute", kSealed)
        .Field<&RangeAttribute::min>("min", FieldAttr::Public | FieldAttr::InitOnly)
        .Field<&RangeAttribute::max>("max", FieldAttr::Public | FieldAttr::InitOnly);
    ClassBuilder<MultilineAttribute, PropertyAttribute>(engine, "MorvaEngine", "MultilineAttribute", kSealed)
        .Field<&MultilineAttribute::lines>("lines", FieldAttr::Public | FieldAttr::InitOnly);
    ClassBuilder<TextAreaAttribute, PropertyAttribute>(engine, "MorvaEngine", "TextAreaAttribute", kSealed)
        .Field<&TextAreaAttribute::minLines>("minLines", FieldAttr::Public | FieldAttr::InitOnly)
        .Field<&TextAreaAttribute::maxLines>("maxLines", FieldAttr::Public | FieldAttr::InitOnly);
    ClassBuilder<SelectionBaseAttribute, System::Attribute>(engine, "MorvaEngine", "SelectionBaseAttribute");
    ClassBuilder<Internal::DefaultValueAttribute, System::Attribute>(engine, "MorvaEngine.Internal",
                                                                     "DefaultValueAttribute")
        .Field<&Internal::DefaultValueAttribute::DefaultValue>("DefaultValue", FieldAttr::Private)
        .Property<&Internal::DefaultValueAttribute::get_Value>("Value")
        .Method<&Internal::DefaultValueAttribute::Equals>("Equals", kVirtual)
        .Method<&Internal::DefaultValueAttribute::GetHashCode>("GetHashCode", kVirtual);
    ClassBuilder<Internal::ExcludeFromDocsAttribute, System::Attribute>(engine, "MorvaEngine.Internal",
                                                                        "ExcludeFromDocsAttribute");
    EnumBuilder<MorvaEngineInternal::TypeInferenceRules>(engine, "MorvaEngineInternal", "TypeInferenceRules")
        .Value("TypeReferencedByFirstArgument", MorvaEngineInternal::TypeInferenceRules::TypeReferencedByFirstArgument)
        .Value("TypeReferencedBySecondArgument",
               MorvaEngineInternal::TypeInferenceRules::TypeReferencedBySecondArgument)
        .Value("ArrayOfTypeReferencedByFirstArgument",
               MorvaEngineInternal::TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument)
        .Value("TypeOfFirstArgument", MorvaEngineInternal::TypeInferenceRules::TypeOfFirstArgument);
    ClassBuilder<MorvaEngineInternal::TypeInferenceRuleAttribute, System::Attribute>(
        engine, "MorvaEngineInternal", "TypeInferenceRuleAttribute", kSealed)
        .Field<&MorvaEngineInternal::TypeInferenceRuleAttribute::_rule>("_rule",
                                                                        FieldAttr::Private | FieldAttr::InitOnly)
        .Method<&MorvaEngineInternal::TypeInferenceRuleAttribute::ToString>("ToString", kVirtual);
    ClassBuilder<MorvaEngineInternal::GenericStack, System::Collections::Generic::Stack<System::Object*>>(
        engine, "MorvaEngineInternal", "GenericStack");

    // Script-component attributes.
    ClassBuilder<RequireComponent, System::Attribute>(engine, "MorvaEngine", "RequireComponent", kSealed)
        .Field<&RequireComponent::m_Type0>("m_Type0", FieldAttr::Assembly)
        .Field<&RequireComponent::m_Type1>("m_Type1", FieldAttr::Assembly)
        .Field<&RequireComponent::m_Type2>("m_Type2", FieldAttr::Assembly);
    ClassBuilder<DisallowMultipleComponent, System::Attribute>(engine, "MorvaEngine", "DisallowMultipleComponent",
                                                               kSealed);
    ClassBuilder<ExecuteInEditMode, System::Attribute>(engine, "MorvaEngine", "ExecuteInEditMode", kSealed);
    ClassBuilder<AddComponentMenu, System::Attribute>(engine, "MorvaEngine", "AddComponentMenu", kSealed)
        .Field<&AddComponentMenu::m_AddComponentMenu>("m_AddComponentMenu", FieldAttr::Private)
        .Field<&AddComponentMenu::m_Ordering>("m_Ordering", FieldAttr::Private);
    ClassBuilder<ContextMenu, System::Attribute>(engine, "MorvaEngine", "ContextMenu", kSealed)
        .Field<&ContextMenu::m_ItemName>("m_ItemName", FieldAttr::Private);
    ClassBuilder<HideInInspector, System::Attribute>(engine, "MorvaEngine", "HideInInspector", kSealed);
    ClassBuilder<NotConvertedAttribute, System::Attribute>(engine, "MorvaEngine", "NotConvertedAttribute");
    ClassBuilder<NotRenamedAttribute, System::Attribute>(engine, "MorvaEngine", "NotRenamedAttribute");
}

}  // namespace MorvaEngine
