/*
 * Stores shader property values by integer ID, with one map per kind, and answers lookups that go
 * from a given sheet to the global sheet and then to fixed defaults. IDs above 0x3FFFFFFF skip the
 * sheets and read the device's built-in parameter tables. A texture entry also points at two
 * vectors, suffixed _ST and _TexelSize, which the texture setters rewrite so shaders see scale,
 * offset and size matching the bound texture. StaticInitialize creates the global sheet and
 * default textures that the fallbacks end in, and StaticCleanup drops them.
 */
#include "Runtime/Shaders/runtime/PropertySheet.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/Texture.h"

namespace {
const float kSheetDefaultFloat = 0.0f;
// Lookups hand out pointers to these constants, so a missing vector reads as zeros and a missing
// matrix as identity without a null check in the fallback getters.
const float kSheetDefaultVector[4] = {0, 0, 0, 0};
const float kSheetIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Tintora::PropertySheet* s_GlobalPropertySheet = nullptr;
Tintora::TexEnv* s_DefaultTexEnvs[6] = {};
bool s_SheetStaticsInitialized = false;

// The -1 test is needed because -1 as unsigned is 0xFFFFFFFF, which would otherwise pass as a
// built-in ID.
inline bool IsBuiltinPropertyID(int id) { return id != -1 && uint32_t(id) > 0x3FFFFFFFu; }
inline int BuiltinPropertySlot(int id) { return int(uint32_t(id) & 0x3FFFFFFFu); }
// The top two bits give the kind, 1 for vectors, 2 for matrices and 3 for textures, and the low 30
// bits the slot: 0x40000005 is vector slot 5.
inline int BuiltinPropertyKind(int id) { return int(uint32_t(id) >> 30); }

// Null while no device exists; the callers then fall back to their defaults or to the sheet's own
// vectors.
BuiltinShaderParamValues* SheetBuiltinValues() {
    return IsGfxDevice() ? &GetGfxDevice().GetBuiltinParamValues() : nullptr;
}
}  // namespace

