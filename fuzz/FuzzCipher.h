#pragma once
// The cipher the byte-decoding target decrypts with for a selector byte (bits 1-3: AES, DES or Rijndael
// with a 128-, 192- or 256-bit block; bit 4: ECB, else CBC; bits 5-6: the padding), with a fixed key and
// IV. The seed program encrypts with the same cipher, so seeds reach every padding check.

#include <memory>

#include "platform/managed/crypto/Symmetric.h"

namespace fuzzsupport {

inline std::unique_ptr<managed::crypto::SymmetricAlgorithm> MakeFuzzCipher(uint8_t selector) {
    namespace crypto = managed::crypto;
    std::unique_ptr<crypto::SymmetricAlgorithm> cipher;
    const int kind = (selector >> 1) % 5;
    if (kind == 0) {
        cipher = crypto::SymmetricAlgorithm::CreateAes();
    } else if (kind == 1) {
        cipher = crypto::SymmetricAlgorithm::Create(crypto::CipherAlgorithm::DES);
    } else {
        cipher = crypto::SymmetricAlgorithm::Create(crypto::CipherAlgorithm::Rijndael);
        cipher->SetBlockSize(128 + 64 * (kind - 2));
    }
    cipher->SetMode((selector & 0x10) ? crypto::CipherMode::ECB : crypto::CipherMode::CBC);
    const crypto::PaddingMode paddings[] = {crypto::PaddingMode::PKCS7, crypto::PaddingMode::Zeros,
                                            crypto::PaddingMode::None, crypto::PaddingMode::PKCS7};
    cipher->SetPadding(paddings[(selector >> 5) & 3]);
    cipher->SetKey(crypto::Bytes(size_t(cipher->KeySize() / 8), 0x5a));
    cipher->SetIV(crypto::Bytes(size_t(cipher->BlockSize() / 8), 0xa5));
    return cipher;
}

}  // namespace fuzzsupport
