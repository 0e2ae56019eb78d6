/*
 * Keeps the settings branch path in one shared string and builds every key path from it. Reads go
 * to the user branch, the machine branch, or the user branch with the machine branch as a
 * fallback. Writes always create their key chain in the user branch inside one settings
 * transaction. ReadInScope and WriteInChain open or create the key at SettingsKeyPath(subkey) and
 * hand it to a callback that reads or writes the value. Numbered lists are subkeys "0", "1", ...
 * that reading walks upward until one fails, and writing deletes every all-digit subkey and
 * recreates entries 0 to count-1.
 */
#include "foundation/settings_store.h"

#include <algorithm>
#include <vector>

using platform::SettingsBackend;
using platform::SettingsBranch;

namespace {

// A function-local static, so the default is built on first use rather than depending on the
// initialization order of other files; every path builder and SetSettingsRootKey share this one
// string.
std::string& Branch() {
    static std::string branch = std::string(kProductKey) + "\\" + std::string(kVersionKey);
    return branch;
}

} // namespace

void SetSettingsRootKey(std::string_view branch) {
    // An empty argument rebuilds the same default as Branch's initializer, so
    // SetSettingsRootKey("") undoes an earlier override.
    Branch() = branch.empty() ? std::string(kProductKey) + "\\" + std::string(kVersionKey)
                              : std::string(branch);
}

const std::string& SettingsRootKey() {
    return Branch();
}

std::string SettingsKeyPath(std::string_view subkey) {
    std::string path = Branch();
    // With the branch "A\\B" and subkey "Lists" the path is "A\\B\\Lists"; an empty subkey yields
    // the branch alone, with no trailing separator.
    if (!subkey.empty()) {
        path.append("\\").append(subkey);
    }
    return path;
}

static HRESULT ReadInScope(SettingsScope scope, std::string_view subkey,
                           const std::function<HRESULT(const SettingsKey&)>& read) {
    // A key that cannot be opened becomes E_FAIL without calling read.
    auto readBranch = [&](SettingsBranch branch) -> HRESULT {
        SettingsKey key;
        if (Failed(key.Open(SettingsKeyPath(subkey), KeyAccess::Read, branch))) {
            return E_FAIL;
        }
        return read(key);
    };
    switch (scope) {
    case SettingsScope::User:
        return readBranch(SettingsBranch::User);
    case SettingsScope::Machine:
        return readBranch(SettingsBranch::Machine);
    case SettingsScope::UserThenMachine:
        // Any failure in the user branch counts, whether the key is missing or the value is
        // missing or mistyped. The machine branch's result, success or failure, is what the caller
        // gets.
        if (Succeeded(readBranch(SettingsBranch::User))) {
            return S_OK;
        }
        return readBranch(SettingsBranch::Machine);
    }
    // Reached only for a scope value outside the three enumerators, such as one cast from an int.
    return E_FAIL;
}

HRESULT ReadSetting(std::string_view subkey, std::string_view valueName, SettingsScope scope,
                    std::string& out) {
    return ReadInScope(scope, subkey,
                       [&](const SettingsKey& key) { return key.ReadText(valueName, out); });
}

HRESULT ReadSettingNumber(std::string_view subkey, std::string_view valueName, SettingsScope scope,
                          std::uint32_t& out) {
    return ReadInScope(scope, subkey,
                       [&](const SettingsKey& key) { return key.ReadNumber(valueName, out); });
}

static HRESULT WriteInChain(std::string_view subkey,
                            const std::function<HRESULT(SettingsKey&)>& write) {
    return RunSettingsTransaction([&]() -> HRESULT {
        SettingsKey key;
        // Create makes the whole chain of keys down to the path, and it runs in the same
        // transaction as the write.
        if (Failed(key.Create(SettingsKeyPath(subkey)))) {
            return E_FAIL;
        }
        return write(key);
    });
}

