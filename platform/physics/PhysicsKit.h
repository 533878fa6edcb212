#pragma once
// The physics kit: the SDK, scenes, actors, shapes, materials, reports and queries that the 3D
// physics components call, implemented over Bullet (see README.md for where Bullet departs from the
// kit's model). Main thread only; reports run on the calling thread inside fetchResults and the
// queries. Nothing here includes Bullet: its objects stay inside the kit's sources.

#include <cstddef>
#include <cstdint>
#include <vector>

struct NxVec3 {
    float x, y, z;
};
struct NxQuat {
    float x, y, z, w;  // identity (0, 0, 0, 1)
};
// A rigid pose: rotation, then translation.
struct NxPose {
    NxQuat q = {0, 0, 0, 1};
    NxVec3 t = {0, 0, 0};
};
struct NxBounds3 {
    NxVec3 min, max;
};
struct NxRay {
    NxVec3 orig, dir;  // dir is a unit vector
};
struct NxSphere {
    NxVec3 center;
    float radius;
};
struct NxCapsule {
    NxVec3 p0, p1;  // the end points of the inner segment
    float radius;
};

constexpr uint32_t NX_PHYSICS_SDK_VERSION = 0x2080300;

enum NxErrorCode {
    NXE_NO_ERROR = 0,
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY = 3,
    NXE_INTERNAL_ERROR = 4,
    NXE_ASSERTION = 5,
    NXE_DB_INFO = 205,
    NXE_DB_WARNING = 206,
    NXE_DB_PRINT = 208,
};
enum NxAssertResponse { NX_AR_CONTINUE = 0, NX_AR_IGNORE = 1, NX_AR_BREAKPOINT = 2 };

// What the engine hands the kit: memory (every byte the kit and Bullet allocate comes from here) and
// its error stream.
class NxUserAllocator {
  public:
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line) = 0;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) = 0;
    virtual void* malloc(size_t size) = 0;
    virtual void* malloc(size_t size, int type) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
    virtual void check() = 0;

  protected:
    ~NxUserAllocator() = default;
};
class NxUserOutputStream {
  public:
    virtual void reportError(NxErrorCode code, const char* message, const char* file, int line) = 0;
    virtual NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;

  protected:
    ~NxUserOutputStream() = default;
};

// SDK parameters (numbers as the engine writes them).
enum NxParameter {
    NX_PENALTY_FORCE = 0,
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_DYN_FRICT_SCALING = 5,
    NX_STA_FRICT_SCALING = 6,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_CCD_EPSILON = 91,
    NX_PARAMS_NUM_VALUES = 128,
};

struct NxPhysicsSDKDesc {
    uint32_t hwPageSize = 65536;
    uint32_t hwPageMax = 256;
    uint32_t hwConvexMax = 2048;
    uint32_t flags = 0;
    uint32_t cookerThreadMask = 0x80000000u;
    uint32_t gpuHeapSize = 128;
    uint32_t meshCacheSize = 0xffffffffu;
};

// Force modes, passed through from the engine unchanged.
enum NxForceMode {
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5,
};

// Body flags.
enum NxBodyFlag : uint32_t {
    NX_BF_DISABLE_GRAVITY = 1u << 0,
    NX_BF_FROZEN_POS_X = 1u << 1,
    NX_BF_FROZEN_POS_Y = 1u << 2,
    NX_BF_FROZEN_POS_Z = 1u << 3,
    NX_BF_FROZEN_ROT_X = 1u << 4,
    NX_BF_FROZEN_ROT_Y = 1u << 5,
    NX_BF_FROZEN_ROT_Z = 1u << 6,
    NX_BF_FROZEN = 0x7eu,
    NX_BF_KINEMATIC = 1u << 7,
    NX_BF_VISUALIZATION = 1u << 8,
    NX_BF_ENERGY_SLEEP_TEST = 1u << 11,
};

// Shape flags.
enum NxShapeFlag : uint32_t {
    NX_TRIGGER_ON_ENTER = 1u << 0,
    NX_TRIGGER_ON_LEAVE = 1u << 1,
    NX_TRIGGER_ON_STAY = 1u << 2,
    NX_TRIGGER_ENABLE = 7u,
    NX_SF_VISUALIZATION = 1u << 3,
    NX_SF_DISABLE_COLLISION = 1u << 4,
    NX_SF_DISABLE_RAYCASTING = 1u << 6,
    NX_SF_DYNAMIC_DYNAMIC_CCD = 1u << 13,
};

// Contact pair events (actor-group pair flags and reported events).
enum NxContactPairFlag : uint32_t {
    NX_IGNORE_PAIR = 1u << 0,
    NX_NOTIFY_ON_START_TOUCH = 1u << 1,
    NX_NOTIFY_ON_END_TOUCH = 1u << 2,
    NX_NOTIFY_ON_TOUCH = 1u << 3,
};
// Trigger status.
enum NxTriggerFlag : uint32_t { NX_TRIGGER_STATUS_ENTER = 1, NX_TRIGGER_STATUS_LEAVE = 2, NX_TRIGGER_STATUS_STAY = 4 };

enum NxCombineMode { NX_CM_AVERAGE = 0, NX_CM_MIN = 1, NX_CM_MULTIPLY = 2, NX_CM_MAX = 3 };
enum NxMaterialFlag : uint32_t { NX_MF_ANISOTROPIC = 1u << 0, NX_MF_DISABLE_FRICTION = 1u << 4 };

enum NxShapeType {
    NX_SHAPE_SPHERE = 1,
    NX_SHAPE_BOX = 2,
    NX_SHAPE_CAPSULE = 3,
    NX_SHAPE_WHEEL = 4,
    NX_SHAPE_CONVEX = 5,
    NX_SHAPE_MESH = 6,
    NX_SHAPE_HEIGHTFIELD = 7,
};

// Height fields: rows along the shape's local x, columns along its local z; a sample is 32 bits: the
// signed 16-bit height in bits 0-15, two 7-bit material indices and the tessellation flag above.
enum NxHeightFieldFormat { NX_HF_S16_TM = 1 };
struct NxHeightFieldDesc {
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    NxHeightFieldFormat format = NX_HF_S16_TM;
    uint32_t sampleStride = 4;
    const void* samples = nullptr;
    float verticalExtent = 0;
    float thickness = 0;
    float convexEdgeThreshold = 0;
    uint32_t flags = 0;
    // At least 2 x 2 samples (each side at most 4096), a stride of at least 4 bytes, samples given.
    bool isValid() const;
};
class NxHeightField;

// The byte stream cooked meshes are written to and read from (the engine's MemoryStream). Values are
// in the machine's byte order. A typed read that cannot be served answers 0; readBuffer answers
// whether it read.
class NxStream {
  public:
    virtual ~NxStream() = default;
    virtual uint8_t readByte() const = 0;
    virtual uint16_t readWord() const = 0;
    virtual uint32_t readDword() const = 0;
    virtual float readFloat() const = 0;
    virtual double readDouble() const = 0;
    virtual bool readBuffer(void* buffer, uint32_t size) const = 0;
    virtual NxStream& storeByte(uint8_t value) = 0;
    virtual NxStream& storeWord(uint16_t value) = 0;
    virtual NxStream& storeDword(uint32_t value) = 0;
    virtual NxStream& storeFloat(float value) = 0;
    virtual NxStream& storeDouble(double value) = 0;
    virtual NxStream& storeBuffer(const void* buffer, uint32_t size) = 0;
};

