// SHA-256 (FIPS 180-4), for identifiers that must not reveal what they were made from (the
// device id is a hash of the machine id, never the id itself).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::array<uint8_t, 32> zq_sha256(std::string_view data);
// The digest as 64 lower-case hexadecimal digits.
std::string zq_sha256_hex(std::string_view data);
