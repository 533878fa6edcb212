#pragma once
// Tree prefabs for the tree suites: a tree shader with a billboard dependency, a plain shader without
// one, box meshes of given bounds and prefabs carrying a mesh filter and a mesh renderer.

#include <string>
#include <vector>

#include "Runtime/Terrain/tests/TerrainTestSupport.h"

namespace Morva {
class Material;
class Mesh;
class Shader;
}  // namespace Morva

namespace terraintest {

class TreeWorld : public TerrainWorld {
  protected:
    void SetUp() override;
    void TearDown() override;

    Morva::Shader* AddShader(const std::string& text);
    // A material of the tree shader (with "_Cutoff" when cutoff > 0) or of the plain shader.
    Morva::Material* TreeMaterial(float cutoff, const ColorRGBAf& colour = ColorRGBAf(1, 1, 1, 1));
    Morva::Material* PlainMaterial();
    // A mesh of `submeshes` submeshes whose stored bounds are the given box.
    Morva::Mesh* BoxMesh(const AABB& bounds, int submeshes = 1);
    Morva::GameObject* Prefab(Morva::Mesh* mesh, const std::vector<Morva::Material*>& materials);
    // A flat terrain of size x height x size with the prototypes, their run-time records built.
    TerrainData* TreeTerrain(float size, float height, const std::vector<Morva::GameObject*>& prefabs);
    static TreeInstance Instance(float x, float z, int prototype, float widthScale = 1, float heightScale = 1);

    ScriptMapper* m_Mapper = nullptr;
    Morva::Shader* m_TreeShader = nullptr;
    Morva::Shader* m_TreeBillboardShader = nullptr;
    Morva::Shader* m_PlainShader = nullptr;
};

}  // namespace terraintest
