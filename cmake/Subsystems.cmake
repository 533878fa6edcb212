# The subsystem libraries and their test executables. Targets follow subsystems, folders
# follow the layout table in the design notes; a library links only what it uses, so this
# file is the architecture's dependency graph.

configure_file(${CMAKE_SOURCE_DIR}/cmake/MorvaBuildInfo.h.in ${MORVA_GENERATED_DIR}/MorvaBuildInfo.h @ONLY)

# A game test that keeps its files in the device's persistent folder (the master database, the resource cache),
# which the game's suites share: it takes the folder's lock, so those tests run one after another. On two cores that
# chain is as long as half the other tests: a cost above the rest's has ctest start it first and keep it going on one
# core (a cold run has no times of its own yet), and the game sample's clean-up waits for it, which ranks it with the
# plays that ctest otherwise starts before everything else (tools/CMakeLists.txt).
function(_vantor_home_test name)
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK game_application_home COST 1000)
  set_property(GLOBAL APPEND PROPERTY MORVA_GAME_HOME_TESTS ${name})
endfunction()

# Engine core (subsystem 1) together with the parts of subsystem 2 the object model is built
# on: transfers and serialized files, input and time. They call each other in both directions
# (objects transfer themselves, delayed calls read the clock), so they form one library.
morva_library(MorvaCore
  DIRS Runtime/Core Runtime/Serialization Runtime/Input Runtime/Time
  PUBLIC_LINKS Threads::Threads
  PRIVATE_LINKS OpenSSL::Crypto
  SYSTEM_INCLUDES ${MORVA_SPARSEHASH_INCLUDE})
# Engine set-up shared by test suites and benchmarks (testsupport/), one library per layer.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_engine_setup STATIC testsupport/EngineSetup.cpp)
  target_link_libraries(morva_engine_setup PUBLIC MorvaCore)
endif()
# Engine frames on a stepped clock, for suites that run behaviours.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_engine_frames STATIC testsupport/EngineFrames.cpp)
  target_link_libraries(morva_engine_frames PUBLIC MorvaCore)
endif()
morva_tests(MorvaCoreTests LABEL subsystem1
  DIRS Runtime/Core
  LINKS MorvaCore morva_engine_setup)
morva_tests(MorvaSerializationTests LABEL subsystem2
  DIRS Runtime/Serialization Runtime/Input Runtime/Time
  LINKS MorvaCore morva_engine_setup)

# The managed-code runtime and its class library (stand-in for the platform's runtime).
morva_library(MorvaManaged
  DIRS platform/managed
  PUBLIC_LINKS morva_gc Threads::Threads
  PRIVATE_LINKS OpenSSL::SSL OpenSSL::Crypto PkgConfig::PUGIXML CURL::libcurl ZLIB::ZLIB PkgConfig::ICU)
# RapidJSON (header-only) is read by the JSON layer's one unit, which alone carries the sanitizer
# exception its headers need (Dependencies.cmake says why), so the rest of the runtime keeps the check.
if(MORVA_SANITIZE OR MORVA_FUZZ)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/managed/json/Json.cpp PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
# A scripted HTTP(S) server on the loopback interface for the web suites (class library, services); its
# own target, since the HTTP library's build flags change its types.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_loopback_http STATIC testsupport/LoopbackHttpServer.cpp)
  target_include_directories(morva_loopback_http PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(morva_loopback_http PUBLIC Threads::Threads PRIVATE PkgConfig::HTTPLIB OpenSSL::SSL
    OpenSSL::Crypto)
endif()
# A scripted chat server on the loopback interface for the chat client's suites (testsupport/irc/).
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_loopback_irc STATIC testsupport/irc/LoopbackIrcServer.cpp)
  target_include_directories(morva_loopback_irc PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(morva_loopback_irc PUBLIC Threads::Threads)
endif()
# Managed suites need the runtime started before any test: their main (also for later managed suites).
if(MORVA_BUILD_TESTS)
  add_library(morva_managed_test_main STATIC platform/managed/tests/main/ManagedTestMain.cpp)
  target_link_libraries(morva_managed_test_main PUBLIC MorvaManaged GTest::gtest)
endif()
morva_tests(MorvaManagedTests LABEL managed
  DIRS platform/managed
  LINKS MorvaManaged OpenSSL::Crypto mcrypt morva_loopback_http ZLIB::ZLIB
  MAIN morva_managed_test_main)
# The JSON suite reads the fuzz targets' kept inputs from the tree.
if(TARGET MorvaManagedTests)
  target_compile_definitions(MorvaManagedTests PRIVATE MORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
# A managed class's Bind names its members through member pointers: a misspelt member must not
# compile. The same source compiles without the misspelling, so the failure is the name's.
if(MORVA_BUILD_TESTS)
  set(_morva_misspelt ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${CMAKE_SOURCE_DIR}
      ${CMAKE_SOURCE_DIR}/platform/managed/tests/compile/MisspeltMember.cpp)
  add_test(NAME managed.misspelt_member_control COMMAND ${_morva_misspelt})
  add_test(NAME managed.misspelt_member_fails COMMAND ${_morva_misspelt} -DMORVA_MISSPELT)
  set_tests_properties(managed.misspelt_member_fails PROPERTIES WILL_FAIL TRUE)
  set_tests_properties(managed.misspelt_member_control managed.misspelt_member_fails PROPERTIES LABELS managed)
endif()

# The writer that replaces a file whole and its kill points, which need nothing of the shell: the sample server
# writes its settings and certificates through it too.
add_library(morva_whole_file STATIC platform/ios/OwnerOnlyFile.cpp platform/ios/KillPoints.cpp)
target_include_directories(morva_whole_file PUBLIC ${CMAKE_SOURCE_DIR})
# The headless shell layer (stand-in for the platform's application frameworks).
morva_library(MorvaIOSPlatform
  DIRS platform/ios
  PUBLIC_LINKS MorvaCore MorvaPlayer morva_whole_file
  PRIVATE_LINKS CURL::libcurl OpenSSL::Crypto morva_gles PkgConfig::PUGIXML MorvaMetalPlatform morva_rapidjson
    PkgConfig::ICU)
get_target_property(_morva_ios_sources MorvaIOSPlatform SOURCES)
list(FILTER _morva_ios_sources EXCLUDE REGEX "/platform/ios/(OwnerOnlyFile|KillPoints)\\.cpp$")
set_property(TARGET MorvaIOSPlatform PROPERTY SOURCES ${_morva_ios_sources})
# The desktop window: the live back end beside the headless layer, linked into the player only, so headless
# runs and the suites never open a window.
morva_library(MorvaDesktop
  DIRS platform/desktop
  PUBLIC_LINKS MorvaIOSPlatform
  PRIVATE_LINKS SDL2::SDL2 X11::X11 X11::Xext morva_gles)
# Xlib's global names (Window, Display) clash with the shell's: its units stay out of the batch.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/desktop/X11Errors.cpp
  ${CMAKE_SOURCE_DIR}/platform/desktop/X11Presenter.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
morva_tests(MorvaIOSPlatformTests LABEL platform
  DIRS platform/ios
  LINKS MorvaIOSPlatform PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto morva_loopback_http)

# Player loop, settings, bundles, resources (the rest of subsystem 2). The graphics device's
# interface, its accessors and the property-name table are the player's too, so the loop reaches
# the device through the interface and links no device code.
set(MORVA_PLAYER_GFX_SOURCES
  ${CMAKE_SOURCE_DIR}/Runtime/GfxDevice/GfxDevice.cpp
  ${CMAKE_SOURCE_DIR}/Runtime/GfxDevice/FastPropertyName.cpp)
morva_library(MorvaPlayer
  DIRS Runtime/Bundles Runtime/Settings Runtime/Player Runtime/Resources
  PUBLIC_LINKS MorvaCore
  PRIVATE_LINKS morva_lzma ZLIB::ZLIB OpenSSL::Crypto)
target_sources(MorvaPlayer PRIVATE ${MORVA_PLAYER_GFX_SOURCES})
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_player_setup STATIC testsupport/PlayerSetup.cpp)
  target_link_libraries(morva_player_setup PUBLIC MorvaPlayer)
endif()
morva_tests(MorvaPlayerTests LABEL subsystem2
  DIRS Runtime/Bundles Runtime/Settings Runtime/Player Runtime/Resources
  LINKS MorvaPlayer MorvaGraphics morva_player_setup morva_engine_setup morva_lzma)

# Managed-code bridge (subsystem 3).
morva_library(MorvaMono
  DIRS Runtime/Mono
  PUBLIC_LINKS MorvaPlayer MorvaManaged
  PRIVATE_LINKS ZLIB::ZLIB)
morva_tests(MorvaMonoTests LABEL subsystem3
  DIRS Runtime/Mono
  LINKS MorvaMono MorvaScripting morva_scripting_setup
  MAIN morva_managed_test_main)

# The stand-in for the Metal framework the Metal device talks to (records, draws nothing).
morva_library(MorvaMetalPlatform
  DIRS platform/metal)

# The stand-in for the procedural-texture kit (links graph packages, renders their outputs).
morva_library(MorvaGraphKitPlatform
  DIRS platform/graphkit)

# Graphics devices, shaders and materials, textures (subsystems 19-24). Devices own texture
# environments and shaders create device programs, so they share one library, above the player
# and the bridge (shader assets are text assets).
morva_library(MorvaGraphics
  DIRS Runtime/GfxDevice Runtime/Shaders Runtime/Textures Runtime/Meshes Runtime/Geometry Runtime/Camera
       Runtime/Particles
  PUBLIC_LINKS MorvaMono
  PRIVATE_LINKS PNG::PNG JPEG::JPEG morva_gles MorvaIOSPlatform MorvaMetalPlatform MorvaGraphKitPlatform OpenSSL::Crypto
    ZLIB::ZLIB morva_glu
    ${CMAKE_DL_LIBS})
get_target_property(_morva_graphics_sources MorvaGraphics SOURCES)
list(REMOVE_ITEM _morva_graphics_sources ${MORVA_PLAYER_GFX_SOURCES})
set_property(TARGET MorvaGraphics PROPERTY SOURCES ${_morva_graphics_sources})
# Under the sanitizers, UBSan's vptr check makes each call through the device interface name the
# interface's type info, which is emitted with the device base in this library; the player then
# needs it too (a cycle of static libraries, which CMake repeats on the link line).
if(MORVA_SANITIZE OR MORVA_FUZZ)
  target_link_libraries(MorvaPlayer INTERFACE MorvaGraphics)
endif()
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_graphics_recording STATIC testsupport/RecordingGfxDevice.cpp)
  target_link_libraries(morva_graphics_recording PUBLIC MorvaGraphics)
