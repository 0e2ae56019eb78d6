/*
 * Wraps a Qt SHA-256 hash. Update feeds bytes, FinishHex takes the digest as lower-case hex and
 * resets, and HexOf does both for one buffer.
 */
#include "workspace_server/model/file_checksum.h"

namespace workspace_server {

FileChecksum::FileChecksum() : hash_(QCryptographicHash::Sha256) {}

void FileChecksum::Update(std::string_view bytes) {
    hash_.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string FileChecksum::FinishHex() {
    std::string hex = hash_.result().toHex().toStdString();
    // Resetting lets the same object hash another content from scratch.
    hash_.reset();
    return hex;
}

std::string FileChecksum::HexOf(std::string_view bytes) {
    FileChecksum checksum;
    checksum.Update(bytes);
    return checksum.FinishHex();
}

} // namespace workspace_server