// Mesh description flags.
enum NxMeshFlags : uint32_t { NX_MF_FLIPNORMALS = 1u << 0, NX_MF_16_BIT_INDICES = 1u << 1 };
enum NxConvexFlags : uint32_t {
    NX_CF_FLIPNORMALS = 1u << 0,
    NX_CF_16_BIT_INDICES = 1u << 1,
    NX_CF_COMPUTE_CONVEX = 1u << 2
};
// Mesh shape flags.
enum NxMeshShapeFlag : uint32_t { NX_MESH_SMOOTH_SPHERE_COLLISIONS = 1u << 0 };

struct NxTriangleMeshDesc {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;
    uint32_t materialIndexStride = 0;
    const void* materialIndices = nullptr;
    uint32_t heightFieldVerticalAxis = 255;  // none
    float heightFieldVerticalExtent = 0;
    float convexEdgeThreshold = 0.001f;
};
struct NxConvexMeshDesc {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;
};

// Cooking writes the kit's own cooked form into the stream: a triangle mesh keeps its positions and
// triangles (winding flipped with NX_MF_FLIPNORMALS); a convex mesh keeps the hull of its points.
// False (and nothing usable written) for empty, out-of-range or non-finite input.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
enum NxShapesType { NX_STATIC_SHAPES = 1, NX_DYNAMIC_SHAPES = 2, NX_ALL_SHAPES = 3 };
enum NxTimeStepMethod { NX_TIMESTEP_FIXED = 0, NX_TIMESTEP_VARIABLE = 1 };
enum NxSimulationStatus { NX_RIGID_BODY_FINISHED = 1 };
enum NxCapsuleShapeFlag { NX_SWEPT_SHAPE = 1 };
enum NxWheelShapeFlags {
    NX_WF_WHEEL_AXIS_CONTACT_NORMAL = 1,
    NX_WF_INPUT_LAT_SLIPVELOCITY = 2,
    NX_WF_INPUT_LNG_SLIPVELOCITY = 4,
};

class NxActor;
class NxShape;
class NxScene;
class NxMaterial;
class NxPhysicsSDK;
class NxCCDSkeleton;

struct NxMaterialDesc {
    float dynamicFriction = 0;
    float staticFriction = 0;
    float restitution = 0;
    float dynamicFrictionV = 0;
    float staticFrictionV = 0;
    NxVec3 dirOfAnisotropy = {1, 0, 0};
    uint32_t flags = 0;
    NxCombineMode frictionCombineMode = NX_CM_AVERAGE;
    NxCombineMode restitutionCombineMode = NX_CM_AVERAGE;
    void setToDefault() { *this = NxMaterialDesc(); }
    // Finite, frictions not negative, restitution within 0..1, combine modes known.
    bool isValid() const;
};

struct NxSpringDesc {
    float spring = 0, damper = 0, targetValue = 0;
};
// The tire force curve: rises to the extremum, falls to the asymptote, scaled by the stiffness.
struct NxTireFunctionDesc {
    float extremumSlip = 1, extremumValue = 0.02f, asymptoteSlip = 2, asymptoteValue = 0.01f, stiffnessFactor = 1000000;
    float hermiteEval(float slip) const;
    bool isValid() const;
};

// One shape description for every shape type; the fields a type does not use are ignored.
struct NxShapeDesc {
    explicit NxShapeDesc(NxShapeType shapeType = NX_SHAPE_BOX) : type(shapeType) {}
    NxShapeType type;
    NxPose localPose;
    uint32_t shapeFlags = NX_SF_VISUALIZATION;
    uint16_t group = 0;
    uint16_t materialIndex = 0;
    float density = 1;
    float mass = -1;
    float skinWidth = -1;
    void* userData = nullptr;
    NxCCDSkeleton* ccdSkeleton = nullptr;
    // Convex and triangle-mesh shapes: the kit mesh (NxConvexMesh or NxTriangleMesh) and mesh flags.
    void* meshData = nullptr;
    uint32_t meshFlags = 0;
    // Height-field shapes: the field and its scales (height per sample unit, row and column spacing).
    NxHeightField* heightField = nullptr;
    float heightScale = 1;
    float rowScale = 1;
    float columnScale = 1;
    uint16_t materialIndexHighBits = 0;
    uint16_t holeMaterial = 0;
    // Box half extents.
    NxVec3 dimensions = {1, 1, 1};
    // Sphere, capsule and wheel radius; capsule height (between the cap centres).
    float radius = 1;
    float height = 1;
    uint32_t capsuleFlags = 0;
    // Wheel: a ray-cast suspension along the shape's local -y.
    float suspensionTravel = 1;
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1;
    uint32_t wheelFlags = 0;
    float motorTorque = 0, brakeTorque = 0, steerAngle = 0;
    // Finite pose and sizes, no negative size, group below 32, material not 0xFFFF, skin width -1 or
    // not negative.
    bool isValid() const;
};

struct NxBodyDesc {
    NxPose massLocalPose;
    NxVec3 massSpaceInertia = {0, 0, 0};
    float mass = 0;
    NxVec3 linearVelocity = {0, 0, 0};
    NxVec3 angularVelocity = {0, 0, 0};
    float wakeUpCounter = 0.4f;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    float maxAngularVelocity = -1;  // -1: the SDK's value
    float sleepLinearVelocity = -1;
    float sleepAngularVelocity = -1;
    uint32_t solverIterationCount = 4;
    uint32_t flags = NX_BF_VISUALIZATION;
    bool isValid() const;
};

struct NxActorDesc {
    NxPose globalPose;
    const NxBodyDesc* body = nullptr;  // null: a static actor
    std::vector<const NxShapeDesc*> shapes;
    void* userData = nullptr;
    uint16_t group = 0;
    float density = 0;
    bool isValid() const;
};

struct NxSceneDesc {
    NxVec3 gravity = {0, 0, 0};
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIter = 8;
    NxTimeStepMethod timeStepMethod = NX_TIMESTEP_FIXED;
};

// A simple triangle mesh (continuous-collision skeletons).
struct NxSimpleTriangleMesh {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;
};

// Reports.
struct NxContactPair {
    NxActor* actors[2];
    NxShape* shapes[2];  // the first touching shape pair
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
    // The contact points of every touching shape pair: shapes, point, normal (from actor 1 to actor 0).
    struct Point {
        NxShape* shapes[2];
        NxVec3 point;
        NxVec3 normal;
        float separation;
    };
    std::vector<Point> points;
};
class NxUserContactReport {
  public:
    virtual void onContactNotify(NxContactPair& pair, uint32_t events) = 0;

  protected:
    ~NxUserContactReport() = default;
};
class NxUserTriggerReport {
  public:
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) = 0;

  protected:
    ~NxUserTriggerReport() = default;
};
class NxJoint;
class NxUserNotify {
  public:
    virtual bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) = 0;
    virtual void onWake(NxActor** actors, uint32_t count) = 0;
    virtual void onSleep(NxActor** actors, uint32_t count) = 0;

  protected:
    ~NxUserNotify() = default;
};

struct NxRaycastHit {
    NxShape* shape = nullptr;
    NxVec3 worldImpact = {0, 0, 0};
    NxVec3 worldNormal = {0, 0, 0};
    uint32_t faceID = 0;
    float distance = 0;
    float u = 0, v = 0;
};
class NxUserRaycastReport {
  public:
    // False stops the query.
    virtual bool onHit(const NxRaycastHit& hit) = 0;

  protected:
    ~NxUserRaycastReport() = default;
};
// One hit of a sweep: the fraction t of the motion, the shape hit, the world point and normal.
struct NxSweepQueryHit {
    float t = 0;
    NxShape* hitShape = nullptr;
    NxShape* sweepShape = nullptr;
    void* userData = nullptr;
    uint32_t internalFaceID = 0;
    uint32_t faceID = 0;
    NxVec3 point = {0, 0, 0};
    NxVec3 normal = {0, 0, 0};
};
enum NxSweepFlags : uint32_t { NX_SF_STATICS = 1u << 0, NX_SF_DYNAMICS = 1u << 1, NX_SF_ALL_HITS = 1u << 3 };

