/*
 * Keeps a material whose textures are generated from a substance graph: resolves its package,
 * image inputs and output textures, checks and stores input values, and asks the ProceduralSystem
 * to link or generate. Awake fills m_ResolvedTextures and the image slots from the stored
 * references, and alpha linking and ReloadAll then work on those resolved pointers. Input setters
 * run under one mutex shared by all materials and mark what changed; RebuildTextures is the
 * separate step that requests generation. Linked graph data is reference counted, and dropping it
 * marks each input to be sent again.
 */
#include "Runtime/Textures/ProceduralMaterial.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/ProceduralSystem.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/SubstanceArchive.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/graphkit/GraphKit.h"

namespace {

// Guards every read and write of input values; recursive, as linking may run under it.
Mutex s_ProceduralInputMutex;

// Indexed by internalType: 0 to 3 are floats with 1 to 4 components, 4 is a single integer, 8 to
// 10 are integers with 2 to 4. Types 5 to 7 have no scalars, so the scalar loops and comparisons
// skip them.
const int kProceduralComponentCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
const size_t kProceduralWorkRecordSize = 32;

// Resolves a reference with loading allowed; on the loading thread through the thread-safe resolver.
// A reference that is not of the expected class counts as missing, and a missing one is cleared.
Morva::Object* ResolveProceduralReference(int32_t& instanceID, int classID, bool threaded) {
    // Zero means no reference, so there is nothing to load or clear.
    if (instanceID == 0) return nullptr;
    Morva::Object* object =
        threaded ? ResolveInstanceReferenceThreaded(instanceID) : ResolveObjectReference(instanceID);
    // The class is checked here because the callers static_cast the result to classID's type
    // without looking at it again.
    if (object != nullptr && !IsDerivedFrom(object->GetCachedClassID(), classID)) object = nullptr;
    // instanceID is the caller's own variable. Passing GetInstanceIDRef() therefore clears the
    // stored reference itself, while passing a local copy leaves it alone.
    if (object == nullptr) instanceID = 0;
    return object;
}

// The two inputs that a link can hold as constants; SetInputValue has to link again when one of
// them is set.
bool ProceduralIsSizeOrSeedInput(const std::string& name) { return name == "$outputsize" || name == "$randomseed"; }

}  // namespace

int GetSubstanceInputComponentCount(int internalType) {
    // The range check comes before the table read, so a bad type in stored data yields 0
    // components instead of reading outside the array.
    return internalType >= 0 && internalType <= 10 ? kProceduralComponentCounts[internalType] : 0;
}

// Must agree with kProceduralComponentCounts: these types have their scalars rounded to whole
// numbers in SetInputValue.
bool IsSubstanceIntegerInputType(int internalType) {
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

// --- Stored records -------------------------------------------------------------------------------------

template <class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer) {
    // The four scalars are stored as separate fields with the index in the name, not as an array,
    // so these names are part of the stored format.
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template <class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer) {
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
}

template <class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer) {
    transfer.Transfer(name, "name");
    transfer.Transfer(label, "label");
    transfer.Transfer(group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    // The set is stored as a count and its elements, as a vector is.
    std::vector<uint32_t> altered(alteredTexturesUID.begin(), alteredTexturesUID.end());
    transfer.TransferWithTypeString(altered, "alteredTexturesUID", "set");
    if constexpr (TransferFunction::kIsReading) alteredTexturesUID = std::set<uint32_t>(altered.begin(), altered.end());
    transfer.Transfer(enumValues, "enumValues");
    // Runs after flags has been read. Bits 0x4 and 0x8 describe the session that wrote the data
    // and are dropped, and the resend bit is set because no graph has received this value yet:
    // stored flags 0xD keep only 0x1, plus the resend bit.
    if constexpr (TransferFunction::kIsReading) flags = (flags & ~uint32_t(0xC)) | kSubstanceInputResend;
}

template <class TransferFunction>
void SubstanceHash128::Transfer(TransferFunction& transfer) {
    static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]", "bytes[4]",  "bytes[5]",
                                           "bytes[6]",  "bytes[7]",  "bytes[8]",  "bytes[9]", "bytes[10]", "bytes[11]",
                                           "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    // Sixteen separately named fields, in byte order; both order and names belong to the stored
    // format.
    for (int i = 0; i < 16; ++i) transfer.Transfer(bytes[i], kNames[i]);
}

