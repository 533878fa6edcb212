#pragma once
// Curve binding for the Animation component: one index per distinct animated property across the
// clips (the curve key set), resolved to a writable property (a bound row with a kind).

#include <cstdint>
#include <memory>
#include <vector>

namespace Morva {
class Object;
}
namespace Morva {
class Transform;
}
class MonoScript;
class TypeTree;

// Identity of one animated property across clips. The strings belong to the clip's curve record.
struct CurveKey {
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    const MonoScript* script = nullptr;
    int32_t hash = 0;
    int32_t index = -1;

    CurveKey() = default;
    CurveKey(const char* inPath, int32_t inClassID, const char* inAttribute, const MonoScript* inScript)
        : path(inPath), classID(inClassID), attribute(inAttribute), script(inScript) {}
    // ELF hashes of path and attribute; never below 2 (0 and 1 mark the set's empty and deleted keys).
    void ComputeHash();
    bool operator==(const CurveKey& other) const;
};

// The set of keys with stable indices (the number of keys before each insertion).
class CurveKeySet {
  public:
    CurveKeySet();
    ~CurveKeySet();
    CurveKeySet(const CurveKeySet&) = delete;
    CurveKeySet& operator=(const CurveKeySet&) = delete;

    // The stored index when an equal key exists, else the new key's index. Computes the hash when 0.
    int Insert(CurveKey key);
    // The index of an equal key, or -1.
    int Find(CurveKey key) const;
    size_t Size() const;
    // Every key, in index order.
    std::vector<CurveKey> GetKeysByIndex() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

enum LegacyBindKind : uint32_t {
    kBindNone = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloatField = 5,
    kBindBoolField = 6,
    kBindBlendShapeWeight = 7,
    kBindGameObjectActive = 8,
    kBindMaterialReference = 9,
    kBindSpriteReference = 10,
    kBindMaterialFloat = 11,
    kBindMaterialVectorComponent = 12,
    kBindMaterialScaleOffsetComponent = 13,
};

struct LegacyBoundProperty {
    int32_t targetInstanceID = 0;
    // The value's storage; for blend shapes the renderer, for the active state the game object, for
    // material kinds the material index.
    uintptr_t address = 0;
    uint32_t kind = 0;
    int32_t activeStateMask = 0;
    Morva::Object* target = nullptr;

    uint32_t GetKind() const { return kind & 0xF; }
};

// Transform channel bits of the change mask.
enum { kAnimatedPosition = 1, kAnimatedRotation = 2, kAnimatedScale = 8 };

namespace LegacyCurveBinder {
// Binds every key below the root; rows of keys that do not bind keep kind 0 at their index.
void BindAllCurves(const CurveKeySet& keys, Morva::Transform& root, std::vector<LegacyBoundProperty>& bound,
                   std::vector<Morva::Transform*>& animatedTransforms, int& channelMask);
bool BindCurve(int classID, Morva::Object& target, const char* attribute, const MonoScript* script, uintptr_t& address,
               uint32_t& kind);
// Writes a float into a non-transform row; false when nothing was applied.
bool WriteFloat(const LegacyBoundProperty& property, float value);
}  // namespace LegacyCurveBinder

// Type trees of native classes, generated once per class ID from the first bound target.
const TypeTree* GetCachedClassTypeTree(int classID, Morva::Object& target);
void ClearClassTypeTreeCache();