class NxUserEntityReport {
  public:
    // Called with batches of the shapes found; false stops the query.
    virtual bool onEvent(uint32_t count, NxShape** shapes) = 0;

  protected:
    ~NxUserEntityReport() = default;
};

// Every kit object is allocated through the SDK's allocator.
class NxKitObject {
  public:
    static void* operator new(size_t size);
    static void operator delete(void* memory);
};

class NxMaterial : public NxKitObject {
  public:
    uint16_t getMaterialIndex() const { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc);
    void saveToDesc(NxMaterialDesc& desc) const { desc = m_Desc; }
    void setDirOfAnisotropy(const NxVec3& dir) { m_Desc.dirOfAnisotropy = dir; }
    NxVec3 getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
    void setFlags(uint32_t flags) { m_Desc.flags = flags; }
    uint32_t getFlags() const { return m_Desc.flags; }
    void setDynamicFriction(float value);
    void setStaticFriction(float value);
    void setRestitution(float value);
    float getDynamicFriction() const { return m_Desc.dynamicFriction; }
    float getStaticFriction() const { return m_Desc.staticFriction; }
    float getRestitution() const { return m_Desc.restitution; }
    NxScene& getScene() const { return *m_Scene; }
    const NxMaterialDesc& desc() const { return m_Desc; }

  private:
    friend class NxScene;
    NxMaterial(NxScene& scene, uint16_t index) : m_Scene(&scene), m_Index(index) {}
    NxScene* m_Scene;
    uint16_t m_Index;
    NxMaterialDesc m_Desc;
};

class NxCCDSkeleton : public NxKitObject {
  public:
    uint32_t getNumVertices() const { return uint32_t(m_Points.size() / 3); }
    uint32_t getNumTriangles() const { return uint32_t(m_Triangles.size() / 3); }
    const std::vector<float>& points() const { return m_Points; }
    const std::vector<uint32_t>& triangles() const { return m_Triangles; }

  private:
    friend class NxPhysicsSDK;
    std::vector<float> m_Points;
    std::vector<uint32_t> m_Triangles;
};

struct NxKitShapeBinding;  // the Bullet side of a shape
struct NxKitActorBinding;  // the Bullet side of an actor
struct NxKitSceneWorld;    // the Bullet world of a scene

class NxShape : public NxKitObject {
  public:
    virtual ~NxShape();
    NxShapeType getType() const { return m_Type; }
    NxActor& getActor() const { return *m_Actor; }
    bool getFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    uint32_t getFlags() const { return m_Flags; }
    void setFlag(uint32_t flag, bool value);
    uint16_t getGroup() const { return m_Group; }
    void setGroup(uint16_t group);
    uint16_t getMaterial() const { return m_Material; }
    void setMaterial(uint16_t index);
    void getWorldBounds(NxBounds3& bounds) const;
    NxPose getLocalPose() const { return m_LocalPose; }
    void setLocalPose(const NxPose& pose);
    NxPose getGlobalPose() const;
    void setGlobalPose(const NxPose& pose);
    bool raycast(const NxRay& ray, float maxDist, NxRaycastHit& hit) const;
    bool checkOverlapSphere(const NxSphere& sphere) const;
    void setCCDSkeleton(NxCCDSkeleton* skeleton) { m_CCDSkeleton = skeleton; }
    NxCCDSkeleton* getCCDSkeleton() const { return m_CCDSkeleton; }
    void* userData = nullptr;

    bool isTrigger() const { return (m_Flags & NX_TRIGGER_ENABLE) != 0; }
    NxKitShapeBinding& binding() const { return *m_Binding; }

  protected:
    NxShape(NxActor& actor, const NxShapeDesc& desc);
    // Before a size change: a mass distribution the actor was asked for is made with the old size.
    void sizeChanging();
    // Builds or rebuilds the Bullet geometry after a size change.
    void geometryChanged();

  private:
    friend class NxActor;
    NxShapeType m_Type;
    NxActor* m_Actor;
    uint32_t m_Flags;
    uint16_t m_Group;
    uint16_t m_Material;
    float m_Density;
    float m_Mass;
    NxPose m_LocalPose;
    NxCCDSkeleton* m_CCDSkeleton;
    NxKitShapeBinding* m_Binding;

  public:
    float getDensity() const { return m_Density; }
    float getMassOverride() const { return m_Mass; }
};

class NxBoxShape : public NxShape {
  public:
    NxBoxShape(NxActor& actor, const NxShapeDesc& desc) : NxShape(actor, desc), m_Dimensions(desc.dimensions) {}
    void setDimensions(const NxVec3& halfExtents);
    NxVec3 getDimensions() const { return m_Dimensions; }

  private:
    NxVec3 m_Dimensions;
};
class NxSphereShape : public NxShape {
  public:
    NxSphereShape(NxActor& actor, const NxShapeDesc& desc) : NxShape(actor, desc), m_Radius(desc.radius) {}
    void setRadius(float radius);
    float getRadius() const { return m_Radius; }

  private:
    float m_Radius;
};
class NxCapsuleShape : public NxShape {
  public:
    NxCapsuleShape(NxActor& actor, const NxShapeDesc& desc)
        : NxShape(actor, desc), m_Radius(desc.radius), m_Height(desc.height), m_CapsuleFlags(desc.capsuleFlags) {}
    void setRadius(float radius);
    void setHeight(float height);
    void setDimensions(float radius, float height);
    float getRadius() const { return m_Radius; }
    float getHeight() const { return m_Height; }
    uint32_t getCapsuleFlags() const { return m_CapsuleFlags; }

  private:
    float m_Radius, m_Height;
    uint32_t m_CapsuleFlags;
};
// A wheel: no collision geometry of its own; each step a ray along the shape's local -y finds the
// ground, the suspension spring pushes the actor and the two tire curves give the friction forces.
// Cooked meshes, read back from a stream; shapes share them. Released through the SDK once no shape
// uses them.
struct NxKitMeshData;
class NxTriangleMesh : public NxKitObject {
  public:
    ~NxTriangleMesh();
    uint32_t getNbVertices() const;
    uint32_t getNbTriangles() const;
    const float* getPoints() const;
    const uint32_t* getTriangles() const;
    uint32_t getReferenceCount() const { return m_References; }
    NxKitMeshData& data() const { return *m_Data; }

  private:
    friend class NxPhysicsSDK;
    friend class NxTriangleMeshShape;
    NxTriangleMesh() = default;
    NxKitMeshData* m_Data = nullptr;
    uint32_t m_References = 0;
};
class NxConvexMesh : public NxKitObject {
  public:
    ~NxConvexMesh();
    uint32_t getNbVertices() const;
    uint32_t getNbTriangles() const;
    const float* getPoints() const;
    const uint32_t* getTriangles() const;
    // The hull's volume (for mass from density).
    float getVolume() const;
    uint32_t getReferenceCount() const { return m_References; }
    NxKitMeshData& data() const { return *m_Data; }

  private:
    friend class NxPhysicsSDK;
    friend class NxConvexShape;
    NxConvexMesh() = default;
    NxKitMeshData* m_Data = nullptr;
    uint32_t m_References = 0;
};

class NxConvexShape : public NxShape {
  public:
    NxConvexShape(NxActor& actor, const NxShapeDesc& desc);
    ~NxConvexShape() override;
    NxConvexMesh& getConvexMesh() const { return *m_Mesh; }
    uint32_t getMeshFlags() const { return m_MeshFlags; }

