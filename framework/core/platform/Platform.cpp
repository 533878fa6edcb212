#include "framework/core/platform/Platform.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "platform/managed/String.h"
#include "plugins/ios/QMPCore.h"

namespace Pinwale {

void Platform::Log(System::String* message, System::String* tag) { IosPlatform::Log(message, tag); }
void Platform::Log(LoggerReport* report) { IosPlatform::Log(report); }

void IosPlatform::Log(System::String* message, System::String* tag) {
    std::string line;
    if (!System::String::IsNullOrEmpty(tag)) line = "[" + tag->ToUTF8() + "] ";
    if (message) line += message->ToUTF8();
    _QMPCore_Log(line.c_str());
}

void IosPlatform::Log(LoggerReport* report) {
    System::String* text = report->ToString();
    _QMPCore_Log(text ? text->ToUTF8().c_str() : "");
}

}  // namespace Pinwale
