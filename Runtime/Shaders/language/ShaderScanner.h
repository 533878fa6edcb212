#pragma once
// The scanner of shader texts: turns a byte range into tokens under the nine context states of the
// language (which keywords are live depends on what came before), counts lines, skips comments and
// runs the "#LINE", "#warning" and "#error" directives. It reads (pointer, length): a NUL byte is an
// ordinary character that no grammar rule accepts, never the end of the text.

#include <cstddef>
#include <cstdint>
#include <string_view>

class ShaderErrors;

namespace Tintora {

// Token codes. 0 is the end of the text, 1-255 a single character, 256 a NUL byte; keywords and
// literals follow.
enum ShaderToken : int {
    kTokEnd = 0,
    kTokNulChar = 256,
    kTokNumber = 300,
    kTokString,
    kTokIdentifier,
    kTokPropertyRef,
    // Table G.
    kTokShader,
    kTokProperties,
    kTokCategory,
    kTokSubShader,
    kTokFallback,
    kTokDependency,
    kTokCustomEditor,
    kTokTags,
    kTokName,
    kTokLOD,
    kTokRange,
    kTokPass,
    kTokUsePass,
    kTokGrabPass,
    kTokProgram,
    kTokSubProgram,
    kTokZTest,
    kTokAlphaTest,
    kTokColorMask,
    kTokStencil,
    kTokFog,
    kTokColorMaterial,
    kTokBind,
    kTokBlend,
    kTokBlendOp,
    kTokZWrite,
    kTokCull,
    kTokAlphaToMask,
    kTokOffset,
    kTokSeparateSpecular,
    kTokLighting,
    kTokMaterial,
    kTokAmbient,
    kTokDiffuse,
    kTokSpecular,
    kTokEmission,
    kTokShininess,
    kTokColor,
    kTokBindChannels,
    kTokGpuProgramID,
    kTokSwitchOn,
    kTokSwitchOff,
    kTokCullFace,
    kTokBlendFactor,
    kTokBlendOperation,
    // Table I.
    kTokSetTexture,
    kTokTexDimension,
    kTokFloat,
    kTokVector,
    kTokMatrix,
    kTokMatrixHalf,
    kTokKeywords,
    kTokConstBuffer,
    kTokBindCB,
    kTokSetBuffer,
    kTokScalarInt,
    kTokVectorInt,
    kTokScalarBool,
    kTokVectorBool,
    kTokScalarHalf,
    kTokVectorHalf,
    kTokScalarShort,
    kTokVectorShort,
    // Table S.
    kTokConstantColor,
    kTokCombine,
    kTokOne,
    kTokDouble,
    kTokQuad,
    kTokLerp,
    kTokDot3,
    kTokDot3rgba,
    kTokLightmapMode,
    kTokTexGen,
    kTokCombinerSource,
    // State-specific value tokens.
    kTokTexGenMode,
    kTokChannelName,
    kTokCompareFunction,
    kTokColorMaskRun,
    kTokColorMaterialMode,
    // Table F.
    kTokMode,
    kTokDensity,
    kTokFogMode,
    // Table T.
    kTokRef,
    kTokReadMask,
    kTokWriteMask,
    kTokComp,
    kTokCompFront,
    kTokCompBack,
    kTokStencilPass,
    kTokFail,
    kTokZFail,
    kTokPassFront,
    kTokFailFront,
    kTokZFailFront,
    kTokPassBack,
    kTokFailBack,
    kTokZFailBack,
    kTokStencilOperation,
    kTokLast
};

enum ShaderScannerState {
    kScanInitial = 0,
    kScanTextureStage,
    kScanFog,
    kScanColorMaterial,
    kScanStencil,
    kScanTexGen,
    kScanBind,
    kScanComparison,
    kScanColorMask,
    kScanStateCount
};

struct ShaderScanToken {
    int kind = kTokEnd;
    float number = 0.0f;    // Number
    int value = 0;          // keyword value code
    std::string_view text;  // String, Identifier, PropertyRef (points into the scanned text)
};

class ShaderScanner {
  public:
    // errors receives the scanner's messages and the directives' warnings and errors (may be null).
    ShaderScanner(const char* text, size_t length, ShaderErrors* errors);
    // The next token; the end token forever after the text or a scanner error ended the stream.
    void Next(ShaderScanToken& token);
    int GetLine() const { return m_Line; }
    int GetState() const { return m_State; }

  private:
    void ReportError(const char* message);
    void CountLineBreak();
    // At a line break: consumes it (CR LF, LF CR, CR or LF) and counts one line.
    bool SkipLineBreak();
    bool SkipBlockComment();
    bool RunLineDirective();
    bool RunMessageDirective(bool isError);
    void ScanColorMaterial(ShaderScanToken& token);
    bool MatchKeyword(const char* begin, size_t length, ShaderScanToken& token);

    const char* m_Begin;
    const char* m_Pos;
    const char* m_End;
    ShaderErrors* m_Errors;
    int m_State = kScanInitial;
    int m_Line = 1;
    bool m_Ended = false;
};

// Converts a float read from a text to an integer: truncation toward zero, saturating at the int32 range,
// NaN as 0 (values in shader texts are unchecked).
int32_t ShaderFloatToInt(float value);

}  // namespace Tintora