endif()
morva_tests(MorvaGraphicsTests LABEL subsystem19
  DIRS Runtime/GfxDevice Runtime/Shaders Runtime/Textures Runtime/Geometry
  LINKS MorvaGraphics morva_graphics_recording morva_player_setup morva_engine_setup)
# The OpenGL ES pixel suites run on Mesa in their own processes, one per level (Mesa reads its version
# override once per process). morva_gles_pixel_tests(PREFIX DIR dir): every dir/*.cpp with the GL test
# fixture (testsupport/GlesTestSupport.h), built as PREFIX2Tests, run under the ES 2.0 override, and
# PREFIX3Tests. The plain graphics suite leaves the tests of the device folders (gles, gles20, gles30)
# to these. LEVELS narrows the levels, LINKS adds libraries, SOURCES adds shared fixtures.
function(morva_gles_pixel_tests prefix)
  cmake_parse_arguments(ARG "" "DIR" "LEVELS;LINKS;SOURCES" ${ARGN})
  if(NOT MORVA_BUILD_TESTS)
    return()
  endif()
  if(NOT ARG_LEVELS)
    set(ARG_LEVELS 2 3)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  foreach(level IN LISTS ARG_LEVELS)
    set(name ${prefix}${level}Tests)
    add_executable(${name} ${sources} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/testsupport/GlesTestSupport.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} MorvaGraphics morva_graphics_recording morva_player_setup
      morva_engine_setup MorvaIOSPlatform morva_gles GTest::gtest_main GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE MORVA_GLES_TEST_LEVEL=${level})
    _morva_precompiled_headers(${name} TEST)
    _morva_test_speedups(${name})
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    # The game's pixel suites keep the device's persistent folder (the master database among it) where the
    # game's suites keep theirs: one of them at a time.
    if(prefix MATCHES "^Vantor")
      _vantor_home_test(${name})
    endif()
  endforeach()
  if(TARGET ${prefix}2Tests)
    set_tests_properties(${prefix}2Tests PROPERTIES LABELS "subsystem19;gl"
      ENVIRONMENT "MESA_GLES_VERSION_OVERRIDE=2.0;ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(TARGET ${prefix}3Tests)
    set_tests_properties(${prefix}3Tests PROPERTIES LABELS "subsystem19;gl" ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
if(TARGET MorvaGraphicsTests)
  get_target_property(_morva_graphics_test_sources MorvaGraphicsTests SOURCES)
  list(FILTER _morva_graphics_test_sources EXCLUDE REGEX "/Runtime/(GfxDevice|Textures)/(threaded/)?gles[0-9]*/tests/")
  list(FILTER _morva_graphics_test_sources EXCLUDE REGEX "/Runtime/GfxDevice/metal/tests/")
  set_property(TARGET MorvaGraphicsTests PROPERTY SOURCES ${_morva_graphics_test_sources})
endif()
# The Metal device over its stand-in layer, driven by a small test shell.
morva_tests(MorvaMetalTests LABEL subsystem19
  DIRS platform/metal Runtime/GfxDevice/metal
  LINKS MorvaGraphics MorvaMetalPlatform morva_player_setup morva_engine_setup)
morva_gles_pixel_tests(MorvaGLES DIR Runtime/GfxDevice/gles/tests)
morva_gles_pixel_tests(MorvaGLES20 DIR Runtime/GfxDevice/gles20/tests)
# The ES 3 device's suite runs only in the ES 3 process.
morva_gles_pixel_tests(MorvaGLES30 DIR Runtime/GfxDevice/gles30/tests LEVELS 3 LINKS MorvaUI)
# The threaded device client drawing through the ES 3 device that its render thread owns.
morva_gles_pixel_tests(MorvaThreadedGLES DIR Runtime/GfxDevice/threaded/gles30/tests LEVELS 3
  SOURCES Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# Render textures drawn and read back on each device, in that device's process.
morva_gles_pixel_tests(MorvaRenderTextureGLES DIR Runtime/Textures/gles20/tests LEVELS 2
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp)
morva_gles_pixel_tests(MorvaRenderTextureGLES DIR Runtime/Textures/gles30/tests LEVELS 3
  SOURCES Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# Meshes (subsystem 22) have their own suite; MorvaGraphicsTests does not list Runtime/Meshes.
morva_tests(MorvaMeshTests LABEL subsystem22
  DIRS Runtime/Meshes
  LINKS MorvaGraphics morva_graphics_recording morva_player_setup morva_engine_setup)
# Cameras and lighting (subsystem 23): culling math, the renderer scene and batching.
morva_tests(MorvaCameraTests LABEL subsystem23
  DIRS Runtime/Camera
  LINKS MorvaGraphics morva_graphics_recording morva_player_setup morva_engine_setup)
if(TARGET MorvaCameraTests)
  get_target_property(_morva_camera_test_sources MorvaCameraTests SOURCES)
  list(FILTER _morva_camera_test_sources EXCLUDE REGEX "/Runtime/Camera/gles/tests/")
  set_property(TARGET MorvaCameraTests PROPERTY SOURCES ${_morva_camera_test_sources})
endif()
# Camera clears drawn on Mesa through the ES 2 and ES 3 devices.
morva_gles_pixel_tests(MorvaCameraGLES DIR Runtime/Camera/gles/tests
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# Particle systems and the legacy emitter (subsystem 24).
morva_tests(MorvaParticleTests LABEL subsystem24
  DIRS Runtime/Particles
  LINKS MorvaGraphics morva_player_setup morva_engine_setup)
if(TARGET MorvaParticleTests)
  get_target_property(_morva_particle_test_sources MorvaParticleTests SOURCES)
  list(FILTER _morva_particle_test_sources EXCLUDE REGEX "/Runtime/Particles/gles/tests/")
  set_property(TARGET MorvaParticleTests PROPERTY SOURCES ${_morva_particle_test_sources})
endif()
# Particles and lines drawn on Mesa through the ES 2 and ES 3 devices.
morva_gles_pixel_tests(MorvaParticleGLES DIR Runtime/Particles/gles/tests
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)

# The audio kit layer over OpenAL Soft and the audio components (subsystem 31).
morva_library(MorvaAudioKit
  DIRS platform/audio
  PUBLIC_LINKS Threads::Threads
  PRIVATE_LINKS PkgConfig::OPENAL PkgConfig::VORBISFILE PkgConfig::MPG123 PkgConfig::OPENMPT)
morva_tests(MorvaAudioKitTests LABEL platform
  DIRS platform/audio
  LINKS MorvaAudioKit PkgConfig::OPENAL
  ENVIRONMENT ALSOFT_DRIVERS=null)
# The sound-event engine's managed binding (platform/audio/binding) stands above the scripting API: a
# library and a suite of its own.
foreach(_morva_kit_target MorvaAudioKit MorvaAudioKitTests)
  if(TARGET ${_morva_kit_target})
    get_target_property(_morva_kit_sources ${_morva_kit_target} SOURCES)
    list(FILTER _morva_kit_sources EXCLUDE REGEX "/platform/audio/binding/")
    set_property(TARGET ${_morva_kit_target} PROPERTY SOURCES ${_morva_kit_sources})
  endif()
endforeach()
morva_library(MorvaAudio
  DIRS Runtime/Audio
  PUBLIC_LINKS MorvaMono MorvaAudioKit MorvaIOSPlatform)
morva_tests(MorvaAudioTests LABEL subsystem31
  DIRS Runtime/Audio
  LINKS MorvaAudio MorvaScripting morva_scripting_setup
  MAIN morva_managed_test_main
  ENVIRONMENT ALSOFT_DRIVERS=null)

# Scripting API and internal-call bindings (subsystem 4).
morva_library(MorvaScripting
  DIRS scripting-api
  PUBLIC_LINKS MorvaMono MorvaGraphics MorvaIOSPlatform MorvaAnimation MorvaAudio MorvaPhysics MorvaUI
                MorvaTerrain MorvaText
  PRIVATE_LINKS ZLIB::ZLIB)
# The scripting world's set-up for test suites and benchmarks.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_scripting_setup STATIC testsupport/ScriptingSetup.cpp)
  target_link_libraries(morva_scripting_setup PUBLIC morva_engine_setup MorvaScripting)
endif()
morva_tests(MorvaScriptingTests LABEL subsystem4
  DIRS scripting-api
  LINKS MorvaScripting morva_scripting_setup morva_animation_builder PkgConfig::HTTPLIB
  MAIN morva_managed_test_main)
# The canvas UI library tests reach the native canvas, whose namespace the TLS headers of the web
# tests also use as a type name: they build outside the unity batches.
if(TARGET MorvaScriptingTests)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/scripting-api/ui/tests/GraphicTests.cpp
    ${CMAKE_SOURCE_DIR}/scripting-api/ui/tests/CanvasApiTests.cpp
    ${CMAKE_SOURCE_DIR}/scripting-api/ui/tests/MaskTests.cpp
    ${CMAKE_SOURCE_DIR}/scripting-api/ui/tests/UiLibraryWorld.cpp
    TARGET_DIRECTORY MorvaScriptingTests PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # Its own translation unit: it includes engine and scripting headers side by side on purpose.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/scripting-api/tests/GameCodeNamesTests.cpp
    TARGET_DIRECTORY MorvaScriptingTests PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # The GUI layout and graphics pixel suites run on Mesa in their own processes (below).
  get_target_property(_morva_scripting_test_sources MorvaScriptingTests SOURCES)
  list(FILTER _morva_scripting_test_sources EXCLUDE REGEX "/scripting-api/(gui|rendering)/gles/tests/")
  set_property(TARGET MorvaScriptingTests PROPERTY SOURCES ${_morva_scripting_test_sources})
endif()
# Scripts' automatic GUI layout drawn on Mesa through the ES 2 and ES 3 devices, in the scripting world
# (the managed test main starts the runtime first).
morva_gles_pixel_tests(MorvaGUILayoutGLES DIR scripting-api/gui/gles/tests
  LINKS morva_managed_test_main MorvaScripting morva_scripting_setup
  SOURCES scripting-api/tests/ScriptingWorld.cpp Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# Scripts' immediate drawing, mesh drawing and blits read back on Mesa, likewise.
morva_gles_pixel_tests(MorvaGraphicsApiGLES DIR scripting-api/rendering/gles/tests
  LINKS morva_managed_test_main MorvaScripting morva_scripting_setup
  SOURCES scripting-api/tests/ScriptingWorld.cpp Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# Forwarding of the managed API to its internal calls, through recording bodies that replace the
# real ones in a process of its own (the suite above checks the real registrations).
if(MORVA_BUILD_TESTS)
  add_executable(MorvaScriptingForwardingTests
    ${CMAKE_SOURCE_DIR}/scripting-api/tests/forwarding/ApiForwardingTests.cpp
    ${CMAKE_SOURCE_DIR}/scripting-api/tests/ScriptingWorld.cpp)
  target_link_libraries(MorvaScriptingForwardingTests PRIVATE MorvaScripting morva_scripting_setup
    morva_managed_test_main GTest::gtest GTest::gmock)
  target_include_directories(MorvaScriptingForwardingTests PRIVATE ${CMAKE_SOURCE_DIR})
  _morva_test_speedups(MorvaScriptingForwardingTests)
  add_test(NAME MorvaScriptingForwardingTests COMMAND MorvaScriptingForwardingTests --gtest_brief=1)
  set_tests_properties(MorvaScriptingForwardingTests PROPERTIES LABELS subsystem4)
endif()

# Native plug-ins over the shell layer. Those that reach into the application shell (its root controller,
# application-delegate listeners and controller class) are a target of their own below, over MorvaShell.
morva_library(MorvaPluginsIOS
  DIRS plugins/ios
  PUBLIC_LINKS MorvaIOSPlatform
  PRIVATE_LINKS morva_rapidjson)
get_target_property(_morva_plugins_sources MorvaPluginsIOS SOURCES)
list(FILTER _morva_plugins_sources EXCLUDE REGEX "/plugins/ios/shell/")
set_property(TARGET MorvaPluginsIOS PROPERTY SOURCES ${_morva_plugins_sources})

# The application shell (subsystem 32): program entry, application controller, display-link frame
# loop, plug-in messages. The program's main (Classes/main.cpp) is the player executable's
# (tools/CMakeLists.txt), not the library's.
morva_library(MorvaShell
  DIRS Classes
  PUBLIC_LINKS MorvaMono MorvaGraphics MorvaIOSPlatform
  PRIVATE_LINKS PNG::PNG Freetype::Freetype MorvaText)
get_target_property(_morva_shell_sources MorvaShell SOURCES)
list(REMOVE_ITEM _morva_shell_sources ${CMAKE_SOURCE_DIR}/Classes/main.cpp)
set_property(TARGET MorvaShell PROPERTY SOURCES ${_morva_shell_sources})
# The native halves of the web view, the game client and the invitation plug-ins (plugins/ios/shell); the
# framework services and the player link them. Their suites run in the services' world.
morva_library(MorvaShellPlugins
  DIRS plugins/ios/shell
  PUBLIC_LINKS MorvaShell MorvaPluginsIOS)
morva_tests(MorvaShellTests LABEL subsystem32
  DIRS Classes
  LINKS MorvaShell MorvaScripting morva_scripting_setup PkgConfig::HTTPLIB OpenSSL::Crypto PNG::PNG
  MAIN morva_managed_test_main)
# The display surfaces drawn on Mesa through the ES 2 and ES 3 devices: the engine's clear on the
# screen, the scaled off-screen target, the multisample resolve and the rebuild decisions.
morva_gles_pixel_tests(MorvaShellDisplayGLES DIR Classes/tests/displays LINKS MorvaShell
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# The Metal displays' frames over the stand-in framework. A binary of its own: its suites start the
# engine with the graphics classes and a Metal device, apart from the shell suites' scripting world.
if(MORVA_BUILD_TESTS)
  add_executable(MorvaShellMetalTests ${CMAKE_SOURCE_DIR}/Classes/tests/metal/MetalDisplayTests.cpp)
  target_link_libraries(MorvaShellMetalTests PRIVATE MorvaShell MorvaGraphics morva_player_setup morva_engine_setup
    MorvaIOSPlatform MorvaMetalPlatform GTest::gtest_main GTest::gtest)
  target_include_directories(MorvaShellMetalTests PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME MorvaShellMetalTests COMMAND MorvaShellMetalTests --gtest_brief=1)
  set_tests_properties(MorvaShellMetalTests PROPERTIES LABELS subsystem32)
endif()
# Screen captures read back on Mesa through the ES 2 and ES 3 devices and stored as PNG files.
morva_gles_pixel_tests(MorvaShellCaptureGLES DIR Classes/tests/capture LINKS MorvaShell PNG::PNG
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# Video frames through the texture cache and the two-texture fallback, read back on Mesa's ES 3 device.
morva_gles_pixel_tests(MorvaShellVideoGLES DIR Classes/tests/videotexture LEVELS 3 LINKS MorvaShell
  SOURCES Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)

# Client framework core (subsystem 5) and bindable values (subsystem 6).
morva_library(PinwaleCore
  DIRS framework/core framework/localization
  PUBLIC_LINKS MorvaManaged MorvaPlayer MorvaPluginsIOS MorvaScripting
  PRIVATE_LINKS OpenSSL::Crypto)
morva_tests(PinwaleCoreTests LABEL subsystem5
  DIRS framework/core framework/localization plugins/ios
  LINKS PinwaleCore morva_scripting_setup morva_engine_frames morva_rapidjson
  MAIN morva_managed_test_main)
if(TARGET PinwaleCoreTests)
  get_target_property(_pinwale_core_test_sources PinwaleCoreTests SOURCES)
  list(FILTER _pinwale_core_test_sources EXCLUDE REGEX "/plugins/ios/shell/")
  set_property(TARGET PinwaleCoreTests PROPERTY SOURCES ${_pinwale_core_test_sources})
endif()
morva_library(PinwaleBindings
  DIRS framework/bindings
  PUBLIC_LINKS PinwaleCore)
morva_tests(PinwaleBindingsTests LABEL subsystem6
  DIRS framework/bindings
  LINKS PinwaleBindings
  MAIN morva_managed_test_main)

# Animation (subsystems 27 and 28): the assets and components in Runtime/Animator, the runtime's
# data and evaluation in its kinetra/ folder.
morva_library(MorvaAnimation
  DIRS Runtime/Animator Runtime/Animation
  PUBLIC_LINKS MorvaGraphics)
# Builds animation constants from small tables for test suites, benchmarks and fuzzers.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_animation_builder STATIC testsupport/AnimationConstantBuilder.cpp)
  target_link_libraries(morva_animation_builder PUBLIC MorvaAnimation morva_engine_setup)
endif()
morva_tests(MorvaAnimationTests LABEL subsystem28
  DIRS Runtime/Animator Runtime/Animation
  LINKS MorvaAnimation morva_animation_builder morva_engine_setup)

# 3D physics (subsystem 29): the physics-kit layer over Bullet, and the components over it. The 2D
# physics shares the components' library (Runtime/Physics2D).
morva_library(MorvaPhysicsKit
  DIRS platform/physics
  PRIVATE_LINKS PkgConfig::BULLET)
morva_tests(MorvaPhysicsKitTests LABEL platform
  DIRS platform/physics
  LINKS MorvaPhysicsKit)
morva_library(MorvaPhysics
  DIRS Runtime/Physics Runtime/Physics2D
  PUBLIC_LINKS MorvaPlayer MorvaGraphics MorvaPhysicsKit
  PRIVATE_LINKS box2d::box2d)
morva_tests(MorvaPhysicsTests LABEL subsystem29
  DIRS Runtime/Physics Runtime/Physics2D
  LINKS MorvaPhysics morva_engine_setup)

# Terrain and navigation meshes (subsystem 30). The navigation library (tile store, queries and
# crowd support) is our own, in Runtime/Navigation/Pathing; Debian's Recast bakes test meshes only.
morva_library(MorvaTerrain
  DIRS Runtime/Terrain Runtime/Navigation
  PUBLIC_LINKS MorvaPlayer MorvaGraphics MorvaPhysics)
# Recast bakes the navigation fixtures of tests and benchmarks into our stored tiles.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_navigation_bake STATIC testsupport/NavigationBake.cpp)
  target_link_libraries(morva_navigation_bake PUBLIC MorvaTerrain morva_recast)
endif()
morva_tests(MorvaTerrainTests LABEL subsystem30
  DIRS Runtime/Navigation
  LINKS MorvaTerrain morva_navigation_bake morva_player_setup morva_engine_setup)
# The terrain asset's suite starts the player's object model with the graphics classes, which the
# navigation suite's engine does not register (the class registry is built once per process).
morva_tests(MorvaTerrainAssetTests LABEL subsystem30
  DIRS Runtime/Terrain
  LINKS MorvaTerrain morva_graphics_recording morva_player_setup)
if(TARGET MorvaTerrainAssetTests)
  get_target_property(_morva_terrain_test_sources MorvaTerrainAssetTests SOURCES)
  list(FILTER _morva_terrain_test_sources EXCLUDE REGEX "/Runtime/Terrain/gles/tests/")
  set_property(TARGET MorvaTerrainAssetTests PROPERTY SOURCES ${_morva_terrain_test_sources})
endif()
# A terrain drawn by its patch renderer through a camera on Mesa, in the ES 3 device's process.
morva_gles_pixel_tests(MorvaTerrainGLES DIR Runtime/Terrain/gles/tests LEVELS 3 LINKS MorvaTerrain
  SOURCES Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)

# Canvas UI, native side (subsystem 26): rectangle transforms, canvas groups, canvases and their
# batching and drawing. The managed UI classes live in scripting-api/ui.
morva_library(MorvaUI
  DIRS Runtime/UI
  PUBLIC_LINKS MorvaGraphics MorvaIOSPlatform)
morva_tests(MorvaUITests LABEL subsystem26
  DIRS Runtime/UI
  LINKS MorvaUI morva_graphics_recording morva_engine_setup)
if(TARGET MorvaUITests)
  get_target_property(_morva_ui_test_sources MorvaUITests SOURCES)
  list(FILTER _morva_ui_test_sources EXCLUDE REGEX "/Runtime/UI/gles/tests/")
  set_property(TARGET MorvaUITests PROPERTY SOURCES ${_morva_ui_test_sources})
endif()
# Canvases drawn on Mesa through the ES 2 and ES 3 devices (the UI shaders carry programs for both).
morva_gles_pixel_tests(MorvaUIGLES DIR Runtime/UI/gles/tests LINKS MorvaUI
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)

# Fonts, text and the immediate-mode GUI (subsystem 25): font assets, FreeType faces, system fonts and
# the dynamic glyph texture in Runtime/Text.
morva_library(MorvaText
  DIRS Runtime/Text Runtime/IMGUI Runtime/GUIElements
  PUBLIC_LINKS MorvaGraphics MorvaPlayer MorvaMono MorvaIOSPlatform
  PRIVATE_LINKS Freetype::Freetype)
morva_tests(MorvaTextTests LABEL subsystem25
  DIRS Runtime/Text Runtime/IMGUI Runtime/GUIElements
  LINKS MorvaText Freetype::Freetype morva_graphics_recording morva_player_setup morva_engine_setup)
if(TARGET MorvaTextTests)
  get_target_property(_morva_text_test_sources MorvaTextTests SOURCES)
  list(FILTER _morva_text_test_sources EXCLUDE REGEX "/Runtime/(Text|GUIElements)/gles/tests/")
  set_property(TARGET MorvaTextTests PROPERTY SOURCES ${_morva_text_test_sources})
endif()
# Glyph textures read back on Mesa through the ES 2 device, and glyphs streamed through both devices.
morva_gles_pixel_tests(MorvaTextGLES DIR Runtime/Text/gles/tests LINKS MorvaText Freetype::Freetype
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp
  testsupport/FreeTypeGlyph.cpp)
# GUI textures, GUI texts and immediate-mode GUI styles drawn on Mesa through the ES 2 and ES 3 devices.
morva_gles_pixel_tests(MorvaGUIElementsGLES DIR Runtime/GUIElements/gles/tests LINKS MorvaText Freetype::Freetype
  SOURCES Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp
  testsupport/FreeTypeGlyph.cpp)

# The game assembly's libraries above the framework core and the bindable values: the UI widget toolkit
# (subsystems 7 and 8), the framework services (9), the resource manager's generic core (15) and the game
# (10-18 and 33-40, one library as one assembly, its folders per subsystem). Each has one class list in a
# .cpp, made of one family per folder; the player registers the modules in this order. The toolkit, the
# services and the resource core link nothing of the game.
morva_library(LiroToolkit
  DIRS ui-toolkit
  PUBLIC_LINKS PinwaleCore MorvaScripting)
# The toolkit's suites build the sample atlas from the game sample's description with the generator's packer.
morva_tests(LiroToolkitTests LABEL "subsystem7;subsystem8"
  DIRS ui-toolkit
  LINKS LiroToolkit morva_scripting_setup morva_sample_images
  MAIN morva_managed_test_main)
if(TARGET LiroToolkitTests)
  get_target_property(_liro_test_sources LiroToolkitTests SOURCES)
  list(FILTER _liro_test_sources EXCLUDE REGEX "/ui-toolkit/(core/[a-z]+|interaction)/gles/tests/")
  set_property(TARGET LiroToolkitTests PROPERTY SOURCES ${_liro_test_sources})
  target_compile_definitions(LiroToolkitTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# Panels, image widgets, printed text, bars and scrolled lists drawn through the toolkit's shaders on Mesa, in the toolkit's world
# (the managed test main starts the runtime first); the ES 2 process runs one clip case, one sliced sprite and
# one kerned line of the sample font.
morva_gles_pixel_tests(LiroToolkitGles DIR ui-toolkit/core/panels/gles/tests
  LINKS morva_managed_test_main LiroToolkit morva_scripting_setup morva_sample_images
  SOURCES ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          ui-toolkit/tests/SampleAtlas.cpp ui-toolkit/tests/TestFonts.cpp
          ui-toolkit/core/widgets/gles/tests/LiroSpritePixelTests.cpp
          ui-toolkit/core/text/gles/tests/LiroTextPixelTests.cpp
          ui-toolkit/interaction/gles/tests/LiroInteractionPixelTests.cpp
          Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
foreach(_level 2 3)
  if(TARGET LiroToolkitGles${_level}Tests)
    target_compile_definitions(LiroToolkitGles${_level}Tests PRIVATE
      MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  endif()
endforeach()

morva_library(MorvaSoundKit
  DIRS platform/audio/binding
  PUBLIC_LINKS MorvaScripting MorvaAudioKit)
morva_tests(MorvaSoundKitTests LABEL platform
  DIRS platform/audio/binding
  LINKS MorvaSoundKit morva_scripting_setup morva_engine_frames
  MAIN morva_managed_test_main
  ENVIRONMENT ALSOFT_DRIVERS=null)

# The tween library game code calls for its transitions (platform/tween): a managed library above the
# scripting API whose classes join the game image.
morva_library(MorvaTween
  DIRS platform/tween
  PUBLIC_LINKS MorvaScripting)
morva_tests(MorvaTweenTests LABEL platform
  DIRS platform/tween
  LINKS MorvaTween morva_scripting_setup morva_engine_frames
  MAIN morva_managed_test_main)

# The pathfinding kit game code calls (platform/pathfinding): navigation-mesh graphs scanned from meshes
# into the navigation library's tiles and path requests answered on the main thread; its classes join the
# game image.
morva_library(MorvaPathfinding
  DIRS platform/pathfinding
  PUBLIC_LINKS MorvaScripting MorvaTerrain)
morva_tests(MorvaPathfindingTests LABEL platform
  DIRS platform/pathfinding
  LINKS MorvaPathfinding morva_scripting_setup morva_engine_frames
  MAIN morva_managed_test_main)

# The realtime-rooms stand-in (platform/rooms): its wire format, room server, client and scripted peer
# (plain C++, which the sample server links too), and the managed client kit over them (kit/), whose
# classes join the game image.
morva_library(MorvaRooms
  DIRS platform/rooms)
get_target_property(_morva_rooms_sources MorvaRooms SOURCES)
list(FILTER _morva_rooms_sources EXCLUDE REGEX "/platform/rooms/kit/")
set_property(TARGET MorvaRooms PROPERTY SOURCES ${_morva_rooms_sources})
morva_tests(MorvaRoomsTests LABEL platform
  DIRS platform/rooms
  LINKS MorvaRooms)
if(TARGET MorvaRoomsTests)
  get_target_property(_morva_rooms_test_sources MorvaRoomsTests SOURCES)
  list(FILTER _morva_rooms_test_sources EXCLUDE REGEX "/platform/rooms/kit/")
  set_property(TARGET MorvaRoomsTests PROPERTY SOURCES ${_morva_rooms_test_sources})
endif()
morva_library(MorvaRoomsKit
  DIRS platform/rooms/kit
  PUBLIC_LINKS MorvaRooms MorvaScripting)
morva_tests(MorvaRoomsKitTests LABEL platform
  DIRS platform/rooms/kit
  LINKS MorvaRoomsKit morva_scripting_setup morva_engine_frames
  MAIN morva_managed_test_main)

# The suites deliver the native plug-ins' messages through the shell's delivery pass (MorvaShell).
set(MORVA_SERVICES_DIRS framework/services framework/network framework/accounts framework/billing framework/web
    framework/plugins framework/async framework/social framework/sound)
# The web view's layout adapters follow the toolkit's panels: the services link the toolkit, never the other way.
morva_library(PinwaleServices
  DIRS ${MORVA_SERVICES_DIRS}
  PUBLIC_LINKS PinwaleCore MorvaScripting MorvaSoundKit LiroToolkit MorvaShellPlugins)
morva_tests(PinwaleServicesTests LABEL subsystem9
  DIRS ${MORVA_SERVICES_DIRS} plugins/ios/shell
  LINKS PinwaleServices morva_scripting_setup morva_engine_frames morva_loopback_http MorvaShell morva_sample_server
        OpenSSL::Crypto
  MAIN morva_managed_test_main
  ENVIRONMENT ALSOFT_DRIVERS=null)

set(MORVA_RESOURCES_DIRS game/resources/core game/resources/download game/resources/assetbundle game/resources/raw)
morva_library(PellingsResources
  DIRS ${MORVA_RESOURCES_DIRS}
  PUBLIC_LINKS PinwaleServices PinwaleCore MorvaScripting)
# The web gatherer's suite plays the asset host with a loopback server.
morva_tests(PellingsResourcesTests LABEL subsystem15
  DIRS ${MORVA_RESOURCES_DIRS}
  LINKS PellingsResources morva_scripting_setup PkgConfig::HTTPLIB
  MAIN morva_managed_test_main)

morva_library(VantorGame
  DIRS game
  PUBLIC_LINKS PellingsResources PinwaleServices LiroToolkit MorvaTween MorvaPathfinding MorvaRoomsKit PinwaleBindings PinwaleCore MorvaScripting
  PRIVATE_LINKS SQLite::SQLite3)
# The character screens' units compile on their own: the detail's reach the menu header, whose namespace
# Vantor::Menus::Common would shadow Vantor::Common in the other screens' units of a shared unity batch, and new
# units outside the batches leave the other screens' batches as they were.
set_source_files_properties(${CMAKE_SOURCE_DIR}/game/menus/character-detail/CharacterDetailIntroduction.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/character-detail/CharacterDetailScene.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/character-detail/CharacterDetailView.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/character-detail/SellConfirmScene.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/item-box/CharactersLimitConfirmPopup.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/item-box/ItemBoxCommand.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/item-box/ItemBoxViews.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/ExpSelectionPopup.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/PowerUpPanels.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/SoulPieceBoard.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/SoulPieceNode.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/SoulPieceView.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/StatusUpPopup.cpp
                            ${CMAKE_SOURCE_DIR}/game/menus/soul-piece/StatusUpPopupView.cpp
                            TARGET_DIRECTORY VantorGame PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
get_target_property(_morva_game_sources VantorGame SOURCES)
list(FILTER _morva_game_sources EXCLUDE REGEX "/game/resources/(core|download|assetbundle|raw)/")
set_property(TARGET VantorGame PROPERTY SOURCES ${_morva_game_sources})
# The game's units vary the most in size: batches by size keep the dearest of them from deciding the build's end.
_morva_balanced_batches(VantorGame 80000)
# The game suites' world (testsupport/GameWorld.h): the whole assembly, frames on a stepped clock, a
# preference store, a device clock and zone and built-in text resources per test.
if(MORVA_BUILD_TESTS OR MORVA_BUILD_BENCHMARKS)
  add_library(morva_game_world STATIC testsupport/GameWorld.cpp testsupport/GameCurtain.cpp testsupport/ChildProcess.cpp)
  target_link_libraries(morva_game_world PUBLIC VantorGame morva_scripting_setup morva_engine_frames GTest::gtest)
  # The sample's installation played against a sample server (testsupport/SampleInstallation.h).
  add_library(morva_sample_installation STATIC testsupport/SampleInstallation.cpp)
  target_link_libraries(morva_sample_installation PUBLIC morva_game_world morva_sample_server morva_sample_masterdb)
  # The game server as the request suites play it (testsupport/game-api): the loopback game server and
  # the table of server operations; it writes answers with the sample server's writers.
  add_library(morva_game_api_support STATIC testsupport/game-api/LoopbackGameServer.cpp
                                            testsupport/game-api/ApiTable.cpp)
  target_link_libraries(morva_game_api_support PUBLIC VantorGame morva_loopback_http morva_sample_server)
endif()
# The game's suites, one per subsystem group, so a change in one group relinks its own suite and the
# library. A screen's folder joins its group's list here.
function(vantor_tests name)
  cmake_parse_arguments(ARG "" "" "LABELS;DIRS;LINKS" ${ARGN})
  morva_tests(${name} LABEL "${ARG_LABELS}" DIRS ${ARG_DIRS}
    LINKS VantorGame morva_game_world morva_scripting_setup ${ARG_LINKS}
    MAIN morva_managed_test_main)
  # The device's persistent folder (the master database, the resource cache) is the application folder, which
  # all suites share: the game's suites take it one at a time.
  if(TEST ${name})
    _vantor_home_test(${name})
  endif()
endfunction()
# The player's start-up of the whole assembly, with the sample scripts it registers beside the game.
vantor_tests(VantorStartupTests LABELS game DIRS game/startup LINKS morva_sample_scripts)
# The sample's stand-ins in the game's world: the title's sign-in against the sample server, the master data
# gate of a level started alone against a loopback server.
vantor_tests(VantorSampleScriptsTests LABELS game DIRS tools/sample-behaviours
  LINKS morva_sample_scripts morva_loopback_http morva_sample_server morva_sample_masterdb)
# The theaters' finger plays its theaters on the theater suites' stage.
if(TARGET VantorSampleScriptsTests)
  target_sources(VantorSampleScriptsTests PRIVATE game/masterdata/tests/MasterDataWorld.cpp
    game/menus/character-theater/tests/TheaterStage.cpp game/menus/character-theater/tests/TheaterTestWorld.cpp)
endif()
# The plain request's suite plays the game server with loopback servers and checks the sample server agrees.
vantor_tests(VantorCommonTests LABELS subsystem10 DIRS game/common
  LINKS morva_engine_frames morva_loopback_http morva_sample_server morva_sample_masterdb morva_game_api_support)
# The message box's pixel suite runs on Mesa in its own process (below).
if(TARGET VantorCommonTests)
  get_target_property(_vantor_common_test_sources VantorCommonTests SOURCES)
  list(FILTER _vantor_common_test_sources EXCLUDE REGEX "/game/common/gles/tests/")
  set_property(TARGET VantorCommonTests PROPERTY SOURCES ${_vantor_common_test_sources})
  # The experience gauge reads the level table from a master database the test writes; the web view popup
  # plays its pages on the shell plug-ins' stage.
  target_sources(VantorCommonTests PRIVATE game/masterdata/tests/MasterDataWorld.cpp
                                           plugins/ios/shell/tests/ShellPluginsStage.cpp)
  target_link_libraries(VantorCommonTests PRIVATE SQLite::SQLite3)
  target_compile_definitions(VantorCommonTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The model suites read characters, items and team effects from master databases made by the sample's writer,
# and the sample server's player lists.
vantor_tests(VantorApiTests LABELS "subsystem11;subsystem12" DIRS game/api game/model
  LINKS morva_sample_masterdb morva_sample_server SQLite::SQLite3 morva_game_api_support)
if(TARGET VantorApiTests)
  target_sources(VantorApiTests PRIVATE game/masterdata/tests/MasterDataWorld.cpp)
  target_compile_definitions(VantorApiTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The master-data suites build their databases with the sample's master database writer.
vantor_tests(VantorMasterDataTests LABELS "subsystem13;subsystem14" DIRS game/masterdata
  LINKS morva_sample_masterdb morva_loopback_http morva_sample_server SQLite::SQLite3 PkgConfig::HTTPLIB)
if(TARGET VantorMasterDataTests)
  target_compile_definitions(VantorMasterDataTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The bridge's suite reads master records from databases made by the sample's master database writer.
vantor_tests(VantorResourceBridgeTests LABELS subsystem15 DIRS game/resources/bridge
  LINKS morva_sample_masterdb SQLite::SQLite3 morva_sample_server morva_sample_installation)
# Its main-road case serves what the sample generator writes.
if(TARGET VantorResourceBridgeTests)
  add_dependencies(VantorResourceBridgeTests morva-sample-data)
  target_compile_definitions(VantorResourceBridgeTests PRIVATE MORVA_SAMPLE_DATA_TOOL="$<TARGET_FILE:morva-sample-data>")
endif()
# The battle suite reads master rows from databases made by the sample's master database writer.
vantor_tests(VantorBattleTests LABELS "subsystem16;subsystem17;subsystem18" DIRS game/battle
  LINKS morva_sample_masterdb SQLite::SQLite3 morva_game_api_support)
if(TARGET VantorBattleTests)
  # The HUD's, the team battle's and the quest block's pixel suites run on Mesa in their own process (below).
  get_target_property(_vantor_battle_test_sources VantorBattleTests SOURCES)
  list(FILTER _vantor_battle_test_sources EXCLUDE REGEX "/game/battle/(hud|teambattle|quest|result|coop)/gles/tests/")
  set_property(TARGET VantorBattleTests PROPERTY SOURCES ${_vantor_battle_test_sources})
  # The team battle's road talks to the loopback game server in the request suites' world.
  target_sources(VantorBattleTests PRIVATE game/masterdata/tests/MasterDataWorld.cpp game/api/tests/ApiTestWorld.cpp)
  target_compile_definitions(VantorBattleTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
set(_vantor_screens_33 intro opening-movie title signup user-policy world-select my-page login-bonus receive-confirm
    present-box mission other-menu other-menu-support other-menu-option other-menu-status other-menu-history
    other-menu-book other-menu-serial)
set(_vantor_screens_34 quest-stage-select loading-tips)
set(_vantor_screens_35 character-detail character-powerup item-box soul-piece)
set(_vantor_screens_36 shop gacha gacha-result gold-shop billing-confirm coin-shop soulticket-shop)
set(_vantor_screens_37 team-battle team-battle-result team-edit time-buff-item theater-only-quest theater-playing)
set(_vantor_screens_38 chat friend friend-invitation data-linking edit-name edit-comment)
set(_vantor_screens_39 character-theater)
foreach(_group 33 34 35 36 37 38 39)
  list(TRANSFORM _vantor_screens_${_group} PREPEND game/menus/)
endforeach()
vantor_tests(VantorStartScreensTests LABELS subsystem33 DIRS ${_vantor_screens_33}
  LINKS morva_loopback_http morva_sample_server morva_game_api_support morva_sample_masterdb SQLite::SQLite3
  OpenSSL::Crypto)
# The start-up commands, the other-menu pages, the home page and the reward screens talk to the loopback game
# server in the request suites' world; the reward screens read master rows from databases the suite writes, the book the sample's
# character table.
if(TARGET VantorStartScreensTests)
  # The account steps play the exchange with the account suites' RSA key pair.
  target_sources(VantorStartScreensTests PRIVATE game/api/tests/ApiTestWorld.cpp
    framework/accounts/tests/AccountsTestSupport.cpp)
  # The option popup's and the download screen's pixel suites run on Mesa in their own processes (below).
  get_target_property(_vantor_start_test_sources VantorStartScreensTests SOURCES)
  list(FILTER _vantor_start_test_sources EXCLUDE REGEX "/game/menus/(other-menu-option|title|my-page|login-bonus)/gles/tests/")
  set_property(TARGET VantorStartScreensTests PROPERTY SOURCES ${_vantor_start_test_sources})
  target_compile_definitions(VantorStartScreensTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
vantor_tests(VantorQuestScreensTests LABELS subsystem34 DIRS ${_vantor_screens_34}
  LINKS morva_loopback_http morva_sample_server morva_game_api_support morva_sample_masterdb SQLite::SQLite3)
# The quest screens talk to the loopback game server in the request suites' world and read master rows from
# databases the suite writes.
if(TARGET VantorQuestScreensTests)
  target_sources(VantorQuestScreensTests PRIVATE game/api/tests/ApiTestWorld.cpp)
  # The radar chart's and the area map's pixel suite runs on Mesa in its own process (below).
  get_target_property(_vantor_quest_test_sources VantorQuestScreensTests SOURCES)
  list(FILTER _vantor_quest_test_sources EXCLUDE REGEX "/game/menus/(loading-tips|quest-stage-select)/gles/tests/")
  set_property(TARGET VantorQuestScreensTests PROPERTY SOURCES ${_vantor_quest_test_sources})
  target_compile_definitions(VantorQuestScreensTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
vantor_tests(VantorCharacterScreensTests LABELS subsystem35 DIRS ${_vantor_screens_35}
  LINKS morva_loopback_http morva_sample_server morva_game_api_support morva_sample_masterdb SQLite::SQLite3)
# The character screens read master rows from databases the suite writes and sell against the loopback game
# server in the request suites' world; their pixel cases run on Mesa in their own process (below).
if(TARGET VantorCharacterScreensTests)
  target_sources(VantorCharacterScreensTests PRIVATE game/api/tests/ApiTestWorld.cpp game/common/tests/CommonSounds.cpp)
  target_compile_definitions(VantorCharacterScreensTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  get_target_property(_vantor_character_test_sources VantorCharacterScreensTests SOURCES)
  list(FILTER _vantor_character_test_sources EXCLUDE REGEX "/game/menus/(character-detail|character-powerup|item-box|soul-piece)/gles/tests/")
  set_property(TARGET VantorCharacterScreensTests PROPERTY SOURCES ${_vantor_character_test_sources})
endif()
vantor_tests(VantorShopTests LABELS subsystem36 DIRS ${_vantor_screens_36}
  LINKS morva_game_api_support morva_sample_masterdb morva_sample_server SQLite::SQLite3)
# The shop's commands draw against the loopback game server in the request suites' world over master data the
# suite writes from the sample's schema.
if(TARGET VantorShopTests)
  target_sources(VantorShopTests PRIVATE game/api/tests/ApiTestWorld.cpp)
  # The carousel's and the gacha cut's pixel suites run on Mesa in their own processes (below).
  get_target_property(_vantor_shop_test_sources VantorShopTests SOURCES)
  list(FILTER _vantor_shop_test_sources EXCLUDE REGEX "/game/menus/(shop|gacha|gacha-result|gold-shop)/gles/tests/")
  set_property(TARGET VantorShopTests PROPERTY SOURCES ${_vantor_shop_test_sources})
  target_compile_definitions(VantorShopTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
vantor_tests(VantorLeagueScreensTests LABELS subsystem37 DIRS ${_vantor_screens_37}
  LINKS morva_game_api_support morva_sample_masterdb SQLite::SQLite3)
# The league's rules read master data from databases the suite writes.
if(TARGET VantorLeagueScreensTests)
  # Team edit talks to the loopback game server in the request suites' world; its tutorial plays on the theater's
  # stage.
  target_sources(VantorLeagueScreensTests PRIVATE game/masterdata/tests/MasterDataWorld.cpp
    game/api/tests/ApiTestWorld.cpp game/menus/character-theater/tests/TheaterStage.cpp
    game/menus/character-theater/tests/TheaterTestWorld.cpp)
  target_compile_definitions(VantorLeagueScreensTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  # The league top's zone graph, the league result's panel and the team edit's drags are drawn on Mesa in their own processes
  # (VantorQuestGles3Tests, VantorCharacterScreensGles3Tests).
  get_target_property(_vantor_league_test_sources VantorLeagueScreensTests SOURCES)
  list(FILTER _vantor_league_test_sources EXCLUDE REGEX "/game/menus/(team-battle|team-battle-result|team-edit)/gles/tests/")
  set_property(TARGET VantorLeagueScreensTests PROPERTY SOURCES ${_vantor_league_test_sources})
endif()
vantor_tests(VantorSocialScreensTests LABELS subsystem38 DIRS ${_vantor_screens_38} LINKS morva_loopback_irc
  morva_sample_server morva_game_api_support morva_sample_masterdb SQLite::SQLite3)
# The profile editors talk to the loopback game server in the request suites' world.
if(TARGET VantorSocialScreensTests)
  target_sources(VantorSocialScreensTests PRIVATE game/api/tests/ApiTestWorld.cpp)
  # The friend sorters read the sample's character table.
  target_compile_definitions(VantorSocialScreensTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  # The request badge's and the chat lines' pixel suite runs on Mesa in its own process (below).
  get_target_property(_vantor_social_test_sources VantorSocialScreensTests SOURCES)
  list(FILTER _vantor_social_test_sources EXCLUDE REGEX "/game/menus/(friend|chat)/gles/tests/")
  set_property(TARGET VantorSocialScreensTests PROPERTY SOURCES ${_vantor_social_test_sources})
endif()
# The client against the sample server's fault modes, and the game killed and started again at named points,
# on their own under the "faults" label, so a run can pick them (ctest -L faults). The suite's own entry
# leaves them out, so a whole run plays each once; the faults entry keeps the suite's labels, so a run by
# label (the collector's stress pass) still plays them.
foreach(_suite VantorStartScreensTests VantorMasterDataTests VantorResourceBridgeTests VantorSocialScreensTests
        VantorShopTests VantorBattleTests)
  if(TARGET ${_suite})
    set(_faults_filter "*ServerFaults*:*KillRestart*")
    add_test(NAME ${_suite}.faults COMMAND ${_suite} --gtest_brief=1 --gtest_filter=${_faults_filter})
    set_tests_properties(${_suite}.faults PROPERTIES LABELS faults)
    _vantor_home_test(${_suite}.faults)
    get_test_property(${_suite} LABELS _suite_labels)
    set_property(TEST ${_suite}.faults APPEND PROPERTY LABELS ${_suite_labels})
    get_test_property(${_suite} ENVIRONMENT _suite_environment)
    if(_suite_environment)
      set_tests_properties(${_suite}.faults PROPERTIES ENVIRONMENT "${_suite_environment}")
    endif()
    set_property(TEST ${_suite} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${_faults_filter}")
  endif()
endforeach()
# The player's suite plays rows from master databases made by the sample's master database writer.
vantor_tests(VantorTheaterTests LABELS subsystem39 DIRS ${_vantor_screens_39}
  LINKS morva_sample_masterdb SQLite::SQLite3)
# The theater's pixel suite runs on Mesa in its own process (below).
if(TARGET VantorTheaterTests)
  target_sources(VantorTheaterTests PRIVATE game/masterdata/tests/MasterDataWorld.cpp)
  target_compile_definitions(VantorTheaterTests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  get_target_property(_vantor_theater_test_sources VantorTheaterTests SOURCES)
  list(FILTER _vantor_theater_test_sources EXCLUDE REGEX "/game/menus/character-theater/gles/tests/")
  set_property(TARGET VantorTheaterTests PROPERTY SOURCES ${_vantor_theater_test_sources})
endif()
# The mission banner plays the sample data's own banner animation.
vantor_tests(VantorEffectsTests LABELS subsystem40 DIRS game/effects LINKS morva_graphics_recording morva_game_sample_data)
# The image effects' pixel suites run on Mesa in their own processes (below).
if(TARGET VantorEffectsTests)
  get_target_property(_vantor_effects_test_sources VantorEffectsTests SOURCES)
  list(FILTER _vantor_effects_test_sources EXCLUDE REGEX "/game/effects/gles/tests/")
  set_property(TARGET VantorEffectsTests PROPERTY SOURCES ${_vantor_effects_test_sources})
endif()
# The character screens drawn on Mesa through the ES 3 device: the character detail's link row, an item box row's
# link slots, the link tab's slots and candidates, the limit-break gauge, pips and level-up marks, the growth
# board's nodes and roads, the exp-orb popup's bars and the status-up popup's strengthen buttons, the team edit's
# dragged thumbnails with their focus, masks and drop mask, over link-slot, board, level and constant rows of the
# tests' own master database.
morva_gles_pixel_tests(VantorCharacterScreensGles DIR game/menus/character-detail/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images SQLite::SQLite3
  SOURCES game/menus/item-box/gles/tests/LinkSlotPixelTests.cpp
          game/menus/team-edit/gles/tests/TeamEditDragPixelTests.cpp
          game/menus/character-powerup/gles/tests/LimitBreakPixelTests.cpp
          game/menus/soul-piece/gles/tests/SoulBoardPixelTests.cpp
          game/menus/soul-piece/gles/tests/ExpOrbPopupPixelTests.cpp
          game/menus/soul-piece/gles/tests/StrengthenButtonPixelTests.cpp ui-toolkit/tests/ToolkitWorld.cpp
          ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp ui-toolkit/tests/SampleAtlas.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorCharacterScreensGles3Tests)
  target_compile_definitions(VantorCharacterScreensGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The theater's sheets drawn on Mesa through the ES 3 device, in the toolkit's world with the game assembly.
morva_gles_pixel_tests(VantorTheaterGles DIR game/menus/character-theater/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images
  SOURCES ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          ui-toolkit/tests/SampleAtlas.cpp ui-toolkit/tests/TestFonts.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorTheaterGles3Tests)
  target_compile_definitions(VantorTheaterGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The common message box and a common thumbnail drawn on Mesa through the ES 3 device, in the toolkit's world
# with the game assembly (the thumbnail from the sample's atlas and pictures).
morva_gles_pixel_tests(VantorCommonGles DIR game/common/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images
  SOURCES ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          ui-toolkit/tests/SampleAtlas.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorCommonGles3Tests)
  target_compile_definitions(VantorCommonGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The option popup's switch labels and push mask drawn on Mesa through the ES 3 device, in the toolkit's world with
# the game assembly.
morva_gles_pixel_tests(VantorOptionGles DIR game/menus/other-menu-option/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images
  SOURCES game/common/gles/tests/GamePixelWorld.cpp ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp
          ui-toolkit/tests/TestScripts.cpp ui-toolkit/tests/SampleAtlas.cpp ui-toolkit/tests/TestFonts.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorOptionGles3Tests)
  target_compile_definitions(VantorOptionGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The download screen's bars and carousel indicators, the home page's stage (models and name plates) and the
# login-bonus calendar's day cells drawn on Mesa through the ES 3 device, in the toolkit's world with the game
# assembly.
morva_gles_pixel_tests(VantorDownloadGles DIR game/menus/title/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images
  SOURCES game/menus/my-page/gles/tests/MyPageStagePixelTests.cpp tools/sample-data/game/CharacterShadowShader.cpp
          game/menus/login-bonus/gles/tests/LoginBonusCalendarPixelTests.cpp ui-toolkit/tests/SampleAtlas.cpp
          ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorDownloadGles3Tests)
  target_compile_definitions(VantorDownloadGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The battle HUD's damage numbers and gauges drawn on Mesa through the ES 3 device, in the toolkit's world with the
# game assembly (the soul bomb's box under the sample's box animator, the league battle's team panels).
morva_gles_pixel_tests(VantorBattleGles DIR game/battle/hud/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images morva_animation_builder
  SOURCES game/battle/teambattle/gles/tests/TeamBattlePixelTests.cpp tools/sample-data/game/SampleCharacter.cpp
          game/battle/coop/gles/tests/CoopAttackPanelPixelTests.cpp
          game/battle/quest/gles/tests/QuestBlockPixelTests.cpp
          game/battle/result/gles/tests/ResultGridPixelTests.cpp
          ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          ui-toolkit/tests/SampleAtlas.cpp ui-toolkit/tests/TestFonts.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorBattleGles3Tests)
  target_compile_definitions(VantorBattleGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
  # The team battle's fighters are drawn from the character bundle the sample generator writes.
  add_dependencies(VantorBattleGles3Tests morva-sample-data)
  target_compile_definitions(VantorBattleGles3Tests PRIVATE MORVA_SAMPLE_DATA_TOOL="$<TARGET_FILE:morva-sample-data>")
  target_link_libraries(VantorBattleGles3Tests PRIVATE morva_sample_masterdb)
endif()
# The friend screen's request badge and the chat lines drawn on Mesa through the ES 3 device, in the toolkit's
# world with the game assembly.
morva_gles_pixel_tests(VantorSocialGles DIR game/menus/friend/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images
  SOURCES game/menus/chat/gles/tests/ChatLinePixelTests.cpp ui-toolkit/tests/ToolkitWorld.cpp
          ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp ui-toolkit/tests/SampleAtlas.cpp
          ui-toolkit/tests/TestFonts.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorSocialGles3Tests)
  target_compile_definitions(VantorSocialGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The gacha animation's Cut04 picture and the gacha result's first character drawn on Mesa through the ES 3 device
# over a master database the suite writes.
morva_gles_pixel_tests(VantorGachaGles DIR game/menus/gacha/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images morva_sample_masterdb
        SQLite::SQLite3
  SOURCES game/menus/gacha-result/gles/tests/GachaResultPixelTests.cpp ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          ui-toolkit/tests/SampleAtlas.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorGachaGles3Tests)
  target_compile_definitions(VantorGachaGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The shop's banner carousel and the gold popup's rows drawn on Mesa through the ES 3 device, in the toolkit's world
# with the game assembly.
morva_gles_pixel_tests(VantorShopGles DIR game/menus/shop/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images morva_sample_masterdb
        SQLite::SQLite3
  SOURCES game/menus/gold-shop/gles/tests/GoldPopupPixelTests.cpp ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          ui-toolkit/tests/SampleAtlas.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
if(TARGET VantorShopGles3Tests)
  target_compile_definitions(VantorShopGles3Tests PRIVATE
    MORVA_GAME_DESCRIPTIONS_DIR="${CMAKE_SOURCE_DIR}/tools/sample-data/descriptions")
endif()
# The loading tips' radar chart, one area of the stage select, the world map's memory picture, the league top's zone
# graph and the league result's panel mid-count drawn on Mesa through the ES 3 device, in the toolkit's world with the game assembly.
morva_gles_pixel_tests(VantorQuestGles DIR game/menus/loading-tips/gles/tests LEVELS 3
  LINKS morva_managed_test_main VantorGame morva_scripting_setup morva_sample_images
  SOURCES game/menus/quest-stage-select/gles/tests/AreaMapPixelTests.cpp
          game/menus/quest-stage-select/gles/tests/DifficultyBoxPixelTests.cpp
          game/menus/quest-stage-select/gles/tests/StageDetailStarsPixelTests.cpp
          game/menus/quest-stage-select/gles/tests/WorldMapMemoryPixelTests.cpp tools/sample-data/game/WorldMapMemory.cpp
          testsupport/AnimationConstantBuilder.cpp
          game/menus/team-battle/gles/tests/LeagueZonePixelTests.cpp
          game/menus/team-battle-result/gles/tests/TeamBattleResultPixelTests.cpp ui-toolkit/tests/ToolkitWorld.cpp ui-toolkit/tests/TestWidgets.cpp ui-toolkit/tests/TestScripts.cpp
          Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)
# The image effects drawn on Mesa through the ES 2 and ES 3 devices and compared with their shaders' twins.
morva_gles_pixel_tests(VantorEffectsGLES DIR game/effects/gles/tests
  LINKS morva_managed_test_main VantorGame morva_scripting_setup
  SOURCES game/effects/tests/SampleWorld.cpp game/effects/tests/EffectReferences.cpp
          Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.cpp Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.cpp)

# The game assembly's build-cost rules, checked at configure time: the declarative form's heavy part
# (Binding.h and the Registration.h under it: metadata, invokers, class lists) expands only in .cpp
# files, never in a header that other classes include, and so does every class list.
function(_morva_check_lean_headers)
  set(offenders)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    foreach(header IN LISTS headers)
      file(STRINGS ${header} hits
           REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/managed/(Binding|Registration)\\.h[>\"]|(^|[^A-Za-z0-9_])ClassLists?<")
      if(hits)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
        list(APPEND offenders ${rel})
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "Headers of the game assembly include platform/managed/Binding.h or Registration.h, or "
                        "hold a class list (include them and keep the list in the .cpp that defines the "
                        "class's Bind or the folder's Register):\n  ${text}")
  endif()
endfunction()
_morva_check_lean_headers(ui-toolkit ${MORVA_SERVICES_DIRS} game)
# The toolkit, the services and the resource core sit below the game: none of their sources includes a
# game header (the resource core's own folders aside).
function(_morva_check_below_game)
  set(offenders)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
      list(FILTER hits EXCLUDE REGEX "\"game/resources/(core|download|assetbundle|raw)/")
      if(hits)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
        list(APPEND offenders ${rel})
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "Sources below the game include game headers (the game calls them, not the other way):"
                        "\n  ${text}")
  endif()
endfunction()
_morva_check_below_game(ui-toolkit ${MORVA_SERVICES_DIRS} ${MORVA_RESOURCES_DIRS})
