#pragma once
// Texture environments: the value of one texture property (which texture, tiling, texel scale, mip
// bias, texture matrix, texture-coordinate generation, the default texture), and the packed
// texture-combiner word of fixed-function stages.

#include <cstdint>

namespace Morva {
class Texture;
}

// Texture dimension codes: 0 none, 1 1D, 2 2D, 3 3D, 4 cubemap, 5 any.
enum TexEnvDimension {
    kTexEnvDimNone = 0,
    kTexEnvDim1D = 1,
    kTexEnvDim2D = 2,
    kTexEnvDim3D = 3,
    kTexEnvDimCube = 4,
    kTexEnvDimAny = 5,
};
// The name a dimension code has in messages ("NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" else).
const char* GetTexEnvDimensionName(int dimension);

// Texture-coordinate generation modes.
enum TexGenMode {
    kTexGenDisabled = 0,
    kTexGenSphereMap,
    kTexGenObject,
    kTexGenEyeLinear,
    kTexGenCubeReflect,
    kTexGenCubeNormal
};

namespace Tintora {

class PropertySheet;

// The parsed default of a texture property.
struct ParserTexEnvDefault {
    const char* textureMatrixName = "";
    const char* textureName = "";
    int textureDimension = kTexEnvDimAny;
    int texGenMode = kTexGenDisabled;
};

// The flat texture binding record handed to device code.
struct TexEnvData {
    int32_t textureID;
    int32_t nameID;
    float mipBias;
    uint16_t flags;  // bits 0-3 bound dimension, 4-7 texgen mode, bit 8 identity matrix
    float matrix[16];
};
enum { kTexEnvDataIdentityFlag = 0x100 };

class TexEnv {
  public:
    TexEnv();
    explicit TexEnv(const ParserTexEnvDefault& parsed);
    TexEnv(const TexEnv&) = delete;
    TexEnv& operator=(const TexEnv&) = delete;
    ~TexEnv();

    void CopyFrom(const TexEnv& other);

    void SetTexture(int textureID, int dimension, Morva::Texture* texture, float* scaleOffsetVector);
    void SetTextureInfo(int textureID, float texelScaleX, float texelScaleY);
    void SetTexGen(int mode) { m_TexGen = mode; }
    void SetMipBias(float bias);
    void SetTexelScale(float x, float y);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetScaleOffsetComponent(int index, float value);
    void SetMatrix(const float* matrix);
    void SetOwner(PropertySheet* owner) { m_Owner = owner; }
    void SetScaleOffsetVector(float* vector) { m_ScaleOffsetVector = vector; }
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = dimension; }
    void SetDefaultTextureName(int propertyID) { m_DefaultTextureName = propertyID; }
    // The texture's side of its user list: the environment's back-pointer and its index in that list.
    void SetTextureUser(Morva::Texture* texture, int index) {
        m_Texture = texture;
        m_TextureUserIndex = index;
    }
    void SetTextureUserIndex(int index) { m_TextureUserIndex = index; }
    void ClearTextureUser() {
        m_Texture = nullptr;
        m_TextureUserIndex = -1;
    }
    int GetTextureUserIndex() const { return m_TextureUserIndex; }

    void PrepareData(int nameID, int matrixName, const PropertySheet* props, TexEnvData* out);
    void PrepareTextureID(int nameID, TexEnvData* out);
    void PrepareMatrix(int matrixName, const PropertySheet* props, float* outMatrix, bool* outIdentity) const;

    // A device built-in environment: binds the texture (or none) and writes its size vector to out and to
    // the device's built-in vector at vectorIndex (-1 none).
    static void SetBuiltinTexture(TexEnv& env, Morva::Texture* texture, float* outTexelSize, int vectorIndex);

    int GetBoundDimension() const { return m_BoundDimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    int GetAssignedTextureID() const { return m_AssignedTextureID; }
    int GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    Morva::Texture* GetRegisteredTexture() const { return m_Texture; }
    PropertySheet* GetOwner() const { return m_Owner; }
    const float* GetScaleOffsetVector() const { return m_ScaleOffsetVector; }
    float GetTexelScaleX() const { return m_TexelScale[0]; }
    float GetTexelScaleY() const { return m_TexelScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetMatrix() const { return m_Matrix; }
    int GetMatrixName() const { return m_MatrixName; }
    float GetScaleX() const { return m_Scale[0]; }
    float GetScaleY() const { return m_Scale[1]; }
    float GetOffsetX() const { return m_Offset[0]; }
    float GetOffsetY() const { return m_Offset[1]; }
    bool IsIdentityMatrix() const { return m_IdentityMatrix; }
    int GetTexGen() const { return m_TexGen; }
    int GetDefaultTextureName() const { return m_DefaultTextureName; }
    // Usable for a lookup of that dimension: a texture is assigned and the dimension fits (5 any).
    bool IsUsable(int requestedDimension) const {
        return m_AssignedTextureID != 0 &&
               (requestedDimension == kTexEnvDimAny || m_BoundDimension == requestedDimension);
    }

  private:
    void MarkOwnerPropertiesChanged();
    void RegisterWithTexture(Morva::Texture* texture);
    void UnregisterFromTexture();
    void SetToDefaults();

    int m_BoundDimension;
    int m_DeclaredDimension;
    int m_AssignedTextureID;
    int m_EffectiveTextureID;
    Morva::Texture* m_Texture;
    int m_TextureUserIndex;
    PropertySheet* m_Owner;
    float* m_ScaleOffsetVector;
    float m_TexelScale[2];
    float m_MipBias;
    float m_Matrix[16];
    int m_MatrixName;
    float m_Scale[2];
    float m_Offset[2];
    bool m_IdentityMatrix;
    int m_TexGen;
    int m_DefaultTextureName;
};

}  // namespace Tintora

// Texture-combiner operations after decoding.
enum CombinerOperation {
    kCombinerReplace = 0,
    kCombinerModulate = 1,
    kCombinerAdd = 2,
    kCombinerAddSigned = 3,
    kCombinerSubtract = 4,
    kCombinerLerp = 5,
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerMultiplyAdd = 8,
    kCombinerMultiplySubtract = 9,
    kCombinerMultiplyAddSigned = 10,
};
// Splits a combiner word into its operation, three sources with their modifiers (bit 0 alpha,
// bit 1 one-minus) and its scale. Without signedMultiplyAdd the signed multiply-add form decodes as lerp.
void DecodeTextureCombiner(uint32_t combiner, int& operation, int sources[3], int modifiers[3], int& scale,
                           bool signedMultiplyAdd);
// The device texture ID of the built-in default texture of a dimension (0 until the cameras' start-up
// fills the table with SetBuiltinDefaultTexture).
int GetBuiltinDefaultTexture(int dimension);
void SetBuiltinDefaultTexture(int dimension, int textureID);
// False only for 3D textures on a device without 3D texture support.
bool IsCombinerTextureDimensionSupported(int stage, int dimension, int texGen);