// --- Construction and destruction -----------------------------------------------------------------------

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    // Without a system the epoch keeps its default value.
    if (ProceduralSystem* system = GetProceduralSystem()) m_LoadEpoch = system->GetLoadEpoch();
}

ProceduralMaterial::~ProceduralMaterial() {
    // Entered with the object creation lock held. It is let go around RemoveMaterial, so the
    // system does not run under it, and taken back before the lookups below, which use the variant
    // that does not lock.
    UnlockObjectCreation();
    if (ProceduralSystem* system = GetProceduralSystem()) system->RemoveMaterial(this);
    LockObjectCreation();
    // Gives up this material's share of the linked data, which is freed only if no other material
    // still counts on it.
    ReleaseSubstanceHandle();
    // Textures that still name this material (shared ones it replaced by copies included) must not
    // reach it once it is gone.
    for (int32_t textureID : m_TexturesNamingThis) {
        Morva::Object* object = FindObjectFromInstanceIDUnlocked(textureID);
        if (object != nullptr && object->GetClassID() == ProceduralTexture::kClassID) {
            ProceduralTexture* texture = static_cast<ProceduralTexture*>(object);
            // A recorded texture may have been given another material since, so only one that
            // still points here is told to forget it.
            if (texture->GetMaterial() == this) texture->ForgetMaterial();
        }
    }
    FreeImageInputSlots();
}

void ProceduralMaterial::FreeImageInputSlots() {
    for (ProceduralImageInputSlot& slot : m_ImageInputSlots) {
        // Each buffer goes back under the label it belongs to: the work record and converted
        // pixels under NewDelete, the slot's data under Substance. Mixing the labels would return
        // memory to the wrong allocator.
        MORVA_FREE(MemoryLabel::NewDelete, slot.workRecord);
        if (slot.converted != nullptr) {
            MORVA_FREE(MemoryLabel::NewDelete, slot.converted->data);
            delete slot.converted;
        }
        MORVA_FREE(MemoryLabel::Substance, slot.data);
    }
    m_ImageInputSlots.clear();
}

ProceduralMaterial* CreateProceduralMaterial(int awakeMode, MemoryLabel label) {
    Morva::Object* object = ProduceObject<ProceduralMaterial>(label, 0);
    if (object == nullptr) return nullptr;
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(object->AssignNewInstanceID());
    // Reset comes before awake, so that awake sees initialised fields, and the instance ID is
    // assigned before both.
    material->Reset();
    material->AwakeAfterLoad(awakeMode);
    return material;
}

// Entered without factories: even where they are registered, no stored file can produce them.
void ProceduralMaterial::RegisterClass() {
    AddClassToRegistry(kClassID, Super::kClassID, kClassName, int(sizeof(ProceduralMaterial)), nullptr, false);
}

