// Shader texts from outside (shader assets arrive in downloaded bundles): parsed for a platform and
// built into a runtime shader on the headless device, its subshaders chosen and every pass set up
// for drawing. Input: a selector byte (bit 0: the OpenGL ES 2 platform code 8, else the headless 4),
// then the text. Stored shader assets and shader name tables arrive the same way: with selector bit 1
// the rest is a Shader's binary serialized form (read, awakened so its text is parsed, written back),
// with bit 2 a ScriptMapper's (read, then names looked up), with bit 3 a Material's (read, awakened, its
// properties read and set, a pass set up, written back).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderBuild.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "fuzz/FuzzSupport.h"

namespace {

void StartShaderFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterTextAssetClass, RegisterShaderAssetClasses}, 0, [] {
        InstallNullGfxDevice();
        Tintora::StaticInitialize();
        Tintora::GrabPassServices services;
        services.renderTexturesEnabled = [] { return true; };
        Tintora::SetGrabPassServices(services);
    });
}

// Reads the object's stored form from the bytes; false when the reader found them damaged.
bool ReadStoredForm(Morva::Object& object, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
    return !reader.IsOutOfBounds();
}

void WriteStoredForm(Morva::Object& object) {
    std::vector<uint8_t> out;
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer;
    transfer.SetWriter(writer);
    object.TransferBinaryWrite(transfer);
    writer.CompleteWriting();
}

void FuzzStoredShader(const uint8_t* data, size_t size) {
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    if (ReadStoredForm(*shader, data, size)) {
        shader->AwakeAfterLoadThreaded();
        shader->AwakeAfterLoad(0);
        shader->GetDependency("dependency");
        WriteStoredForm(*shader);
    }
    DestroySingleObject(shader);
}

void FuzzStoredScriptMapper(const uint8_t* data, size_t size) {
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    if (ReadStoredForm(*mapper, data, size)) {
        for (const auto& entry : mapper->GetShaders().m_ObjectToName) mapper->FindShader(entry.second);
        mapper->FindShader(" Bumped");
        WriteStoredForm(*mapper);
    }
    DestroySingleObject(mapper);
}

void FuzzStoredMaterial(const uint8_t* data, size_t size) {
    Morva::Material* material = CreateObject<Morva::Material>();
    if (ReadStoredForm(*material, data, size)) {
        material->AwakeAfterLoad(0);
        std::vector<int> floats;
        for (const auto& entry : material->GetSavedProperties().m_Floats) floats.push_back(entry.first);
        for (int id : floats) material->SetFloat(id, material->GetFloat(id) + 1.0f);
        for (int pass = 0; pass < 3; ++pass) material->SetPass(pass, 0);
        material->SetShadowCasterPass(0);
        WriteStoredForm(*material);
    }
    DestroySingleObject(material);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartShaderFuzzEngine();
    if (size < 1) return 0;
    if ((data[0] & 2) != 0) {
        FuzzStoredShader(data + 1, size - 1);
        return 0;
    }
    if ((data[0] & 8) != 0) {
        FuzzStoredMaterial(data + 1, size - 1);
        return 0;
    }
    if ((data[0] & 4) != 0) {
        FuzzStoredScriptMapper(data + 1, size - 1);
        return 0;
    }
    int platform = (data[0] & 1) != 0 ? 8 : 4;
    const char* text = reinterpret_cast<const char*>(data + 1);
    ShaderErrors errors;
    std::vector<int> dependencies;
    std::unique_ptr<Tintora::ParserShader> tree;
    std::unique_ptr<Tintora::IntShader> shader =
        Tintora::ParseAndBuildShader(text, size - 1, dependencies, false, tree, errors, platform, nullptr);
    // Every refusal leaves a reason.
    if (tree == nullptr && !errors.HasErrors()) __builtin_trap();
    if (shader == nullptr) return 0;
    shader->SelectSubShaders();
    Tintora::PropertySheet* sheet = shader->MakeProperties();
    for (Tintora::SubShader* subShader : shader->subShaders)
        for (Tintora::Pass* pass : subShader->passes) {
            pass->ApplyPass(0, sheet);
            pass->ComputeProgramValuesHash(0, sheet);
        }
    sheet->Release();
    return 0;
}
