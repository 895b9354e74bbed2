// A stand-in for the journal's native socket: a datagram socket bound to a path of the test,
// whose records are read back in the journal's field form.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace orbeta::test {

using JournalRecord = std::map<std::string, std::string>;

// Reads "NAME=value\n" fields and the binary form "NAME\n" + 64-bit little-endian length +
// value + "\n". A malformed datagram gives the fields before the fault and "!MALFORMED".
inline JournalRecord DecodeJournalDatagram(const std::string& data) {
  JournalRecord record;
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t end = data.find('\n', at);
    if (end == std::string::npos) return record["!MALFORMED"] = "no line end", record;
    const std::string line = data.substr(at, end - at);
    if (const std::size_t eq = line.find('='); eq != std::string::npos) {
      record[line.substr(0, eq)] = line.substr(eq + 1);
      at = end + 1;
      continue;
    }
    if (end + 9 > data.size()) return record["!MALFORMED"] = "short length", record;
    std::uint64_t length = 0;
    for (int i = 7; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(data[end + 1 + i]);
    const std::size_t value = end + 9;
    if (value + length + 1 > data.size() || data[value + length] != '\n')
      return record["!MALFORMED"] = "bad binary field", record;
    record[line] = data.substr(value, length);
    at = value + length + 1;
  }
  return record;
}

class FakeJournal {
 public:
  explicit FakeJournal(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~FakeJournal() {
    if (fd_ >= 0) ::close(fd_);
  }
  FakeJournal(const FakeJournal&) = delete;
  FakeJournal& operator=(const FakeJournal&) = delete;

  bool Bound() const { return bound_; }

  // Every record received so far, oldest first.
  const std::vector<JournalRecord>& Records() {
    std::string buffer(1 << 17, '\0');
    for (ssize_t got; (got = ::recv(fd_, buffer.data(), buffer.size(), 0)) >= 0;)
      records_.push_back(DecodeJournalDatagram(buffer.substr(0, static_cast<std::size_t>(got))));
    return records_;
  }

  // Whether a record with this field value has arrived.
  bool Has(const std::string& field, const std::string& value) {
    for (const JournalRecord& record : Records()) {
      const auto it = record.find(field);
      if (it != record.end() && it->second == value) return true;
    }
    return false;
  }

 private:
  int fd_;
  bool bound_ = false;
  std::vector<JournalRecord> records_;
};

}  // namespace orbeta::test