void RegisterProceduralClasses() {
    AddClassLifecycleCallbacks(SubstanceArchive::kClassID, &SubstanceArchive::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(ProceduralMaterial::kClassID, &ProceduralMaterial::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(ProceduralTexture::kClassID, &ProceduralTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
}

void ProceduralMaterial::SetPackage(SubstanceArchive* package) {
    // Sets the stored reference and the resolved pointer together. AwakeDependencies resolves
    // m_Package from the reference again, so setting just the pointer would be undone there.
    m_SubstancePackage = package;
    m_Package = package;
}

// --- Dependencies and awake ---------------------------------------------------------------------------

void ProceduralMaterial::AwakeDependencies(bool threaded) {
    // Without output textures there is nothing to generate; the material is marked broken and the
    // other references stay unresolved.
    if (m_Textures.empty()) {
        m_Flags |= kProceduralBroken;
        return;
    }
    m_Package = static_cast<SubstanceArchive*>(
        ResolveProceduralReference(m_SubstancePackage.GetInstanceIDRef(), SubstanceArchive::kClassID, threaded));
    // Loading behaviour 3 never generates in RebuildTextures, so it alone can do without a
    // package.
    if (m_Package == nullptr && m_LoadingBehavior != 3) {
        m_Flags |= kProceduralBroken;
        return;
    }
    // Counts image inputs only, so slot k belongs to the k-th image input, not to m_Inputs[k].
    // With inputs float, image, image, the slots are 0 and 1 for inputs 1 and 2.
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs) {
        if (input.internalType != kSubstanceInternalImage) continue;
        // Slots are only added, never rebuilt, so running this again keeps existing work records
        // and just refreshes the texture pointers.
        while (m_ImageInputSlots.size() <= imageIndex) {
            ProceduralImageInputSlot slot;
            slot.workRecord =
                static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::NewDelete, kProceduralWorkRecordSize, 16));
            // The slot is added even if the allocation failed, which keeps slot numbers in step
            // with the image inputs.
            if (slot.workRecord != nullptr) std::memset(slot.workRecord, 0, kProceduralWorkRecordSize);
            m_ImageInputSlots.push_back(slot);
        }
        m_ImageInputSlots[imageIndex].texture = static_cast<Morva::Texture2D*>(
            ResolveProceduralReference(input.value.texture.GetInstanceIDRef(), Morva::Texture2D::kClassID, threaded));
        ++imageIndex;
    }
    // Runs parallel to m_Textures. The loop stops at the first missing texture, so later entries
    // can still be null and readers of this array must check for it.
    m_ResolvedTextures.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i) {
        ProceduralTexture* texture = static_cast<ProceduralTexture*>(
            ResolveProceduralReference(m_Textures[i].GetInstanceIDRef(), ProceduralTexture::kClassID, threaded));
        m_ResolvedTextures[i] = texture;
        if (texture == nullptr) {
            m_Flags |= kProceduralBroken;
            return;
        }
        // A texture shared with another material keeps its first owner. Only textures that end up
        // naming this material are recorded, as the destructor has to detach exactly those.
        texture->SetMaterialIfUnset(this);
        if (texture->GetMaterial() == this) m_TexturesNamingThis.insert(texture->GetInstanceID());
    }
}

void ProceduralMaterial::LinkAlphaSources() {
    for (ProceduralTexture* texture : m_ResolvedTextures) {
        // A non-zero upper half means the UID is already complete, so repeated calls leave it
        // unchanged.
        if (texture == nullptr || texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0) continue;
        for (ProceduralTexture* source : m_ResolvedTextures) {
            if (source == nullptr || source->GetType() != texture->GetAlphaSource()) continue;
            // The upper 32 bits come from the first texture of the wanted type, the lower 32 stay.
            // A source UID of 0x0000000500000007 and an alpha UID of 0x2 give 0x0000000500000002.
            texture->SetAlphaSourceUID((source->GetSubstanceTextureUID() & 0xFFFFFFFF00000000ull) |
                                       (texture->GetAlphaSourceUID() & 0xFFFFFFFFull));
            break;
        }
    }
}

void ProceduralMaterial::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    ProceduralSystem* system = GetProceduralSystem();
    // Bit 2 skips resolving and submitting; AwakeAfterLoadThreaded does the same resolving through
    // the thread-safe resolver. Alpha linking must follow AwakeDependencies, since it reads
    // m_ResolvedTextures. Behaviours 0 and 5 are not generated on awake.
    if ((awakeMode & 2) == 0) {
        AwakeDependencies(false);
        LinkAlphaSources();
        if (m_LoadingBehavior != 0 && m_LoadingBehavior != 5 && system != nullptr) system->SubmitForGeneration(this);
    }
    // Done in both modes, as the threaded awake does not register the material.
    if (system != nullptr) system->RegisterAnimated(this);
}

