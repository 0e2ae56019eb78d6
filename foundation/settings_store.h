#pragma once

#include "foundation/settings_key.h"
#include "platform/hresult.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The user's settings tree: every key lives below the product key and the version key.
inline constexpr std::string_view kProductKey = "Software\\CorvaneTech\\Corvane Halvorn";
inline constexpr std::string_view kVersionKey = "38.0";

// Which branch a read consults.
enum class SettingsScope : int {
    UserThenMachine = 0, // the user branch, and the machine-wide branch when that fails
    User = 1,
    Machine = 2,
};

// The branch every key lives below: the product key, "\" and the version key unless the
// application set another at start-up (an empty branch puts the default back).
void SetSettingsRootKey(std::string_view branch);
const std::string& SettingsRootKey();

// The branch and, for a non-empty subkey, "\" and the subkey.
std::string SettingsKeyPath(std::string_view subkey);

// Reads a value of one of the three string types below SettingsKeyPath(subkey): an
// expandable text comes back unexpanded, a multi-text as its strings joined with '\0'.
// A missing key or value, or a value of another type, is E_FAIL and leaves `out` alone.
HRESULT ReadSetting(std::string_view subkey, std::string_view valueName, SettingsScope scope,
                    std::string& out);
// Reads a value of the 32-bit number type; any other type is E_FAIL.
HRESULT ReadSettingNumber(std::string_view subkey, std::string_view valueName, SettingsScope scope,
                          std::uint32_t& out);

// Writes a text value in the user branch, creating the whole chain of keys; one
// transaction. A null text is written as an empty text.
HRESULT WriteSetting(std::string_view subkey, std::string_view valueName, std::string_view text);
HRESULT WriteSetting(std::string_view subkey, std::string_view valueName, const char* text);
HRESULT WriteSettingNumber(std::string_view subkey, std::string_view valueName,
                           std::uint32_t number);

// Deletes the key `subkeyName` below the key `parentKey` (a full path, or empty for the
// root of the user branch) with everything below it, in one transaction. An empty
// subkey name is E_FAIL: the parent itself is never deleted this way.
HRESULT DeleteSettingsTree(std::string_view parentKey, std::string_view subkeyName);

// Runs several writes to the user branch as one transaction: all are kept or none.
HRESULT RunSettingsTransaction(const std::function<HRESULT()>& work);

// Lists stored as numbered subkeys "0", "1", ... of a list key.
//
// Reading visits the entries from "0" upwards with each entry's key open for reading,
// and stops at the first missing entry or when the visitor returns false. It returns how
// many entries the visitor accepted; a missing list key is an empty list.
using NumberedEntryVisitor = std::function<bool(int index, const SettingsKey& entry)>;
int ReadNumberedList(const SettingsKey& listKey, const NumberedEntryVisitor& visit);
int ReadNumberedList(std::string_view listPath, const NumberedEntryVisitor& visit);
int CountNumberedList(std::string_view listPath);

// Writing replaces the list in one transaction: every numbered subkey (with all below
// it) goes, then entries 0 .. count-1 are created fresh and handed to `write`. Subkeys
// whose names are not numbers, and the list key's own values, stay. Any failure leaves
// the old list as it was.
using NumberedEntryWriter = std::function<HRESULT(int index, SettingsKey& entry)>;
HRESULT WriteNumberedList(SettingsKey& listKey, int count, const NumberedEntryWriter& write);
// The same on a list key path, created when missing.
HRESULT WriteNumberedList(std::string_view listPath, int count, const NumberedEntryWriter& write);
