#pragma once
// One shader stage in Metal shading language, as the offline translator writes it (entry function
// "xlatMtlMain"), compiled into a library when it loads. Fogged variants patch the text and are built
// on the first draw that needs them; a variant that cannot be built is remembered and never retried.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

namespace mtl {
class Function;
class Library;
}  // namespace mtl

class GpuProgramMetal : public GpuProgram {
  public:
    enum Kind { kVertex = 1, kFragment = 2 };
    // From a shader asset's text ("metal_vs" / "metal_fs", one separator, then the source): never null;
    // a text that does not compile gives a program that is not supported.
    static GpuProgramMetal* Create(const char* text);
    // Generated source or an already compiled library (fixed-function programs): null on failure.
    static GpuProgramMetal* CreateFromSource(int kind, const std::string& source, const char* entryName);
    static GpuProgramMetal* CreateFromLibrary(int kind, mtl::Library* library, const char* entryName);
    ~GpuProgramMetal() override;

    // The entry for the fog mode (below 1: the unfogged one), building the variant when first asked.
    mtl::Function* GetFunctionForFog(int fogMode);
    void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) override;
    // Writes the parameter values of the first constant buffer into the stage's slot of the current
    // uniform block: from the prepared buffer (advancing the cursor), or from the built-in table when
    // the cursor is null.
    void WriteParameters(const GpuProgramParameters& params, const BuiltinShaderParamValues* builtins,
                         const uint8_t** cursor);
    // The generated fixed-function programs read everything from the built-in values.
    void WriteFixedFunctionParameters(const GpuProgramParameters& params, const BuiltinShaderParamValues& builtins) {
        WriteParameters(params, &builtins, nullptr);
    }

    int GetKind() const { return m_Kind; }
    const std::string& GetText() const { return m_Text; }
    mtl::Function* GetEntry(int index) const { return m_Entries[index]; }
    uint32_t GetFailedVariantMask() const { return m_FailedVariants; }
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(const std::string& label) { m_Label = label; }

  private:
    GpuProgramMetal();
    void SetKind(int kind);
    bool BuildEntry(const std::string& source, const char* name, int index);
    bool LoadEntry(mtl::Library* library, const char* name, int index);

    mtl::Function* m_Entries[4] = {};
    int m_Kind = kFragment;
    std::string m_Text;
    std::string m_Label;
    uint32_t m_FailedVariants = 0;
};

// Compiles Metal source on the device; errors and warnings go to the console with the source.
mtl::Library* CompileMetalLibrary(const std::string& source);
// The fog patches of a translated program's text; false (text unchanged in meaning) when a place they
// need is missing.
bool PatchVertexSourceForFog(std::string& source, int fogMode);
bool PatchFragmentSourceForFog(std::string& source);
// Writes count components of the given data type (0 float, 1 int32, 2 byte, 3 half, 4 int16).
void WriteMetalProgramValue(uint8_t* destination, int dataType, const float* source, int count);
// Registers GpuProgramMetal::Create for Metal program texts.
void RegisterGpuProgramMetal();
