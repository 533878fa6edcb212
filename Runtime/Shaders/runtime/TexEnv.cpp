/*
 * Holds the value of one texture property and flattens it into the record device code reads.
 * Setters store fields and mirror tiling into a 4x4 matrix; the Prepare methods later combine
 * texture ID, matrix and texel scale into a TexEnvData. An environment is also an entry in the
 * user list of the texture it shows, so assigning, copying and destroying go through one register
 * and unregister pair. A zero texture ID is replaced in two stages, by the named default at
 * assignment and by the per-dimension table at preparation. A separate function unpacks combiner
 * words.
 */
#include "Runtime/Shaders/runtime/TexEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

namespace {
// Scale sits in elements 0 and 5 and translation in 12 and 13, the layout that SetScale and
// SetOffset write.
const float kTexEnvIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The effective texture of a default-texture reference: a device built-in or the global sheet's.
int TexEnvDefaultTextureID(int defaultName) {
    if (defaultName == -1) return 0;
    FastPropertyName name;
    name.index = defaultName;
    // A built-in name is read from the device and any other name from the global sheet. No device,
    // or a built-in that is not a texture environment, gives 0.
    if (name.IsBuiltin()) {
        if (!IsGfxDevice() || !name.IsBuiltinTexEnv()) return 0;
        return GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(name.BuiltinIndex()).GetEffectiveTextureID();
    }
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        if (const Tintora::TexEnv* env = global->FindTexEnv(defaultName)) return env->GetEffectiveTextureID();
    return 0;
}
}  // namespace

const char* GetTexEnvDimensionName(int dimension) {
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    // The table order must follow TexEnvDimension, because the code is the index.
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "unknown";
}

