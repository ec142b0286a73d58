/*
 * Hashes a string in one OpenSSL call and spells the digest as lowercase hex, high nibble first:
 * byte 0x3f becomes "3f", and SHA-256's 32 bytes give 64 characters.
 */
#include "server/digest.h"

#include <openssl/evp.h>

namespace flagrunner::server {

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 15]);
    }
    return out;
}

}  // namespace flagrunner::server
