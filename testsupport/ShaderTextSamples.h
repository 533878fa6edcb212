/*
 * Builds shader source as plain strings: one generated text whose size follows the pass count, and
 * a list of small fixed ones. MakeShaderText writes a header with properties, then cycles through
 * four pass forms, then closes the blocks it opened. Output depends only on the arguments, so
 * equal calls give equal texts. The braces are balanced by hand across separate literals, so a
 * change to one piece may need a change in another.
 */
#pragma once
// Shader texts written by our own code for tests, benchmarks and fuzz seeds: a generated shader with
// any number of passes that uses most of the language (properties of every kind, categories, tags,
// render state, fog, material and stencil blocks, channel bindings, texture stages with combiners,
// program blocks with keyword variants for several platforms, grab and use passes, fallbacks), and a
// few small texts of particular forms.

#include <string>
#include <vector>

namespace testsupport {

inline std::string MakeShaderText(int passCount, const std::string& name = "Generated/Shader") {
    std::string text;
    // Only a capacity estimate, about 1400 bytes a pass and 1024 for the rest; a longer text
    // simply grows the string.
    text.reserve(size_t(passCount) * 1400 + 1024);
    // The name is pasted in unescaped, so a quote inside it would end the shader's name early.
    text += "// generated\nShader \"" + name + "\" {\n";
    text +=
        "Properties {\n"
        "  _Color (\"Main Color\", Color) = (1, 0.5, 0.25, 1)\n"
        "  [HideInInspector] _Cutoff (\"Alpha cutoff\", Range(0, 1)) = 0.5\n"
        "  _Shininess (\"Shininess\", Float) = 0.078125\n"
        "  _Offsets (\"Offsets\", Vector) = (0, 0, 1, 1)\n"
        "  _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n"
        "  _Cube (\"Reflection\", Cube) = \"\" { TexGen CubeReflect }\n"
        "}\n"
        "Category {\n  Tags { \"Queue\" = \"Transparent+1\" \"RenderType\" = \"Transparent\" }\n"
        "  ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n";
    for (int pass = 0; pass < passCount; ++pass) {
        // A new SubShader begins every 20 passes. Pass 0 opens the first with LOD 200; pass 20
        // closes that one and opens another with LOD 100. So 20 passes give one SubShader and 21
        // give two, the second holding a single pass.
        if (pass % 20 == 0) text += pass == 0 ? "  SubShader {\n    LOD 200\n" : "  }\n  SubShader {\n    LOD 100\n";
        std::string n = std::to_string(pass);
        // The remainder picks the form, so 8 passes give two of each: 0 and 4 are base passes, 1
        // and 5 additive, 2 and 6 shadow casters, 3 and 7 grabs. Fewer than four passes leave some
        // forms out.
        switch (pass % 4) {
            case 0:
                // The pass number makes the name unique within the shader: Base0, Base4, Base8.
                // The "Use" sample names the first of these in capitals, as BASE0.
                text += "    Pass {\n      Name \"Base" + n +
                        "\"\n      Tags { \"LightMode\" = \"ForwardBase\" }\n"
                        "      Cull Back ZTest LEqual ColorMask RGB AlphaTest Greater [_Cutoff]\n"
                        "      Offset -1, -1 Fog { Mode Linear Color (0.5, 0.5, 0.5, 1) Range 1, 100 }\n"
                        "      Program \"vp\" {\n"
                        "        SubProgram \"gles \" { Keywords { \"DIRECTIONAL\" \"SHADOWS_OFF\" }\n"
                        "          Bind \"vertex\" Vertex Bind \"normal\" Normal Bind \"texcoord\" TexCoord0\n"
                        "          Vector 0 [_MainTex_ST] Matrix 4 [_Object2World] 3\n"
                        "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 "
                        "glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\nvoid main() {\n  gl_Position = "
                        "(glstate_matrix_mvp * _glesVertex);\n  xlv_COLOR = vec4(1.0);\n}\n#endif\"\n"
                        "        }\n"
                        "        SubProgram \"gles3 \" { Keywords { \"POINT\" } \"!!GLES3\n#version 300 es\nvoid "
                        "main() { }\" }\n"
                        "      }\n"
                        "      Program \"fp\" { SubProgram { Float 0 [_Shininess] SetTexture 0 [_MainTex] 2D "
                        "\"!!GLES\nvoid main() { gl_FragData[0] = vec4(1.0); }\" } }\n"
                        "    }\n";
                break;
            case 1:
                text += "    Pass {\n      Name \"Add" + n +
                        "\"\n      Tags { \"LightMode\" = \"ForwardAdd\" }\n"
                        "      Blend One One ZWrite Off Lighting On SeparateSpecular On\n"
                        "      Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] "
                        "Specular (1, 1, 1, 1) }\n"
                        "      BindChannels { Bind \"Vertex\", vertex Bind \"texcoord\", texcoord0 Bind \"Color\", "
                        "color }\n"
                        "      SetTexture [_MainTex] { constantColor [_Color] combine texture * primary DOUBLE, "
                        "texture * constant }\n"
                        "      SetTexture [_Cube] { combine previous lerp(previous alpha) texture }\n"
                        "    }\n";
                break;
            case 2:
                text +=
                    "    Pass {\n      Tags { \"LightMode\" = \"ShadowCaster\" }\n"
                    "      Stencil { Ref 2 ReadMask 255 Comp Always Pass Replace ZFail Keep }\n"
                    "      ColorMaterial AmbientAndDiffuse Color (1, 1, 1, 1)\n"
                    "      /* the caster writes depth only */ ColorMask 0\n"
                    "      SetTexture [_MainTex] { Matrix [_TexMatrix] combine texture + - previous Quad }\n"
                    "    }\n";
                break;
            default:
                // The number goes into both the pass name and the texture name, so pass 3 grabs
                // into _Grab3 and later grabs do not share its texture.
                text += "    GrabPass { Name \"Grab" + n + "\" \"_Grab" + n + "\" Tags { \"Keep\" = \"True\" } }\n";
                break;
        }
    }
    // Closes the last SubShader. With no passes the loop opened none, and a brace here would close
    // the Category instead.
    if (passCount > 0) text += "  }\n";
    // The first brace closes the Category and the last one the Shader; the dependency, editor and
    // fallback lines sit between them, at shader level.
    text +=
        "}\nDependency \"BaseMapShader\" = \"Diffuse\"\nCustomEditor \"GeneratedEditor\"\nFallback \"VertexLit\", "
        "1\n}\n";
    return text;
}

// Small texts of forms the generated one does not use.
inline std::vector<std::string> ShaderTextSamples() {
    // The eight-pass text comes first and has the default name, which the "Use" sample refers to.
    // "Marked" starts with the three bytes of a UTF-8 byte order mark, and "Lines" mixes CRLF with
    // bare LF line ends around its # lines.
    return {
        MakeShaderText(8),
        "Shader \"Tiny\" { SubShader { Pass { } } }",
        "\xEF\xBB\xBFShader \"Marked\" { SubShader { Pass { SetTexture [_T] } } Fallback Off }",
        "Shader \"Use\" { SubShader { UsePass \"Generated/Shader/BASE0\" } Fallback \"Tiny\" }",
        "Shader \"Lines\" {\r\n#LINE 40\r\n#warning careful\nSubShader { Pass { ZTest [_Z] Blend Off "
        "SetTexture [_A] { combine one - texture * previous - constant } } } }",
        "Shader \"Programs\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\" "
        "ConstBuffer \"CB\" 20 Vector 0 [_V] 3 BindCB \"CB\" 1 SetBuffer 1 [_Buf] SetTexture [_T] Cube } } "
        "GpuProgramID 7 } } }",
    };
}

}  // namespace testsupport
