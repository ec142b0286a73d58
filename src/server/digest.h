#pragma once
// The SHA-256 of some bytes, in hex: what tells one replay from another in the store.

#include <string>

namespace flagrunner::server {

std::string sha256Hex(const std::string& bytes);

}  // namespace flagrunner::server
