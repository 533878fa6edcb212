// The first image-effect set's shaders. Their math has C++ twins in game/effects/tests/EffectReferences.cpp,
// which the pixel tests compare against; a change here changes both.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/effects/shaders/EffectShaders.h"

namespace Vantor {

namespace {

constexpr const char* kLuminance = "const vec3 kLum = vec3(0.299, 0.587, 0.114);\n";

void AppendSinglePassShaders(std::vector<EffectShaderText>& out) {
    EffectShaderBuilder("Hidden/ImageEffects/ColorCorrectionRamp")
        .Property("_RampTex (\"Ramp\", 2D) = \"grayscaleRamp\" {}")
        .Shared("uniform sampler2D _RampTex;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float r = texture2D(_RampTex, vec2(c.r, 0.5)).r;\n"
              "  float g = texture2D(_RampTex, vec2(c.g, 0.5)).g;\n"
              "  float b = texture2D(_RampTex, vec2(c.b, 0.5)).b;\n"
              "  gl_FragData[0] = vec4(r, g, b, c.a);\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/ImageEffects/Grayscale")
        .Property("_RampTex (\"Ramp\", 2D) = \"grayscaleRamp\" {}")
        .Property("_RampOffset (\"Ramp offset\", Range(-1, 1)) = 0")
        .Shared(kLuminance)
        .Shared("uniform sampler2D _RampTex;\nuniform float _RampOffset;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float lum = dot(c.rgb, kLum);\n"
              "  vec3 ramp = texture2D(_RampTex, vec2(lum + _RampOffset, 0.5)).rgb;\n"
              "  gl_FragData[0] = vec4(ramp, c.a);\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/ImageEffects/Sepiatone")
        .Shared(kLuminance)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float y = dot(c.rgb, kLum);\n"
              "  vec3 sepia = clamp(vec3(y) + vec3(0.191, -0.054, -0.221), 0.0, 1.0);\n"
              "  gl_FragData[0] = vec4(sepia, c.a);\n")
        .AddTo(out);
    // Full turn at the centre, none at the radius: the rotated offset fades into the plain one.
    EffectShaderBuilder("Hidden/ImageEffects/Twirl")
        .Shared("uniform highp vec4 _CenterRadius;\nuniform highp mat4 _RotationMatrix;\n")
        .Pass("",
              "  vec2 offset = v_uv - _CenterRadius.xy;\n"
              "  vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;\n"
              "  float t = min(1.0, length(offset / _CenterRadius.zw));\n"
              "  vec2 uv = mix(turned, offset, t) + _CenterRadius.xy;\n"
              "  gl_FragData[0] = texture2D(_MainTex, uv);\n")
        .AddTo(out);
    // The turn grows with the square of the nearness to the centre.
    EffectShaderBuilder("Hidden/ImageEffects/Vortex")
        .Shared("uniform highp vec4 _CenterRadius;\nuniform float _Angle;\n")
        .Pass("",
              "  vec2 offset = v_uv - _CenterRadius.xy;\n"
              "  float near = max(0.0, 1.0 - length(offset / _CenterRadius.zw));\n"
              "  float angle = near * near * _Angle;\n"
              "  float cs = cos(angle);\n"
              "  float sn = sin(angle);\n"
              "  vec2 uv = vec2(cs * offset.x - sn * offset.y, sn * offset.x + cs * offset.y) + _CenterRadius.xy;\n"
              "  gl_FragData[0] = texture2D(_MainTex, uv);\n")
        .AddTo(out);
}

constexpr const char* kFourTaps =
    "  vec4 sum = texture2D(_MainTex, v_uv) + texture2D(_MainTex, v_uv1) + texture2D(_MainTex, v_uv2) + "
    "texture2D(_MainTex, v_uv3);\n";

std::string FourTapBody(const char* output) {
    std::string body = kFourTaps;
    body += output;
    return body;
}

void AppendBlurGlowShaders(std::vector<EffectShaderText>& out) {
    // Four-tap blits: the taps' coordinate sets are the four offsets.
    EffectShaderBuilder("Hidden/ImageEffects/BlurConeTap", 4)
        .Pass("", FourTapBody("  gl_FragData[0] = sum * 0.25;\n"))
        .AddTo(out);
    // Alpha of _Color: the gain of the four taps (0.25 keeps the level).
    EffectShaderBuilder("Hidden/ImageEffects/GlowConeTap", 4)
        .Property("_Color (\"Blur gain\", Color) = (1, 1, 1, 0.25)")
        .Shared("uniform vec4 _Color;\n")
        .Pass("", FourTapBody("  gl_FragData[0] = vec4(sum.rgb * _Color.rgb, sum.a) * _Color.a;\n"))
        .AddTo(out);
    // A 4 x 4 box of the full-size frame into one texel of the quarter image, tinted; the tint's alpha
    // (a quarter of the glow tint's) scales what passes.
    EffectShaderBuilder("Hidden/ImageEffects/GlowDownsample")
        .Property("_Color (\"Tint\", Color) = (1, 1, 1, 0.25)")
        .Shared("uniform vec4 _Color;\n")
        .Pass("",
              "  vec2 o = _MainTex_TexelSize.xy;\n"
              "  vec4 sum = texture2D(_MainTex, v_uv + vec2(-o.x, -o.y)) + texture2D(_MainTex, v_uv + vec2(o.x, -o.y)) "
              "+ texture2D(_MainTex, v_uv + vec2(-o.x, o.y)) + texture2D(_MainTex, v_uv + o);\n"
              "  gl_FragData[0] = vec4(sum.rgb * _Color.rgb, sum.a) * _Color.a;\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/ImageEffects/GlowCompose")
        .Property("_Color (\"Glow amount\", Color) = (1, 1, 1, 1)")
        .Shared("uniform vec4 _Color;\n")
        .Pass("Blend One One ColorMask RGB",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb * _Color.rgb * _Color.a, 0.0);\n")
        .AddTo(out);
}

// The game's own fast glow (its component lives with the client's common parts): 1 spreads the image over
// the centre and eight neighbours _SampleDistance texels away (weight _SampleRate), 0 adds the blurred
// picture over the target, tinted by _BlurColor and scaled by _GlowPower.
void AppendFastGlowShader(std::vector<EffectShaderText>& out) {
    EffectShaderBuilder("Custom/FastGlow")
        .Property("_BlurColor (\"Blur colour\", Color) = (1, 1, 1, 1)")
        .Property("_SampleDistance (\"Sample distance\", Float) = 1")
        .Property("_SampleRate (\"Sample rate\", Float) = 0.4")
        .Property("_GlowPower (\"Glow power\", Float) = 0.1")
        .Shared(
            "uniform vec4 _BlurColor;\nuniform float _SampleDistance;\nuniform float _SampleRate;\n"
            "uniform float _GlowPower;\n")
        .Pass("Blend One One ColorMask RGB",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb * _BlurColor.rgb * _BlurColor.a * _GlowPower, 0.0);\n")
        .Pass("",
              "  vec2 o = _MainTex_TexelSize.xy * _SampleDistance;\n"
              "  vec4 centre = texture2D(_MainTex, v_uv);\n"
              "  vec4 around = vec4(0.0);\n"
              "  for (int y = -1; y <= 1; ++y)\n"
              "    for (int x = -1; x <= 1; ++x)\n"
              "      if (x != 0 || y != 0) around += texture2D(_MainTex, v_uv + vec2(float(x), float(y)) * o);\n"
              "  vec4 c = mix(centre, around * 0.125, _SampleRate);\n"
              "  gl_FragData[0] = c;\n")
        .AddTo(out);
}

void AppendFrameHistoryShaders(std::vector<EffectShaderText>& out) {
    // The new frame over the history with weight _AccumOrig; the history's alpha becomes the frame's.
    EffectShaderBuilder("Hidden/ImageEffects/MotionBlur")
        .Property("_AccumOrig (\"Weight of the new frame\", Float) = 0.65")
        .Shared("uniform float _AccumOrig;\n")
        .Pass("Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB",
              "  gl_FragData[0] = vec4(texture2D(_MainTex, v_uv).rgb, _AccumOrig);\n")
        .Pass("ColorMask A", "  gl_FragData[0] = texture2D(_MainTex, v_uv);\n")
        .AddTo(out);
    // The contrast stretch: luminance as (minimum, maximum) in red and green, halved down by the minimum and
    // maximum of four taps, adapted over time, then the frame stretched from that range to 0..1.
    EffectShaderBuilder("Hidden/ImageEffects/ContrastStretchLuminance")
        .Shared(kLuminance)
        .Pass("",
              "  float lum = dot(texture2D(_MainTex, v_uv).rgb, kLum);\n"
              "  gl_FragData[0] = vec4(lum, lum, 0.0, 1.0);\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/ImageEffects/ContrastStretchReduction")
        .Pass("",
              "  vec2 o = _MainTex_TexelSize.xy * 0.5;\n"
              "  vec2 a = texture2D(_MainTex, v_uv + vec2(-o.x, -o.y)).rg;\n"
              "  vec2 b = texture2D(_MainTex, v_uv + vec2(o.x, -o.y)).rg;\n"
              "  vec2 c = texture2D(_MainTex, v_uv + vec2(-o.x, o.y)).rg;\n"
              "  vec2 d = texture2D(_MainTex, v_uv + o).rg;\n"
              "  gl_FragData[0] = vec4(min(min(a.x, b.x), min(c.x, d.x)), max(max(a.y, b.y), max(c.y, d.y)), 0.0, "
              "1.0);\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/ImageEffects/ContrastStretchAdaptation")
        .Property("_CurTex (\"Measured\", 2D) = \"white\" {}")
        .Property("_AdaptParams (\"Rate, limits\", Vector) = (0.02, 0.2, 0.6, 0)")
        .Shared("uniform sampler2D _CurTex;\nuniform highp vec4 _AdaptParams;\n")
        .Pass("",
              "  vec2 previous = texture2D(_MainTex, vec2(0.5)).rg;\n"
              "  vec2 measured = texture2D(_CurTex, vec2(0.5)).rg;\n"
              "  vec2 adapted = mix(previous, measured, _AdaptParams.x);\n"
              "  adapted.x = min(adapted.x, _AdaptParams.y);\n"
              "  adapted.y = max(adapted.y, _AdaptParams.z);\n"
              "  gl_FragData[0] = vec4(adapted, 0.0, 1.0);\n")
        .AddTo(out);
    EffectShaderBuilder("Hidden/ImageEffects/ContrastStretchApply")
        .Property("_AdaptTex (\"Adapted range\", 2D) = \"white\" {}")
        .Shared("uniform sampler2D _AdaptTex;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec2 range = texture2D(_AdaptTex, vec2(0.5)).rg;\n"
              "  vec3 stretched = (c.rgb - range.x) / max(range.y - range.x, 0.01);\n"
              "  gl_FragData[0] = vec4(clamp(stretched, 0.0, 1.0), c.a);\n")
        .AddTo(out);
}

constexpr const char* kNoiseShared =
    "uniform sampler2D _GrainTex;\nuniform sampler2D _ScratchTex;\n"
    "uniform highp vec4 _GrainOffsetScale;\nuniform highp vec4 _ScratchOffsetScale;\nuniform vec4 _Intensity;\n";

EffectShaderBuilder& NoiseProperties(EffectShaderBuilder& b) {
    return b.Property("_GrainTex (\"Grain\", 2D) = \"gray\" {}")
        .Property("_ScratchTex (\"Scratches\", 2D) = \"gray\" {}")
        .Property("_GrainOffsetScale (\"Grain offset, scale\", Vector) = (0, 0, 1, 1)")
        .Property("_ScratchOffsetScale (\"Scratch offset, scale\", Vector) = (0, 0, 1, 1)")
        .Property("_Intensity (\"Grain, scratch\", Vector) = (0.1, 0.1, 0, 0)")
        .Shared(kNoiseShared);
}

void AppendNoiseShaders(std::vector<EffectShaderText>& out) {
    // Grain and scratches are centred on mid grey: darker takes away, lighter adds.
    EffectShaderBuilder rgb("Hidden/ImageEffects/NoiseAndScratchesRGB");
    NoiseProperties(rgb)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float grain = texture2D(_GrainTex, v_uv * _GrainOffsetScale.zw + _GrainOffsetScale.xy).r;\n"
              "  float scratch = texture2D(_ScratchTex, v_uv * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy).r;\n"
              "  c.rgb += (grain - 0.5) * 2.0 * _Intensity.x;\n"
              "  c.rgb += (scratch - 0.5) * 2.0 * _Intensity.y;\n"
              "  gl_FragData[0] = vec4(clamp(c.rgb, 0.0, 1.0), c.a);\n")
        .AddTo(out);
    // Coloured grain: the grain's three channels move luma and both chroma channels.
    EffectShaderBuilder yuv("Hidden/ImageEffects/NoiseAndScratchesYUV");
    NoiseProperties(yuv)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec3 yuv = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)), dot(c.rgb, vec3(-0.14713, -0.28886, 0.436)), "
              "dot(c.rgb, vec3(0.615, -0.51499, -0.10001)));\n"
              "  vec3 grain = texture2D(_GrainTex, v_uv * _GrainOffsetScale.zw + _GrainOffsetScale.xy).rgb;\n"
              "  float scratch = texture2D(_ScratchTex, v_uv * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy).r;\n"
              "  yuv += (grain - 0.5) * 2.0 * _Intensity.x;\n"
              "  yuv.x += (scratch - 0.5) * 2.0 * _Intensity.y;\n"
              "  vec3 rgb = vec3(yuv.x + 1.13983 * yuv.z, yuv.x - 0.39465 * yuv.y - 0.58060 * yuv.z, "
              "yuv.x + 2.03211 * yuv.y);\n"
              "  gl_FragData[0] = vec4(clamp(rgb, 0.0, 1.0), c.a);\n")
        .AddTo(out);
}

