/*
 * Keeps the main window's geometry as Base64 text in a user setting. Read decodes it and answers
 * nothing on a failed read or empty result; Save encodes and writes, and ignores a failed write.
 */
#include "shell/main_window_geometry.h"

#include "foundation/settings_store.h"
#include "platform/error_info.h"

#include <string>

namespace {

constexpr const char* kKey = "ZOVezazuze\\Settings\\MainFrame";
constexpr const char* kValue = "Geometry";

} // namespace

std::optional<QByteArray> MainWindowGeometry::Read() {
    std::string text;
    if (Failed(ReadSetting(kKey, kValue, SettingsScope::User, text))) {
        platform::GetErrorInfo();
        return std::nullopt;
    }
    // Undecodable or empty text gives an empty array, which is treated like no saved geometry.
    QByteArray geometry = QByteArray::fromBase64(QByteArray::fromStdString(text));
    if (geometry.isEmpty()) {
        return std::nullopt;
    }
    return geometry;
}

void MainWindowGeometry::Save(const QByteArray& geometry) {
    if (Failed(WriteSetting(kKey, kValue, geometry.toBase64().toStdString()))) {
        platform::GetErrorInfo();
    }
}