HRESULT WriteSetting(std::string_view subkey, std::string_view valueName, std::string_view text) {
    return WriteInChain(subkey, [&](SettingsKey& key) { return key.WriteText(valueName, text); });
}

HRESULT WriteSetting(std::string_view subkey, std::string_view valueName, const char* text) {
    // A null pointer never reaches the string_view constructor; it is written as an empty text.
    return WriteSetting(subkey, valueName, std::string_view(text ? text : ""));
}

HRESULT WriteSettingNumber(std::string_view subkey, std::string_view valueName,
                           std::uint32_t number) {
    return WriteInChain(subkey,
                        [&](SettingsKey& key) { return key.WriteNumber(valueName, number); });
}

HRESULT DeleteSettingsTree(std::string_view parentKey, std::string_view subkeyName) {
    SettingsKey parent;
    // The parent is opened read-write in Open's default branch; a parent that cannot be opened is
    // E_FAIL.
    if (Failed(parent.Open(parentKey, KeyAccess::ReadWrite))) {
        return E_FAIL;
    }
    return parent.DeleteSubkeyTree(subkeyName);
}

HRESULT RunSettingsTransaction(const std::function<HRESULT()>& work) {
    // Transactions always run on the user branch of the default backend, whatever scope reads use.
    return SettingsBackend::Default().User().Transact(work);
}

int ReadNumberedList(const SettingsKey& listKey, const NumberedEntryVisitor& visit) {
    int count = 0;
    // count doubles as the next index. With entries 0, 1 and 3 present, the loop visits 0 and 1,
    // fails to open 2, and returns 2 without ever seeing 3.
    for (;; ++count) {
        SettingsKey entry;
        if (Failed(listKey.OpenSubkey(std::to_string(count), KeyAccess::Read, entry)) ||
            !visit(count, entry)) {
            return count;
        }
    }
}

int ReadNumberedList(std::string_view listPath, const NumberedEntryVisitor& visit) {
    SettingsKey listKey;
    if (Failed(listKey.Open(listPath, KeyAccess::Read))) {
        // A list key that cannot be opened reads as an empty list.
        return 0;
    }
    return ReadNumberedList(listKey, visit);
}

int CountNumberedList(std::string_view listPath) {
    return ReadNumberedList(listPath, [](int, const SettingsKey&) { return true; });
}

static bool IsNumberedName(const std::string& name) {
    // Only non-empty names made entirely of ASCII digits count as entries: "07" counts, but "" and
    // "-1" do not.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

HRESULT WriteNumberedList(SettingsKey& listKey, int count, const NumberedEntryWriter& write) {
    return listKey.Transact([&]() -> HRESULT {
        std::vector<std::string> names;
        // All names are collected first and then deleted, so the loop runs over a fixed vector
        // rather than the key's live subkeys.
        if (Failed(listKey.EnumSubkeys(names))) {
            return E_FAIL;
        }
        for (const std::string& name : names) {
            if (IsNumberedName(name) && Failed(listKey.DeleteSubkeyTree(name))) {
                return E_FAIL;
            }
        }
        // A count of zero or below leaves no numbered entries after the deletes. The first create
        // or write that fails returns out of the transaction with its result.
        for (int index = 0; index < count; ++index) {
            SettingsKey entry;
            if (Failed(listKey.CreateSubkey(std::to_string(index), entry))) {
                return E_FAIL;
            }
            // The writer's own HRESULT is passed up unchanged rather than turned into E_FAIL.
            if (HRESULT hr = write(index, entry); Failed(hr)) {
                return hr;
            }
        }
        return S_OK;
    });
}

HRESULT WriteNumberedList(std::string_view listPath, int count, const NumberedEntryWriter& write) {
    // Creating the list key runs inside the same settings transaction as the replacement of its
    // entries.
    return RunSettingsTransaction([&]() -> HRESULT {
        SettingsKey listKey;
        if (Failed(listKey.Create(listPath))) {
            return E_FAIL;
        }
        return WriteNumberedList(listKey, count, write);
    });
}
