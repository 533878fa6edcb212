/*
 * Adds fog to GLSL programs by editing their source text, finding each place with plain string
 * searches rather than a parser. PatchGLSLFog puts declarations behind the leading preprocessor
 * lines of both texts, then the fog computation behind the gl_Position statement, then redirects
 * the fragment output to a local variable and blends that with the fog colour at the end. The
 * string tables are picked by fog colour placement, language version and fog mode; the vertex and
 * fragment tables must declare the same varyings with the same types.
 */
#include "Runtime/GfxDevice/GLSLFogPatch.h"

#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {
bool IsGLSLBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

size_t SkipGLSLBlanks(const std::string& text, size_t at) {
    while (at < text.size() && IsGLSLBlank(text[at])) ++at;
    return at;
}

// After the leading blanks and preprocessor lines: where declarations may go.
size_t FindGLSLPreambleEnd(const std::string& text) {
    // A #version directive has to stay ahead of other code, so the whole run of # lines is passed
    // over: for "#version 300 es\nin vec4 p;" the result is the offset of "in".
    size_t at = 0;
    for (;;) {
        at = SkipGLSLBlanks(text, at);
        if (at >= text.size() || text[at] != '#') return at;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    }
}

// Just past the ';' after at and the line ends that follow it; npos at the end of the text.
size_t SkipPastGLSLStatementEnd(const std::string& text, size_t at) {
    at = text.find(';', at);
    if (at == std::string::npos) return std::string::npos;
    ++at;
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    // A complete vertex stage still has its closing brace after the statement, so reaching the end
    // means there is no place for more statements.
    return at < text.size() ? at : std::string::npos;
}

const char* const kFogVertexDeclarations[2][2] = {
    // per-vertex colour clear: below 150, 150 or more
    {"uniform highp vec4 _morva_FogParams;\nvarying lowp float _morva_FogVar;\n",
     "uniform highp vec4 _morva_FogParams;\nout lowp float _morva_FogVar;\n"},
    // set
    {"uniform highp vec4 _morva_FogParams;\nuniform lowp vec4 _morva_FogColor;\nvarying lowp vec4 "
     "_morva_FogColorPreMul;\nvarying lowp vec4 _morva_FogVar;\n",
     "uniform highp vec4 _morva_FogParams;\nuniform lowp vec4 _morva_FogColor;\nout lowp vec4 "
     "_morva_FogColorPreMul;\nout lowp vec4 _morva_FogVar;\n"},
};
const char* const kFogFragmentDeclarations[2][2] = {
    {"uniform lowp vec4 _morva_FogColor;\nvarying lowp float _morva_FogVar;\n",
     "uniform lowp vec4 _morva_FogColor;\nin lowp float _morva_FogVar;\n"},
    {"varying lowp vec4 _morva_FogColorPreMul;\nvarying lowp vec4 _morva_FogVar;\n",
     "in lowp vec4 _morva_FogColorPreMul;\nin lowp vec4 _morva_FogVar;\n"},
};
// Row fogMode - 1, column per-vertex colour. Mode 1 is linear in gl_Position.z, mode 2
// exponential, mode 3 exponential of the square: a scaled depth of 2 gives exp2(-2) = 0.25 in mode
// 2 and exp2(-4) = 0.0625 in mode 3. A factor of 1 means no fog. The vec4 form sets alpha to 1, so
// the premultiplied fog colour has alpha 0 and the blend keeps the fragment's alpha.
const char* const kFogComputation[3][2] = {
    {"  _morva_FogVar = clamp (_morva_FogParams.z * gl_Position.z + _morva_FogParams.w, 0.0, 1.0);\n",
     "  _morva_FogVar = vec4(clamp (_morva_FogParams.z * gl_Position.z + _morva_FogParams.w, 0.0, 1.0)); "
     "_morva_FogVar.a = 1.0;\n  _morva_FogColorPreMul = _morva_FogColor * (vec4(1.0)-_morva_FogVar);\n"},
    {"  float _patchFog = _morva_FogParams.y * gl_Position.z;\n  _morva_FogVar = clamp (exp2(-_patchFog), 0.0, "
     "1.0);\n",
     "  float _patchFog = _morva_FogParams.y * gl_Position.z;\n  _morva_FogVar = vec4(clamp (exp2(-_patchFog), "
     "0.0, 1.0)); _morva_FogVar.a = 1.0;\n  _morva_FogColorPreMul = _morva_FogColor * "
     "(vec4(1.0)-_morva_FogVar);\n"},
    {"  float _patchFog = _morva_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  "
     "_morva_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
     "  float _patchFog = _morva_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  "
     "_morva_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _morva_FogVar.a = 1.0;\n  _morva_FogColorPreMul = "
     "_morva_FogColor * (vec4(1.0)-_morva_FogVar);\n"},
};
}  // namespace

