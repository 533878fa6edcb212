#include "Runtime/Textures/SubstanceArchive.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralSystem.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "platform/graphkit/GraphKit.h"

namespace {

// The material whose package is being pushed, for the identifier-collision callback. Linking is not
// re-entrant.
ProceduralMaterial* s_SubstanceMaterialBeingLinked = nullptr;

const uint32_t kSubstanceApiVersion = 0x10001;
const uint32_t kSubstancePlatform = 19;
const uint32_t kSubstanceShuffleMode = 2;

// Truncation toward zero; values beyond the int range (or not numbers) saturate instead of being undefined.
int32_t SubstanceTruncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

uint32_t SubstanceUpperHalf(uint64_t v) { return uint32_t(v >> 32); }
uint32_t SubstanceLowerHalf(uint64_t v) { return uint32_t(v & 0xFFFFFFFFull); }

uint32_t SubstanceFormatCode(TextureFormat format) {
    switch (format) {
        case kTexFormatDXT1:
            return GraphKit::kOutputDXT1;
        case kTexFormatDXT5:
            return GraphKit::kOutputDXT5;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return GraphKit::kOutputPVRTC;
        case kTexFormatETC_RGB4:
            return GraphKit::kOutputETC;
        default:
            return GraphKit::kOutputRaw;
    }
}

void SubstanceMarkBroken(const std::vector<ProceduralMaterial*>& materials) {
    for (ProceduralMaterial* material : materials) material->SetFlag(kProceduralBroken, true);
}

// Fills each input's package identifier from a link of the package alone; false when the linker could
// not be set up (the material is then broken).
bool SubstanceDiscoverInputIdentifiers(ProceduralMaterial* material, const uint8_t* data, uint32_t size) {
    GraphKit::LinkerContext* context = nullptr;
    GraphKit::LinkerHandle* linker = nullptr;
    const void* linked = nullptr;
    size_t linkedSize = 0;
    bool ok = GraphKit::CreateLinkerContext(&context, kSubstanceApiVersion, kSubstancePlatform) == 0;
    ok = ok && GraphKit::CreateLinkerHandle(&linker, context) == 0;
    ok = ok && GraphKit::PushPackage(linker, data, size) == 0;
    ok = ok && GraphKit::Link(linker, &linked, &linkedSize) == 0;
    if (ok) {
        ProceduralSystem* system = GetProceduralSystem();
        GraphKit::Handle* handle = nullptr;
        if (system != nullptr &&
            GraphKit::CreateHandle(&handle, system->GetSubstanceContext(), linked, linkedSize, nullptr) == 0) {
            for (SubstanceInput& input : material->GetInputs()) {
                GraphKit::InputDescription description;
                if (GraphKit::GetInputDescription(handle, input.internalIndex, &description) == 0)
                    input.internalIdentifier = description.identifier;
            }
            GraphKit::ReleaseHandle(handle);
        }
    }
    if (linker != nullptr) GraphKit::ReleaseLinkerHandle(linker);
    if (context != nullptr) GraphKit::ReleaseLinkerContext(context);
    return ok;
}

}  // namespace

// --- Packages -------------------------------------------------------------------------------------------

void SubstanceArchive::RegisterClass() {
    AddClassToRegistry(kClassID, Super::kClassID, kClassName, int(sizeof(SubstanceArchive)), nullptr, false);
}

SubstanceArchive::SubstanceArchive(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

SubstanceArchive::~SubstanceArchive() {
    for (auto& entry : m_LinkedDataStore) MORVA_FREE(MemoryLabel::Substance, entry.second);
}

SubstanceArchive* CreateSubstanceArchive(MemoryLabel label) {
    Morva::Object* object = ProduceObject<SubstanceArchive>(label, 0);
    if (object == nullptr) return nullptr;
    SubstanceArchive* archive = static_cast<SubstanceArchive*>(object->AssignNewInstanceID());
    archive->Reset();
    return archive;
}

bool SubstanceArchive::HasLinkedData(const std::string& prototypeName) const {
    return m_LinkedDataStore.count(prototypeName) != 0;
}

uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototypeName) const {
    auto it = m_LinkedDataStore.find(prototypeName);
    return it != m_LinkedDataStore.end() ? it->second : nullptr;
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const uint8_t* data, size_t size) {
    if (HasLinkedData(prototypeName)) {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* copy = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Substance, size + (size == 0), 32));
    if (copy == nullptr) {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (size != 0) std::memcpy(copy, data, size);
    m_LinkedDataStore[prototypeName] = copy;
    return true;
}

