#pragma once
// The attribute classes of the managed engine API: serialization and image-effect markers the
// bridge looks up by name, editor-only field descriptions, API documentation marks, and the
// script-component attributes that AttributeHelperEngine reads when a script is added.
//
// Attributes are applied at registration (`.Attribute<MorvaEngine::RequireComponent>("...")`);
// the runtime keeps the attribute class and one text argument. Materialize turns that into an
// instance with its fields set, as the managed constructors would.

#include <cstdint>

#include "platform/managed/CoreTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"
#include "platform/managed/Type.h"
#include "platform/managed/corlib/Collections.h"

namespace managed {
struct AttributeData;
}

namespace MorvaEngine {

class SerializeField : public System::Attribute {
    MORVA_CLASS("MorvaEngine", SerializeField, System::Attribute)
};
class SerializePrivateVariables : public System::Attribute {
    MORVA_CLASS("MorvaEngine", SerializePrivateVariables, System::Attribute)
};
class ImageEffectOpaque : public System::Attribute {
    MORVA_CLASS("MorvaEngine", ImageEffectOpaque, System::Attribute)
};
class ImageEffectTransformsToLDR : public System::Attribute {
    MORVA_CLASS("MorvaEngine", ImageEffectTransformsToLDR, System::Attribute)
};
class SelectionBaseAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine", SelectionBaseAttribute, System::Attribute)
};
class HideInInspector : public System::Attribute {
    MORVA_CLASS("MorvaEngine", HideInInspector, System::Attribute)
};
class NotConvertedAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine", NotConvertedAttribute, System::Attribute)
};
class NotRenamedAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine", NotRenamedAttribute, System::Attribute)
};
class DisallowMultipleComponent : public System::Attribute {
    MORVA_CLASS("MorvaEngine", DisallowMultipleComponent, System::Attribute)
};
class ExecuteInEditMode : public System::Attribute {
    MORVA_CLASS("MorvaEngine", ExecuteInEditMode, System::Attribute)
};

// Registration text: the required component classes by full name, separated by "|", at most
// three ("MorvaEngine.Rigidbody|MorvaEngine.Collider"); a name no class has stays null.
class RequireComponent : public System::Attribute {
    MORVA_CLASS("MorvaEngine", RequireComponent, System::Attribute)
  public:
    RequireComponent() = default;
    explicit RequireComponent(System::Type* requiredComponent) : m_Type0(requiredComponent) {}
    RequireComponent(System::Type* t0, System::Type* t1) : m_Type0(t0), m_Type1(t1) {}
    RequireComponent(System::Type* t0, System::Type* t1, System::Type* t2) : m_Type0(t0), m_Type1(t1), m_Type2(t2) {}
    System::Type* m_Type0 = nullptr;
    System::Type* m_Type1 = nullptr;
    System::Type* m_Type2 = nullptr;
};

// Registration text: the menu name; the first number after it: the ordering (0 without one).
class AddComponentMenu : public System::Attribute {
    MORVA_CLASS("MorvaEngine", AddComponentMenu, System::Attribute)
  public:
    AddComponentMenu() = default;
    explicit AddComponentMenu(System::String* menuName, int32_t order = 0)
        : m_AddComponentMenu(menuName), m_Ordering(order) {}
    System::String* m_AddComponentMenu = nullptr;
    int32_t m_Ordering = 0;
};

// Registration text: the item name.
class ContextMenu : public System::Attribute {
    MORVA_CLASS("MorvaEngine", ContextMenu, System::Attribute)
  public:
    ContextMenu() = default;
    explicit ContextMenu(System::String* name) : m_ItemName(name) {}
    System::String* m_ItemName = nullptr;
};

namespace Serialization {
// Registration text: the field's former serialized name.
class FormerlySerializedAsAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine.Serialization", FormerlySerializedAsAttribute, System::Attribute)
  public:
    FormerlySerializedAsAttribute() = default;
    explicit FormerlySerializedAsAttribute(System::String* oldName) : m_oldName(oldName) {}
    System::String* get_oldName() const { return m_oldName; }
    System::String* m_oldName = nullptr;
};
}  // namespace Serialization

// Base of the field-description attributes (abstract in managed code).
class PropertyAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine", PropertyAttribute, System::Attribute)
};