void ProceduralMaterial::AwakeAfterLoadThreaded() {
    AwakeDependencies(true);
    LinkAlphaSources();
    // Only behaviours 1 and 4 are queued for linking during loading; the others wait for a later
    // request.
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
        if (ProceduralSystem* system = GetProceduralSystem()) system->QueueForLink(this);
}

ProceduralMaterial* ProceduralMaterial::Clone(ProceduralMaterial* source) {
    // Mode 4 lacks bit 2, so the still empty copy already goes through AwakeDependencies once.
    // What that does to its flags is overwritten below.
    ProceduralMaterial* copy = CreateProceduralMaterial(4, MemoryLabel::BaseObject);
    if (copy == nullptr || source == nullptr) return copy;
    copy->m_SubstancePackage = source->m_SubstancePackage;
    copy->m_PrototypeName = source->m_PrototypeName;
    copy->m_Width = source->m_Width;
    copy->m_Height = source->m_Height;
    copy->m_Textures = source->m_Textures;
    copy->m_AnimationUpdateRate = source->m_AnimationUpdateRate;
    copy->m_Inputs = source->m_Inputs;
    copy->m_LoadingBehavior = source->m_LoadingBehavior;
    // Clears bits 0x08, 0x20 and 0x80, then sets 0x08 and 0x80 again. The net effect is that 0x20
    // is dropped and the other two are set whatever the source had: 0x21 becomes 0x89.
    copy->m_Flags = (source->m_Flags & ~uint32_t(0xA8)) | 0x88u;
    // Resolves the copied references. They still name the source's textures, which keep their
    // owner, until CloneTexturesAndQueue replaces them.
    copy->AwakeDependencies(false);
    return copy;
}

// --- Generation requests --------------------------------------------------------------------------------

void ProceduralMaterial::RebuildTextures() {
    // The first rebuild of a material with this flag makes its own textures; that call clears the
    // flag, so later rebuilds submit directly.
    if ((m_Flags & kProceduralCloneTextures) != 0) {
        CloneTexturesAndQueue();
        return;
    }
    if (m_LoadingBehavior == 3) return;
    if (ProceduralSystem* system = GetProceduralSystem()) system->SubmitForGeneration(this);
}

void ProceduralMaterial::CloneTexturesAndQueue() {
    m_Flags &= ~kProceduralCloneTextures;
    if (m_LoadingBehavior == 3) return;
    for (PPtr<ProceduralTexture>& reference : m_Textures) {
        // Works on a local copy of the ID; the reference itself is rewritten just below, to the
        // new texture or to 0.
        int32_t id = reference.GetInstanceID();
        ProceduralTexture* source =
            static_cast<ProceduralTexture*>(ResolveProceduralReference(id, ProceduralTexture::kClassID, false));
        reference.SetInstanceID(source != nullptr ? ProceduralTexture::CloneForMaterial(source, this)->GetInstanceID()
                                                  : 0);
    }
    // The material is about to be linked, and the new graph has received none of the values.
    for (SubstanceInput& input : m_Inputs) input.flags |= kSubstanceInputResend;
    // Points m_ResolvedTextures at the copies, which has to happen before the system gets the
    // material.
    AwakeDependencies(false);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5) m_Flags |= kProceduralQueuedUnlinked;
    if (ProceduralSystem* system = GetProceduralSystem()) system->QueueForLink(this);
}

// --- Inputs ---------------------------------------------------------------------------------------------

void ProceduralMaterial::LockInputs() { s_ProceduralInputMutex.Lock(); }
// The mutex is shared by all materials, so holding it for one blocks input changes on the others.
// Each LockInputs needs one matching call on the same thread.
void ProceduralMaterial::UnlockInputs() { s_ProceduralInputMutex.Unlock(); }

// Takes no lock itself; the setters here call it with the input mutex held. With duplicate names
// the first wins, and the pointer lasts only until m_Inputs is resized or replaced.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name) {
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name) return &input;
    return nullptr;
}

