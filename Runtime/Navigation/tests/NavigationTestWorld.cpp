/*
 * Builds and takes down the small engine world that each navigation test runs in. The engine
 * starts once per process, while SetUp makes new time, layer and settings managers and TearDown
 * destroys them. Time comes from a fake clock that moves only when Step advances it, so frame
 * lengths do not depend on the machine. Objects are tracked by instance ID in m_Objects, whose
 * order decides the order of destruction: meshes go to the front and are destroyed last. Log lines
 * gather in one shared list that is emptied at the end of each SetUp.
 */
#include "Runtime/Navigation/tests/NavigationTestWorld.h"

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/EngineSetup.h"

namespace navtest {
namespace {

// Kept at file scope so that the clock callback, a lambda without captures, can read it.
double s_NavigationTestClock = 100.0;

void RegisterNavigationTestClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterNavigationClasses();
}

void CaptureNavigationLog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t,
                          int) {
    CapturedLogs().push_back(message);
}

// Later calls return at once, so the first test pays for the start. The log callback is installed
// last, which leaves start-up messages out of the captured lines.
void EnsureNavigationEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    CreateAllowNameConversionTable();
    testsupport::EngineSetup setup;
    setup.registerClasses = &RegisterNavigationTestClasses;
    setup.managerClassIDs = true;
    testsupport::StartEngine(setup);
    SetLogMessageCallback(&CaptureNavigationLog);
}

}  // namespace

// A function-local static is built on first use, so the callback can append whatever the order of
// static initialisation.
std::vector<std::string>& CapturedLogs() {
    static std::vector<std::string> logs;
    return logs;
}

void NavigationWorld::SetUp() {
    EnsureNavigationEngine();
    s_NavigationTestClock = 100.0;
    // Installed before the time manager exists, so that its first Update already reads the fake
    // clock at 100.
    SetTimeManagerClock([](void*) { return s_NavigationTestClock; }, nullptr);
    m_Time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Time->Reset();
    m_Time->AwakeAfterLoad(0);
    m_Time->SetMaximumTimestep(10.0f);
    SetGlobalManagerAt(kTimeManager, m_Time);
    m_Time->Update();
    m_Layers = static_cast<NavMeshLayers*>(
        CreateObjectOfClass(NavMeshLayers::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Layers->Reset();
    SetGlobalManagerAt(kNavMeshLayers, m_Layers);
    m_Settings = static_cast<NavMeshSettings*>(
        CreateObjectOfClass(NavMeshSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Settings->Reset();
    SetGlobalManagerAt(kNavMeshSettings, m_Settings);
    // Cleared last, so that CountLogs sees nothing logged by the set-up itself.
    CapturedLogs().clear();
}

void NavigationWorld::TearDown() {
    // Newest objects go first. Looking each one up by ID lets the loop pass over those already
    // destroyed, whether by the test or along with another object.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
    m_Objects.clear();
    // Each slot is emptied before its manager is destroyed, so no global pointer is left to a dead
    // object.
    SetGlobalManagerAt(kNavMeshSettings, nullptr);
    DestroySingleObject(m_Settings);
    SetGlobalManagerAt(kNavMeshLayers, nullptr);
    DestroySingleObject(m_Layers);
    SetGlobalManagerAt(kTimeManager, nullptr);
    DestroySingleObject(m_Time);
    SetTimeManagerClock(nullptr, nullptr);
}

NavMesh* NavigationWorld::LoadMesh(const NavBake::Geometry& geometry, const NavBake::Settings& settings,
                                   const std::vector<NavBake::OffMeshSpec>& offMesh) {
    NavBake::BakedSet baked = NavBake::BakeSet(geometry, settings, offMesh);
    NavMesh* mesh =
        static_cast<NavMesh*>(CreateObjectOfClass(NavMesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Objects.insert(m_Objects.begin(), mesh->GetInstanceID());
    mesh->SetMeshData(baked.set);
    // The mesh must hold its data before the settings name it, because AwakeAfterLoad on the
    // settings is the step that loads it for the level.
    m_Settings->SetNavMesh(mesh);
    m_Settings->AwakeAfterLoad(0);
    return mesh;
}

NavMesh* NavigationWorld::LoadFloor(float size) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, size, size, 0);
    return LoadMesh(g);
}

Morva::GameObject* NavigationWorld::MakeObject(const char* name, const Vector3f& position) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform(name);
    m_Objects.push_back(go->GetInstanceID());
    go->GetTransform()->SetPosition(position);
    return go;
}

Morva::Object* NavigationWorld::AddByName(Morva::GameObject* gameObject, const char* className) {
    std::string error;
    Morva::Object* component = AddComponentByName(*gameObject, className, &error);
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void. A failed add therefore returns null to the caller.
    EXPECT_NE(component, nullptr) << error;
    return component;
}

void NavigationWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The order matters: clock, then time manager, then navigation, so that the navigation
        // update works with this frame's time.
        s_NavigationTestClock += dt;
        m_Time->Update();
        if (NavMeshManager* manager = GetNavMeshManagerPtr()) manager->Update();
    }
}

int NavigationWorld::CountLogs(const std::string& text) const {
    int n = 0;
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    for (const std::string& line : CapturedLogs()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace navtest
