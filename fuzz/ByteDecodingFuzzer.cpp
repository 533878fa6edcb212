// Bytes from outside turned into text or plain data by the class library: the byte decoding of every
// encoding (UTF-8, UTF-16 in both orders, ASCII, and the one a name picks), and decryption with its
// padding (Rijndael of every block size, AES and DES, CBC or ECB, PKCS #7, zero or no padding), whole
// and fed in pieces. Input: a selector byte (bit 0 set: decryption; its other bits pick the cipher,
// mode and padding as fuzz/FuzzCipher.h reads them), then the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzCipher.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/crypto/Symmetric.h"

using managed::corlib::Encoding;
namespace crypto = managed::crypto;

namespace {

void DecodeEveryEncoding(const uint8_t* data, size_t size) {
    for (const Encoding* encoding :
         {&Encoding::UTF8(), &Encoding::Unicode(), &Encoding::BigEndianUnicode(), &Encoding::ASCII()}) {
        const std::u16string text = encoding->GetString(data, size);
        encoding->GetCharCount(data, size);
        // What decodes encodes again without failing, whatever was replaced.
        encoding->GetBytes(text);
        encoding->GetByteCount(text);
    }
    // A charset name from a header, then the rest decoded with it.
    if (size == 0) return;
    const size_t nameLength = std::min<size_t>(data[0] % 24, size - 1);
    const std::string_view name(reinterpret_cast<const char*>(data + 1), nameLength);
    if (const Encoding* named = Encoding::GetEncoding(name))
        named->GetString(data + 1 + nameLength, size - 1 - nameLength);
    managed::corlib::Utf::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
}

void DecryptWithPadding(uint8_t selector, const uint8_t* data, size_t size) {
    std::unique_ptr<crypto::SymmetricAlgorithm> cipher = fuzzsupport::MakeFuzzCipher(selector);
    const crypto::ByteView input(data, size);
    crypto::Bytes whole;
    std::string error;
    cipher->Decrypt(input, whole, &error);
    // The same bytes through a decryptor in block-sized pieces, the last piece through the final call.
    std::unique_ptr<crypto::CryptoTransform> decryptor = cipher->CreateDecryptor(&error);
    if (decryptor == nullptr) return;
    const size_t block = decryptor->BlockBytes();
    const size_t wholeBlocks = size / block;
    const size_t piece = block * ((selector & 0x80) ? 1 : 3);
    crypto::Bytes pieces;
    size_t at = 0;
    while (at + piece <= wholeBlocks * block && at + piece < size) {
        if (!decryptor->TransformBlock(input.subspan(at, piece), pieces, &error)) return;
        at += piece;
    }
    decryptor->TransformFinalBlock(input.subspan(at), pieces, &error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1)
        DecryptWithPadding(data[0], data + 1, size - 1);
    else
        DecodeEveryEncoding(data + 1, size - 1);
    return 0;
}
