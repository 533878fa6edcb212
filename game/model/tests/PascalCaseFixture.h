#pragma once
// The text helpers' Pascal-case conversion as the team-effect checker builder is handed it in tests and
// fuzzing, until the helpers exist: pieces between "_" capitalised and joined; an empty piece fails.
#include <cctype>
#include <string>

#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace modeltest {

inline System::String* PascalCase(System::String* text) {
    std::string in = text->ToUTF8(), out;
    size_t start = 0;
    while (true) {
        const size_t end = in.find('_', start);
        std::string piece = in.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (piece.empty()) managed::ThrowNew<System::ArgumentException>("empty piece");
        piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
        out += piece;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return System::String::New(out);
}

}  // namespace modeltest