  private:
    NxConvexMesh* m_Mesh;
    uint32_t m_MeshFlags;
};
class NxTriangleMeshShape : public NxShape {
  public:
    NxTriangleMeshShape(NxActor& actor, const NxShapeDesc& desc);
    ~NxTriangleMeshShape() override;
    NxTriangleMesh& getTriangleMesh() const { return *m_Mesh; }
    uint32_t getMeshFlags() const { return m_MeshFlags; }

  private:
    NxTriangleMesh* m_Mesh;
    uint32_t m_MeshFlags;
};

class NxHeightField : public NxKitObject {
  public:
    ~NxHeightField();
    // Replaces the samples (shapes using the field see the new heights); false for an invalid
    // description.
    bool loadFromDesc(const NxHeightFieldDesc& desc);
    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    // The stored 16-bit height of a sample; 0 outside the field.
    int16_t getHeight(uint32_t row, uint32_t column) const;
    uint32_t getReferenceCount() const { return m_References; }
    // The samples as Bullet reads them (x fastest) and their extremes.
    const std::vector<int16_t>& heights() const { return m_Heights; }
    int16_t minHeight() const { return m_Min; }
    int16_t maxHeight() const { return m_Max; }
    // With the tessellation flag (bit 23) on its samples, each cell is split from sample (row, column)
    // to (row + 1, column + 1), otherwise from (row, column + 1) to (row + 1, column). The first
    // sample's flag splits the whole field (its Bullet shape holds one split).
    bool splitsFromFirstSample() const { return m_SplitsFromFirstSample; }

  private:
    friend class NxPhysicsSDK;
    friend class NxHeightFieldShape;
    NxHeightField() = default;
    uint32_t m_Rows = 0, m_Columns = 0;
    std::vector<int16_t> m_Heights;
    int16_t m_Min = 0, m_Max = 0;
    bool m_SplitsFromFirstSample = false;
    uint32_t m_References = 0;
};
class NxHeightFieldShape : public NxShape {
  public:
    NxHeightFieldShape(NxActor& actor, const NxShapeDesc& desc);
    ~NxHeightFieldShape() override;
    NxHeightField& getHeightField() const { return *m_Field; }
    float getHeightScale() const { return m_HeightScale; }
    float getRowScale() const { return m_RowScale; }
    float getColumnScale() const { return m_ColumnScale; }

  private:
    NxHeightField* m_Field;
    float m_HeightScale, m_RowScale, m_ColumnScale;
};

class NxWheelShape : public NxShape {
  public:
    NxWheelShape(NxActor& actor, const NxShapeDesc& desc);
    void setRadius(float radius);
    float getRadius() const { return m_Radius; }
    void setSuspensionTravel(float travel);
    float getSuspensionTravel() const { return m_SuspensionTravel; }
    void setSuspension(const NxSpringDesc& spring);
    NxSpringDesc getSuspension() const { return m_Suspension; }
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& curve);
    NxTireFunctionDesc getLongitudalTireForceFunction() const { return m_Longitudal; }
    void setLateralTireForceFunction(const NxTireFunctionDesc& curve);
    NxTireFunctionDesc getLateralTireForceFunction() const { return m_Lateral; }
    void setInverseWheelMass(float inverseMass);
    float getInverseWheelMass() const { return m_InverseWheelMass; }
    void setMotorTorque(float torque) { m_MotorTorque = torque; }
    void setBrakeTorque(float torque) { m_BrakeTorque = torque; }
    void setSteerAngle(float angle) { m_SteerAngle = angle; }
    uint32_t getWheelFlags() const { return m_WheelFlags; }
    // The suspension's contact in the last step: whether it touches, its compression (0 = fully out).
    bool hasContact() const { return m_Contact; }
    float getSuspensionCompression() const { return m_Compression; }
    float getAxleSpeed() const { return m_AxleSpeed; }
    // One suspension and tire update over dt (the scene calls it before each step).
    void applySuspension(float dt);

  private:
    float m_Radius, m_SuspensionTravel;
    NxSpringDesc m_Suspension;
    NxTireFunctionDesc m_Longitudal, m_Lateral;
    float m_InverseWheelMass;
    uint32_t m_WheelFlags;
    float m_MotorTorque, m_BrakeTorque, m_SteerAngle;
    bool m_Contact = false;
    float m_Compression = 0;
    float m_LastCompression = 0;
    float m_AxleSpeed = 0;
};

class NxActor : public NxKitObject {
  public:
    ~NxActor();
    NxScene& getScene() const { return *m_Scene; }
    bool isDynamic() const { return m_Dynamic; }
    void* userData = nullptr;

    // Pose of the actor frame (not of the centre of mass).
    NxPose getGlobalPose() const;
    NxVec3 getGlobalPosition() const { return getGlobalPose().t; }
    NxQuat getGlobalOrientationQuat() const { return getGlobalPose().q; }
    void setGlobalPose(const NxPose& pose);
    void setGlobalPosition(const NxVec3& position);
    void setGlobalOrientationQuat(const NxQuat& orientation);
    // Kinematic moves: the body reaches the target in the next step, with the matching velocity.
    void moveGlobalPose(const NxPose& pose);
    void moveGlobalPosition(const NxVec3& position);
    void moveGlobalOrientationQuat(const NxQuat& orientation);

    const std::vector<NxShape*>& getShapes() const { return m_Shapes; }
    uint32_t getNbShapes() const { return uint32_t(m_Shapes.size()); }
    NxShape* createShape(const NxShapeDesc& desc);
    void releaseShape(NxShape& shape);
    void setGroup(uint16_t group) { m_Group = group; }
    uint16_t getGroup() const { return m_Group; }

    // Dynamic actors only (a static actor reports misuse through the error stream).
    bool isSleeping() const;
    void wakeUp(float wakeCounter = 0.4f);
    void putToSleep();
    void raiseBodyFlag(uint32_t flag);
    void clearBodyFlag(uint32_t flag);
    bool readBodyFlag(uint32_t flag) const { return (m_BodyFlags & flag) != 0; }
    void setMass(float mass);
    float getMass() const;
    void setCMassOffsetLocalPosition(const NxVec3& position);
    NxVec3 getCMassLocalPosition() const { return getCMassLocalPose().t; }
    NxPose getCMassLocalPose() const;
    NxVec3 getCMassGlobalPosition() const;
    void setMassSpaceInertiaTensor(const NxVec3& inertia);
    NxVec3 getMassSpaceInertiaTensor() const;
    // Mass, centre of mass and inertia from the solid shapes; totalMass > 0 scales the shapes'
    // density-based masses to it. False (nothing changed) without a solid shape of positive volume.
    // The distribution itself is worked out when something next reads or needs it (a getter, a
    // force, a flag, a release, the step): a body gaining a thousand shapes one by one, each
    // followed by this call, works it out once instead of once per shape over all of them.
    bool updateMassFromShapes(float density, float totalMass);
    void setLinearDamping(float damping);
    float getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return m_AngularDamping; }
    void setLinearVelocity(const NxVec3& velocity);
    NxVec3 getLinearVelocity() const;
    void setAngularVelocity(const NxVec3& velocity);
    NxVec3 getAngularVelocity() const;
    void setMaxAngularVelocity(float value);
    float getMaxAngularVelocity() const;
    void setSleepLinearVelocity(float value);
    void setSleepAngularVelocity(float value);
    void setSolverIterationCount(uint32_t count);
    uint32_t getSolverIterationCount() const { return m_SolverIterations; }
    void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode = NX_FORCE, bool wakeup = true);
    // The body's current state as a description (velocities and sleep state included); false for a
    // static actor.
    bool saveBodyToDesc(NxBodyDesc& desc) const;

    NxKitActorBinding& binding() const { return *m_Binding; }

  private:
    friend class NxScene;
    friend class NxShape;
    friend void KitSettleBodies(NxKitSceneWorld& world);
    NxActor(NxScene& scene, const NxActorDesc& desc);
    bool checkDynamic(const char* operation) const;
    void applyMassProperties();
    // Works out a distribution asked for by updateMassFromShapes and not yet made.
    void settleMass() const;
    void massFromShapes(float density, float totalMass);

    NxScene* m_Scene;
    bool m_Dynamic;
    uint16_t m_Group;
    uint32_t m_BodyFlags;
    float m_Mass;
    NxVec3 m_Inertia;
    NxPose m_CMassLocal;
    float m_LinearDamping, m_AngularDamping;
    float m_MaxAngularVelocity;
    float m_SleepLinear, m_SleepAngular;
    uint32_t m_SolverIterations;
    std::vector<NxShape*> m_Shapes;
    NxKitActorBinding* m_Binding;
};