namespace Tintora {

TexEnv::TexEnv() { SetToDefaults(); }

TexEnv::TexEnv(const ParserTexEnvDefault& parsed) {
    // Defaults come first because the parsed record sets only some of the fields.
    SetToDefaults();
    m_BoundDimension = m_DeclaredDimension = parsed.textureDimension;
    m_DefaultTextureName = FastPropertyName(parsed.textureName).index;
    if (parsed.textureMatrixName != nullptr && parsed.textureMatrixName[0] != '\0') {
        m_MatrixName = FastPropertyName(parsed.textureMatrixName).index;
        // A named matrix is looked up at preparation, so its content cannot be taken for identity
        // here.
        m_IdentityMatrix = false;
    }
    m_TexGen = parsed.texGenMode;
}

// Overwrites the texture pointer without leaving that texture's user list, so it suits only an
// object that is not registered yet, as in the constructors.
void TexEnv::SetToDefaults() {
    m_BoundDimension = kTexEnvDimNone;
    m_DeclaredDimension = kTexEnvDimAny;
    m_AssignedTextureID = 0;
    m_EffectiveTextureID = 0;
    m_Texture = nullptr;
    m_TextureUserIndex = -1;
    m_Owner = nullptr;
    m_ScaleOffsetVector = nullptr;
    m_TexelScale[0] = m_TexelScale[1] = 1.0f;
    m_MipBias = 0.0f;
    std::memcpy(m_Matrix, kTexEnvIdentity, sizeof(m_Matrix));
    m_MatrixName = -1;
    m_Scale[0] = m_Scale[1] = 1.0f;
    m_Offset[0] = m_Offset[1] = 0.0f;
    m_IdentityMatrix = true;
    m_TexGen = kTexGenDisabled;
    m_DefaultTextureName = -1;
}

// The texture's list was handed a pointer to this object, so the entry has to go before the object
// does.
TexEnv::~TexEnv() { UnregisterFromTexture(); }

void TexEnv::RegisterWithTexture(Morva::Texture* texture) {
    // The same texture keeps its existing list entry, and null after null does nothing.
    if (m_Texture == texture) return;
    UnregisterFromTexture();
    if (texture != nullptr) texture->RegisterTexEnv(this);
}

void TexEnv::UnregisterFromTexture() {
    // The index is passed before ClearTextureUser resets it to -1.
    if (m_Texture != nullptr) m_Texture->RemoveTexEnvUser(this, m_TextureUserIndex);
    ClearTextureUser();
}

// Copies the value but not the links: the owner and the scale-offset vector belong to the other
// environment's sheet, so they become null and the caller sets them again.
void TexEnv::CopyFrom(const TexEnv& other) {
    m_BoundDimension = other.m_BoundDimension;
    m_DeclaredDimension = other.m_DeclaredDimension;
    m_AssignedTextureID = other.m_AssignedTextureID;
    m_EffectiveTextureID = other.m_EffectiveTextureID;
    m_TexelScale[0] = other.m_TexelScale[0];
    m_TexelScale[1] = other.m_TexelScale[1];
    m_MipBias = other.m_MipBias;
    std::memcpy(m_Matrix, other.m_Matrix, sizeof(m_Matrix));
    m_MatrixName = other.m_MatrixName;
    m_Scale[0] = other.m_Scale[0];
    m_Scale[1] = other.m_Scale[1];
    m_Offset[0] = other.m_Offset[0];
    m_Offset[1] = other.m_Offset[1];
    m_IdentityMatrix = other.m_IdentityMatrix;
    m_TexGen = other.m_TexGen;
    m_DefaultTextureName = other.m_DefaultTextureName;
    m_Owner = nullptr;
    m_ScaleOffsetVector = nullptr;
    // Makes an entry of its own; the other object's user index names the other's place in the
    // list.
    RegisterWithTexture(other.m_Texture);
}

void TexEnv::SetTexture(int textureID, int dimension, Morva::Texture* texture, float* scaleOffsetVector) {
    m_ScaleOffsetVector = scaleOffsetVector;
    m_AssignedTextureID = textureID;
    // The assigned ID keeps the caller's 0, so IsUsable still reports no texture while the
    // effective ID can already name the default.
    m_EffectiveTextureID = textureID != 0 ? textureID : TexEnvDefaultTextureID(m_DefaultTextureName);
    m_BoundDimension = dimension;
    m_TexelScale[0] = m_TexelScale[1] = 1.0f;
    m_MipBias = 0.0f;
    // Without a texture the environment leaves its former texture's user list too, so that texture's
    // later scale and bias changes do not reach a property that no longer shows it.
    RegisterWithTexture(texture);
    if (texture == nullptr) return;
    m_TexelScale[0] = texture->GetUVScaleX();
    m_TexelScale[1] = texture->GetUVScaleY();
    m_MipBias = texture->GetMipBias();
    int textureDimension = texture->GetDimension();
    // A mismatch is logged and the assignment stands. A cubemap (4) given to a property declared
    // 2D (2) logs "Error assigning cubemap texture to 2D texture property"; a property declared
    // any (5) takes each dimension silently.
    if (m_DeclaredDimension != kTexEnvDimAny && m_DeclaredDimension != textureDimension) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Error assigning %s texture to %s texture property: Dimensions must match",
                      GetTexEnvDimensionName(textureDimension), GetTexEnvDimensionName(m_DeclaredDimension));
        EmitLogMessage(message, 0, "", 0, kLogModeError, 0, 0);
    }
}

void TexEnv::SetTextureInfo(int textureID, float texelScaleX, float texelScaleY) {
    // Replaces the effective ID alone; the assigned ID and bound dimension stay as last set.
    m_EffectiveTextureID = textureID;
    m_MipBias = 0.0f;
    UnregisterFromTexture();
    m_TexelScale[0] = texelScaleX;
    m_TexelScale[1] = texelScaleY;
    m_ScaleOffsetVector = nullptr;
}

void TexEnv::MarkOwnerPropertiesChanged() {
    if (m_Owner != nullptr && m_Owner->GetOwner() != nullptr) m_Owner->GetOwner()->OnSheetPropertiesChanged();
}

void TexEnv::SetMipBias(float bias) {
    m_MipBias = bias;
    MarkOwnerPropertiesChanged();
}