int GetGLSLVersion(const std::string& text, size_t start) {
    size_t at = SkipGLSLBlanks(text, start);
    if (at >= text.size() || text[at] != '#') return 0;
    at = SkipGLSLBlanks(text, at + 1);
    if (text.compare(at, 7, "version") != 0) return 0;
    at = SkipGLSLBlanks(text, at + 7);
    int version = 0;
    // The bound keeps the number at 999999 or less, so the int cannot overflow; "300 es" stops at
    // the blank and gives 300.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && version < 100000)
        version = version * 10 + (text[at++] - '0');
    return version;
}

bool PatchGLSLFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool perVertexFogColor) {
    size_t vertexInsert = FindGLSLPreambleEnd(vertexText);
    size_t fragmentInsert = FindGLSLPreambleEnd(fragmentText);
    int version = GetGLSLVersion(perVertexFogColor ? vertexText : fragmentText, 0);
    // From 150 on the tables use in and out instead of varying. One stage's version decides for
    // both, so the two texts must share a language version.
    int modern = version >= 150 ? 1 : 0;
    int flag = perVertexFogColor ? 1 : 0;
    vertexText.insert(vertexInsert, kFogVertexDeclarations[flag][modern]);
    fragmentText.insert(fragmentInsert, kFogFragmentDeclarations[flag][modern]);

    size_t position = vertexText.find("gl_Position");
    if (position == std::string::npos) return false;
    // The computation reads gl_Position.z, so it has to follow the statement that writes it.
    size_t computation = SkipPastGLSLStatementEnd(vertexText, position);
    if (computation == std::string::npos) return false;
    if (fogMode >= 1 && fogMode <= 3) vertexText.insert(computation, kFogComputation[fogMode - 1][flag]);

    static const char* const kOutputNames[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};
    const char* output = nullptr;
    for (const char* name : kOutputNames)
        if (fragmentText.find(name) != std::string::npos) {
            output = name;
            break;
        }
    if (output == nullptr) return false;
    size_t mainAt = fragmentText.find("main");
    size_t brace = mainAt != std::string::npos ? fragmentText.find('{', mainAt) : std::string::npos;
    if (brace == std::string::npos) return false;
    static const char kLocal[] = "\nlowp vec4 _patchFragColor;\n";
    fragmentText.insert(brace + 1, kLocal);
    size_t outputLength = std::strlen(output);
    // Starting behind the inserted local leaves output declarations ahead of main under their own
    // name; each further search resumes after the replacement.
    for (size_t at = fragmentText.find(output, brace + 1 + sizeof(kLocal) - 1); at != std::string::npos;
         at = fragmentText.find(output, at + std::strlen("_patchFragColor")))
        fragmentText.replace(at, outputLength, "_patchFragColor");
    size_t lastBrace = fragmentText.rfind('}');
    if (lastBrace == std::string::npos || lastBrace == 0) return false;
    std::string blend =
        perVertexFogColor
            ? "\n  " + std::string(output) + " = _patchFragColor * _morva_FogVar + _morva_FogColorPreMul;\n"
            : "\n  _patchFragColor.rgb = mix (_morva_FogColor.rgb, _patchFragColor.rgb, _morva_FogVar); " +
                  std::string(output) + " = _patchFragColor;\n";
    // In a text ending in ";\n}" the character before the brace is the line end, so the blend
    // lands right after the last statement. It has to come last: the earlier writes went to
    // _patchFragColor, and this one fills the real output.
    fragmentText.insert(lastBrace - 1, blend);
    return true;
}

bool CanUsePerVertexFogColor(const std::string& vertexText) {
    int count = 0;
    for (size_t at = vertexText.find("varying "); at != std::string::npos; at = vertexText.find("varying ", at + 8))
        ++count;
    // The two extras are the premultiplied colour and the fog factor: with a limit of 8, six
    // existing varyings fit and seven do not.
    return count + 2 <= GetGraphicsCaps().maxVaryings;
}

bool IsUniformArrayName(const char* name, int length, int arraySize, bool* outIsArray) {
    bool isArray = length >= 4 && name != nullptr && std::strncmp(name + length - 3, "[0]", 3) == 0;
    // The flag reports the name's suffix alone: "weights" with arraySize 4 returns true but stores
    // false here, while "bones[0]" returns and stores true.
    if (outIsArray != nullptr) *outIsArray = isArray;
    return isArray || arraySize > 1;
}
