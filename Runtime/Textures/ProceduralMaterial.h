#pragma once
// ProceduralMaterial (class 185): a material whose textures are generated from a graph package and
// a set of named inputs instead of being stored as images. It keeps the inputs with their values,
// ranges and labels, its ProceduralTexture outputs, the output size and mipmap choice and a loading
// behaviour, and hands work to the generation system (ProceduralSystem.h). Neither this class nor its
// textures or packages are entered in the class registry: no stored file produces them, and a
// material comes into being only as the per-renderer clone of another (Material::GetInstantiatedMaterial).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Shaders/assets/Material.h"

namespace Morva {
class Texture2D;
}
class ProceduralTexture;
class SubstanceArchive;
struct SubstanceLinkedData;
namespace GraphKit {
struct Handle;
}

struct SubstanceValue {
    float scalar[4] = {0, 0, 0, 0};
    PPtr<Morva::Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SubstanceEnumItem {
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Property types and input flags of SubstanceInput.
enum : int32_t { kSubstancePropertyEnum = 7, kSubstancePropertyImage = 8 };
enum : uint32_t {
    kSubstanceInputChanged = 0x2,  // changed since the last generation
    kSubstanceInputFlag4 = 0x4,    // cleared on reading
    kSubstanceInputResend = 0x8,   // must be sent to the handle again
    kSubstanceInputClamp = 0x10,   // clamped to [minimum, maximum]
};
// The kit's input types: 5 is an image, 6 and 7 carry no numeric value.
constexpr int kSubstanceInternalImage = 5;
// Components of each internal type (0 = no numeric value); types outside 0-10 have none.
int GetSubstanceInputComponentCount(int internalType);
bool IsSubstanceIntegerInputType(int internalType);

struct SubstanceInput {
    std::string name;
    std::string label;
    std::string group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t m_CurrentUID = 0;  // identifier in the current link; not stored
    std::vector<std::string> componentLabels;
    float minimum = -3.40282347e38f;
    float maximum = 3.40282347e38f;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputResend;
    std::set<uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SubstanceHash128 {
    uint8_t bytes[16] = {};
    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One slot per image input (internal type 5), in input order. The material sets the texture and
// creates the work record; the generation side fills the converted image and the data buffer.
struct ProceduralImageInputSlot {
    Morva::Texture2D* texture = nullptr;
    struct ConvertedImage {
        uint8_t* data = nullptr;  // freed under "NewDelete"
        int width = 0, height = 0, format = 0;
    }* converted = nullptr;
    uint8_t* workRecord = nullptr;  // 32 zero bytes
    uint8_t* data = nullptr;        // freed under "Substance"
};

// Material flags (m_Flags).
enum : uint32_t {
    kProceduralAnimated = 0x4,
    kProceduralCloneTextures = 0x8,
    kProceduralFixSizeAndSeed = 0x20,
    kProceduralQueuedUnlinked = 0x40,
    kProceduralLinkedDataInPackage = 0x80,
    kProceduralBroken = 0x800,
    kProceduralKeepBakedCopy = 0x1000,
    kProceduralRemoved = 0x4000,
    kProceduralInputsChangedSinceWrite = 0x10000,
};

class ProceduralMaterial : public Morva::Material {
    MORVA_DECLARE_OBJECT_CLASS(ProceduralMaterial, 185)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Material Super;
    ~ProceduralMaterial() override;

    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;

    static ProceduralMaterial* Clone(ProceduralMaterial* source);
    void AwakeDependencies(bool threaded);
    void LinkAlphaSources();
    void RebuildTextures();
    void CloneTexturesAndQueue();
    SubstanceInput* FindInput(const std::string& name);
    void SetInputValue(const std::string& name, const SubstanceValue& value);
    void SetInputValueQueued(const std::string& name, const float values[4]);
    void UpdateAnimation(float time);
    GraphKit::Handle* GetSubstanceHandle() const;
    void ReleaseSubstanceHandle();
    static void ReloadAll(bool unload, bool reload);

    // The input mutex: every read and write of input values.
    static void LockInputs();
    static void UnlockInputs();

    // Fields the generation side and linking read and write.
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void SetFlag(uint32_t bit, bool on) { m_Flags = on ? (m_Flags | bit) : (m_Flags & ~bit); }
    bool IsBroken() const { return (m_Flags & kProceduralBroken) != 0; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetLoadEpoch() const { return m_LoadEpoch; }
    int GetWidthLog2() const { return m_Width; }
    int GetHeightLog2() const { return m_Height; }
    void SetSizeLog2(int width, int height) {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    void SetGenerateMipmaps(bool generate) { m_GenerateMipmaps = generate; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    int32_t GetPackageID() const { return m_SubstancePackage.GetInstanceID(); }
    void SetPackage(SubstanceArchive* package);
    SubstanceArchive* GetPackage() const { return m_Package; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetResolvedTextures() const { return m_ResolvedTextures; }
    const std::vector<ProceduralImageInputSlot>& GetImageInputSlots() const { return m_ImageInputSlots; }
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData; }
    void SetLinkedData(SubstanceLinkedData* data) { m_LinkedData = data; }
    const SubstanceHash128& GetHash() const { return m_Hash; }

  private:
    void FreeImageInputSlots();

    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Package = nullptr;
    SubstanceLinkedData* m_LinkedData = nullptr;
    std::string m_PrototypeName;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    SubstanceHash128 m_Hash;
    std::vector<ProceduralImageInputSlot> m_ImageInputSlots;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = 1;
    int32_t m_LoadEpoch = 0;
    std::set<int32_t> m_TexturesNamingThis;  // textures whose material pointer this material filled
};

// Allocates (alignment 16) and constructs a material under the label, gives it an instance ID, resets
// it and wakes it with the awake mode.
ProceduralMaterial* CreateProceduralMaterial(int awakeMode, MemoryLabel label);

// Enters SubstanceArchive (184), ProceduralMaterial (185) and ProceduralTexture (186) in the class
// registry, without factories. The player never does: only a build with a generation system (and the
// tests, which stand one up) calls it, before the registry is built.
void RegisterProceduralClasses();