// Registration text: the tooltip.
class TooltipAttribute : public PropertyAttribute {
    MORVA_CLASS("MorvaEngine", TooltipAttribute, PropertyAttribute)
  public:
    TooltipAttribute() = default;
    explicit TooltipAttribute(System::String* tooltip) : tooltip(tooltip) {}
    System::String* tooltip = nullptr;
};

class SpaceAttribute : public PropertyAttribute {
    MORVA_CLASS("MorvaEngine", SpaceAttribute, PropertyAttribute)
  public:
    SpaceAttribute() = default;
    explicit SpaceAttribute(float height) : height(height) {}
    float height = 0;
};

class RangeAttribute : public PropertyAttribute {
    MORVA_CLASS("MorvaEngine", RangeAttribute, PropertyAttribute)
  public:
    RangeAttribute() = default;
    RangeAttribute(float min, float max) : min(min), max(max) {}
    float min = 0;
    float max = 0;
};

class MultilineAttribute : public PropertyAttribute {
    MORVA_CLASS("MorvaEngine", MultilineAttribute, PropertyAttribute)
  public:
    MultilineAttribute() = default;
    explicit MultilineAttribute(int32_t lines) : lines(lines) {}
    int32_t lines = 0;
};

class TextAreaAttribute : public PropertyAttribute {
    MORVA_CLASS("MorvaEngine", TextAreaAttribute, PropertyAttribute)
  public:
    TextAreaAttribute() = default;
    TextAreaAttribute(int32_t minLines, int32_t maxLines) : minLines(minLines), maxLines(maxLines) {}
    int32_t minLines = 0;
    int32_t maxLines = 0;
};

namespace Internal {
// Registration text: the default value.
class DefaultValueAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine.Internal", DefaultValueAttribute, System::Attribute)
  public:
    DefaultValueAttribute() = default;
    explicit DefaultValueAttribute(System::String* value) : DefaultValue(value) {}
    System::Object* get_Value() const { return DefaultValue; }
    // Equal when the other is a DefaultValueAttribute and both values are null, or this value
    // equals the other's.
    bool Equals(System::Object* obj) override;
    int32_t GetHashCode() override;
    System::Object* DefaultValue = nullptr;
};

class ExcludeFromDocsAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngine.Internal", ExcludeFromDocsAttribute, System::Attribute)
};
}  // namespace Internal

}  // namespace MorvaEngine

namespace MorvaEngineInternal {

enum class TypeInferenceRules : int32_t {
    TypeReferencedByFirstArgument = 0,
    TypeReferencedBySecondArgument = 1,
    ArrayOfTypeReferencedByFirstArgument = 2,
    TypeOfFirstArgument = 3,
};
MORVA_ENUM("MorvaEngineInternal", TypeInferenceRules, TypeReferencedByFirstArgument, TypeReferencedBySecondArgument,
           ArrayOfTypeReferencedByFirstArgument, TypeOfFirstArgument)

// Registration text: the rule.
class TypeInferenceRuleAttribute : public System::Attribute {
    MORVA_CLASS("MorvaEngineInternal", TypeInferenceRuleAttribute, System::Attribute)
  public:
    TypeInferenceRuleAttribute() = default;
    // Stores the member's name ("TypeOfFirstArgument").
    explicit TypeInferenceRuleAttribute(TypeInferenceRules rule);
    explicit TypeInferenceRuleAttribute(System::String* rule) : _rule(rule) {}
    System::String* ToString() override { return _rule; }
    System::String* _rule = nullptr;
};

// The immediate-mode GUI's internal stacks. The class library has no untyped stack; the stack of
// objects stands in as the base.
class GenericStack : public System::Collections::Generic::Stack<System::Object*> {
    MORVA_CLASS("MorvaEngineInternal", GenericStack, System::Collections::Generic::Stack<System::Object*>)
};

}  // namespace MorvaEngineInternal

namespace MorvaEngine {
// An instance of an applied attribute with its fields set from the registration text; null when
// the attribute class cannot be instantiated.
System::Attribute* MaterializeAttribute(const managed::AttributeData& data);

void RegisterScriptAttributeClasses();
}  // namespace MorvaEngine
