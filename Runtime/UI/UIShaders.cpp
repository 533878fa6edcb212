/*
 * Builds the source text of the two UI shaders at compile time from string literals and hands it
 * out as constant strings. The outer macro writes the properties, render state and pass, and
 * expands the inner macro once for gles and once for gles3. The texts differ only in shader name
 * and fragment body, so an edit to a macro reaches both shaders on both APIs. Macro arguments must
 * be string literals, because the pieces are joined by adjacency. Both macros are undefined after
 * the second text, so another shader using them has to be placed before that point.
 */
#include "Runtime/UI/UIShaders.h"

namespace UI {

namespace {

// One vertex sub-program: the API names, the text's kind prefix and the GLSL (ES 1.00, which both
// API levels compile), shared by the two shaders but for the fragment program's body.
#define MORVA_UI_SUBPROGRAM(APIS, PREFIX, FRAGMENT_BODY)                             \
    "    SubProgram \"" APIS                                                         \
    " \" {\n"                                                                        \
    "      Bind \"vertex\" Vertex Bind \"color\" Color Bind \"texcoord\" TexCoord\n" \
    "\"" PREFIX                                                                      \
    "\n"                                                                             \
    "#ifdef VERTEX\n"                                                                \
    "attribute vec4 _glesVertex;\n"                                                  \
    "attribute vec4 _glesColor;\n"                                                   \
    "attribute vec4 _glesMultiTexCoord0;\n"                                          \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                       \
    "uniform lowp vec4 _Color;\n"                                                    \
    "varying lowp vec4 v_color;\n"                                                   \
    "varying mediump vec2 v_uv;\n"                                                   \
    "void main() {\n"                                                                \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"                            \
    "  v_color = _glesColor * _Color;\n"                                             \
    "  v_uv = _glesMultiTexCoord0.xy;\n"                                             \
    "}\n"                                                                            \
    "#endif\n"                                                                       \
    "#ifdef FRAGMENT\n"                                                              \
    "uniform sampler2D _MainTex;\n"                                                  \
    "varying lowp vec4 v_color;\n"                                                   \
    "varying mediump vec2 v_uv;\n"                                                   \
    "void main() {\n" FRAGMENT_BODY                                                  \
    "}\n"                                                                            \
    "#endif\n"                                                                       \
    "\"\n"                                                                           \
    "    }\n"

// Everything but the fragment program is shared by the two shaders.
#define MORVA_UI_SHADER_TEXT(NAME, FRAGMENT_BODY) \
    "Shader \"" NAME                                                                                           \
    "\" {\n"                                                                                                   \
    "Properties {\n"                                                                                           \
    "  _MainTex (\"Texture\", 2D) = \"white\" {}\n"                                                            \
    "  _Color (\"Tint\", Color) = (1,1,1,1)\n"                                                                 \
    "  _StencilComp (\"Stencil compare function\", Float) = 8\n"                                               \
    "  _Stencil (\"Stencil reference\", Float) = 0\n"                                                          \
    "  _StencilOp (\"Stencil pass operation\", Float) = 0\n"                                                   \
    "  _StencilWriteMask (\"Stencil write mask\", Float) = 255\n"                                              \
    "  _StencilReadMask (\"Stencil read mask\", Float) = 255\n"                                                \
    "  _ColorMask (\"Colour write mask\", Float) = 15\n"                                                       \
    "}\n"                                                                                                      \
    "SubShader {\n"                                                                                            \
    "  Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n" \
    "  Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] ReadMask [_StencilReadMask] "            \
    "WriteMask [_StencilWriteMask] }\n"                                                                        \
    "  Cull Off\n"                                                                                             \
    "  Lighting Off\n"                                                                                         \
    "  ZWrite Off\n"                                                                                           \
    "  ZTest [morva_GUIZTestMode]\n"                                                                           \
    "  Blend SrcAlpha OneMinusSrcAlpha\n"                                                                      \
    "  ColorMask [_ColorMask]\n"                                                                               \
    "  Pass {\n"                                                                                               \
    "    Program \"vp\" {\n" \
    MORVA_UI_SUBPROGRAM("gles", "!!GLES", FRAGMENT_BODY) \
    MORVA_UI_SUBPROGRAM("gles3", "!!GLES3", FRAGMENT_BODY) \
    "    }\n" \
    "    Program \"fp\" { SubProgram \"gles \" { SetTexture 0 [_MainTex] 2D \"!!GLES\" }\n" \
    "      SubProgram \"gles3 \" { SetTexture 0 [_MainTex] 2D \"!!GLES3\" } }\n"            \
    "  }\n"                                                                                                    \
    "}\n"                                                                                                      \
    "}\n"

// The vertex program has already multiplied the vertex colour by _Color, so v_color carries the
// tint. A texel (1, 0.5, 0, 1) with v_color (1, 1, 1, 0.5) gives (1, 0.5, 0, 0.5), which blends
// over black as (0.5, 0.25, 0): colours must not be premultiplied by alpha. Depth is not written,
// so overlapping quads rely on draw order. The body is compiled for both APIs and must stay within
// GLSL ES 1.00. It sits inside a quoted string, so it cannot contain a double quote, and a new
// float variable needs its own precision qualifier, since the fragment program sets no default.
const char kDefaultUIShaderText[] =
    MORVA_UI_SHADER_TEXT("UI/Default", "  gl_FragData[0] = texture2D(_MainTex, v_uv) * v_color;\n");

// Glyph textures carry coverage in alpha; the colour comes from the vertices.
const char kDefaultUIFontShaderText[] = MORVA_UI_SHADER_TEXT(
    "UI/Default Font", "  gl_FragData[0] = vec4(v_color.rgb, v_color.a * texture2D(_MainTex, v_uv).a);\n");

#undef MORVA_UI_SHADER_TEXT
#undef MORVA_UI_SUBPROGRAM

}  // namespace

// The pointer refers to a constant with static storage, so it stays valid for the whole run and
// the caller must not free or modify it. A texel of (1, 1, 1, 1) leaves the vertex colour
// unchanged, which is why "white" works as the neutral default for _MainTex when a quad has no
// picture of its own.
const char* GetDefaultUIShaderText() { return kDefaultUIShaderText; }
// Same ownership as the text above. This shader reads only the texture's alpha and ignores its
// red, green and blue, so glyph pixels take their colour entirely from v_color. With v_color (1,
// 0, 0, 0.8) and a coverage of 0.5 the output is (1, 0, 0, 0.4). Drawing glyphs with the other
// shader would also multiply in the texture's colour channels, and drawing pictures with this one
// would lose their colours.
const char* GetDefaultUIFontShaderText() { return kDefaultUIFontShaderText; }

}  // namespace UI
