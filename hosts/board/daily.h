// The daily game: the key of the daily seeds, read from its file (or made
// there once), each UTC day's seed from it, and the digests the board keys
// its recordings by.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <string>

enum { SECRET_SIZE = 32 };

// Reads the 32-byte key from path, or makes the file from 32 random bytes
// with mode 0600 when it is missing. 0 with a one-line message otherwise
// (another length, a file that cannot be read or made).
int LoadSecret(const std::string& path, uint8_t secret[SECRET_SIZE], std::string* error);

// HMAC-SHA256 of data under key, into out (32 bytes).
void HmacSha256(const uint8_t* key, size_t keyLength, const void* data, size_t length,
                uint8_t out[32]);

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string Sha256Hex(const void* data, size_t length);

// Day D's seed: the first 4 bytes, big-endian, of
// HMAC-SHA256(secret, "korvanix-daily " + D).
uint32_t DailySeed(const uint8_t secret[SECRET_SIZE], const std::string& date);

// The UTC date of a time as YYYY-MM-DD.
std::string UtcDate(time_t when);

// 1 when text is a real date written YYYY-MM-DD.
int ValidDate(const std::string& text);

// The day whose board a run of this seed submitted now belongs to: today,
// or yesterday within the first hour of today; "" for none.
std::string DailyOfSeed(const uint8_t secret[SECRET_SIZE], uint32_t seed, time_t now);
