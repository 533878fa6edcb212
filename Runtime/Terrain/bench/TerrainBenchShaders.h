// The terrain engine's shaders for a benchmark's world: a project with terrain includes them in its
// graphics settings, so the player finds them by name through the script mapper. Plain one-pass
// shaders carrying the properties the renderers set; the benchmarks measure the CPU side only.
#pragma once

#include <initializer_list>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"

inline void InstallTerrainBenchShaders(std::initializer_list<const char*> names) {
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    SetGlobalManagerAt(kScriptMapper, mapper);
    for (const char* name : names) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        // A shader that does not parse is an error in the log, which fails the benchmark.
        if (!shader->SetScriptText(std::string("Shader \"") + name +
                                   "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Cutoff (\"Cutoff\", "
                                   "Float) = 0.5 } SubShader { Pass { Color (1,1,1,1) } } }\n"))
            ErrorString(std::string("A terrain benchmark's shader does not parse: ") + name);
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    }
    mapper->GetShaders().RebuildNameToObject();
}
