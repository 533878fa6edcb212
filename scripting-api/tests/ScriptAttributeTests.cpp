#include <gtest/gtest.h>

#include <string>

#include "Runtime/Mono/ScriptingManager.h"
#include "platform/managed/Box.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/tests/ScriptingWorld.h"

using MorvaEngine::Internal::DefaultValueAttribute;
using MorvaEngineInternal::TypeInferenceRuleAttribute;
using MorvaEngineInternal::TypeInferenceRules;

namespace ScriptAttributeSuite {

std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }
System::String* Str(const char* s) { return System::String::New(s); }

class ScriptAttributeTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
};

TEST_F(ScriptAttributeTest, DefaultValuesCompareByValue) {
    auto* none = managed::New<DefaultValueAttribute>();
    auto* alsoNone = managed::New<DefaultValueAttribute>();
    auto* one = managed::New<DefaultValueAttribute>(Str("1"));
    auto* alsoOne = managed::New<DefaultValueAttribute>(Str("1"));
    auto* two = managed::New<DefaultValueAttribute>(Str("2"));
    EXPECT_TRUE(none->Equals(alsoNone));
    EXPECT_FALSE(none->Equals(one));
    EXPECT_FALSE(one->Equals(none));
    EXPECT_TRUE(one->Equals(alsoOne));
    EXPECT_FALSE(one->Equals(two));
    EXPECT_FALSE(one->Equals(Str("1")));  // not an attribute
    EXPECT_FALSE(none->Equals(nullptr));
    EXPECT_EQ(one->GetHashCode(), Str("1")->GetHashCode());
    EXPECT_EQ(Text(static_cast<System::String*>(one->get_Value())), "1");
}

TEST_F(ScriptAttributeTest, TypeInferenceRulesPrintTheirNames) {
    struct Case {
        TypeInferenceRules rule;
        const char* text;
    } cases[] = {
        {TypeInferenceRules::TypeReferencedByFirstArgument, "TypeReferencedByFirstArgument"},
        {TypeInferenceRules::TypeReferencedBySecondArgument, "TypeReferencedBySecondArgument"},
        {TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument, "ArrayOfTypeReferencedByFirstArgument"},
        {TypeInferenceRules::TypeOfFirstArgument, "TypeOfFirstArgument"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(managed::New<TypeInferenceRuleAttribute>(c.rule)->ToString()), c.text);
    EXPECT_EQ(Text(managed::New<TypeInferenceRuleAttribute>(Str("Custom"))->ToString()), "Custom");
}

TEST_F(ScriptAttributeTest, AppliedAttributesMaterializeWithTheirArguments) {
    managed::AttributeData require{&managed::ClassOf<MorvaEngine::RequireComponent>, "MorvaEngine.Object|Nope.Missing"};
    auto* attribute = managed::As<MorvaEngine::RequireComponent*>(MorvaEngine::MaterializeAttribute(require));
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->m_Type0, managed::TypeOf<MorvaEngine::Object>());
    EXPECT_EQ(attribute->m_Type1, nullptr);
    EXPECT_EQ(attribute->m_Type2, nullptr);

    managed::AttributeData former{&managed::ClassOf<MorvaEngine::Serialization::FormerlySerializedAsAttribute>, "old"};
    auto* renamed = managed::As<MorvaEngine::Serialization::FormerlySerializedAsAttribute*>(
        MorvaEngine::MaterializeAttribute(former));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Text(renamed->get_oldName()), "old");

    // The numbers after the text are the further arguments: a menu entry's order, 0 without one.
    struct {
        managed::AttributeData data;
        int32_t order;
    } const menus[] = {
        {{&managed::ClassOf<MorvaEngine::AddComponentMenu>, "UI/Mask", {13}}, 13},
        {{&managed::ClassOf<MorvaEngine::AddComponentMenu>, "Layout/Canvas Scaler"}, 0},
    };
    for (const auto& m : menus) {
        auto* menu = managed::As<MorvaEngine::AddComponentMenu*>(MorvaEngine::MaterializeAttribute(m.data));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Text(menu->m_AddComponentMenu), m.data.text);
        EXPECT_EQ(menu->m_Ordering, m.order) << m.data.text;
    }

    // The abstract base has no instances.
    managed::AttributeData base{&managed::ClassOf<MorvaEngine::PropertyAttribute>, ""};
    EXPECT_EQ(MorvaEngine::MaterializeAttribute(base), nullptr);
}

TEST_F(ScriptAttributeTest, UiComponentsCarryTheirMenuEntriesAndOrders) {
    struct Case {
        const char* ns;
        const char* name;
        const char* menu;
        int32_t order;
    } const cases[] = {
        {"MorvaEngine.UI", "Image", "UI/Image", 10},
        {"MorvaEngine.UI", "Text", "UI/Text", 11},
        {"MorvaEngine.UI", "RawImage", "UI/Raw Image", 12},
        {"MorvaEngine.UI", "Mask", "UI/Mask", 13},
        {"MorvaEngine.UI", "Shadow", "UI/Effects/Shadow", 14},
        {"MorvaEngine.UI", "Outline", "UI/Effects/Outline", 15},
        {"MorvaEngine.UI", "PositionAsUV1", "UI/Effects/Position As UV1", 16},
        {"MorvaEngine.UI", "Button", "UI/Button", 30},
        {"MorvaEngine.UI", "InputField", "UI/Input Field", 31},
        {"MorvaEngine.UI", "Scrollbar", "UI/Scrollbar", 32},
        {"MorvaEngine.UI", "ScrollRect", "UI/Scroll Rect", 33},
        {"MorvaEngine.UI", "Slider", "UI/Slider", 34},
        {"MorvaEngine.UI", "Toggle", "UI/Toggle", 35},
        {"MorvaEngine.UI", "ToggleGroup", "UI/Toggle Group", 36},
        {"MorvaEngine.UI", "Selectable", "UI/Selectable", 70},
        {"MorvaEngine.UI", "GraphicRaycaster", "Event/Graphic Raycaster", 0},
        {"MorvaEngine.UI", "CanvasScaler", "Layout/Canvas Scaler", 0},
        {"MorvaEngine.EventSystems", "EventSystem", "Event/Event System", 0},
        {"MorvaEngine.EventSystems", "StandaloneInputModule", "Event/Standalone Input Module", 0},
        {"MorvaEngine.EventSystems", "TouchInputModule", "Event/Touch Input Module", 0},
    };
    managed::Class* menuClass = managed::ClassOf<MorvaEngine::AddComponentMenu>();
    for (const Case& c : cases) {
        managed::Class* klass = managed::FindClassAnywhere(c.ns, c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        MorvaEngine::AddComponentMenu* menu = nullptr;
        for (const managed::AttributeData& data : klass->GetAttributes())
            if (data.klass != nullptr && data.klass() == menuClass)
                menu = managed::As<MorvaEngine::AddComponentMenu*>(MorvaEngine::MaterializeAttribute(data));
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(Text(menu->m_AddComponentMenu), c.menu) << c.name;
        EXPECT_EQ(menu->m_Ordering, c.order) << c.name;
    }
}

TEST_F(ScriptAttributeTest, TheBridgeFindsTheMarkersByName) {
    for (const char* name : {"SerializeField", "HideInInspector", "SerializePrivateVariables", "ImageEffectOpaque",
                             "ImageEffectTransformsToLDR", "MorvaEngine.Serialization.FormerlySerializedAsAttribute"})
        EXPECT_NE(FindCommonScriptingClass(name), nullptr) << name;
}

}  // namespace ScriptAttributeSuite
