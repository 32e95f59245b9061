#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/CipherResult.h"

/// The makers' string cipher, in which the ad layer's asset files and every server document come.
/// An envelope is Base64 text of a 32-byte salt, a 32-byte IV and the ciphertext: Rijndael with a
/// 256-bit key and block, CBC, PKCS#7, keyed by PBKDF2-HMAC-SHA1 (1000 iterations) of the pass
/// phrase and the salt; the plain text is UTF-8. The servers and tools that speak it must read our
/// envelopes and we theirs, byte for byte. Failures are results with a one-line message that never
/// contains the pass phrase; nothing that fails a check is handed on as text.
class StringCipher {
public:
    static constexpr std::size_t kSaltSize = 32;
    static constexpr std::size_t kIvSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr int kIterations = 1000;

    /// A fresh envelope with a random salt and IV. Fails if the text is not UTF-8 or no random bytes can be had.
    static pv::CipherResult<std::string> Encrypt(std::string_view text, std::string_view passPhrase);
    /// The envelope for a given salt and IV (tools and tests that must reproduce an envelope exactly).
    static pv::CipherResult<std::string> EncryptWith(std::string_view text, std::string_view passPhrase,
                                                     std::span<const std::uint8_t, kSaltSize> salt,
                                                     std::span<const std::uint8_t, kIvSize> iv);
    /// The text of an envelope. Whitespace around it (the line end of a text file) is ignored; anything
    /// else that is not an intact envelope for this pass phrase is an error.
    static pv::CipherResult<std::string> Decrypt(std::string_view envelope, std::string_view passPhrase);

private:
    static std::string_view TrimmedOfWhitespace(std::string_view text);
};
