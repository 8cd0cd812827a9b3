/*
 * Makes hex digests of text and random 32-bit seeds with OpenSSL. SHA-1 first reduces the text to
 * one byte per UTF-16 unit, while MD5 takes the UTF-8 bytes directly; both end in digestHex, which
 * throws if OpenSSL fails.
 */
#include "platform/crypto.hpp"

#include "platform/utf8.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <random>
#include <stdexcept>
#include <string_view>

namespace vz::platform {

namespace {

std::string digestHex(const EVP_MD* md, std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1)
        throw std::runtime_error("message digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first, so byte 0x0A gives "0a" and keeps its leading zero.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

// One byte per UTF-16 unit: the low byte of each.
std::string lowBytesOfUtf16(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = nextCodePoint(text, pos);
        if (cp < 0x10000) {
            // U+20AC becomes the single byte 0xAC.
            bytes += static_cast<char>(cp & 0xFF);
        } else {
            // U+1F600 has offset 0xF600, giving units 0xD83D and 0xDE00, and so bytes 0x3D and
            // 0x00.
            const char32_t offset = cp - 0x10000;
            bytes += static_cast<char>((0xD800 + (offset >> 10)) & 0xFF);
            bytes += static_cast<char>((0xDC00 + (offset & 0x3FF)) & 0xFF);
        }
    }
    return bytes;
}

} // namespace

std::string sha1Hex(const std::string& utf8Text) {
    return digestHex(EVP_sha1(), lowBytesOfUtf16(utf8Text));
}

std::string md5Hex(const std::string& utf8Text) {
    return digestHex(EVP_md5(), utf8Text);
}

std::uint32_t randomSeed() {
    unsigned char bytes[4];
    if (RAND_bytes(bytes, sizeof bytes) == 1)
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
               std::uint32_t{bytes[2]} << 8 | bytes[3];
    // OpenSSL's pool can only fail when the system gives it no entropy at all.
    return std::random_device{}();
}

} // namespace vz::platform