// --- Joints --------------------------------------------------------------------------------------
// A joint ties two actors (or one actor and the world, a null actor) at frames given in each
// actor's frame (the world frame for a null actor). Axis is a frame's primary axis, normal its
// second one. Break limits are forces and torques; exceeding one breaks the joint (see README.md).

enum NxJointType { NX_JOINT_REVOLUTE = 1, NX_JOINT_DISTANCE = 6, NX_JOINT_D6 = 9 };
enum NxJointState { NX_JS_UNBOUND = 0, NX_JS_SIMULATING = 1, NX_JS_BROKEN = 2 };
enum NxJointFlag : uint32_t { NX_JF_COLLISION_ENABLED = 1, NX_JF_VISUALIZATION = 2 };
enum NxRevoluteJointFlag : uint32_t { NX_RJF_LIMIT_ENABLED = 1, NX_RJF_MOTOR_ENABLED = 2, NX_RJF_SPRING_ENABLED = 4 };
enum NxJointProjectionMode { NX_JPM_NONE = 0, NX_JPM_POINT_MINDIST = 1 };
enum NxDistanceJointFlag : uint32_t {
    NX_DJF_MAX_DISTANCE_ENABLED = 1,
    NX_DJF_MIN_DISTANCE_ENABLED = 2,
    NX_DJF_SPRING_ENABLED = 4
};
enum NxD6JointMotion { NX_D6JOINT_MOTION_LOCKED = 0, NX_D6JOINT_MOTION_LIMITED = 1, NX_D6JOINT_MOTION_FREE = 2 };
enum NxD6JointDriveType : uint32_t { NX_D6JOINT_DRIVE_POSITION = 1, NX_D6JOINT_DRIVE_VELOCITY = 2 };
enum NxD6JointFlag : uint32_t { NX_D6JOINT_SLERP_DRIVE = 1, NX_D6JOINT_GEAR_ENABLED = 2 };

constexpr float NX_MAX_REAL = 3.4028235e38f;

struct NxJointDesc {
    NxJointType getType() const { return m_Type; }
    NxActor* actor[2] = {nullptr, nullptr};
    NxVec3 localNormal[2] = {{1, 0, 0}, {1, 0, 0}};
    NxVec3 localAxis[2] = {{0, 0, 1}, {0, 0, 1}};
    NxVec3 localAnchor[2] = {{0, 0, 0}, {0, 0, 0}};
    float maxForce = NX_MAX_REAL;
    float maxTorque = NX_MAX_REAL;
    float solverExtrapolationFactor = 1;
    uint32_t useAccelerationSpring = 0;
    void* userData = nullptr;
    uint32_t jointFlags = NX_JF_VISUALIZATION;
    // Finite frames with non-zero axes and normals, positive break limits, not both actors null.
    bool isValid() const;

  protected:
    explicit NxJointDesc(NxJointType type) : m_Type(type) {}
    NxJointType m_Type;
};

struct NxJointLimitDesc {
    float value = 0, restitution = 0, hardness = 1;
};
struct NxJointLimitPairDesc {
    NxJointLimitDesc low, high;
};
struct NxMotorDesc {
    float velTarget = NX_MAX_REAL, maxForce = 0;
    uint32_t freeSpin = 0;
};
struct NxRevoluteJointDesc : NxJointDesc {
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    float projectionDistance = 1;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
    // Also: limit low not above high when limits are on, a finite motor force.
    bool isValid() const;
};

struct NxJointLimitSoftDesc {
    float value = 0, restitution = 0, spring = 0, damping = 0;
};
struct NxJointLimitSoftPairDesc {
    NxJointLimitSoftDesc low, high;
};
struct NxJointDriveDesc {
    uint32_t driveType = 0;
    float spring = 0, damping = 0, forceLimit = NX_MAX_REAL;
};

struct NxD6JointDesc : NxJointDesc {
    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
    NxD6JointMotion xMotion = NX_D6JOINT_MOTION_FREE, yMotion = NX_D6JOINT_MOTION_FREE,
                    zMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing1Motion = NX_D6JOINT_MOTION_FREE, swing2Motion = NX_D6JOINT_MOTION_FREE,
                    twistMotion = NX_D6JOINT_MOTION_FREE;
    NxJointLimitSoftDesc linearLimit, swing1Limit, swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    NxJointDriveDesc xDrive, yDrive, zDrive, swingDrive, twistDrive, slerpDrive;
    NxVec3 drivePosition = {0, 0, 0};
    NxQuat driveOrientation = {0, 0, 0, 1};
    NxVec3 driveLinearVelocity = {0, 0, 0};
    NxVec3 driveAngularVelocity = {0, 0, 0};
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    float gearRatio = 1;
    uint32_t flags = 0;
    // Also: motions in range, swing limits in [0, pi] when limited, twist low not above high and both
    // in [-pi, pi], a linear limit not negative, a slerp drive only with every angular motion free.
    bool isValid() const;
};

// A distance band between the two anchors: outside it the spring pulls back (or, without the spring,
// the band is a hard limit). The bounds are taken as given; a minimum above the maximum is allowed.
struct NxDistanceJointDesc : NxJointDesc {
    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
    float maxDistance = 0;
    float minDistance = 0;
    NxSpringDesc spring;
    uint32_t flags = 0;
    // Also: finite, non-negative distances, spring and damper.
    bool isValid() const;
};

struct NxKitJointBinding;  // the Bullet side of a joint
class NxRevoluteJoint;
class NxD6Joint;
class NxDistanceJoint;

class NxJoint : public NxKitObject {
  public:
    virtual ~NxJoint();
    NxJointType getType() const { return m_Desc->getType(); }
    NxJointState getState() const { return m_State; }
    NxScene& getScene() const { return *m_Scene; }
    void getActors(NxActor** actor1, NxActor** actor2) const;
    NxRevoluteJoint* isRevoluteJoint();
    NxD6Joint* isD6Joint();
    NxDistanceJoint* isDistanceJoint();
    uint32_t getJointFlags() const { return m_Desc->jointFlags; }
    float getMaxForce() const { return m_Desc->maxForce; }
    float getMaxTorque() const { return m_Desc->maxTorque; }
    void* userData = nullptr;

    NxKitJointBinding& binding() const { return *m_Binding; }
    const NxJointDesc& baseDesc() const { return *m_Desc; }

  protected:
    NxJoint(NxScene& scene, NxJointDesc* desc);
    // Rebuilds the Bullet constraint from the stored description (false: the description was refused).
    bool rebuild();

  private:
    friend class NxScene;
    friend struct NxKitJointBinding;
    NxScene* m_Scene;
    NxJointDesc* m_Desc;  // the subclass's own description
    NxJointState m_State = NX_JS_UNBOUND;
    NxKitJointBinding* m_Binding;
};