// The occlusion of one pixel: samples spread in a sphere of _Params.x view units and turned by the random
// texture, each flipped into the normal's hemisphere; a sample counts when it lies behind the surface seen
// at its place by more than _Params.y, fading with that distance (_Params.z is 1 / attenuation). The
// sample directions are written out (a spiral through the sphere, nearer ones first). Out: the
// unoccluded share in red and the pixel's encoded depth in green and blue, for the blur.
constexpr const char* kSSAOSample =
    "float Occlusion(vec3 k, vec3 pos, vec3 normal, vec3 turn) {\n"
    "  vec3 dir = reflect(k, turn) * _Params.x;\n"
    "  dir *= sign(dot(dir, normal) + 1e-6);\n"
    "  vec3 p = pos + dir;\n"
    "  vec2 uv = p.xy * (_FarCorner.z / p.z) / _FarCorner.xy * 0.5 + 0.5;\n"
    "  float behind = p.z - DecodeDepth(texture2D(_CameraDepthNormalsTexture, uv).zw) * _FarCorner.z;\n"
    "  float fade = clamp(1.0 - behind * _Params.z / (4.0 * _Params.x), 0.0, 1.0);\n"
    "  return behind > _Params.y ? fade : 0.0;\n"
    "}\n";

std::string SSAOOcclusionBody(int samples) {
    std::string body =
        "  vec4 enc = texture2D(_CameraDepthNormalsTexture, v_uv);\n"
        "  float depth = DecodeDepth(enc.zw);\n"
        "  if (depth >= 0.999) { gl_FragData[0] = vec4(1.0, enc.zw, 1.0); return; }\n"
        "  vec3 normal = DecodeNormal(enc.xy);\n"
        "  normal.z = -normal.z;\n"
        "  vec3 pos = vec3(_FarCorner.xy * (v_uv * 2.0 - 1.0) * depth, depth * _FarCorner.z);\n"
        "  vec3 turn = normalize(texture2D(_RandomTexture, v_uv * _NoiseScale.xy).xyz * 2.0 - 1.0 + 1e-4);\n"
        "  float occlusion = 0.0;\n";
    for (int i = 0; i < samples; ++i) {
        const float t = (float(i) + 0.5f) / float(samples);
        const float phi = float(i) * 2.39996f;
        const float z = 1.0f - 2.0f * t;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float scale = 0.15f + 0.85f * t * t;
        char line[160];
        std::snprintf(line, sizeof(line), "  occlusion += Occlusion(vec3(%.5f, %.5f, %.5f), pos, normal, turn);\n",
                      double(r * std::cos(phi) * scale), double(r * std::sin(phi) * scale), double(z * scale));
        body += line;
    }
    char last[96];
    std::snprintf(last, sizeof(last), "  gl_FragData[0] = vec4(1.0 - occlusion / %d.0, enc.zw, 1.0);\n", samples);
    body += last;
    return body;
}