namespace Tintora {

PropertySheet::PropertySheet() = default;

// The plain maps are copied, but texture environments are cloned one by one, because the
// destructor deletes them and two sheets sharing one would free it twice.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_Matrices(other.m_Matrices),
      m_MatrixStore(other.m_MatrixStore),
      m_ColorProperties(other.m_ColorProperties),
      m_Buffers(other.m_Buffers) {
    for (size_t i = 0; i < other.m_TexEnvs.size(); ++i) {
        int id = other.m_TexEnvs.KeyAt(i);
        const TexEnvEntry& source = other.m_TexEnvs.ValueAt(i);
        TexEnvEntry& entry = m_TexEnvs.FindOrInsert(id, TexEnvEntry());
        entry.texEnv = new TexEnv();
        entry.texEnv->CopyFrom(*source.texEnv);
        entry.texEnv->SetOwner(this);
        // The companion pointers are looked up again and not copied, since the source's may lead
        // into the other sheet's vectors. m_Vectors is already copied at this point, so existing
        // companions are found by name.
        BindTexEnvCompanions(id, entry);
        entry.texEnv->SetScaleOffsetVector(entry.scaleOffset);
        if (source.scaleOffset != nullptr && entry.scaleOffset != nullptr)
            std::memcpy(entry.scaleOffset, source.scaleOffset, sizeof(float) * 4);
        if (source.texelSize != nullptr && entry.texelSize != nullptr)
            std::memcpy(entry.texelSize, source.texelSize, sizeof(float) * 4);
    }
}

PropertySheet::~PropertySheet() {
    for (size_t i = 0; i < m_TexEnvs.size(); ++i) delete m_TexEnvs.ValueAt(i).texEnv;
}

void PropertySheet::SetFloat(int id, float value) { m_Floats.FindOrInsert(id, 0.0f) = value; }

void PropertySheet::SetVector(int id, const float* value) {
    std::memcpy(m_Vectors.FindOrInsert(id, PropertyVector{}).v, value, sizeof(float) * 4);
}

void PropertySheet::SetVectorComponents(int id, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    SetVector(id, value);
}

void PropertySheet::SetVectorComponent(int id, int component, float value) {
    if (component < 0 || component > 3) return;
    // A vector created here starts at zero: setting component 1 to 2 on a new ID gives {0, 2, 0,
    // 0}.
    m_Vectors.FindOrInsert(id, PropertyVector{{0, 0, 0, 0}}).v[component] = value;
}

// A count of 0 still creates an entry, which the lookups read as identity; a negative count is
// ignored.
void PropertySheet::SetMatrix(int id, int floatCount, const float* values) {
    if (floatCount < 0) return;
    uint32_t n = uint32_t(floatCount);
    bool inserted = false;
    MatrixEntry& entry = m_Matrices.FindOrInsert(id, MatrixEntry{0, 0, 0}, &inserted);
    // Example: 16 floats go to start 0. Then 32 floats do not fit, so the entry moves to start 16
    // with capacity 32 and the store holds 48. Another 16 floats stay at start 16, with only the
    // count lowered. The first 16 places are left unused.
    if (inserted || entry.capacity < n) {
        // A new place at the end of the store; an entry that already has room reuses it, so values
        // of alternating sizes do not grow the store without bound.
        entry.start = uint32_t(m_MatrixStore.size());
        entry.capacity = n;
        // Resizing can move the store, which is why entries keep an index; pointers obtained
        // earlier from FindMatrix may no longer be valid.
        m_MatrixStore.resize(m_MatrixStore.size() + n);
    }
    entry.count = n;
    if (n != 0) std::memcpy(&m_MatrixStore[entry.start], values, sizeof(float) * n);
}

void PropertySheet::SetBuffer(int id, uint64_t handle) { m_Buffers.FindOrInsert(id, 0) = handle; }

void PropertySheet::AddColorProperty(int id) {
    // The insert position keeps the list sorted and free of duplicates, which the binary search in
    // IsColorProperty depends on.
    auto it = std::lower_bound(m_ColorProperties.begin(), m_ColorProperties.end(), id);
    if (it == m_ColorProperties.end() || *it != id) m_ColorProperties.insert(it, id);
}

bool PropertySheet::IsColorProperty(int id) const {
    return std::binary_search(m_ColorProperties.begin(), m_ColorProperties.end(), id);
}

// A new entry comes back with its environment, owner and companion vectors in place; an existing
// one is returned unchanged.
PropertySheet::TexEnvEntry& PropertySheet::GetOrCreateTexEnv(int id) {
    bool inserted = false;
    TexEnvEntry& entry = m_TexEnvs.FindOrInsert(id, TexEnvEntry(), &inserted);
    if (inserted) {
        entry.texEnv = new TexEnv();
        entry.texEnv->SetOwner(this);
        BindTexEnvCompanions(id, entry);
    }
    return entry;
}

// For a property called _MainTex this finds or creates _MainTex_ST and _MainTex_TexelSize.
// Pointers already set are skipped, so repeated calls just fill those still null. The entry keeps
// raw pointers into m_Vectors, so the values in that map must not move when other IDs are
// inserted.
void PropertySheet::BindTexEnvCompanions(int id, TexEnvEntry& entry) {
    FastPropertyName property;
    property.index = id;
    const char* baseName = property.GetName();
    struct Companion {
        const char* suffix;
        float** pointer;
        float init[4];
    } companions[2] = {{"_ST", &entry.scaleOffset, {1, 1, 0, 0}}, {"_TexelSize", &entry.texelSize, {1, 1, 1, 1}}};
    for (Companion& companion : companions) {
        if (*companion.pointer != nullptr) continue;
        std::string name = std::string(baseName) + companion.suffix;
        int builtinSlot = -1;
        BuiltinShaderParamValues* builtins = SheetBuiltinValues();
        // A built-in vector of that name takes precedence, and the texture setters then write
        // straight into the device's parameter values.
        if (builtins != nullptr && BuiltinShaderParams::FindVector(name.c_str(), &builtinSlot)) {
            *companion.pointer = builtins->GetVectorParam(builtinSlot);
            continue;
        }
        FastPropertyName companionName(name.c_str());
        // The starting values, scale 1 with offset 0 and a texel size of ones, apply to a newly
        // inserted vector; one already set under that name keeps its contents.
        PropertyVector init;
        std::memcpy(init.v, companion.init, sizeof(init.v));
        *companion.pointer = m_Vectors.FindOrInsert(companionName.index, init).v;
    }
}

// The shader sees the scale multiplied by the texel scale, while the offset passes through
// unchanged: scale 2 with texel scale 0.5 gives 1.
void PropertySheet::UpdateScaleOffset(const TexEnvEntry& entry) {
    if (entry.scaleOffset == nullptr) return;
    const TexEnv& env = *entry.texEnv;
    entry.scaleOffset[0] = env.GetScaleX() * env.GetTexelScaleX();
    entry.scaleOffset[1] = env.GetScaleY() * env.GetTexelScaleY();
    entry.scaleOffset[2] = env.GetOffsetX();
    entry.scaleOffset[3] = env.GetOffsetY();
}

// Layout is texel width and height in x and y, pixel width and height in z and w. Without a
// texture it returns to the ones a new companion starts with.
void PropertySheet::SetTexelSizeFromTexture(const TexEnvEntry& entry, Morva::Texture* texture) {
    if (entry.texelSize == nullptr) return;
    if (texture == nullptr) {
        entry.texelSize[0] = entry.texelSize[1] = entry.texelSize[2] = entry.texelSize[3] = 1.0f;
        return;
    }
    entry.texelSize[0] = texture->GetTexelSizeX();
    entry.texelSize[1] = texture->GetTexelSizeY();
    entry.texelSize[2] = float(texture->GetGLWidth());
    entry.texelSize[3] = float(texture->GetGLHeight());
}

// This just logs; the mismatched texture stays bound. A null texture, or a property declared for
// any dimension, is not checked.
void PropertySheet::ReportDimensionMismatch(int id, const TexEnv& env, Morva::Texture* texture) const {
    if (texture == nullptr || env.GetDeclaredDimension() == kTexEnvDimAny) return;
    int dimension = texture->GetDimension();
    if (dimension == env.GetDeclaredDimension()) return;
    FastPropertyName property;
    property.index = id;
    std::string message = std::string("Error assigning ") + GetTexEnvDimensionName(dimension) + " texture to " +
                          GetTexEnvDimensionName(env.GetDeclaredDimension()) + " texture property '" +
                          property.GetName() + "': Dimensions must match";
    EmitLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
}

// Shared by the setters that take a texture object. It leaves the scale and offset vector to the
// caller, because SetTextureWithScaleOffset still has to change the scale after binding.
TexEnv* PropertySheet::BindTexture(int id, Morva::Texture* texture, TexEnvEntry** outEntry) {
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    BindTexEnvCompanions(id, entry);
    if (texture != nullptr)
        entry.texEnv->SetTexture(int(texture->GetTextureID()), texture->GetDimension(), texture, entry.scaleOffset);
    else
        entry.texEnv->SetTexture(0, kTexEnvDimNone, nullptr, entry.scaleOffset);
    SetTexelSizeFromTexture(entry, texture);
    *outEntry = &entry;
    return entry.texEnv;
}

TexEnv* PropertySheet::SetTexture(int id, Morva::Texture* texture) {
    TexEnvEntry* entry = nullptr;
    TexEnv* env = BindTexture(id, texture, &entry);
    ReportDimensionMismatch(id, *env, texture);
    // Runs after the bind so that the vector is computed from the environment as it stands with
    // the new texture.
    UpdateScaleOffset(*entry);
    return env;
}

TexEnv* PropertySheet::SetRawTexture(int id, int rawTextureID, int width, int height, float texelSizeX,
                                     float texelSizeY, float texelScaleX, float texelScaleY) {
    // ID 0 means no texture and takes the ordinary null path, ignoring the size and scale
    // arguments.
    if (rawTextureID == 0) return SetTexture(id, nullptr);
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    BindTexEnvCompanions(id, entry);
    entry.texEnv->SetTexture(rawTextureID, kTexEnvDim2D, nullptr, entry.scaleOffset);
    // There is no texture object to ask, so the caller supplies the texel scale. It must be set
    // before UpdateScaleOffset, which multiplies by it.
    entry.texEnv->SetTexelScale(texelScaleX, texelScaleY);
    if (entry.texelSize != nullptr) {
        entry.texelSize[0] = texelSizeX;
        entry.texelSize[1] = texelSizeY;
        entry.texelSize[2] = float(width);
        entry.texelSize[3] = float(height);
    }
    UpdateScaleOffset(entry);
    return entry.texEnv;
}

TexEnv* PropertySheet::SetTextureWithScaleOffset(int id, Morva::Texture* texture, float scaleX, float scaleY,
                                                 float offsetX, float offsetY) {
    TexEnvEntry* entry = nullptr;
    TexEnv* env = BindTexture(id, texture, &entry);
    env->SetOffset(offsetX, offsetY);
    env->SetScale(scaleX, scaleY);
    // Must follow SetOffset and SetScale, since it reads both back from the environment.
    UpdateScaleOffset(*entry);
    SetTexelSizeFromTexture(*entry, texture);
    ReportDimensionMismatch(id, *env, texture);
    return env;
}

// Creates the texture entry if needed, so an offset can be set before a texture is assigned.
void PropertySheet::SetTextureOffset(int id, float x, float y) {
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    entry.texEnv->SetOffset(x, y);
    if (entry.scaleOffset != nullptr) {
        entry.scaleOffset[2] = x;
        entry.scaleOffset[3] = y;
    }
}

void PropertySheet::SetTextureScale(int id, float x, float y) {
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    entry.texEnv->SetScale(x, y);
    if (entry.scaleOffset != nullptr) {
        // The environment keeps the scale as given and the vector gets the product, so a later
        // change of texel scale can be applied again without compounding.
        entry.scaleOffset[0] = entry.texEnv->GetTexelScaleX() * x;
        entry.scaleOffset[1] = entry.texEnv->GetTexelScaleY() * y;
    }
}

void PropertySheet::SetTextureScaleOffsetComponent(int id, int index, float value) {
    if (index < 0 || index > 3) return;
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    entry.texEnv->SetScaleOffsetComponent(index, value);
    if (entry.scaleOffset == nullptr) return;
    // Indices 0 and 1 are scales and take the texel scale; 2 and 3 are offsets and do not. With a
    // Y texel scale of 0.5, value 3 is written as 1.5 at index 1 but as 3 at index 3.
    float scale = index == 0 ? entry.texEnv->GetTexelScaleX() : index == 1 ? entry.texEnv->GetTexelScaleY() : 1.0f;
    entry.scaleOffset[index] = value * scale;
}

float PropertySheet::FindFloat(int id) const {
    const float* found = m_Floats.Find(id);
    return found != nullptr ? *found : kSheetDefaultFloat;
}

const float* PropertySheet::FindVector(int id) const {
    const PropertyVector* found = m_Vectors.Find(id);
    return found != nullptr ? found->v : kSheetDefaultVector;
}

// There are three outcomes: a missing ID gives null and count 0, an entry set with no floats gives
// identity and count 0, and otherwise the pointer leads into the matrix store.
const float* PropertySheet::FindMatrix(int id, int* outCount) const {
    const MatrixEntry* found = m_Matrices.Find(id);
    if (found == nullptr) {
        *outCount = 0;
        return nullptr;
    }
    *outCount = int(found->count);
    return found->count != 0 ? &m_MatrixStore[found->start] : kSheetIdentityMatrix;
}

// Returns 0 both for a missing ID and for a stored 0, and GetBufferWithFallback treats the two
// alike.
uint64_t PropertySheet::FindBuffer(int id) const {
    const uint64_t* found = m_Buffers.Find(id);
    return found != nullptr ? *found : 0;
}

TexEnv* PropertySheet::FindTexEnv(int id) const {
    const TexEnvEntry* found = m_TexEnvs.Find(id);
    return found != nullptr ? found->texEnv : nullptr;
}

const PropertySheet::TexEnvEntry* PropertySheet::GetTexEnv(int id) const { return m_TexEnvs.Find(id); }

// Looks at this sheet alone; the global sheet and the built-in tables are not consulted.
bool PropertySheet::HasProperty(int id) const {
    return m_Floats.Find(id) != nullptr || m_Vectors.Find(id) != nullptr || m_Matrices.Find(id) != nullptr ||
           m_TexEnvs.Find(id) != nullptr || m_Buffers.Find(id) != nullptr;
}

int PropertySheet::GetMemoryEstimate() const {
    return int(344 + 8 * (m_Floats.size() + m_ColorProperties.size()) + 20 * m_Vectors.size() +
               12 * (m_Matrices.size() + m_Buffers.size()) + 28 * m_TexEnvs.size() + m_MatrixStore.size());
}

// Tries the given sheet, then the global one, then 0; props may be null. A built-in ID does not
// reach the sheets: it reads the x component of a built-in vector, or gives 0 when there is no
// device or the ID is not a valid vector slot, and the source is still reported as built-in.
float PropertySheet::GetFloatWithFallback(const PropertySheet* props, int id, int* outSource) {
    int source;
    float result = kSheetDefaultFloat;
    const float* found = nullptr;
    if (id == -1) {
        source = kPropertySourceNoID;
    } else if (IsBuiltinPropertyID(id)) {
        source = kPropertySourceBuiltin;
        BuiltinShaderParamValues* builtins = SheetBuiltinValues();
        if (builtins != nullptr && BuiltinPropertyKind(id) == 1 && BuiltinPropertySlot(id) < kBuiltinVectorParamCount)
            result = builtins->GetVectorParam(BuiltinPropertySlot(id))[0];
    } else if ((found = props != nullptr ? props->m_Floats.Find(id) : nullptr) != nullptr) {
        source = kPropertySourceSheet;
        result = *found;
    } else if ((found = s_GlobalPropertySheet != nullptr ? s_GlobalPropertySheet->m_Floats.Find(id) : nullptr) !=
               nullptr) {
        source = kPropertySourceGlobal;
        result = *found;
    } else {
        source = kPropertySourceDefault;
    }
    if (outSource != nullptr) *outSource = source;
    return result;
}

// Same order as GetFloatWithFallback. The result points at live storage or at the zero constant,
// so a later write to the property shows through it.
const float* PropertySheet::GetVectorWithFallback(const PropertySheet* props, int id, int* outSource) {
    int source;
    const float* result = kSheetDefaultVector;
    if (id == -1) {
        source = kPropertySourceNoID;
    } else if (IsBuiltinPropertyID(id)) {
        source = kPropertySourceBuiltin;
        BuiltinShaderParamValues* builtins = SheetBuiltinValues();
        if (builtins != nullptr && BuiltinPropertyKind(id) == 1 && BuiltinPropertySlot(id) < kBuiltinVectorParamCount)
            result = builtins->GetVectorParam(BuiltinPropertySlot(id));
    } else if (const PropertyVector* own = props != nullptr ? props->m_Vectors.Find(id) : nullptr) {
        source = kPropertySourceSheet;
        result = own->v;
    } else if (const PropertyVector* global =
                   s_GlobalPropertySheet != nullptr ? s_GlobalPropertySheet->m_Vectors.Find(id) : nullptr) {
        source = kPropertySourceGlobal;
        result = global->v;
    } else {
        source = kPropertySourceDefault;
    }
    if (outSource != nullptr) *outSource = source;
    return result;
}

const float* PropertySheet::GetMatrixWithFallback(const PropertySheet* props, int id, int requested, int* outCount,
                                                  int* outSource) {
    // Identity and built-in matrices hold 16 floats, so the count reported for them is capped at
    // 16 even when more were requested.
    int limited = std::min(requested, 16);
    int source = kPropertySourceDefault;
    const float* result = kSheetIdentityMatrix;
    int count = limited;
    // Writes count and result only when it accepts an entry, so a rejected sheet leaves the
    // identity default in place for the next attempt.
    auto takeEntry = [&](const PropertySheet* sheet) -> bool {
        if (sheet == nullptr) return false;
        const MatrixEntry* entry = sheet->m_Matrices.Find(id);
        // An entry with fewer floats than asked (for up to 16) is passed over.
        if (entry == nullptr || !(requested > 16 || int(entry->count) >= requested)) return false;
        // Asking for 16 passes over an entry of 12. Asking for 32 accepts one of 20 and reports
        // 20, so callers wanting more than 16 must respect the returned count. Asking for 9 from
        // 16 reports 9.
        count = std::min(int(entry->count), requested);
        result = entry->count != 0 ? &sheet->m_MatrixStore[entry->start] : kSheetIdentityMatrix;
        return true;
    };
    if (id == -1) {
        source = kPropertySourceNoID;
    } else if (IsBuiltinPropertyID(id)) {
        source = kPropertySourceBuiltin;
        BuiltinShaderParamValues* builtins = SheetBuiltinValues();
        if (builtins != nullptr && BuiltinPropertyKind(id) == 2 && BuiltinPropertySlot(id) < kBuiltinMatrixParamCount)
            result = builtins->GetMatrixParam(BuiltinPropertySlot(id)).GetPtr();
    } else if (takeEntry(props)) {
        source = kPropertySourceSheet;
    } else if (takeEntry(s_GlobalPropertySheet)) {
        source = kPropertySourceGlobal;
    }
    if (outCount != nullptr) *outCount = count;
    if (outSource != nullptr) *outSource = source;
    return result;
}

uint64_t PropertySheet::GetBufferWithFallback(const PropertySheet* props, int id, int* outSource) {
    int source = kPropertySourceDefault;
    uint64_t result = 0;
    if (id == -1) {
        source = kPropertySourceNoID;
    } else if (props != nullptr && props->FindBuffer(id) != 0) {
        source = kPropertySourceSheet;
        result = props->FindBuffer(id);
    } else if (s_GlobalPropertySheet != nullptr && s_GlobalPropertySheet->FindBuffer(id) != 0) {
        source = kPropertySourceGlobal;
        result = s_GlobalPropertySheet->FindBuffer(id);
    }
    if (outSource != nullptr) *outSource = source;
    return result;
}

// An environment is taken only if it is usable for the requested dimension; otherwise the search
// moves on. The source is rewritten along the way and ends up naming the step that gave the
// result.
TexEnv* PropertySheet::GetTextureWithFallback(const PropertySheet* props, int id, int dimension, int* outSource) {
    int source = kPropertySourceDefault;
    TexEnv* result = nullptr;
    BuiltinShaderParamValues* builtins = SheetBuiltinValues();
    auto builtinEnv = [&](int builtinID) -> TexEnv* {
        if (builtins == nullptr || BuiltinPropertyKind(builtinID) != 3 ||
            BuiltinPropertySlot(builtinID) >= kBuiltinTexEnvParamCount)
            return nullptr;
        TexEnv& env = builtins->GetTexEnvParam(BuiltinPropertySlot(builtinID));
        return env.IsUsable(dimension) ? &env : nullptr;
    };
    auto globalEnv = [&](int globalID) -> TexEnv* {
        TexEnv* env = s_GlobalPropertySheet != nullptr ? s_GlobalPropertySheet->FindTexEnv(globalID) : nullptr;
        return env != nullptr && env->IsUsable(dimension) ? env : nullptr;
    };
    if (IsBuiltinPropertyID(id)) {
        source = kPropertySourceBuiltin;
        result = builtinEnv(id);
    }
    // A built-in ID that gave nothing skips the sheets and goes straight to the default texture.
    if (result == nullptr && id != -1 && !IsBuiltinPropertyID(id)) {
        if (TexEnv* own = props != nullptr ? props->FindTexEnv(id) : nullptr) {
            source = kPropertySourceSheet;
            if (own->IsUsable(dimension)) {
                result = own;
            } else {
                // The sheet has the property but nothing usable in it, so the default texture name
                // it declares is tried, as a built-in or a global property.
                int reference = own->GetDefaultTextureName();
                if (IsBuiltinPropertyID(reference)) {
                    source = kPropertySourceBuiltin;
                    result = builtinEnv(reference);
                } else {
                    source = kPropertySourceGlobal;
                    result = reference != -1 ? globalEnv(reference) : nullptr;
                }
            }
        }
        // Reached when the sheet lacks the ID or its declared default led nowhere; the global
        // entry under the original ID is the last try before the default texture.
        if (result == nullptr) {
            source = kPropertySourceGlobal;
            result = globalEnv(id);
        }
    }
    if (result == nullptr) {
        source = kPropertySourceDefault;
        result = GetDefaultTexEnv(dimension);
    }
    if (outSource != nullptr) *outSource = source;
    return result;
}

// Reports what is bound without filtering by dimension or using default textures. An entry in the
// sheet hides the global one even if no texture is bound to it, and both outputs are -1 when no
// entry exists.
void PropertySheet::GetTexEnvDimensionAndTexGen(const PropertySheet* props, int id, int* outDimension, int* outTexGen) {
    const TexEnv* env = nullptr;
    if (IsBuiltinPropertyID(id)) {
        BuiltinShaderParamValues* builtins = SheetBuiltinValues();
        if (builtins != nullptr && BuiltinPropertyKind(id) == 3 && BuiltinPropertySlot(id) < kBuiltinTexEnvParamCount)
            env = &builtins->GetTexEnvParam(BuiltinPropertySlot(id));
    } else if (id != -1) {
        env = props != nullptr ? props->FindTexEnv(id) : nullptr;
        if (env == nullptr && s_GlobalPropertySheet != nullptr) env = s_GlobalPropertySheet->FindTexEnv(id);
    }
    *outDimension = env != nullptr ? env->GetBoundDimension() : -1;
    *outTexGen = env != nullptr ? env->GetTexGen() : -1;
}

PropertySheet* GetGlobalProperties() { return s_GlobalPropertySheet; }

TexEnv* GetDefaultTexEnv(int dimension) {
    // A dimension outside the table is served by the entry for any dimension. The result is null
    // until StaticInitialize has run.
    if (dimension < 0 || dimension > 5) dimension = kTexEnvDimAny;
    return s_DefaultTexEnvs[dimension];
}

void StaticInitialize() {
    // Repeated calls do nothing until StaticCleanup resets the flag, so the global sheet and
    // default environments are not created twice.
    if (s_SheetStaticsInitialized) return;
    s_SheetStaticsInitialized = true;
    s_GlobalPropertySheet = new PropertySheet();
    for (int dimension = 0; dimension < 6; ++dimension) {
        TexEnv* env = new TexEnv();
        // The defaults carry texture ID 0 but their own dimension, and no scale and offset vector,
        // since they belong to no sheet.
        env->SetTexture(0, dimension, nullptr, nullptr);
        env->SetDeclaredDimension(dimension);
        s_DefaultTexEnvs[dimension] = env;
    }
    SetGlobalMaximumLOD(INT_MAX);
}

void StaticCleanup() {
    // The global sheet is released, not deleted, because it is a shared object that others may
    // still hold; the default environments are owned here and deleted.
    if (s_GlobalPropertySheet != nullptr) s_GlobalPropertySheet->Release();
    // With the pointer null, the fallback getters skip the global step, so lookups after cleanup
    // still return defaults.
    s_GlobalPropertySheet = nullptr;
    for (TexEnv*& env : s_DefaultTexEnvs) {
        delete env;
        env = nullptr;
    }
    s_SheetStaticsInitialized = false;
    CurrentShaderName.clear();
    ResetGrabTextures();
    CleanupShaderNameTables();
}

}  // namespace Tintora
