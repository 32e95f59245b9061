/*
 * Turns text into a self-contained Base64 envelope and back. Encrypt draws a random salt and IV
 * and leaves the rest to EncryptWith; Decrypt undoes the same layout, checking at each stage
 * before it goes on. Both directions get their cipher from CipherFor, so the key derivation cannot
 * drift apart between them. No state is kept between calls: the salt and IV travel in the
 * envelope, and only the pass phrase must be known to both sides.
 */
#include "ads/StringCipher.h"

#include <array>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CbcPkcs7.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/crypto/Utf8.h"

using pv::CipherResult;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Ties the envelope's sizes to the cipher's. The IV must be exactly one block long because CBC
// mixes it into the first block.
static_assert(StringCipher::kKeySize == pv::Rijndael256::kKeySize &&
              StringCipher::kIvSize == pv::Rijndael256::kBlockSize);

// 32 + 32 = 64 bytes stand before the ciphertext.
constexpr std::size_t kHeaderSize = StringCipher::kSaltSize + StringCipher::kIvSize;
// Appended through data() below, which needs the terminating zero; keep this a whole string
// literal.
constexpr std::string_view kWrongKeyHint = " (wrong pass phrase or damaged envelope)";

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The key depends on the salt as well as the pass phrase, so it is derived anew for every
// envelope, at the cost of all the iterations each time.
CipherResult<pv::Rijndael256> CipherFor(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    CipherResult<Bytes> key = pv::Pbkdf2::HmacSha1(passPhrase, salt, StringCipher::kIterations, StringCipher::kKeySize);
    if (!key) return key.Forward<pv::Rijndael256>();
    return CipherResult<pv::Rijndael256>::Ok(
        pv::Rijndael256(pv::Rijndael256::KeyView(key.Value().data(), StringCipher::kKeySize)));
}

} // namespace

CipherResult<std::string> StringCipher::Encrypt(std::string_view text, std::string_view passPhrase) {
    std::array<std::uint8_t, kSaltSize> salt{};
    std::array<std::uint8_t, kIvSize> iv{};
    // Both arrays start as zeros, so a failed fill has to end here rather than go on with a fixed
    // salt or IV.
    if (!pv::SecureRandom::TryFill(salt) || !pv::SecureRandom::TryFill(iv))
        return CipherResult<std::string>::Fail("cannot encipher: no random bytes for the salt and IV");
    return EncryptWith(text, passPhrase, salt, iv);
}

CipherResult<std::string> StringCipher::EncryptWith(std::string_view text, std::string_view passPhrase,
                                                    std::span<const std::uint8_t, kSaltSize> salt,
                                                    std::span<const std::uint8_t, kIvSize> iv) {
    using Result = CipherResult<std::string>;
    // Checked before the costly key derivation. Decrypt makes the same test, so text it would
    // refuse never gets into an envelope.
    if (const auto bad = pv::Utf8::FirstInvalidByte(text))
        return Result::Fail("cannot encipher: the text is not UTF-8 (bad byte at offset " + std::to_string(*bad) + ")");
    const CipherResult<pv::Rijndael256> cipher = CipherFor(passPhrase, salt);
    if (!cipher) return cipher.Forward<std::string>("cannot encipher");

    // PKCS#7 always adds 1 to 32 bytes: a 5-byte text gets 27 and fills one block, a 32-byte text
    // gets 32 more and takes two.
    const Bytes ciphertext = pv::CbcPkcs7::Encrypt(cipher.Value(), iv, AsBytes(text));
    Bytes envelope;
    envelope.reserve(kHeaderSize + ciphertext.size());
    envelope.insert(envelope.end(), salt.begin(), salt.end());
    envelope.insert(envelope.end(), iv.begin(), iv.end());
    envelope.insert(envelope.end(), ciphertext.begin(), ciphertext.end());
    return Result::Ok(pv::Base64::Encode(envelope));
}

CipherResult<std::string> StringCipher::Decrypt(std::string_view envelope, std::string_view passPhrase) {
    using Result = CipherResult<std::string>;
    const CipherResult<Bytes> decoded = pv::Base64::TryDecode(TrimmedOfWhitespace(envelope));
    if (!decoded) return decoded.Forward<std::string>("cannot decipher");
    const Bytes& bytes = decoded.Value();
    // The smallest envelope is 64 + 32 = 96 bytes, since even an empty text is padded to one
    // block. This check also keeps the size subtraction below from wrapping round and the slices
    // in range.
    if (bytes.size() < kHeaderSize + pv::Rijndael256::kBlockSize)
        return Result::Fail("cannot decipher: the envelope is " + std::to_string(bytes.size()) +
                            " bytes, too short for a 32-byte salt, a 32-byte IV and one 32-byte block");

    const std::size_t ciphertextSize = bytes.size() - kHeaderSize;
    if (ciphertextSize % pv::Rijndael256::kBlockSize != 0)
        return Result::Fail("cannot decipher: the envelope is damaged: its ciphertext is " +
                            std::to_string(ciphertextSize) + " bytes, not a whole number of 32-byte blocks");

    // A view into the decoded bytes, sliced as salt at 0, IV at 32 and ciphertext from 64 on.
    const std::span<const std::uint8_t> all(bytes);
    const CipherResult<pv::Rijndael256> cipher = CipherFor(passPhrase, all.first(kSaltSize));
    if (!cipher) return cipher.Forward<std::string>("cannot decipher");
    CipherResult<Bytes> plain =
        pv::CbcPkcs7::TryDecrypt(cipher.Value(), all.subspan(kSaltSize).first<kIvSize>(), all.subspan(kHeaderSize));
    if (!plain) return Result::Fail("cannot decipher: " + plain.Error() + kWrongKeyHint.data());

    std::string text(plain.Value().begin(), plain.Value().end());
    // A wrong key can yield valid padding by chance, so the text itself is tested as well.
    if (const auto bad = pv::Utf8::FirstInvalidByte(text))
        return Result::Fail("cannot decipher: the deciphered bytes are not UTF-8 text (bad byte at offset " +
                            std::to_string(*bad) + ")" + kWrongKeyHint.data());
    return Result::Ok(std::move(text));
}

// For " QUJD\r\n" the first kept index is 1 and the last 4, giving length 4 - 1 + 1 = 4. Text of
// whitespace alone returns early as an empty view, because substr would throw on npos.
std::string_view StringCipher::TrimmedOfWhitespace(std::string_view text) {
    constexpr std::string_view kWhitespace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}
