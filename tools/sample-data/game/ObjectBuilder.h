#pragma once
// Game objects from descriptions: the objects of a level or a prefab, each with its transform, children and
// components (engine components by class name, scripts by managed class name), and their serialized fields
// set by name. A prefab description is one object; a level's is {"objects": [...]}.
//
//   {"name": "Title", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "active": true, "layer": 5, "rectTransform": false,
//    "components": [{"class": "TextMesh", "fields": {"m_Text": "Intro", "m_Font": {"asset": "builtin:Arial"}}},
//                   {"script": "Sample.Spinner", "fields": {"speed": 30}}],
//    "children": [{"prefab": "Marker", "name": "Left", "position": [-1, 0, 0]}]}
//
// Fields take the value forms of their serialized types: numbers and booleans, texts, arrays (a whole
// array), objects (the named members of a record; others keep their values) and arrays of numbers for
// records of numbers ([r, g, b, a]); a gradient takes its keys, {"colorKeys": [[r, g, b, time], ...],
// "alphaKeys": [[alpha, time], ...]} (numbers 0..1, 2 to 8 keys in ascending time). A reference is null, {"ref":
// "Root/Child"} (a game object of the same description, by path of names), {"ref": "Root/Child", "component": "Camera"}
// (its component, or its script by managed class name) or {"asset": "name"} (an asset the generator made: "atlas:NAME",
// "material:NAME" for a UI atlas, "picture:NAME", "sprite:NAME", "font:NAME", "audio:Click" (a short tone);
// "builtin:Arial" and "builtin:ArialMaterial" from the built-in resources; "resource:PATH" a prefab the game loads by
// resource path (the root of a prefab description with "resource": PATH, stored in "resources.assets"); in the engine's
// described levels also the image effects' shaders, "shader:Hidden/ImageEffects/..." and the others, and their pictures
// "texture:Effect...").

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"

class MonoScript;
class SerializedFileWriter;
class TypeTree;
namespace Morva {
class GameObject;
class Object;
}  // namespace Morva

namespace SampleData {

// Assets descriptions may refer to by name; the built-in ones are stand-ins mapped to the built-in file.
class AssetTable {
  public:
    AssetTable();
    ~AssetTable();
    AssetTable(const AssetTable&) = delete;
    AssetTable& operator=(const AssetTable&) = delete;
    void Add(const std::string& name, Morva::Object* asset);  // owned by the table
    // A stand-in for the asset of the built-in resources file at that local identifier (owned by the table).
    void AddBuiltin(const std::string& name, Morva::Object* standIn, int32_t localID);
    Morva::Object* Find(const std::string& name) const;
    // An object kept in the built-in resources file under that identifier (not owned): assets referring to
    // it refer to that file.
    void MapExternal(Morva::Object* object, int32_t builtinLocalID);
    // An object another file of the bundle stores (a resource prefab's root in "resources.assets"; not
    // owned): references to it by name refer to that file, and no referring file stores a copy.
    void AddStoredElsewhere(const std::string& name, Morva::Object* object, const std::string& file, int32_t localID);
    bool IsStoredElsewhere(const Morva::Object* asset) const;
    // An asset that refers to another one (a material to its texture): a file holding it holds both.
    void AddDependency(Morva::Object* asset, Morva::Object* dependency);
    const std::vector<Morva::Object*>& DependenciesOf(const Morva::Object* asset) const;
    // Maps every built-in stand-in to its place in the built-in resources file.
    void MapBuiltins(SerializedFileWriter& writer) const;
    bool IsBuiltin(const Morva::Object* asset) const;

  private:
    std::map<std::string, Morva::Object*> assets_;
    std::vector<Morva::Object*> builtins_;
    std::vector<std::pair<int32_t, int32_t>> externals_;  // instance ID, identifier in the built-in file
    std::map<const Morva::Object*, std::vector<Morva::Object*>> dependencies_;
    std::vector<int32_t> builtinIDs_;
    struct Elsewhere {
        Morva::Object* object;
        std::string file;
        int32_t localID;
    };
    std::map<std::string, Elsewhere> elsewhere_;
};

class ObjectBuilder {
  public:
    ObjectBuilder(const DescriptionSet& descriptions, AssetTable& assets);
    ~ObjectBuilder();  // destroys what it built
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // Builds one root object (and its subtree) from an object description; fields are set by Finish.
    Morva::GameObject* BuildRoot(const Description& d, const rapidjson::Value& object, std::string& error);
    // Sets every described field not set yet, now that the objects they refer to exist: after the last BuildRoot,
    // or after each (a bundle's prefabs refer only to themselves).
    bool Finish(std::string& error);

    // Every game object and component in building order, then the script assets they use, once each;
    // and the assets the fields referred to (the built-in stand-ins are mapped instead).
    void AddTo(SerializedFileWriter& writer) const;
    // The objects AddTo writes (the built-in stand-ins aside), in its order.
    void CollectObjects(std::vector<Morva::Object*>& out) const;
    const std::vector<Morva::GameObject*>& Roots() const { return roots_; }
    const std::vector<Morva::Object*>& UsedAssets() const { return usedAssets_; }

  private:
    struct PendingFields {
        const Description* description;
        Morva::Object* object;
        const rapidjson::Value* fields;
        // The root of the description's own copy and the name its paths call it by: an instance's references
        // point into that copy, never into the prefab's stand-alone root or another instance.
        Morva::GameObject* root;
        std::string rootName;
    };
    Morva::GameObject* Build(const Description& d, const rapidjson::Value& object, Morva::GameObject* parent, int depth,
                             std::string& error);
    bool AddComponent(const Description& d, Morva::GameObject& go, const rapidjson::Value& component,
                      std::string& error);
    Morva::Object* Resolve(const PendingFields& p, const rapidjson::Value& reference, std::string& error);

    const DescriptionSet& descriptions_;
    AssetTable& assets_;
    std::vector<Morva::GameObject*> roots_;
    std::vector<Morva::Object*> objects_;
    std::vector<MonoScript*> scripts_;
    std::vector<Morva::Object*> usedAssets_;
    std::vector<PendingFields> pending_;
    Morva::GameObject* currentRoot_ = nullptr;
    std::string currentRootName_;
};

// A level's objects from its description ({"objects": [object descriptions]}), fields set.
bool BuildLevel(const Description& d, ObjectBuilder& builder, std::string& error);

// Sets serialized fields of a live object from a JSON object of field names and values, through the
// object's type tree (unknown names and values of the wrong form are errors). Exposed for tests.
using ReferenceResolver = Morva::Object* (*)(void* context, const rapidjson::Value& reference, std::string& error);
bool SetSerializedFields(Morva::Object& object, const rapidjson::Value& fields, ReferenceResolver resolve,
                         void* context, std::string& error);

}  // namespace SampleData