void FreeSubstanceLinkedData(SubstanceLinkedData* record, bool dataOwnedByPackage) {
    if (record == nullptr) return;
    if (record->handle != nullptr) GraphKit::ReleaseHandle(record->handle);
    if (!dataOwnedByPackage) MORVA_FREE(MemoryLabel::Substance, record->data);
    record->~SubstanceLinkedData();
    MORVA_FREE(MemoryLabel::Substance, record);
}

// --- Linking --------------------------------------------------------------------------------------------

void OnSubstanceUIDCollision(uint32_t kind, uint32_t previousIdentifier, uint32_t newIdentifier) {
    ProceduralMaterial* material = s_SubstanceMaterialBeingLinked;
    if (material == nullptr) return;
    if (kind == GraphKit::kCollisionOutput) {
        for (ProceduralTexture* texture : material->GetResolvedTextures()) {
            if (texture == nullptr) continue;
            if (SubstanceUpperHalf(texture->GetSubstanceTextureUID()) == previousIdentifier)
                texture->SetOutputUID(newIdentifier);
            if (SubstanceUpperHalf(texture->GetAlphaSourceUID()) == previousIdentifier)
                texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & 0xFFFFFFFF00000000ull) | newIdentifier);
        }
    } else if (kind == GraphKit::kCollisionInput) {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == previousIdentifier) {
                input.m_CurrentUID = newIdentifier;
                break;
            }
    }
}

int ShuffleOutputs(GraphKit::LinkerHandle* handle, ProceduralMaterial* material) {
    for (ProceduralTexture* texture : material->GetResolvedTextures()) {
        if (texture == nullptr) continue;
        const uint32_t u = SubstanceLowerHalf(texture->GetSubstanceTextureUID());
        texture->SetSourceOutputUID(u);
        GraphKit::ChannelEntry r, g, b, a;
        GraphKit::OutputShuffle shuffle;
        const int usage = texture->GetUsageMode();
        if (usage == 3) {
            shuffle.levelsUsed = 1;
            r = g = b = {u, 1, 1.0f, 0.0f};
            a = {u, 0, 0.0f, 1.0f};
        } else if (usage == 4) {
            shuffle.levelsUsed = 1;
            r = {u, 0, 0.0f, 1.0f};
            g = {u, 1, 1.0f, 0.0f};
            b = {u, 2, 0.0f, 1.0f};
            a = {u, 3, 0.0f, 1.0f};
        } else {
            shuffle.levelsUsed = 0;
            const uint32_t alphaLower = SubstanceLowerHalf(texture->GetAlphaSourceUID());
            const uint32_t alphaOutput = texture->GetAlphaSource() != 0 && alphaLower != 0 ? alphaLower : u;
            r = {u, 0, 0.0f, 0.0f};
            g = {u, 1, 0.0f, 0.0f};
            b = {u, 2, 0.0f, 0.0f};
            a = {alphaOutput, texture->GetAlphaSourceIsGrayscale() ? 0u : 3u, 0.0f, 0.0f};
        }
        if (texture->GetResolvedFormat() == kTexFormatARGB32) {
            shuffle.channels[1] = r;
            shuffle.channels[2] = g;
            shuffle.channels[3] = b;
            shuffle.channels[0] = a;
        } else {
            shuffle.channels[0] = r;
            shuffle.channels[1] = g;
            shuffle.channels[2] = b;
            shuffle.channels[3] = a;
        }
        uint32_t created = 0;
        const int result =
            GraphKit::CreateShuffledOutput(handle, &created, SubstanceFormatCode(texture->GetResolvedFormat()),
                                           uint32_t(texture->GetMipmaps()), kSubstanceShuffleMode, &shuffle);
        if (result != 0) return result;
        texture->SetOutputUID(created);
        if (texture->GetAlphaSource() != 0) {
            const uint32_t alphaPackage = SubstanceUpperHalf(texture->GetAlphaSourceUID());
            const uint32_t ownPackage = SubstanceUpperHalf(texture->GetSubstanceTextureUID());
            for (SubstanceInput& input : material->GetInputs())
                if (input.alteredTexturesUID.count(alphaPackage) != 0) input.alteredTexturesUID.insert(ownPackage);
        }
    }
    return 0;
}