void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& value) {
    Mutex::AutoLock lock(s_ProceduralInputMutex);
    SubstanceInput* input = FindInput(name);
    if (input == nullptr) return;
    // Limits are applied to a copy, so the comparison further down sees the final value and
    // setting an out-of-range value twice counts as one change.
    SubstanceValue v = value;
    const int n = GetSubstanceInputComponentCount(input->internalType);
    const bool integer = IsSubstanceIntegerInputType(input->internalType);
    // An enum with items ignores the clamp limits. Its value is matched after truncation, so 2.7
    // matches item 2, and a value with no match becomes the first item.
    if (input->type == kSubstancePropertyEnum && !input->enumValues.empty()) {
        const float whole = std::trunc(v.scalar[0]);
        bool allowed = false;
        for (const SubstanceEnumItem& item : input->enumValues) allowed = allowed || float(item.value) == whole;
        if (!allowed) v.scalar[0] = float(input->enumValues.front().value);
    } else if ((input->flags & kSubstanceInputClamp) != 0) {
        // Whole limits for integer inputs. With a maximum of 7.9, high is 7: a value of 7.6 rounds
        // to 8 and is then held at 7.
        const float low = std::trunc(input->minimum), high = std::trunc(input->maximum);
        for (int i = 0; i < n; ++i) {
            if (integer) {
                float rounded = std::trunc(v.scalar[i] + 0.5f);
                if (rounded < low)
                    rounded = low;
                else if (rounded > high)
                    rounded = high;
                v.scalar[i] = rounded;
            } else if (v.scalar[i] < input->minimum) {
                v.scalar[i] = input->minimum;
            } else if (v.scalar[i] > input->maximum) {
                v.scalar[i] = input->maximum;
            }
        }
    } else if (integer) {
        for (int i = 0; i < n; ++i) v.scalar[i] = std::trunc(v.scalar[i] + 0.5f);
    }
    // Only behaviours 4 and 5 record that inputs differ from what was last written; Transfer
    // clears the mark.
    const bool marksWrite = m_LoadingBehavior == 4 || m_LoadingBehavior == 5;
    // Setting an image counts as a change even when the reference is the same, unlike scalars.
    if (input->type == kSubstancePropertyImage) {
        if (input->value.texture != v.texture) input->value.texture = v.texture;
        input->flags |= kSubstanceInputChanged;
        if (marksWrite) m_Flags |= kProceduralInputsChangedSinceWrite;
    } else if (n > 0 && std::memcmp(input->value.scalar, v.scalar, sizeof(float) * size_t(n)) != 0) {
        std::memcpy(input->value.scalar, v.scalar, sizeof(float) * size_t(n));
        input->flags |= kSubstanceInputChanged;
        if (marksWrite) m_Flags |= kProceduralInputsChangedSinceWrite;
    }
    if ((m_Flags & kProceduralFixSizeAndSeed) != 0 && ProceduralIsSizeOrSeedInput(input->name)) {
        // The size and seed were constants of the link: link again without fixing them.
        m_Flags &= ~kProceduralFixSizeAndSeed;
        // The flag is cleared first, so this happens once, and it happens even if the value stayed
        // the same. Releasing also marks the inputs for resending, which the new link needs. The
        // input mutex is still held through PackSubstances.
        ReleaseSubstanceHandle();
        std::vector<ProceduralMaterial*> alone{this};
        PackSubstances(alone);
    }
}

void ProceduralMaterial::SetInputValueQueued(const std::string& name, const float values[4]) {
    Mutex::AutoLock lock(s_ProceduralInputMutex);
    // Unknown names are dropped here. For known ones the stored input is left as it is; the value
    // is handed to the system to apply later.
    if (FindInput(name) == nullptr) return;
    SubstanceValue staged;
    std::memcpy(staged.scalar, values, sizeof(staged.scalar));
    if (ProceduralSystem* system = GetProceduralSystem()) system->StageInputChange(this, name, staged);
}