class NxRevoluteJoint : public NxJoint {
  public:
    // Reads the joint back (actors, frames, limits, userData and all).
    void saveToDesc(NxRevoluteJointDesc& desc) const;
    // An invalid description is reported and changes nothing.
    void loadFromDesc(const NxRevoluteJointDesc& desc);
    // The angle about the axis (radians) and the rate of its change; 0 while broken.
    float getAngle() const;
    float getVelocity() const;

  private:
    friend class NxScene;
    explicit NxRevoluteJoint(NxScene& scene, const NxRevoluteJointDesc& desc);
    NxRevoluteJointDesc m_Revolute;
};

class NxD6Joint : public NxJoint {
  public:
    void saveToDesc(NxD6JointDesc& desc) const;
    void loadFromDesc(const NxD6JointDesc& desc);
    void setDriveOrientation(const NxQuat& orientation);
    void setDrivePosition(const NxVec3& position);

  private:
    friend class NxScene;
    explicit NxD6Joint(NxScene& scene, const NxD6JointDesc& desc);
    NxD6JointDesc m_D6;
};

class NxDistanceJoint : public NxJoint {
  public:
    void saveToDesc(NxDistanceJointDesc& desc) const;
    void loadFromDesc(const NxDistanceJointDesc& desc);

  private:
    friend class NxScene;
    explicit NxDistanceJoint(NxScene& scene, const NxDistanceJointDesc& desc);
    NxDistanceJointDesc m_Distance;
};

// --- Cloth ---------------------------------------------------------------------------------------
// A cloth is a triangle mesh of particles simulated by the kit's own position-based solver (see
// README.md): stretching along the triangles' edges, bending across shared edges, gravity and an
// external acceleration, collision with the scene's boxes, spheres and capsules, attachments to
// shapes, tearing of overstretched edges and, for skinned cloth, constraint positions the particles
// may leave only by their allowed distance. Results go into the mesh-data buffers of the description.

enum NxClothFlag : uint32_t {
    NX_CLF_PRESSURE = 1u << 0,
    NX_CLF_STATIC = 1u << 1,
    NX_CLF_DISABLE_COLLISION = 1u << 2,
    NX_CLF_SELFCOLLISION = 1u << 3,
    NX_CLF_VISUALIZATION = 1u << 4,
    NX_CLF_GRAVITY = 1u << 5,
    NX_CLF_BENDING = 1u << 6,
    NX_CLF_BENDING_ORTHO = 1u << 7,
    NX_CLF_DAMPING = 1u << 8,
    NX_CLF_COLLISION_TWOWAY = 1u << 9,
    NX_CLF_TEARABLE = 1u << 12,
};
enum NxClothMeshFlags : uint32_t { NX_CLOTH_MESH_TEARABLE = 1u << 8 };
enum NxClothAttachmentFlag : uint32_t { NX_CLOTH_ATTACHMENT_TWOWAY = 1u << 0, NX_CLOTH_ATTACHMENT_TEARABLE = 1u << 1 };
enum NxMeshDataFlags : uint32_t { NX_MDF_16_BIT_INDICES = 1u << 0 };

struct NxClothMeshDesc {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;  // NX_MF_16_BIT_INDICES, NX_CLOTH_MESH_TEARABLE
};
// Cooks a cloth mesh in the kit's cooked form; false for empty, out-of-range or non-finite input.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);

struct NxKitClothMeshData;
class NxClothMesh : public NxKitObject {
  public:
    ~NxClothMesh();
    uint32_t getNbVertices() const;
    uint32_t getNbTriangles() const;
    bool isTearable() const { return m_Tearable; }
    uint32_t getReferenceCount() const { return m_References; }
    NxKitClothMeshData& data() const { return *m_Data; }

  private:
    friend class NxPhysicsSDK;
    friend class NxCloth;
    NxClothMesh() = default;
    NxKitClothMeshData* m_Data = nullptr;
    bool m_Tearable = false;
    uint32_t m_References = 0;
};

// Where the kit writes a cloth's particles after each step: positions and normals, 16-bit triangle
// indices and, for torn vertices, the vertex each one came from. The counters are written too.
struct NxMeshData {
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    uint32_t verticesPosByteStride = 0;
    uint32_t verticesNormalByteStride = 0;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 0;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    uint32_t parentIndicesByteStride = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t flags = 0;  // NX_MDF_16_BIT_INDICES (the only index size the kit writes)
};

struct NxClothDesc {
    NxClothMesh* clothMesh = nullptr;
    NxPose globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.2f;
    float density = 1;
    float bendingStiffness = 1;
    float stretchingStiffness = 1;
    float hardStretchLimitationFactor = 1;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    float toFluidResponseCoefficient = 1;
    float fromFluidResponseCoefficient = 1;
    float minAdhereVelocity = 1;
    uint32_t solverIterations = 5;
    uint32_t hierarchicalSolverIterations = 2;
    NxVec3 externalAcceleration = {0, 0, 0};
    float wakeUpCounter = 0.39999998f;
    float sleepLinearVelocity = -1;  // below 0: the kit's default
    float relativeGridSpacing = 0.25f;
    uint32_t flags = NX_CLF_GRAVITY;
    uint16_t collisionGroup = 0;
    NxBounds3 validBounds = {{1, 1, 1}, {-1, -1, -1}};  // empty: no bounds
    NxMeshData meshData;
    void* userData = nullptr;
    // Finite values in range, a mesh and mesh-data buffers that hold at least the mesh.
    bool isValid() const;
};

// One constraint coefficient per particle (skinned cloth).
struct NxClothConstrainCoefficients {
    float maxDistance, maxDistanceBias, collisionSphereRadius, collisionSphereDistance;
};

struct NxKitClothState;
class NxCloth : public NxKitObject {
  public:
    ~NxCloth();
    NxScene& getScene() const { return *m_Scene; }
    NxClothMesh* getClothMesh() const { return m_Mesh; }
    void* userData = nullptr;

    // Setters keep the old value (reported) for a non-finite or out-of-range value.
    void setThickness(float value);
    float getThickness() const { return m_Desc.thickness; }
    void setSelfCollisionThickness(float value);
    float getSelfCollisionThickness() const { return m_Desc.selfCollisionThickness; }
    float getDensity() const { return m_Desc.density; }
    void setBendingStiffness(float value);
    float getBendingStiffness() const { return m_Desc.bendingStiffness; }
    void setStretchingStiffness(float value);
    float getStretchingStiffness() const { return m_Desc.stretchingStiffness; }
    void setDampingCoefficient(float value);
    float getDampingCoefficient() const { return m_Desc.dampingCoefficient; }
    void setFriction(float value);
    float getFriction() const { return m_Desc.friction; }
    void setPressure(float value);
    float getPressure() const { return m_Desc.pressure; }
    void setTearFactor(float value);
    float getTearFactor() const { return m_Desc.tearFactor; }
    void setAttachmentTearFactor(float value);
    float getAttachmentTearFactor() const { return m_Desc.attachmentTearFactor; }
    void setCollisionResponseCoefficient(float value);
    float getCollisionResponseCoefficient() const { return m_Desc.collisionResponseCoefficient; }
    void setAttachmentResponseCoefficient(float value);
    float getAttachmentResponseCoefficient() const { return m_Desc.attachmentResponseCoefficient; }
    void setFlags(uint32_t flags) { m_Desc.flags = flags; }
    uint32_t getFlags() const { return m_Desc.flags; }
    void setGroup(uint16_t group) { m_Desc.collisionGroup = group; }
    uint16_t getGroup() const { return m_Desc.collisionGroup; }
    void setExternalAcceleration(const NxVec3& acceleration);
    NxVec3 getExternalAcceleration() const { return m_Desc.externalAcceleration; }

    bool isSleeping() const { return m_Sleeping; }
    void wakeUp(float wakeCounter = 0.39999998f);
    void putToSleep();
    float getWakeUpCounter() const { return m_WakeCounter; }