void PackSubstances(std::vector<ProceduralMaterial*>& materials) {
    if (materials.empty()) return;
    GraphKit::LinkerContext* context = nullptr;
    GraphKit::LinkerHandle* linker = nullptr;
    if (GraphKit::CreateLinkerContext(&context, kSubstanceApiVersion, kSubstancePlatform) != 0 ||
        GraphKit::RegisterLinkerCallback(context, GraphKit::kCallbackIdentifierCollision, &OnSubstanceUIDCollision) !=
            0 ||
        GraphKit::CreateLinkerHandle(&linker, context) != 0) {
        ErrorString("Failed to initialize substance linker");
        SubstanceMarkBroken(materials);
        if (context != nullptr) GraphKit::ReleaseLinkerContext(context);
        return;
    }
    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* material : materials) {
        if (material->IsBroken()) continue;
        SubstanceArchive* package = material->GetPackage();
        // A baked material may have no package; there is nothing to push for it.
        if (package == nullptr) continue;
        const uint8_t* data = package->GetBufferData();
        const uint32_t size = package->GetBufferSize();
        s_SubstanceMaterialBeingLinked = material;
        for (ProceduralTexture* texture : material->GetResolvedTextures())
            if (texture != nullptr) texture->SetOutputUID(SubstanceUpperHalf(texture->GetSubstanceTextureUID()));
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 &&
            !SubstanceDiscoverInputIdentifiers(material, data, size)) {
            ErrorStringObject("Failed to initialize substance linker", material->GetInstanceID());
            material->SetFlag(kProceduralBroken, true);
            continue;
        }
        for (SubstanceInput& input : inputs) input.m_CurrentUID = input.internalIdentifier;
        for (ProceduralTexture* texture : material->GetResolvedTextures())
            if (texture != nullptr)
                texture->SetAlphaSourceUID((texture->GetAlphaSourceUID() & 0xFFFFFFFF00000000ull) |
                                           SubstanceUpperHalf(texture->GetAlphaSourceUID()));
        if (!package->m_Pushed || package->m_PushedPrototypes.count(material->GetPrototypeName()) != 0) {
            if (GraphKit::PushPackage(linker, data, size) != 0) {
                ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                                  material->GetInstanceID());
                material->SetFlag(kProceduralBroken, true);
                continue;
            }
            package->m_Pushed = true;
        }
        package->m_PushedPrototypes.insert(material->GetPrototypeName());
        const int shuffled = ShuffleOutputs(linker, material);
        if (shuffled != 0) {
            ErrorString(FormatString("Failed to pack substance (ShuffleOutputs, %d)", shuffled));
            material->SetFlag(kProceduralBroken, true);
            continue;
        }
        if ((material->GetFlags() & kProceduralFixSizeAndSeed) != 0) {
            for (SubstanceInput& input : inputs) {
                if (input.name != "$outputsize" && input.name != "$randomseed") continue;
                int32_t values[4];
                for (int i = 0; i < 4; ++i) values[i] = SubstanceTruncateToInt(input.value.scalar[i]);
                if (GraphKit::FixInput(linker, input.m_CurrentUID, values) != 0) break;
            }
        }
        linked.push_back(material);
    }
    s_SubstanceMaterialBeingLinked = nullptr;

    auto finishLinker = [&]() {
        for (ProceduralMaterial* material : materials)
            if (SubstanceArchive* package = material->GetPackage()) {
                package->m_Pushed = false;
                package->m_PushedPrototypes.clear();
            }
        GraphKit::ReleaseLinkerHandle(linker);
        GraphKit::ReleaseLinkerContext(context);
        linker = nullptr;
        context = nullptr;
    };

    if (!linked.empty()) {
        if (GraphKit::SelectOutputs(linker, 2, 0) != 0) {
            ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            SubstanceMarkBroken(linked);
            finishLinker();
            return;
        }
        for (size_t m = linked.size(); m-- > 0;) {
            for (ProceduralTexture* texture : linked[m]->GetResolvedTextures()) {
                if (texture == nullptr) continue;
                const int result = GraphKit::SelectOutputs(linker, 1, texture->GetSourceOutputUID());
                if (result != 0) {
                    ErrorString(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", result));
                    linked[m]->SetFlag(kProceduralBroken, true);
                    linked.erase(linked.begin() + std::ptrdiff_t(m));
                    break;
                }
            }
        }
    }
    if (linked.empty()) {
        finishLinker();
        return;
    }
    void* recordMemory = MORVA_MALLOC_ALIGNED(MemoryLabel::Substance, sizeof(SubstanceLinkedData), 32);
    if (recordMemory == nullptr) {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        SubstanceMarkBroken(linked);
        finishLinker();
        return;
    }
    SubstanceLinkedData* record = new (recordMemory) SubstanceLinkedData();
    ProceduralMaterial* first = linked.front();
    SubstanceArchive* firstPackage = first->GetPackage();
    const bool single = linked.size() == 1 && (first->GetFlags() & kProceduralLinkedDataInPackage) != 0;
    const void* linkData = nullptr;
    size_t linkSize = 0;
    if (!(single && firstPackage->HasLinkedData(first->GetPrototypeName()))) {
        if (GraphKit::Link(linker, &linkData, &linkSize) != 0) {
            ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", first->GetInstanceID());
            SubstanceMarkBroken(linked);
            FreeSubstanceLinkedData(record, true);
            finishLinker();
            return;
        }
    }
    bool dataInPackage = false;
    size_t handleSize = linkSize;
    if (single &&
        (firstPackage->HasLinkedData(first->GetPrototypeName()) ||
         firstPackage->SaveLinkedData(first->GetPrototypeName(), static_cast<const uint8_t*>(linkData), linkSize))) {
        record->data = firstPackage->GetLinkedData(first->GetPrototypeName());
        dataInPackage = true;
        handleSize = 0;  // the store keeps no size
    } else {
        if (single) WarningString(FormatString("Failed to save SBSBIN data for material %s", first->GetName()));
        record->data =
            static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Substance, linkSize + (linkSize == 0), 32));
        if (record->data == nullptr) {
            ErrorString("Could not allocate memory for Substance linked data");
            SubstanceMarkBroken(linked);
            FreeSubstanceLinkedData(record, true);
            finishLinker();
            return;
        }
        if (linkSize != 0) std::memcpy(record->data, linkData, linkSize);
    }
    finishLinker();
    ProceduralSystem* system = GetProceduralSystem();
    if (system == nullptr || GraphKit::CreateHandle(&record->handle, system->GetSubstanceContext(), record->data,
                                                    handleSize, nullptr) != 0) {
        record->handle = nullptr;
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", first->GetInstanceID());
        SubstanceMarkBroken(linked);
        FreeSubstanceLinkedData(record, dataInPackage);
        return;
    }
    for (ProceduralMaterial* material : linked) {
        bool missing = false;
        for (SubstanceInput& input : material->GetInputs()) {
            input.internalIndex = uint32_t(-1);
            GraphKit::InputDescription description;
            for (uint32_t index = 0; GraphKit::GetInputDescription(record->handle, index, &description) == 0; ++index)
                if (description.identifier == input.m_CurrentUID) {
                    input.internalIndex = index;
                    break;
                }
            const bool excused = (material->GetFlags() & kProceduralFixSizeAndSeed) != 0 &&
                                 (input.name == "$outputsize" || input.name == "$randomseed");
            if (input.internalIndex == uint32_t(-1) && !excused) missing = true;
        }
        if (missing) {
            ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->SetFlag(kProceduralBroken, true);
            continue;
        }
        material->SetLinkedData(record);
        ++record->referenceCount;
    }
    if (record->referenceCount == 0) FreeSubstanceLinkedData(record, dataInPackage);
}
