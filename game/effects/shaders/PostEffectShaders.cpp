// The second image-effect set's shaders. Their math has C++ twins in game/effects/tests/EffectReferences.cpp,
// which the pixel tests compare against; a change here changes both.
#include "game/effects/shaders/EffectShaders.h"

namespace Vantor {

namespace {

constexpr const char* kCopyBody = "  gl_FragData[0] = texture2D(_MainTex, v_uv);\n";
constexpr const char* kPostLuminance = "const vec3 kLum = vec3(0.299, 0.587, 0.114);\n";

// A 2 x 2 box around the texel's centre, half a source texel each way: a halving averages its 2 x 2 block.
constexpr const char* kBoxDownsample =
    "  vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
    "  vec4 c = 0.25 * (texture2D(_MainTex, v_uv + vec2(-h.x, -h.y)) + texture2D(_MainTex, v_uv + vec2(h.x, -h.y)) "
    "+ texture2D(_MainTex, v_uv + vec2(-h.x, h.y)) + texture2D(_MainTex, v_uv + h));\n";

std::string WithOutput(const char* first, const char* output) {
    std::string body = first;
    body += output;
    return body;
}

// Five taps along a step (in texture coordinates), weighted 1, 4, 6, 4, 1 over 16, in three reads: each
// outer pair is one bilinear read 1.2 steps out (exactly the pair's blend where a step is one texel);
// writes c.
std::string FiveTapBlur(const char* step) {
    std::string body = "  vec2 s = ";
    body += step;
    body +=
        " * 1.2;\n"
        "  gl_FragData[0] = (6.0 / 16.0) * texture2D(_MainTex, v_uv) + "
        "(5.0 / 16.0) * (texture2D(_MainTex, v_uv + s) + texture2D(_MainTex, v_uv - s));\n";
    return body;
}

// Three taps along a step, weighted 1, 2, 1 over 4, in two reads half a step out (the lighter pair of
// blurs).
std::string ThreeTapBlur(const char* step) {
    std::string body = "  vec2 s = ";
    body += step;
    body += " * 0.5;\n  gl_FragData[0] = 0.5 * (texture2D(_MainTex, v_uv + s) + texture2D(_MainTex, v_uv - s));\n";
    return body;
}

// The longest of five taps along a step scaled by a stretch (the streaks).
std::string StretchBody(const char* offsets, const char* stretch) {
    std::string body = "  vec2 s = ";
    body += offsets;
    body += " * ";
    body += stretch;
    body +=
        " * 0.5;\n"
        "  vec4 c = max(texture2D(_MainTex, v_uv), max(texture2D(_MainTex, v_uv + s), texture2D(_MainTex, v_uv - "
        "s)));\n"
        "  gl_FragData[0] = max(c, max(texture2D(_MainTex, v_uv + 2.0 * s), texture2D(_MainTex, v_uv - 2.0 * s)));\n";
    return body;
}

void AppendBloomShaders(std::vector<EffectShaderText>& out) {
    // The bloom's blends and copies (both bloom variants): 0 screen and 1 add of the bloom in _MainTex over
    // the frame in _ColorBuffer, 2 the 2 x 2 down-sample, 3 a mask in _ColorBuffer times the image, 6 a
    // bilinear copy, 7 the mask multiplied into the target, 9 the image added with _Intensity, 10 the image
    // added as it is. 4, 5 and 8 are plain copies.
    EffectShaderBuilder("Hidden/PostEffects/BlendForBloom")
        .Property("_ColorBuffer (\"Colour\", 2D) = \"black\" {}")
        .Property("_Intensity (\"Intensity\", Float) = 1")
        .Shared("uniform sampler2D _ColorBuffer;\nuniform float _Intensity;\n")
        .Pass("",
              "  vec4 bloom = clamp(texture2D(_MainTex, v_uv) * _Intensity, 0.0, 1.0);\n"
              "  vec4 c = texture2D(_ColorBuffer, v_uv);\n"
              "  gl_FragData[0] = 1.0 - (1.0 - bloom) * (1.0 - c);\n")
        .Pass("", "  gl_FragData[0] = texture2D(_MainTex, v_uv) * _Intensity + texture2D(_ColorBuffer, v_uv);\n")
        .Pass("", WithOutput(kBoxDownsample, "  gl_FragData[0] = c;\n"))
        .Pass("", "  gl_FragData[0] = texture2D(_MainTex, v_uv) * texture2D(_ColorBuffer, v_uv);\n")
        .Pass("", kCopyBody)
        .Pass("", kCopyBody)
        .Pass("", kCopyBody)
        .Pass("Blend Zero SrcColor", "  gl_FragData[0] = texture2D(_ColorBuffer, v_uv);\n")
        .Pass("", kCopyBody)
        .Pass("Blend One One", "  gl_FragData[0] = texture2D(_MainTex, v_uv) * _Intensity;\n")
        .Pass("Blend One One", kCopyBody)
        .AddTo(out);
    // 0 one threshold for every channel, 1 a threshold per channel.
    EffectShaderBuilder("Hidden/PostEffects/BrightPassFilter2")
        .Property("_Threshhold (\"Threshold\", Vector) = (0.5, 0.5, 0.5, 0.5)")
        .Shared("uniform vec4 _Threshhold;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(max(c.rgb - _Threshhold.xxx, 0.0), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(max(c.rgb - _Threshhold.rgb, 0.0), c.a);\n")
        .AddTo(out);
    // The streaks and the one-direction blur: 1 the longest of five taps along _Offsets times
    // _StretchWidth, 2 four taps along the streak direction _Offsets (in texels) thresholded (_Threshhold),
    // desaturated (_Saturation) and tinted (_TintColor), 3 four taps further out along it, 4 five weighted
    // taps along _Offsets (texture coordinates). 0 is a plain copy.
    EffectShaderBuilder("Hidden/PostEffects/BlurAndFlares")
        .Property("_Offsets (\"Offsets\", Vector) = (0, 0, 0, 0)")
        .Property("_Threshhold (\"Threshold\", Vector) = (0.3, 1, 0, 0)")
        .Property("_TintColor (\"Tint\", Vector) = (1, 1, 1, 1)")
        .Property("_Saturation (\"Saturation\", Float) = 0.75")
        .Property("_StretchWidth (\"Stretch\", Float) = 2.5")
        .Shared(kPostLuminance)
        .Shared(
            "uniform highp vec4 _Offsets;\nuniform vec4 _Threshhold;\nuniform vec4 _TintColor;\n"
            "uniform float _Saturation;\nuniform float _StretchWidth;\n")
        .Pass("", kCopyBody)
        .Pass("", StretchBody("_Offsets.xy", "_StretchWidth"))
        .Pass("",
              "  vec2 s = _Offsets.xy * _MainTex_TexelSize.xy;\n"
              "  vec4 c = 0.25 * (texture2D(_MainTex, v_uv - 1.5 * s) + texture2D(_MainTex, v_uv - 0.5 * s) + "
              "texture2D(_MainTex, v_uv + 0.5 * s) + texture2D(_MainTex, v_uv + 1.5 * s));\n"
              "  vec3 bright = max(c.rgb - _Threshhold.x, 0.0) * _Threshhold.y;\n"
              "  vec3 grey = vec3(dot(bright, kLum));\n"
              "  gl_FragData[0] = vec4(mix(grey, bright, _Saturation) * _TintColor.rgb, c.a);\n")
        .Pass("",
              "  vec2 s = _Offsets.xy * _MainTex_TexelSize.xy;\n"
              "  gl_FragData[0] = 0.25 * (texture2D(_MainTex, v_uv - 3.0 * s) + texture2D(_MainTex, v_uv - s) + "
              "texture2D(_MainTex, v_uv + s) + texture2D(_MainTex, v_uv + 3.0 * s));\n")
        .Pass("", FiveTapBlur("_Offsets.xy"))
        .AddTo(out);
    // Four ghosts mirrored through the centre at growing scales, each tinted, added to the target; nothing
    // comes from outside the image.
    EffectShaderBuilder("Hidden/PostEffects/LensFlareCreate")
        .Property("colorA (\"Ghost A\", Vector) = (1, 1, 1, 1)")
        .Property("colorB (\"Ghost B\", Vector) = (1, 1, 1, 1)")
        .Property("colorC (\"Ghost C\", Vector) = (1, 1, 1, 1)")
        .Property("colorD (\"Ghost D\", Vector) = (1, 1, 1, 1)")
        .Shared(
            "uniform vec4 colorA;\nuniform vec4 colorB;\nuniform vec4 colorC;\nuniform vec4 colorD;\n"
            "vec4 Ghost(vec2 p) {\n"
            "  vec2 inside = step(vec2(0.0), p) * step(p, vec2(1.0));\n"
            "  return texture2D(_MainTex, p) * inside.x * inside.y;\n"
            "}\n")
        .Pass("Blend One One",
              "  vec2 d = v_uv - 0.5;\n"
              "  gl_FragData[0] = Ghost(0.5 - d * 0.85) * colorA + Ghost(0.5 - d * 1.45) * colorB + "
              "Ghost(0.5 - d * 2.55) * colorC + Ghost(0.5 - d * 4.15) * colorD;\n")
        .AddTo(out);
    // The earlier variant's own materials.
    EffectShaderBuilder("Hidden/PostEffects/VignetteShader")
        .Property("vignetteIntensity (\"Strength\", Float) = 0.975")
        .Shared("uniform float vignetteIntensity;\n")
        .Pass("",
              "  vec2 d = (v_uv - 0.5) * 2.0;\n"
              "  float keep = clamp(1.0 - dot(d, d) * 0.5 * vignetteIntensity, 0.0, 1.0);\n"
              "  gl_FragData[0] = texture2D(_MainTex, v_uv) * keep;\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/PostEffects/SeparableBlur")
        .Property("offsets (\"Offsets\", Vector) = (0, 0.002, 0, 0)")
        .Shared("uniform highp vec4 offsets;\n")
        .Pass("", FiveTapBlur("offsets.xy"))
        .AddTo(out);
    EffectShaderBuilder("Hidden/PostEffects/BlendOneOne")
        .Property("_Intensity (\"Intensity\", Float) = 1")
        .Shared("uniform float _Intensity;\n")
        .Pass("Blend One One", "  gl_FragData[0] = texture2D(_MainTex, v_uv) * _Intensity;\n")
        .AddTo(out);
    // 1 the longest of five taps along offsets times stretchWidth, 2 threshold (threshold, gain) and tint,
    // 3 four taps sideways; 0 a plain copy.
    EffectShaderBuilder("Hidden/PostEffects/MultipassHollywoodFlares")
        .Property("offsets (\"Offsets\", Vector) = (0.002, 0, 0, 0)")
        .Property("stretchWidth (\"Stretch\", Float) = 3.5")
        .Property("_Threshhold (\"Threshold\", Vector) = (0.3, 1.43, 0, 0)")
        .Property("tintColor (\"Tint\", Vector) = (1, 1, 1, 1)")
        .Shared(
            "uniform highp vec4 offsets;\nuniform float stretchWidth;\nuniform vec4 _Threshhold;\n"
            "uniform vec4 tintColor;\n")
        .Pass("", kCopyBody)
        .Pass("", StretchBody("offsets.xy", "stretchWidth"))
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(max(c.rgb - _Threshhold.x, 0.0) * _Threshhold.y * tintColor.rgb, c.a);\n")
        .Pass("",
              "  vec2 s = vec2(_MainTex_TexelSize.x, 0.0);\n"
              "  gl_FragData[0] = 0.25 * (texture2D(_MainTex, v_uv - 3.0 * s) + texture2D(_MainTex, v_uv - s) + "
              "texture2D(_MainTex, v_uv + s) + texture2D(_MainTex, v_uv + 3.0 * s));\n")
        .AddTo(out);
    // The threshold as (threshold, gain); the source's alpha masks by useSrcAlphaAsMask.
    EffectShaderBuilder("Hidden/PostEffects/BrightPassFilterForBloom")
        .Property("threshhold (\"Threshold\", Vector) = (0.5, 2, 0, 0)")
        .Property("useSrcAlphaAsMask (\"Alpha as mask\", Float) = 0.5")
        .Shared("uniform vec4 threshhold;\nuniform float useSrcAlphaAsMask;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float mask = mix(1.0, c.a, useSrcAlphaAsMask);\n"
              "  gl_FragData[0] = vec4(max(c.rgb - threshhold.x, 0.0) * threshhold.y * mask, c.a);\n")
        .AddTo(out);
}

constexpr const char* kVerticalStep = "vec2(0.0, _MainTex_TexelSize.y * _Parameter.x)";
constexpr const char* kHorizontalStep = "vec2(_MainTex_TexelSize.x * _Parameter.x, 0.0)";

void AppendBlurShaders(std::vector<EffectShaderText>& out) {
    // _Parameter.x: the blur step in source texels. 0 the 2 x 2 down-sample, 1 and 2 the vertical and
    // horizontal five-tap blurs, 3 and 4 their three-tap variants.
    EffectShaderBuilder("Hidden/PostEffects/FastBlur")
        .Property("_Parameter (\"Parameter\", Vector) = (1, -1, 0, 0)")
        .Shared("uniform highp vec4 _Parameter;\n")
        .Pass("", WithOutput(kBoxDownsample, "  gl_FragData[0] = c;\n"))
        .Pass("", FiveTapBlur(kVerticalStep))
        .Pass("", FiveTapBlur(kHorizontalStep))
        .Pass("", ThreeTapBlur(kVerticalStep))
        .Pass("", ThreeTapBlur(kHorizontalStep))
        .AddTo(out);
    // _Parameter: (blur step in texels, 0, threshold, intensity). 0 the bloom in _Bloom added to the frame,
    // 1 the 2 x 2 down-sample thresholded, 2 to 5 as the blur's 1 to 4.
    EffectShaderBuilder("Hidden/PostEffects/FastBloom")
        .Property("_Bloom (\"Bloom\", 2D) = \"black\" {}")
        .Property("_Parameter (\"Parameter\", Vector) = (1, 0, 0.25, 0.75)")
        .Shared("uniform sampler2D _Bloom;\nuniform highp vec4 _Parameter;\n")
        .Pass("", "  gl_FragData[0] = texture2D(_MainTex, v_uv) + texture2D(_Bloom, v_uv) * _Parameter.w;\n")
        .Pass("", WithOutput(kBoxDownsample, "  gl_FragData[0] = vec4(max(c.rgb - _Parameter.z, 0.0), c.a);\n"))
        .Pass("", FiveTapBlur(kVerticalStep))
        .Pass("", FiveTapBlur(kHorizontalStep))
        .Pass("", ThreeTapBlur(kVerticalStep))
        .Pass("", ThreeTapBlur(kHorizontalStep))
        .AddTo(out);
}

// One tilt-shift pass: the blur radius (_BlurSize texels at most) follows a mask that is 0 in the sharp
// band (or iris) and grows towards the edges with _BlurArea; the mask goes out in alpha for pass 6.
std::string TiltShiftBody(bool iris, int taps) {
    const std::string n = std::to_string(taps);
    std::string body = iris ? "  vec2 d = (v_uv - 0.5) * 2.0;\n  float mask = clamp(dot(d, d) * _BlurArea, 0.0, 1.0);\n"
                            : "  float band = v_uv.y * 2.0 - 1.0;\n"
                              "  float mask = clamp(band * band * _BlurArea, 0.0, 1.0);\n";
    body +=
        "  vec2 radius = mask * _BlurSize * _MainTex_TexelSize.xy;\n"
        "  vec4 sum = texture2D(_MainTex, v_uv);\n"
        "  for (int i = 0; i < ";
    body += n;
    body += "; ++i) {\n    float t = (float(i) + 0.5) / ";
    body += n;
    body +=
        ".0;\n"
        "    float phi = float(i) * 2.39996;\n"
        "    sum += texture2D(_MainTex, v_uv + radius * sqrt(t) * vec2(cos(phi), sin(phi)));\n"
        "  }\n"
        "  gl_FragData[0] = vec4((sum / ";
    body += std::to_string(taps + 1);
    body += ".0).rgb, mask);\n";
    return body;
}

void AppendTiltShiftShader(std::vector<EffectShaderText>& out) {
    EffectShaderBuilder tiltShift("Hidden/PostEffects/TiltShiftHdrLensBlur");
    tiltShift.Property("_Blurred (\"Blurred\", 2D) = \"white\" {}")
        .Property("_BlurSize (\"Blur size\", Float) = 5")
        .Property("_BlurArea (\"Blur area\", Float) = 1")
        .Shared("uniform sampler2D _Blurred;\nuniform float _BlurSize;\nuniform float _BlurArea;\n");
    // 0 to 5: band and iris at 4, 8 and 16 taps.
    for (int taps : {4, 8, 16})
        for (bool iris : {false, true}) tiltShift.Pass("", TiltShiftBody(iris, taps));
    // 6: the frame mixed with the reduced blurred image by the mask in its alpha.
    tiltShift
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 b = texture2D(_Blurred, v_uv);\n"
              "  gl_FragData[0] = vec4(mix(c.rgb, b.rgb, b.a), c.a);\n")
        .AddTo(out);
}

}  // namespace

void AppendPostEffectShaders(std::vector<EffectShaderText>& out) {
    AppendBloomShaders(out);
    AppendBlurShaders(out);
    AppendTiltShiftShader(out);
    AppendCinematicShaders(out);
    AppendGradingShaders(out);
    AppendScreenSpaceShaders(out);
    AppendFilmShaders(out);
}

}  // namespace Vantor
