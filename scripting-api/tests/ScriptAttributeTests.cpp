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

    // The abstract base has no instances.
    managed::AttributeData base{&managed::ClassOf<MorvaEngine::PropertyAttribute>, ""};
    EXPECT_EQ(MorvaEngine::MaterializeAttribute(base), nullptr);
}

TEST_F(ScriptAttributeTest, TheBridgeFindsTheMarkersByName) {
    for (const char* name : {"SerializeField", "HideInInspector", "SerializePrivateVariables", "ImageEffectOpaque",
                             "ImageEffectTransformsToLDR", "MorvaEngine.Serialization.FormerlySerializedAsAttribute"})
        EXPECT_NE(FindCommonScriptingClass(name), nullptr) << name;
}

}  // namespace ScriptAttributeSuite
