/*
 * Brings up the player's object model for a test process and lends it linear colour space for the
 * life of a scope. The scope creates a PlayerSettings object, so that class must be registered
 * first. Nested scopes must end in reverse order, since each puts back what it found.
 */
#include "testsupport/PlayerSetup.h"

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace testsupport {

void StartPlayerObjectModel(void (*registerClasses)()) {
    static bool done = false;
    if (done) return;
    // Set before the steps run, so a nested call made from registerClasses returns at once.
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterPlayerClasses();
    if (registerClasses != nullptr) registerClasses();
    InitializeClassRegistry();
    RegisterAllMessageIdentifiers();
    InitializeManagerClassIDs();
    InitializeClasses();
    // As the player's start-up: classes finish starting (custom animation bindings register here).
    PostInitializeClasses();
    BuildMessageHandlers();
}

LinearRenderingScope::LinearRenderingScope() {
    m_SavedSettings = GetPlayerSettingsPtr();
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->m_ActiveColorSpace = 1;
    SetGlobalManagerAt(kPlayerSettings, settings);
    m_Settings = settings;
    m_SavedSeam = GetPlayerSeams().supportsLinearColorSpace;
    GetPlayerSeams().supportsLinearColorSpace = [] { return true; };
}

LinearRenderingScope::~LinearRenderingScope() {
    GetPlayerSeams().supportsLinearColorSpace = m_SavedSeam;
    SetGlobalManagerAt(kPlayerSettings, m_SavedSettings);
    // Destroyed only after the slot names the saved settings again, so the slot never names a dead
    // object.
    DestroySingleObject(m_Settings);
}

}  // namespace testsupport
