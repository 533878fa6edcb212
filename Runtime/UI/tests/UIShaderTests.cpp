// The built-in canvas shaders parse for both GLES devices and declare what masks and the canvas set.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/UI/UIShaders.h"

namespace {

// Parses each text once per device, with a new error list every time so that one parse's messages
// are not blamed on another.
TEST(UIShaderTest, BothShadersParseWithTheStencilAndColourMaskProperties) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {{UI::GetDefaultUIShaderText(), "UI/Default"}, {UI::GetDefaultUIFontShaderText(), "UI/Default Font"}};
    for (const Case& c : cases) {
        for (int platform : {int(kGfxRendererGLES20), int(kGfxRendererGLES30)}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(platform));
            ShaderErrors errors;
            auto tree = Tintora::ParseShader(c.text, std::strlen(c.text), platform, errors);
            // The messages are joined only to be printed when a check fails.
            std::string messages;
            for (const auto& entry : errors.GetEntries()) messages += entry.message + "|";
            ASSERT_NE(tree, nullptr) << messages;
            // Checked apart from the tree, so that errors recorded beside a usable tree fail as
            // well.
            EXPECT_TRUE(errors.GetEntries().empty()) << messages;
            // The name is global state rather than part of the tree, so it is compared before the
            // next parse.
            EXPECT_EQ(Tintora::CurrentShaderName, c.name);
            // A set holds a repeated name once, so the count of 1 below proves presence, not
            // uniqueness.
            std::set<std::string> names;
            for (const auto& property : tree->properties) names.insert(property.name);
            for (const char* wanted : {"_MainTex", "_Color", "_Stencil", "_StencilComp", "_StencilOp",
                                       "_StencilReadMask", "_StencilWriteMask", "_ColorMask"})
                EXPECT_EQ(names.count(wanted), 1u) << wanted;
            ASSERT_EQ(tree->subShaders.size(), 1u);
        }
    }
}

}  // namespace
