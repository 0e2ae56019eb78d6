#pragma once

#include <QCryptographicHash>
#include <string>
#include <string_view>

namespace workspace_server {

// The checksum a stored file keeps: the SHA-256 of its whole content as 64 lower-case
// hexadecimal digits. The content is given in pieces of any size as it streams past, so a
// file of any length is never held whole.
class FileChecksum {
public:
    FileChecksum();

    void Update(std::string_view bytes);
    // The checksum of everything given so far; it starts over afterwards.
    std::string FinishHex();

    static std::string HexOf(std::string_view bytes);

private:
    QCryptographicHash hash_;
};

} // namespace workspace_server
