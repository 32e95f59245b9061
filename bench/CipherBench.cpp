// The string cipher on a 64 KB document: Rijndael-256 CBC encrypting and decrypting, ours next to
// libmcrypt's rijndael-256 in the same run, and the whole decipher of an envelope (Base64, PBKDF2 with
// 1000 iterations, CBC, padding and UTF-8 checks) as the ad layer does it for a server document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ads/StringCipher.h"
#include "platform/crypto/CbcPkcs7.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256.h"
#include "tests/platform/crypto/CryptoTestBytes.h"
#include "tests/platform/crypto/McryptRijndael256.h"

namespace {

// 65,536 bytes, an exact multiple of the cipher's 32-byte block (2048 blocks), so the padding is
// one full extra block.
constexpr std::size_t kDocumentSize = 64 * 1024;

/// A 64 KB configuration-like XML text, the kind of document the server sends.
std::string Document() {
    std::string text = "<?xml version=\"1.0\"?><Root>";
    for (int i = 0; text.size() < kDocumentSize - 16; ++i)
        text += "<IDs Package" + std::to_string(i) + "=\"http://127.0.0.1:8080/icons/com.example.g" +
                std::to_string(i) + ".png\"/>";
    // Cuts or pads the text to 65,529 bytes; the 7 bytes of the closing tag then bring it to
    // exactly kDocumentSize, whatever the length of the last element.
    text.resize(kDocumentSize - 7, ' ');
    return text + "</Root>";
}

std::vector<std::uint8_t> DocumentBytes() {
    const std::string text = Document();
    return {text.begin(), text.end()};
}

// Members are initialised in the order they are declared, so random must stay first: key and iv
// draw their blocks from it.
struct Keys {
    CryptoTestBytes random{7};
    std::array<std::uint8_t, 32> key = random.Block();
    std::array<std::uint8_t, 32> iv = random.Block();
};

// Takes the bytes of one iteration and multiplies them by the number of iterations, so call it
// after the loop.
void SetRate(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Rijndael256CbcEncrypt_Ours(benchmark::State& state) {
    const Keys k;
    // The cipher and the document are made before the loop, so key set-up is not part of the time.
    const pv::Rijndael256 cipher(k.key);
    const std::vector<std::uint8_t> plain = DocumentBytes();
    for (auto _ : state) benchmark::DoNotOptimize(pv::CbcPkcs7::Encrypt(cipher, k.iv, plain));
    SetRate(state, plain.size());
}

void BM_Rijndael256CbcEncrypt_Libmcrypt(benchmark::State& state) {
    const Keys k;
    McryptRijndael256 cipher(McryptRijndael256::Mode::Cbc, k.key, k.iv);
    std::vector<std::uint8_t> plain = DocumentBytes();
    // The document fills its last block, so PKCS #7 adds 32 bytes of value 32. Without them
    // libmcrypt would encrypt 65,536 bytes against our 65,568.
    plain.insert(plain.end(), 32, 32); // the padding block ours adds
    std::vector<std::uint8_t> buffer(plain.size());
    for (auto _ : state) {
        // Encryption overwrites the buffer, so each pass starts from a fresh copy of the
        // plaintext. The copy is inside the timed part.
        std::copy(plain.begin(), plain.end(), buffer.begin());
        cipher.Encrypt(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Counts the document without its padding, as the benchmark of our own cipher does, so the two
    // rates compare directly.
    SetRate(state, kDocumentSize);
}

void BM_Rijndael256CbcDecrypt_Ours(benchmark::State& state) {
    const Keys k;
    const pv::Rijndael256 cipher(k.key);
    // Encrypting happens once in the set-up; only the decryption is timed.
    const std::vector<std::uint8_t> ciphertext = pv::CbcPkcs7::Encrypt(cipher, k.iv, DocumentBytes());
    for (auto _ : state) benchmark::DoNotOptimize(pv::CbcPkcs7::TryDecrypt(cipher, k.iv, ciphertext));
    SetRate(state, kDocumentSize);
}

void BM_Rijndael256CbcDecrypt_Libmcrypt(benchmark::State& state) {
    const Keys k;
    // Our own cipher prepares the input here too, so both decrypt benchmarks work on a padded
    // ciphertext of the same length.
    const std::vector<std::uint8_t> ciphertext = pv::CbcPkcs7::Encrypt(pv::Rijndael256(k.key), k.iv, DocumentBytes());
    McryptRijndael256 cipher(McryptRijndael256::Mode::Cbc, k.key, k.iv);
    std::vector<std::uint8_t> buffer(ciphertext.size());
    for (auto _ : state) {
        std::copy(ciphertext.begin(), ciphertext.end(), buffer.begin());
        cipher.Decrypt(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    SetRate(state, kDocumentSize);
}

void BM_StringCipherDecrypt64KB(benchmark::State& state) {
    const std::string pass = "bench pass phrase";
    // The envelope is made once, outside the timing. Each iteration then derives the key afresh
    // from the pass phrase, so this figure includes the cost measured by
    // BM_StringCipherKeyDerivation.
    const std::string envelope = StringCipher::Encrypt(Document(), pass).Value();
    for (auto _ : state) {
        auto text = StringCipher::Decrypt(envelope, pass);
        // Reports a failed decryption as an error, since an early exit would otherwise look like a
        // very fast run.
        if (!text) state.SkipWithError(text.Error().c_str());
        benchmark::DoNotOptimize(text);
    }
    SetRate(state, kDocumentSize);
}

void BM_StringCipherKeyDerivation(benchmark::State& state) {
    const Keys k;
    // SHA-1 gives 20 bytes, so a 32-byte result takes two PBKDF2 blocks of 1000 iterations each.
    // The key bytes merely serve as a salt, and no byte rate is set because the work does not
    // depend on the document.
    for (auto _ : state) benchmark::DoNotOptimize(pv::Pbkdf2::HmacSha1("bench pass phrase", k.key, 1000, 32));
}

} // namespace

BENCHMARK(BM_Rijndael256CbcEncrypt_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256CbcEncrypt_Libmcrypt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256CbcDecrypt_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256CbcDecrypt_Libmcrypt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringCipherDecrypt64KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringCipherKeyDerivation)->Unit(benchmark::kMicrosecond);
