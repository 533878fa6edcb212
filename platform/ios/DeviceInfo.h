#pragma once
// Device identity and system facts as the shell reports them: the hardware model ("hw.machine"), the
// system name and version, the device generation and pixel density derived from the model, processor
// count, physical memory and the preferred language. Headless, the model and system name come from
// uname and the system version is "8.2" (MORVA_SYSTEM_VERSION) unless the shell (or a test) sets
// them; each value is read once and kept.

#include <cstdint>
#include <string>

namespace ios {

// The hardware model text (for example "iPhone7,2"); MORVA_DEVICE_MODEL overrides uname's machine.
const std::string& HardwareModel();
void SetHardwareModel(const std::string& model);  // also forgets the kept generation
const std::string& SystemName();
const std::string& SystemVersion();
void SetSystemNameAndVersion(const std::string& name, const std::string& version);
// "<name> <version>".
std::string OperatingSystemText();

// The generation code of a model text (the values of the managed iPhoneGeneration); 0 when unknown.
int32_t DeviceGenerationFromModel(const std::string& model);
// Of HardwareModel(); kept once a code other than 0 was found.
int32_t DeviceGeneration();
// Dots per inch of a generation; -1 when none is known.
float DeviceDpiForGeneration(int32_t generation);
float DeviceDpi();

// The device identifier: a per-installation UUID text (36 characters, upper-case hexadecimal with
// hyphens) made from the system's random source the first time and kept in its own defaults store
// beside the standard one ("DeviceIdentity.prefs"), so clearing the preferences does not change it.
// Empty when none could be made; then it is asked again on the next call.
const std::string& DeviceIdentifier();
// The kept value is forgotten, as a relaunch would (the stored one stays).
void ForgetDeviceIdentifierForTests();
// True for text of the identifier's form.
bool IsDeviceIdentifierText(const std::string& text);

// The scale factor of the main display's rendering size for the player setting targetResolution on a
// device generation: 3 and 4 scale the screen (single-precision factors widened to double), 5, 6 and 7
// are fixed sizes (factor 0 here), anything else is 1.
double RenderingResolutionFactor(int32_t targetResolution, int32_t generation);
// The rendering size in pixels for a main display of the given pixel size: the fixed sizes, or the
// screen's size times the factor, cut towards zero.
void RenderingResolutionFor(int32_t targetResolution, int32_t generation, double screenWidth, double screenHeight,
                            int32_t& width, int32_t& height);

int32_t ProcessorCount();
// Physical memory in megabytes; kept once it is not 0.
int32_t PhysicalMemoryMB();

// The SystemLanguage value of a language code by its first two letters; 40 (Unknown) when none.
int32_t SystemLanguageFromCode(const std::string& code);
// Of the first "AppleLanguages" entry of the standard user defaults; computed once.
int32_t SystemLanguage();
void ResetSystemLanguageForTests();

// Compares two version texts number by number ("8.10" is above "8.2"; a missing number counts as 0):
// -1, 0 or 1.
int CompareVersionTexts(const char* a, const char* b);

}  // namespace ios