void TexEnv::SetTexelScale(float x, float y) {
    m_TexelScale[0] = x;
    m_TexelScale[1] = y;
    // The linked vector holds tiling times texel scale, then the plain offset: a scale of 2 with a
    // texel scale of 0.5 stores 1.
    if (m_ScaleOffsetVector != nullptr) {
        m_ScaleOffsetVector[0] = m_Scale[0] * x;
        m_ScaleOffsetVector[1] = m_Scale[1] * y;
        m_ScaleOffsetVector[2] = m_Offset[0];
        m_ScaleOffsetVector[3] = m_Offset[1];
    }
    MarkOwnerPropertiesChanged();
}

void TexEnv::SetScale(float x, float y) {
    // Values within 1e-6 of one become exactly one. The identity flag is not set back to true
    // here, since an offset or a set matrix may still make the matrix differ.
    if (std::fabs(x - 1.0f) < 1e-6f && std::fabs(y - 1.0f) < 1e-6f) {
        m_Scale[0] = m_Scale[1] = 1.0f;
    } else {
        m_Scale[0] = x;
        m_Scale[1] = y;
        m_IdentityMatrix = false;
    }
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
}

void TexEnv::SetOffset(float x, float y) {
    if (std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f) {
        m_Offset[0] = m_Offset[1] = 0.0f;
    } else {
        m_Offset[0] = x;
        m_Offset[1] = y;
        m_IdentityMatrix = false;
    }
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

// Components 0 to 3 are scale x, scale y, offset x and offset y. Unlike SetScale and SetOffset,
// values near the neutral ones are stored as given.
void TexEnv::SetScaleOffsetComponent(int index, float value) {
    m_IdentityMatrix = false;
    float* components[4] = {&m_Scale[0], &m_Scale[1], &m_Offset[0], &m_Offset[1]};
    if (index >= 0 && index < 4) *components[index] = value;
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

void TexEnv::SetMatrix(const float* matrix) {
    // PrepareMatrix prefers a named matrix, so the name must go for these 16 floats to take
    // effect.
    m_MatrixName = -1;
    std::memcpy(m_Matrix, matrix, sizeof(m_Matrix));
    m_IdentityMatrix = false;
}

void TexEnv::PrepareTextureID(int nameID, TexEnvData* out) {
    if (m_EffectiveTextureID == 0) {
        // The result is stored, so a nonzero default is fetched once and kept until another setter
        // replaces it.
        m_EffectiveTextureID = GetBuiltinDefaultTexture(m_DeclaredDimension);
        if (m_BoundDimension == kTexEnvDimNone || m_BoundDimension == kTexEnvDimAny) m_BoundDimension = kTexEnvDim2D;
    }
    out->textureID = m_EffectiveTextureID;
    out->nameID = nameID;
    // Only the low byte is rewritten: a cubemap (4) with cube-normal generation (5) gives 0x54.
    // The high byte passes through, so the caller must have initialised it.
    out->flags = uint16_t((out->flags & ~0xFFu) | (m_BoundDimension & 0xF) | ((m_TexGen & 0xF) << 4));
    out->mipBias = m_MipBias;
}

void TexEnv::PrepareMatrix(int matrixName, const PropertySheet* props, float* outMatrix, bool* outIdentity) const {
    int lookup = matrixName != -1 ? matrixName : m_MatrixName;
    if (lookup != -1) {
        int count = 0;
        int source = 0;
        const float* values = PropertySheet::GetMatrixWithFallback(props, lookup, 16, &count, &source);
        // Identity goes in first, so a property with fewer than 16 values leaves the remaining
        // elements at identity.
        std::memcpy(outMatrix, kTexEnvIdentity, sizeof(kTexEnvIdentity));
        std::memcpy(outMatrix, values, sizeof(float) * size_t(count));
        *outIdentity = false;
    } else {
        std::memcpy(outMatrix, m_Matrix, sizeof(m_Matrix));
        *outIdentity = m_IdentityMatrix;
    }
    // Scales the x and y outputs, translation included: scale 2 and offset 0.5 under a texel scale
    // of 0.5 become 1 in element 0 and 0.25 in element 12.
    if (m_TexelScale[0] != 1.0f || m_TexelScale[1] != 1.0f) {
        for (int i = 0; i < 16; i += 4) {
            outMatrix[i] *= m_TexelScale[0];
            outMatrix[i + 1] *= m_TexelScale[1];
        }
        *outIdentity = false;
    }
}

void TexEnv::PrepareData(int nameID, int matrixName, const PropertySheet* props, TexEnvData* out) {
    // PrepareTextureID keeps the high flag bits it finds, so the record must be zeroed before it
    // runs.
    std::memset(out, 0, sizeof(*out));
    PrepareTextureID(nameID, out);
    bool identity = false;
    PrepareMatrix(matrixName, props, out->matrix, &identity);
    if (identity) out->flags |= kTexEnvDataIdentityFlag;
}

void TexEnv::SetBuiltinTexture(TexEnv& env, Morva::Texture* texture, float* outTexelSize, int vectorIndex) {
    if (texture == nullptr) {
        env.SetTexture(0, 0, nullptr, nullptr);
        return;
    }
    env.SetTexture(int(texture->GetTextureID()), texture->GetDimension(), texture, nullptr);
    float size[4] = {texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                     float(texture->GetGLHeight())};
    if (outTexelSize != nullptr) std::memcpy(outTexelSize, size, sizeof(size));
    if (vectorIndex != -1 && IsGfxDevice())
        std::memcpy(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(vectorIndex), size, sizeof(size));
}

}  // namespace Tintora

// Bits 0-7 hold the second operand, 16-23 the first, and 24-31 the scale. For 0x01050004 that
// gives scale 1, first source 1 and second source 0, both with modifier 1, and operation 0.
void DecodeTextureCombiner(uint32_t combiner, int& operation, int sources[3], int modifiers[3], int& scale,
                           bool signedMultiplyAdd) {
    sources[0] = int((combiner >> 16) & 3u);
    modifiers[0] = int((combiner >> 18) & 0x3Fu);
    sources[1] = int(combiner & 3u);
    modifiers[1] = int((combiner >> 2) & 0x3Fu);
    scale = int(combiner >> 24);
    // Bit 15 selects the three-operand form, in which bits 8-14 describe a third operand and the
    // operation instead of an operation number.
    if ((combiner & 0x8000u) == 0) {
        operation = int((combiner >> 8) & 0xFFu);
        sources[2] = modifiers[2] = 0;
        return;
    }
    sources[2] = int((combiner >> 8) & 3u);
    // The middle operand is always taken as alpha; its one-minus bit is kept.
    modifiers[2] = int(((combiner >> 11) & 3u) << 1) | 1;
    // With the other bits clear, 0x8000 is lerp, 0xA000 multiply-add, 0xC000 the signed form and
    // 0xE000 multiply-subtract.
    switch ((combiner >> 13) & 3u) {
        case 0:
            operation = kCombinerLerp;
            break;
        case 1:
            operation = kCombinerMultiplyAdd;
            break;
        case 2:
            operation = signedMultiplyAdd ? kCombinerMultiplyAddSigned : kCombinerLerp;
            break;
        default:
            operation = kCombinerMultiplySubtract;
            break;
    }
}

namespace {
// Indexed by TexEnvDimension. Environments keep the nonzero ID they read from here, so a later
// change does not reach them.
int s_BuiltinDefaultTextures[6] = {0, 0, 0, 0, 0, 0};
}

int GetBuiltinDefaultTexture(int dimension) {
    // 0 for a dimension the device cannot sample (3D without volume textures).
    return dimension >= 0 && dimension < 6 ? s_BuiltinDefaultTextures[dimension] : 0;
}

void SetBuiltinDefaultTexture(int dimension, int textureID) {
    if (dimension >= 0 && dimension < 6) s_BuiltinDefaultTextures[dimension] = textureID;
}

bool IsCombinerTextureDimensionSupported(int, int dimension, int) {
    return dimension != kTexEnvDim3D || GetGraphicsCaps().has3DTexture;
}
