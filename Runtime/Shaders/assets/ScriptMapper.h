#pragma once
// ScriptMapper: the global manager that finds shaders by the name their text declares. Its entries come
// from the global managers' file; content written against old built-in shader names still finds the
// shaders through a fixed table of current names.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Serialization/SerializeTraits.h"

namespace Morva {
class Shader;
}

// Objects by name, as files hold them: reference -> name, with the reverse index rebuilt after reading.
struct NameToObjectMap {
    typedef std::map<int32_t, std::string> ObjectToName;
    // Names compare as byte strings; equal names keep the order of their references.
    typedef std::multimap<std::string, int32_t> NameToObject;

    // The first resolved entry, replaced by each later resolved one that is not hidden (hide flags 13).
    Morva::Object* Find(const std::string& name) const;
    void RebuildNameToObject();
    // An entry for code and tests; a reference already present keeps its name.
    void Add(int32_t instanceID, const std::string& name);

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
    MORVA_DECLARE_SERIALIZE(NameToObjectMap)
};

class ScriptMapper : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(ScriptMapper, 94)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~ScriptMapper() override;
    bool QueryFixedClassFlag() const override { return true; }

    // The shader of that name, else the shader of its old built-in name's current name, else null.
    Morva::Shader* FindShader(const std::string& name) const;
    NameToObjectMap& GetShaders() { return m_Shaders; }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }

  private:
    NameToObjectMap m_Shaders;
};

ScriptMapper& GetScriptMapper();
ScriptMapper* GetScriptMapperPtr();

// The current name of an old built-in shader name (exact comparison), or null.
const char* GetCurrentBuiltinShaderName(const char* name);