void ProceduralMaterial::UpdateAnimation(float time) {
    if (m_AnimationUpdateRate <= 0) return;
    // The rate is an interval in milliseconds: with 40 and a last update at 10.0 s, the next comes
    // after 10.04 s. Time running backwards also updates, otherwise animation would stand still
    // until the old time was passed again.
    if (time < m_LastAnimationTime || time > m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f) {
        m_LastAnimationTime = time;
        const float values[4] = {time, 0.0f, 0.0f, 0.0f};
        // Staged before the rebuild is requested, so the request follows the new time.
        SetInputValueQueued("$time", values);
        RebuildTextures();
    }
}

GraphKit::Handle* ProceduralMaterial::GetSubstanceHandle() const {
    return m_LinkedData != nullptr ? m_LinkedData->handle : nullptr;
}

// Calling this with nothing linked does nothing. The count covers all materials sharing the data,
// and this material drops its pointer even when others keep the data alive.
void ProceduralMaterial::ReleaseSubstanceHandle() {
    if (m_LinkedData == nullptr) return;
    if (m_LinkedData->referenceCount > 0) --m_LinkedData->referenceCount;
    if (m_LinkedData->referenceCount == 0)
        FreeSubstanceLinkedData(m_LinkedData, (m_Flags & kProceduralLinkedDataInPackage) != 0);
    m_LinkedData = nullptr;
    // The next link starts without any of the values sent to the old one.
    for (SubstanceInput& input : m_Inputs) input.flags |= kSubstanceInputResend;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload) {
    // Holds IDs, not pointers, and looks each one up again, so an object that went away in the
    // meantime is skipped.
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(kClassID, &ids, true);
    if (ids.empty()) return;
    ProceduralSystem* system = GetProceduralSystem();
    // Waits before any texture is touched, so that earlier work is finished first.
    if (system != nullptr) system->WaitForEpoch(nullptr);
    for (int32_t id : ids) {
        Morva::Object* object = FindObjectFromInstanceID(id);
        if (object == nullptr || object->GetClassID() != kClassID) continue;
        ProceduralMaterial* material = static_cast<ProceduralMaterial*>(object);
        bool rebuild = false;
        for (ProceduralTexture* texture : material->m_ResolvedTextures) {
            if (texture == nullptr) continue;
            const int state = texture->GetUploadState();
            // Only textures with baked or generated content lose their recorded size, and only
            // they make a rebuild necessary, and then only when reloading.
            if (state == kProceduralUploadBaked || state == kProceduralUploadGenerated) {
                texture->ForgetUploadedSize();
                rebuild = rebuild || reload;
            }
        }
        // Behaviour 3 never generates, so its textures are unloaded and uploaded directly. Other
        // materials take this path only for a pure unload; when reloading they go through
        // RebuildTextures below.
        if (material->m_LoadingBehavior == 3 || (unload && !reload)) {
            for (ProceduralTexture* texture : material->m_ResolvedTextures) {
                if (texture == nullptr) continue;
                if (unload) texture->UnloadFromGfxDevice(false);
                if (reload) texture->UploadToGfxDevice();
            }
        }
        if (rebuild) material->RebuildTextures();
    }
    // Waits again, this time for the rebuilds submitted in the loop.
    if (system != nullptr) system->WaitForEpoch(nullptr);
}

// --- Transfers ------------------------------------------------------------------------------------------

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    // Pads after the mipmap setting so that the following array starts aligned; moving it changes
    // the stored layout.
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    // Cleared after the transfer, so written data can still contain the changed mark; reading
    // therefore drops it too, along with bit 0x1.
    if constexpr (TransferFunction::kIsReading)
        m_Flags &= ~(kProceduralInputsChangedSinceWrite | 0x1u);
    else
        m_Flags &= ~kProceduralInputsChangedSinceWrite;
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    // An empty prototype name falls back to the object's own name. Clone copies m_PrototypeName,
    // so a copy keeps the name of the material it came from.
    if (m_PrototypeName.empty()) m_PrototypeName = GetName();
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)