    uint32_t getNumberOfParticles() const;
    // Positions and velocities of all particles (stride in bytes, at least 12).
    void setPositions(const void* buffer, uint32_t byteStride = 12);
    void getPositions(void* buffer, uint32_t byteStride = 12) const;
    void setVelocities(const void* buffer, uint32_t byteStride = 12);
    // Skinned cloth: where each particle is held and how far it may leave it.
    void setConstrainPositions(const void* buffer, uint32_t byteStride = 12);
    void setConstrainNormals(const void* buffer, uint32_t byteStride = 12);
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride = 16);
    // Holds the particles inside the shape (within the cloth's thickness) to it; flags
    // NX_CLOTH_ATTACHMENT_*. Answers how many particles were attached.
    uint32_t attachToShape(const NxShape* shape, uint32_t attachmentFlags);
    // Holds one particle at a world position; a bad index is reported.
    void attachVertexToGlobalPosition(uint32_t vertexId, const NxVec3& position);
    void freeVertex(uint32_t vertexId);
    uint32_t getNbAttachedParticles() const;
    // Forgets attachments to a shape that goes away.
    void detachFromShape(const NxShape* shape);

    // One simulation step (the scene's step runs it); writes the mesh data afterwards.
    void step(float dt, const NxVec3& gravity);
    // Writes the particles into the mesh-data buffers (done at creation and after each step).
    void writeMeshData();
    NxKitClothState& state() const { return *m_State; }

  private:
    friend class NxScene;
    NxCloth(NxScene& scene, const NxClothDesc& desc);
    bool setChecked(float& field, float value, float low, bool lowOpen, float high, const char* what);

    NxScene* m_Scene;
    NxClothMesh* m_Mesh;
    NxClothDesc m_Desc;
    bool m_Sleeping = false;
    float m_WakeCounter = 0;
    NxKitClothState* m_State = nullptr;
};

class NxScene : public NxKitObject {
  public:
    ~NxScene();
    NxPhysicsSDK& getPhysicsSDK() const { return *m_SDK; }
    void setGravity(const NxVec3& gravity);
    void getGravity(NxVec3& gravity) const { gravity = m_Gravity; }
    void setTiming(float maxTimestep, uint32_t maxIter, NxTimeStepMethod method);
    float getMaxTimestep() const { return m_MaxTimestep; }
    uint32_t getMaxIter() const { return m_MaxIter; }
    NxTimeStepMethod getTimeStepMethod() const { return m_Method; }

    // The step: simulate stores the time, fetchResults runs it (reports on this thread) and answers
    // true. A step of 0 runs collision detection and reports without moving anything.
    void simulate(float elapsedTime);
    void flushStream() {}
    bool fetchResults(NxSimulationStatus status, bool block);
    void flushCaches() {}

    NxActor* createActor(const NxActorDesc& desc);
    void releaseActor(NxActor& actor);
    NxMaterial* createMaterial(const NxMaterialDesc& desc);
    void releaseMaterial(NxMaterial& material);
    NxMaterial* getMaterialFromIndex(uint16_t index) const;
    uint32_t getNbMaterials() const;

    // The 32 x 32 group table, symmetric.
    void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable);
    bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const;
    void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags);
    uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const;

    void setUserTriggerReport(NxUserTriggerReport* report) { m_TriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const { return m_TriggerReport; }
    void setUserContactReport(NxUserContactReport* report) { m_ContactReport = report; }
    NxUserContactReport* getUserContactReport() const { return m_ContactReport; }
    void setUserNotify(NxUserNotify* notify) { m_Notify = notify; }
    NxUserNotify* getUserNotify() const { return m_Notify; }

    uint32_t getNbActors() const { return uint32_t(m_Actors.size()); }
    const std::vector<NxActor*>& getActors() const { return m_Actors; }
    uint32_t getNbStaticShapes() const;
    uint32_t getNbDynamicShapes() const;
    // Joints: null for an invalid description (both actors null, an actor of another scene, bad
    // frames or limits). Releasing an actor breaks its joints without a report; they stay until
    // released.
    NxJoint* createJoint(const NxJointDesc& desc);
    void releaseJoint(NxJoint& joint);
    uint32_t getNbJoints() const { return uint32_t(m_Joints.size()); }
    const std::vector<NxJoint*>& getJoints() const { return m_Joints; }
    // Cloth: null (reported) for an invalid description. The cloth steps with the scene.
    NxCloth* createCloth(const NxClothDesc& desc);
    void releaseCloth(NxCloth& cloth);
    uint32_t getNbCloths() const { return uint32_t(m_Cloths.size()); }
    NxCloth** getCloths() { return m_Cloths.data(); }

    // Queries. groups: a mask of collision groups; shapes with the disable-raycasting flag are skipped
    // by the ray queries.
    NxShape* raycastClosestShape(const NxRay& ray, NxShapesType type, NxRaycastHit& hit, uint32_t groups = 0xffffffff,
                                 float maxDist = 3.4028235e38f) const;
    bool raycastAnyShape(const NxRay& ray, NxShapesType type, uint32_t groups = 0xffffffff,
                         float maxDist = 3.4028235e38f) const;
    uint32_t raycastAllShapes(const NxRay& ray, NxUserRaycastReport& report, NxShapesType type,
                              uint32_t groups = 0xffffffff, float maxDist = 3.4028235e38f) const;
    // accurateCollision false: the candidates whose world bounds overlap the sphere's box (the caller
    // runs the exact test); true: only shapes that really touch the sphere.
    uint32_t overlapSphereShapes(const NxSphere& sphere, NxShapesType type, uint32_t maxShapes, NxShape** shapes,
                                 NxUserEntityReport* report, uint32_t groups = 0xffffffff,
                                 bool accurateCollision = true) const;
    uint32_t overlapAABBShapes(const NxBounds3& bounds, NxShapesType type, uint32_t maxShapes, NxShape** shapes,
                               NxUserEntityReport* report, uint32_t groups = 0xffffffff) const;
    bool checkOverlapSphere(const NxSphere& sphere, NxShapesType type = NX_ALL_SHAPES,
                            uint32_t groups = 0xffffffff) const;
    bool checkOverlapCapsule(const NxCapsule& capsule, NxShapesType type = NX_ALL_SHAPES,
                             uint32_t groups = 0xffffffff) const;
    // Sweeps a capsule along motion; flags choose static and dynamic shapes. Writes at most maxHits
    // hits (the nearest first) and answers how many. Triggers are hit too (the disable-raycasting flag
    // is for rays only); wheels never.
    uint32_t linearCapsuleSweep(const NxCapsule& capsule, const NxVec3& motion, uint32_t flags, void* userData,
                                uint32_t maxHits, NxSweepQueryHit* hits, void* callback,
                                uint32_t groups = 0xffffffff) const;

    // How many steps ran (a zero-length step counts); for tests.
    uint64_t getStepCount() const { return m_StepCount; }
    NxKitSceneWorld& world() const { return *m_World; }

  private:
    friend class NxPhysicsSDK;
    friend class NxActor;
    friend class NxShape;
    friend class NxJoint;
    NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc);
    void runStep(float dt);
    void detectOnly();
    void deliverReports();

    NxPhysicsSDK* m_SDK;
    NxVec3 m_Gravity;
    float m_MaxTimestep;
    uint32_t m_MaxIter;
    NxTimeStepMethod m_Method;
    float m_PendingTime = 0;
    bool m_Pending = false;
    uint64_t m_StepCount = 0;
    std::vector<NxActor*> m_Actors;
    std::vector<NxJoint*> m_Joints;
    std::vector<NxCloth*> m_Cloths;
    std::vector<NxMaterial*> m_Materials;  // by index; released indices hold null
    uint32_t m_GroupTable[32];
    uint32_t m_ActorGroupPairs[3 * 3];  // groups beyond 2 answer 0
    NxUserTriggerReport* m_TriggerReport = nullptr;
    NxUserContactReport* m_ContactReport = nullptr;
    NxUserNotify* m_Notify = nullptr;
    NxKitSceneWorld* m_World;
};

