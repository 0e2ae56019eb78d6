#pragma once

#include "platform/hresult.h"
#include "platform/settings_file.h"
#include "platform/settings_value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A registry-like tree of keys and typed values in one settings file.
//
// Paths are key names joined by "\"; empty components (a leading, trailing or doubled
// "\") are skipped, and an empty path names the key it is relative to. Key and value
// names compare without regard to ASCII letter case; the spelling used when a key or
// value was created is the one enumeration returns. Keys are named by KeyId handles that
// stay valid until the key is deleted (by anyone); an operation on a deleted key fails.
//
// Every failure is E_FAIL. Each write is one transaction; Transact groups several.
class SettingsTree {
public:
    using KeyId = std::int64_t;
    static constexpr KeyId kRootKey = 1;

    SettingsTree(std::filesystem::path file, SettingsFile::Mode mode)
        : file_(std::move(file), mode) {}

    const SettingsFile& File() const { return file_; }
    SettingsFile& File() { return file_; }
    bool IsOpen() const { return file_.IsOpen(); }
    bool IsWritable() const { return file_.IsWritable(); }

    // An existing key.
    HRESULT OpenKey(KeyId parent, std::string_view path, KeyId& key);
    // The key, creating every missing key of the chain.
    HRESULT CreateKey(KeyId parent, std::string_view path, KeyId& key);

    // Names of the direct subkeys, ordered by their case-folded names.
    HRESULT EnumSubkeys(KeyId key, std::vector<std::string>& names);

    HRESULT QueryValue(KeyId key, std::string_view name, SettingValue& value);
    HRESULT SetValue(KeyId key, std::string_view name, const SettingValue& value);
    HRESULT DeleteValue(KeyId key, std::string_view name);

    // Deletes the key at `path` below `parent` with its values; fails while it has subkeys.
    HRESULT DeleteKey(KeyId parent, std::string_view path);
    // Deletes the key at `path` below `parent` with everything below it, in one transaction.
    HRESULT DeleteTree(KeyId parent, std::string_view path);

    // Runs `work` as one transaction: every write inside commits together or not at all.
    HRESULT Transact(const std::function<HRESULT()>& work) { return file_.Write(work); }

    // The lookup form of a key or value name.
    static std::string FoldName(std::string_view name);
    static std::vector<std::string_view> SplitPath(std::string_view path);

private:
    HRESULT FindSubkey(KeyId parent, std::string_view name, KeyId& key);
    bool KeyExists(KeyId key);
    HRESULT DeleteSubkey(KeyId parent, std::string_view path, bool wholeTree);

    SettingsFile file_;
};

} // namespace platform
