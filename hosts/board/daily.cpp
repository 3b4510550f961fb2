// The daily game's key, seeds and dates, and the digests, through
// libcrypto's SHA-256 and HMAC.
#include "hosts/board/daily.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/random.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

// Derives a day's seed from a secret file and the UTC date with a keyed digest, so one secret and
// date give the same seed each time without storing any. LoadSecret has to succeed first, as its
// bytes feed both DailySeed and DailyOfSeed, which finds a seed's day by computing it again.
static std::string Why() { return strerror(errno); }

// The file's first bytes: how many were read, up to size (-1 on an error).
static ssize_t ReadAll(int fd, uint8_t* bytes, size_t size) {
  size_t got = 0;
  while (got < size) {
    // One read may return fewer bytes than asked for, so the loop goes on until the buffer is full
    // or the file ends.
    ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += (size_t)n;
  }
  return (ssize_t)got;
}

static int MakeSecret(const std::string& path, uint8_t secret[SECRET_SIZE], std::string* error) {
  if (getrandom(secret, SECRET_SIZE, 0) != SECRET_SIZE) {
    *error = "no random bytes for the secret: " + Why();
    return 0;
  }
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // O_EXCL makes this fail if the file has appeared meanwhile, so an existing secret is not
  // overwritten.
  if (fd < 0) {
    *error = "cannot make the secret file " + path + ": " + Why();
    return 0;
  }
  int ok = write(fd, secret, SECRET_SIZE) == SECRET_SIZE && fsync(fd) == 0;
  if (!ok) *error = "cannot write the secret file " + path + ": " + Why();
  close(fd);
  return ok;
}

int LoadSecret(const std::string& path, uint8_t secret[SECRET_SIZE], std::string* error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a missing file leads to a new secret; replacing one that merely failed to open would
  // change the seeds.
  if (fd < 0 && errno == ENOENT) return MakeSecret(path, secret, error);
  if (fd < 0) {
    *error = "cannot open the secret file " + path + ": " + Why();
    return 0;
  }
  // The spare byte exposes a longer file: 33 bytes or more give n = 33, which is refused.
  uint8_t bytes[SECRET_SIZE + 1];
  ssize_t n = ReadAll(fd, bytes, sizeof bytes);
  close(fd);
  if (n != SECRET_SIZE) {
    *error = "the secret file " + path + " does not hold exactly 32 bytes";
    return 0;
  }
  memcpy(secret, bytes, SECRET_SIZE);
  return 1;
}

void HmacSha256(const uint8_t* key, size_t keyLength, const void* data, size_t length,
                uint8_t out[32]) {
  unsigned int n = 32;
  HMAC(EVP_sha256(), key, (int)keyLength, (const unsigned char*)data, length, out, &n);
}

std::string Sha256Hex(const void* data, size_t length) {
  unsigned char digest[32];
  unsigned int n = 32;
  EVP_Digest(data, length, digest, &n, EVP_sha256(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < n; i++) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

uint32_t DailySeed(const uint8_t secret[SECRET_SIZE], const std::string& date) {
  std::string message = "korvanix-daily " + date;
  uint8_t mac[32];
  HmacSha256(secret, SECRET_SIZE, message.data(), message.size(), mac);
  // The first four bytes, highest first: 1, 2, 3, 4 give 0x01020304.
  return (uint32_t)mac[0] << 24 | (uint32_t)mac[1] << 16 | (uint32_t)mac[2] << 8 | mac[3];
}

std::string UtcDate(time_t when) {
  struct tm t;
  gmtime_r(&when, &t);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &t);
  return text;
}

int ValidDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return 0;
  struct tm t = {};
  t.tm_year = atoi(text.substr(0, 4).c_str()) - 1900;
  t.tm_mon = atoi(text.substr(5, 2).c_str()) - 1;
  t.tm_mday = atoi(text.substr(8, 2).c_str());
  t.tm_hour = 12;
  // timegm carries an impossible day into the next month, so 2023-02-30 comes back as 2023-03-02
  // and fails the comparison.
  return t.tm_mon >= 0 && t.tm_mon < 12 && t.tm_mday >= 1 && UtcDate(timegm(&t)) == text;
}

std::string DailyOfSeed(const uint8_t secret[SECRET_SIZE], uint32_t seed, time_t now) {
  // The previous day's seed still counts for an hour after midnight UTC: at 00:30 both dates are
  // tried, at 01:30 both times give today.
  for (time_t when : {now, now - 3600}) {
    std::string date = UtcDate(when);
    if (DailySeed(secret, date) == seed) return date;
  }
  return "";
}
