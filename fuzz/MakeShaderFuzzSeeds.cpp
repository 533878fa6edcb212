// Writes the shader text target's seeds of stored forms (selector bit 1: Shader, bit 2: ScriptMapper,
// bit 3: Material, then the object's binary serialized form) with the shader assets' own transfer.
// A program of its own because it links the graphics library, whose class-library and shell parts
// make-fuzz-seeds links in part; make-fuzz-seeds runs it.
//
//   make-shader-fuzz-seeds OUT_DIR     (makes OUT_DIR/fuzz_shader_text/stored-N)
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "fuzz/FuzzSupport.h"
#include "testsupport/ShaderTextSamples.h"

namespace {

std::vector<uint8_t> ShaderSeedBytes(uint8_t selector, Morva::Object& object) {
    std::vector<uint8_t> bytes;
    WriteObjectToVector(object, bytes, 0);
    bytes.insert(bytes.begin(), selector);
    return bytes;
}

std::vector<std::vector<uint8_t>> MakeShaderAssetFuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // Shaders: the generated text (most of the language), and a small baked one with dependencies.
    Morva::Shader* generated = CreateObject<Morva::Shader>();
    generated->SetScriptText(testsupport::MakeShaderText(3, "Seed/Generated"));
    seeds.push_back(ShaderSeedBytes(2, *generated));
    Morva::Shader* baked = CreateObject<Morva::Shader>();
    baked->SetScriptText(
        "Shader \"Seed/Baked\" { SubShader { UsePass \"Seed/Generated/BASE0\" } Fallback \"Diffuse\" }");
    baked->SetDependencies({generated->GetInstanceID()});
    baked->SetShaderIsBaked(true);
    seeds.push_back(ShaderSeedBytes(3, *baked));

    // A name table: both shaders, an old built-in name and an entry naming no object.
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    mapper->GetShaders().Add(generated->GetInstanceID(), "Seed/Generated");
    mapper->GetShaders().Add(baked->GetInstanceID(), "Seed/Baked");
    mapper->GetShaders().Add(424242, " Bumped");
    seeds.push_back(ShaderSeedBytes(4, *mapper));
    DestroySingleObject(mapper);

    // Materials: the generated shader with a float, a colour and a texture's placement set, and one with
    // no shader.
    Morva::Material* material = CreateObject<Morva::Material>();
    material->SetShader(generated);
    material->SetFloat(FastPropertyName("_Cutoff").index, 0.25f);
    material->SetColor(FastPropertyName("_Color").index, ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f));
    material->SetTextureOffset(FastPropertyName("_MainTex").index, Vector2f(0.5f, 0.0f));
    material->SetTextureScale(FastPropertyName("_MainTex").index, Vector2f(2.0f, 2.0f));
    material->SetCustomRenderQueue(2450);
    seeds.push_back(ShaderSeedBytes(8, *material));
    DestroySingleObject(material);
    Morva::Material* bare = CreateObject<Morva::Material>();
    bare->SetFloat(FastPropertyName("_Glossiness").index, 0.5f);
    seeds.push_back(ShaderSeedBytes(9, *bare));
    DestroySingleObject(bare);

    DestroySingleObject(baked);
    DestroySingleObject(generated);
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-shader-fuzz-seeds OUT_DIR\n");
        return 2;
    }
    fuzzsupport::StartEngineOnce({RegisterTextAssetClass, RegisterShaderAssetClasses}, 0, [] {
        // Setting a shader's text parses it for the device.
        InstallNullGfxDevice();
        Tintora::StaticInitialize();
    });
    const std::string folder = std::string(argv[1]) + "/fuzz_shader_text";
    ::mkdir(argv[1], 0755);
    ::mkdir(folder.c_str(), 0755);
    int index = 0;
    for (const std::vector<uint8_t>& seed : MakeShaderAssetFuzzSeeds()) {
        std::ofstream out(folder + "/stored-" + std::to_string(index++), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
        if (!out) {
            std::fprintf(stderr, "make-shader-fuzz-seeds: cannot write %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