void AppendSSAOShader(std::vector<EffectShaderText>& out) {
    EffectShaderBuilder("Hidden/ImageEffects/SSAO")
        .Property("_RandomTexture (\"Random vectors\", 2D) = \"gray\" {}")
        .Property("_SSAO (\"Occlusion\", 2D) = \"white\" {}")
        .Shared(kEffectDepthNormalsFunctions)
        .Shared(
            "uniform sampler2D _RandomTexture;\nuniform sampler2D _SSAO;\n"
            "uniform highp vec4 _FarCorner;\nuniform highp vec4 _NoiseScale;\n"
            "uniform highp vec4 _Params;\nuniform highp vec4 _TexelOffsetScale;\n")
        .Shared(kSSAOSample)
        .Pass("", SSAOOcclusionBody(8))
        .Pass("", SSAOOcclusionBody(14))
        .Pass("", SSAOOcclusionBody(26))
        // One axis of a blur that keeps to surfaces of about the same depth (carried in green and blue): the
        // texel and its neighbours a step each way, weighted 2, 1, 1.
        .Pass("",
              "  vec4 centre = texture2D(_SSAO, v_uv);\n"
              "  float depth = DecodeDepth(centre.gb);\n"
              "  float limit = 0.02 * depth + 1e-4;\n"
              "  vec4 a = texture2D(_SSAO, v_uv + _TexelOffsetScale.xy);\n"
              "  vec4 b = texture2D(_SSAO, v_uv - _TexelOffsetScale.xy);\n"
              "  float wa = step(abs(DecodeDepth(a.gb) - depth), limit);\n"
              "  float wb = step(abs(DecodeDepth(b.gb) - depth), limit);\n"
              "  gl_FragData[0] = vec4((centre.r * 2.0 + a.r * wa + b.r * wb) / (2.0 + wa + wb), centre.gb, 1.0);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float ao = pow(texture2D(_SSAO, v_uv).r, _Params.w);\n"
              "  gl_FragData[0] = vec4(c.rgb * ao, c.a);\n")
        .AddTo(out);
}

}  // namespace

void AppendImageEffectShaders(std::vector<EffectShaderText>& out) {
    AppendSinglePassShaders(out);
    AppendBlurGlowShaders(out);
    AppendFastGlowShader(out);
    AppendFrameHistoryShaders(out);
    AppendNoiseShaders(out);
    AppendSSAOShader(out);
}

}  // namespace Vantor
