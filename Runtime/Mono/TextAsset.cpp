/*
 * Serializes a named block of bytes and exposes it to managed code in two forms, a string and a
 * byte array, both built anew from m_Script on each call.
 */
#include "Runtime/Mono/TextAsset.h"

#include <cstring>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"

Morva::TextAsset::TextAsset(MemoryLabel label, int creationMode) : NamedObject(label, creationMode) {}
Morva::TextAsset::~TextAsset() = default;

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::TextAsset)

template <class TransferFunction>
void Morva::TextAsset::Transfer(TransferFunction& transfer) {
    // The order of these calls is the stored layout: base fields, content, path. Reading uses the
    // same order, so a reordering would misread existing data.
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_PathName, "m_PathName");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::TextAsset)

ScriptingString* GetTextAssetText(Morva::TextAsset* asset) {
    if (!asset) return nullptr;
    return CreateScriptingString(asset->GetScript().c_str());
}

ScriptingArray* GetTextAssetBytes(Morva::TextAsset* asset) {
    if (!asset) return nullptr;
    ScriptingClass* byteClass = GetCommonScriptingClasses().systemByte;
    // Fallback for when the common class table holds no byte class.
    if (!byteClass) byteClass = FindScriptingClassInImage(GetScriptingCorlibImage(), "System", "Byte");
    const std::string& script = asset->GetScript();
    ScriptingArray* bytes = CreateScriptingArray(byteClass, 1, static_cast<int>(script.size()));
    // Empty content skips the copy because a zero-length array has no element 0 to address.
    if (!script.empty()) std::memcpy(GetScriptingArrayElementAddress(bytes, 0, 1), script.data(), script.size());
    return bytes;
}

void RegisterTextAssetClass() {
    AddClassLifecycleCallbacks(Morva::TextAsset::kClassID, &Morva::TextAsset::RegisterClass, nullptr, nullptr, nullptr);
}
