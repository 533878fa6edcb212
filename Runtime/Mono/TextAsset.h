#pragma once
// TextAsset: a named asset holding a block of bytes from a data file (text or binary; zero bytes
// allowed). The base of script and shader assets, which process their content in SetScript.

#include <string>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class TextAsset : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(TextAsset, 49)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~TextAsset() override;
    void AwakeAfterLoad(int /*awakeMode*/) override {}

    virtual bool SetScriptText(const std::string& text) {
        m_Script = text;
        return true;
    }
    // Replaces the content and processes it; a plain text needs nothing more.
    virtual bool SetScript(const std::string& text) { return SetScriptText(text); }
    virtual std::string GetScriptName() const { return std::string(); }

    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

  protected:
    std::string m_Script;
    std::string m_PathName;
};
}  // namespace Morva

// The managed views: text up to the first zero byte; bytes as a new System.Byte array.
ScriptingString* GetTextAssetText(Morva::TextAsset* asset);
ScriptingArray* GetTextAssetBytes(Morva::TextAsset* asset);

// Registers class 49 with the object model's lifetime table (call before InitializeClassRegistry).
void RegisterTextAssetClass();