class NxPhysicsSDK : public NxKitObject {
  public:
    bool setParameter(NxParameter parameter, float value);
    float getParameter(NxParameter parameter) const;
    NxScene* createScene(const NxSceneDesc& desc);
    void releaseScene(NxScene& scene);
    uint32_t getNbScenes() const { return uint32_t(m_Scenes.size()); }
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh);
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton);
    uint32_t getNbCCDSkeletons() const { return m_SkeletonCount; }
    // Meshes from cooked streams: null (reported) when the stream does not hold a whole, valid mesh
    // of that kind. Reading stays within the stream.
    NxTriangleMesh* createTriangleMesh(const NxStream& stream);
    NxConvexMesh* createConvexMesh(const NxStream& stream);
    // Refused (reported) while a shape still uses the mesh.
    void releaseTriangleMesh(NxTriangleMesh& mesh);
    void releaseConvexMesh(NxConvexMesh& mesh);
    uint32_t getNbTriangleMeshes() const { return m_TriangleMeshCount; }
    // Null (reported) for an invalid description; release is refused while a shape uses the field.
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc);
    void releaseHeightField(NxHeightField& field);
    uint32_t getNbHeightFields() const { return m_HeightFieldCount; }
    uint32_t getNbConvexMeshes() const { return m_ConvexMeshCount; }
    // Cloth meshes from cooked streams (null, reported, for anything else); release is refused while
    // a cloth uses the mesh.
    NxClothMesh* createClothMesh(const NxStream& stream);
    void releaseClothMesh(NxClothMesh& mesh);
    uint32_t getNbClothMeshes() const { return m_ClothMeshCount; }
    NxUserOutputStream* getOutputStream() const { return m_Output; }
    // Releases the SDK (its scenes must be released first; any left are released here).
    void release();

    // Reports through the error stream (the kit's own checks use it).
    void reportError(NxErrorCode code, const char* message, const char* file, int line) const;

  private:
    friend NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t, NxUserAllocator*, NxUserOutputStream*, const NxPhysicsSDKDesc&);
    NxPhysicsSDK(NxUserOutputStream* output);
    ~NxPhysicsSDK();
    NxUserOutputStream* m_Output;
    float m_Parameters[NX_PARAMS_NUM_VALUES];
    std::vector<NxScene*> m_Scenes;
    uint32_t m_SkeletonCount = 0;
    uint32_t m_TriangleMeshCount = 0;
    uint32_t m_ConvexMeshCount = 0;
    uint32_t m_HeightFieldCount = 0;
    uint32_t m_ClothMeshCount = 0;
};

// --- Character controllers ----------------------------------------------------------------------
// A capsule moved by sweeps of its own: it slides along what it meets, climbs steps up to its step
// offset, treats slopes steeper than its limit as walls and keeps its skin width from surfaces. Its
// kinematic actor (one capsule shape) lets queries and bodies see it.

enum NxControllerFlag : uint32_t {
    NXCC_COLLISION_SIDES = 1u << 0,
    NXCC_COLLISION_UP = 1u << 1,
    NXCC_COLLISION_DOWN = 1u << 2,
};
enum NxCCTInteractionFlag {
    NXIF_INTERACTION_INCLUDE = 0,
    NXIF_INTERACTION_EXCLUDE = 1,
    NXIF_INTERACTION_USE_FILTER = 2
};
enum NxHeightFieldAxis { NX_X = 0, NX_Y = 1, NX_Z = 2 };

struct NxExtendedVec3 {
    double x = 0, y = 0, z = 0;
};

class NxController;
// What the controller touched during a move.
struct NxControllerShapeHit {
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal = {0, 0, 0};
    uint32_t id = 0;
    NxVec3 dir = {0, 0, 0};
    float length = 0;
};
struct NxControllersHit {
    NxController* controller = nullptr;
    NxController* other = nullptr;
};
enum NxControllerAction { NX_ACTION_NONE = 0, NX_ACTION_PUSH = 1 };
class NxUserControllerHitReport {
  public:
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;

  protected:
    ~NxUserControllerHitReport() = default;
};

struct NxCapsuleControllerDesc {
    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    float slopeLimit = 0.707f;  // cosine of the steepest walkable slope
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    float radius = 0.5f;
    float height = 1.0f;  // between the cap centres
    int climbingMode = 1;
    NxUserControllerHitReport* callback = nullptr;
    NxCCTInteractionFlag interactionFlag = NXIF_INTERACTION_INCLUDE;
    void* userData = nullptr;
    bool isValid() const;
};

class NxControllerManager;
class NxController : public NxKitObject {
  public:
    ~NxController();
    // Moves by disp; shapes outside the groups mask are passed through, moves shorter than
    // minDistance are skipped. collisionFlags gets NxControllerFlag bits.
    void move(const NxVec3& disp, uint32_t activeGroups, float minDistance, uint32_t& collisionFlags,
              float sharpness = 1.0f, const void* groupsMask = nullptr);
    bool setPosition(const NxExtendedVec3& position);
    const NxExtendedVec3& getPosition() const { return m_Position; }
    const NxExtendedVec3& getFilteredPosition() const { return m_Position; }
    const NxExtendedVec3& getDebugPosition() const { return m_Position; }
    NxActor* getActor() const { return m_Actor; }
    void setCollision(bool enabled) { m_Collision = enabled; }
    bool getCollision() const { return m_Collision; }
    void setStepOffset(float offset) { m_StepOffset = offset; }
    bool setRadius(float radius);
    bool setHeight(float height);
    float getRadius() const { return m_Radius; }
    float getHeight() const { return m_Height; }
    void reportSceneChanged() {}
    void* getUserData() const { return m_UserData; }

  private:
    friend class NxControllerManager;
    NxController(NxScene& scene, const NxCapsuleControllerDesc& desc);
    bool sweep(const NxVec3& from, const NxVec3& motion, uint32_t groups, NxShape*& shape, float& fraction,
               NxVec3& point, NxVec3& normal) const;
    void syncActor();
    NxScene* m_Scene;
    NxActor* m_Actor = nullptr;
    NxExtendedVec3 m_Position;
    float m_Radius, m_Height, m_StepOffset, m_SkinWidth, m_SlopeLimit;
    bool m_Collision = true;
    NxUserControllerHitReport* m_Callback;
    void* m_UserData;
};

class NxControllerManager : public NxKitObject {
  public:
    ~NxControllerManager();
    NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc);
    void releaseController(NxController& controller);
    uint32_t getNbControllers() const { return uint32_t(m_Controllers.size()); }

  private:
    std::vector<NxController*> m_Controllers;
};
// The manager takes an allocator of the engine's choice (kept for the record; the kit's own memory
// routes serve it).
NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
void NxReleaseControllerManager(NxControllerManager* manager);

// One SDK per process at a time: a second create while one exists answers null. A version other than
// NX_PHYSICS_SDK_VERSION answers null.
NxPhysicsSDK* NxCreatePhysicsSDK(uint32_t sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc& desc);
NxPhysicsSDK* NxGetPhysicsSDK();
// Cooking needs nothing of its own here; answers true.
bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* output);
void NxCloseCooking();

// Finite-value helpers shared by the kit's checks.
bool NxIsFinite(float value);
bool NxIsFinite(const NxVec3& v);
bool NxIsFinite(const NxQuat& q);
bool NxIsFinite(const NxPose& pose);
