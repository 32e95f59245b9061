#pragma once
#include <mcrypt.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

/// libmcrypt's rijndael-256 (256-bit block), the independent implementation that our Rijndael-256 is
/// checked and measured against. Tests and benchmarks only; the game never links it. Raw blocks:
/// mcrypt pads nothing, so callers hand it whole blocks. In CBC mode the chain runs on across calls.
class McryptRijndael256 {
public:
    enum class Mode { Ecb, Cbc };
    static constexpr std::size_t kBlockSize = 32;

    McryptRijndael256(Mode mode, std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 32> iv) {
        std::string algorithm = "rijndael-256";
        std::string modeName = mode == Mode::Ecb ? "ecb" : "cbc";
        module_ = mcrypt_module_open(algorithm.data(), nullptr, modeName.data(), nullptr);
        if (module_ == MCRYPT_FAILED) throw std::runtime_error("libmcrypt has no rijndael-256 " + modeName);
        std::array<std::uint8_t, 32> keyCopy{}, ivCopy{};
        std::copy(key.begin(), key.end(), keyCopy.begin());
        std::copy(iv.begin(), iv.end(), ivCopy.begin());
        if (mcrypt_generic_init(module_, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) < 0) {
            mcrypt_module_close(module_);
            throw std::runtime_error("libmcrypt rejected the key");
        }
    }
    ~McryptRijndael256() {
        mcrypt_generic_deinit(module_);
        mcrypt_module_close(module_);
    }
    McryptRijndael256(const McryptRijndael256&) = delete;
    McryptRijndael256& operator=(const McryptRijndael256&) = delete;

    /// In place; the size must be a whole number of blocks.
    void Encrypt(std::span<std::uint8_t> blocks) { Check(mcrypt_generic(module_, blocks.data(), Size(blocks))); }
    void Decrypt(std::span<std::uint8_t> blocks) { Check(mdecrypt_generic(module_, blocks.data(), Size(blocks))); }

private:
    static int Size(std::span<std::uint8_t> blocks) {
        if (blocks.size() % kBlockSize != 0) throw std::invalid_argument("libmcrypt takes whole blocks only");
        return static_cast<int>(blocks.size());
    }
    static void Check(int status) {
        if (status != 0) throw std::runtime_error("libmcrypt failed");
    }

    MCRYPT module_ = MCRYPT_FAILED;
};
