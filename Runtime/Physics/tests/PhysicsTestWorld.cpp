/*
 * Starts the engine once per process and gives each physics test its own time manager and physics
 * manager, driven by a clock that moves only when the test says so. SetUp installs both as global
 * managers; TearDown destroys the test's objects, rebuilds the scene if it is empty and then
 * removes the managers. Step and AdvanceFrame push the clock forward and run the fixed steps that
 * come due. Log messages go to one shared list, which SetUp clears, so a test counts only what it
 * caused itself.
 */
#include "Runtime/Physics/tests/PhysicsTestWorld.h"

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/EngineSetup.h"

namespace physicstest {
namespace {

// Seconds read by the time manager through the callback set in SetUp. It is shared by the tests
// and goes back to 100 before each one.
double s_PhysicsTestClock = 100.0;

void RegisterPhysicsTestClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysics2DClasses();
}

void CapturePhysicsLog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
    CapturedLogs().push_back(message);
}

}  // namespace

// A function-local static exists from the first call on, so the log callback can use it at any
// time.
std::vector<std::string>& CapturedLogs() {
    static std::vector<std::string> logs;
    return logs;
}

void EnsurePhysicsEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    CreateAllowNameConversionTable();
    testsupport::EngineSetup setup;
    setup.registerClasses = &RegisterPhysicsTestClasses;
    setup.managerClassIDs = true;
    testsupport::StartEngine(setup);
    InstallNullGfxDevice();
    SetLogMessageCallback(&CapturePhysicsLog);
}

void PhysicsWorld::SetUp() {
    EnsurePhysicsEngine();
    s_PhysicsTestClock = 100.0;
    // A lambda without captures converts to a plain function pointer, and it can still read the
    // clock because that variable has static storage.
    SetTimeManagerClock([](void*) { return s_PhysicsTestClock; }, nullptr);
    m_Time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Time->Reset();
    m_Time->AwakeAfterLoad(0);
    m_Time->SetFixedDeltaTime(0.02f);
    // Far longer than the frames used here, so an advance of the clock is not cut short and the
    // due fixed steps all run.
    m_Time->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, m_Time);
    m_Time->Update();
    m_Manager = static_cast<PhysicsManager*>(
        CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kPhysicsManager, m_Manager);
    m_Manager->Reset();
    m_Manager->AwakeAfterLoad(0);
    // Messages logged while the managers were being set up must not count towards a test.
    CapturedLogs().clear();
}

void PhysicsWorld::TearDown() {
    // Reverse order destroys later objects, such as children, before the parents made earlier.
    // Objects are kept by ID because a test or a destroyed parent may already have removed them;
    // such an ID finds nothing and is skipped.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
    m_Objects.clear();
    // Each test starts from an empty main scene.
    PhysicsManager::RecreateSceneIfEmpty();
    // The global slot is emptied before the manager is destroyed, so it never refers to a deleted
    // object. The time manager below is handled the same way.
    SetGlobalManagerAt(kPhysicsManager, nullptr);
    DestroySingleObject(m_Manager);
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(m_Time);
    SetTimeManagerClock(nullptr, nullptr);
}

Morva::GameObject* PhysicsWorld::MakeObject(const char* name, const Vector3f& position, Morva::GameObject* parent) {
    Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    if (parent != nullptr) gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
    // Set after parenting, so the position is the final world position whatever the parent's own
    // place.
    gameObject->GetTransform()->SetPosition(position);
    return gameObject;
}

Morva::Object* PhysicsWorld::AddByName(Morva::GameObject* gameObject, const char* className) {
    std::string error;
    Morva::Object* component = AddComponentByName(*gameObject, className, &error);
    // EXPECT is used because the ASSERT macros need a function returning void. On failure the
    // caller still receives the null pointer.
    EXPECT_NE(component, nullptr) << error;
    return component;
}

// Each round moves the clock by one fixed step and then runs however many steps the time manager
// reports as due.
void PhysicsWorld::Step(int count) {
    for (int i = 0; i < count; ++i) {
        s_PhysicsTestClock += double(m_Time->GetFixedDeltaTime());
        m_Time->Update();
        bool first = true;
        while (m_Time->StepFixedTime()) {
            // Bodies shown at an interpolated pose go back to their simulated one before the first
            // step of a round; later steps in the same round already start from simulated poses.
            if (first) m_Manager->ResetInterpolatedPoses();
            first = false;
            m_Manager->Simulate();
        }
    }
}

// Meant for times between fixed steps: an advance shorter than what remains to the next step
// simulates nothing. Interpolating the poses is left to the test.
void PhysicsWorld::AdvanceFrame(double seconds) {
    s_PhysicsTestClock += seconds;
    m_Time->Update();
    while (m_Time->StepFixedTime()) m_Manager->Simulate();
}

int PhysicsWorld::CountLogs(const std::string& text) const {
    int count = 0;
    // Counts lines containing the text, so a line that has it twice still adds one.
    for (const std::string& line : CapturedLogs()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The scene is looked up on each call because a rebuild replaces it; a reference kept across a
// rebuild would dangle.
NxScene& PhysicsWorld::Scene() const { return *GetPhysicsScene(); }

}  // namespace physicstest
