#pragma once

#include "platform/hresult.h"
#include "platform/settings_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class KeyAccess { Read, ReadWrite };

// An open key of the settings store, closed when the object goes. Keys are opened on
// full paths (SettingsKeyPath) in the process-wide store, with read access for reading
// and read-write access for writing; a write through a key opened for reading fails, as
// does opening for read-write when the branch cannot be written. Every failure is E_FAIL.
class SettingsKey {
public:
    SettingsKey() = default;
    ~SettingsKey() = default;
    SettingsKey(SettingsKey&& other) noexcept;
    SettingsKey& operator=(SettingsKey&& other) noexcept;
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // An existing key.
    HRESULT Open(std::string_view path, KeyAccess access,
                 platform::SettingsBranch branch = platform::SettingsBranch::User);
    // The key in the user branch, opened read-write, with every missing key of the chain
    // created.
    HRESULT Create(std::string_view path);
    HRESULT OpenSubkey(std::string_view relativePath, KeyAccess access, SettingsKey& subkey) const;
    HRESULT CreateSubkey(std::string_view relativePath, SettingsKey& subkey) const;
    void Close();
    bool IsOpen() const { return tree_ != nullptr; }

    // A value of any of the three string types, expandable text unexpanded, a multi-text
    // as its strings joined with '\0'. Another type fails.
    HRESULT ReadText(std::string_view name, std::string& out) const;
    // A text value as a number, by the C library's text-to-long rule.
    HRESULT ReadTextAsLong(std::string_view name, long& out) const;
    // A value of the 32-bit number type only.
    HRESULT ReadNumber(std::string_view name, std::uint32_t& out) const;
    HRESULT ReadValue(std::string_view name, platform::SettingValue& out) const;

    HRESULT WriteText(std::string_view name, std::string_view text);
    HRESULT WriteNumber(std::string_view name, std::uint32_t number);
    HRESULT WriteValue(std::string_view name, const platform::SettingValue& value);
    HRESULT DeleteValue(std::string_view name);

    HRESULT EnumSubkeys(std::vector<std::string>& names) const;
    // Deletes the subkey with everything below it.
    HRESULT DeleteSubkeyTree(std::string_view relativePath);

    // Runs several writes to this key's branch as one transaction.
    HRESULT Transact(const std::function<HRESULT()>& work) const;

private:
    HRESULT Attach(std::shared_ptr<platform::SettingsTree> tree,
                   platform::SettingsTree::KeyId parent, std::string_view path, KeyAccess access,
                   bool create);
    bool CanWrite() const { return IsOpen() && access_ == KeyAccess::ReadWrite; }

    std::shared_ptr<platform::SettingsTree> tree_;
    platform::SettingsTree::KeyId id_ = 0;
    KeyAccess access_ = KeyAccess::Read;
};
