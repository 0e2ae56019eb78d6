/*
 * Wraps one key of a settings tree. The object shares the tree, holds the key's id and the access
 * it was opened with, and counts as open exactly while it holds a tree. Every open goes through
 * Attach, which closes the old key first, so a failed open leaves the object closed. Reads need an
 * open key and writes need read-write access; when these checks fail, the result is E_FAIL.
 */
#include "foundation/settings_key.h"

#include "platform/numbers.h"

using platform::SettingsBackend;
using platform::SettingsBranch;
using platform::SettingsTree;
using platform::SettingType;
using platform::SettingValue;

SettingsKey::SettingsKey(SettingsKey&& other) noexcept
    : tree_(std::move(other.tree_)), id_(other.id_), access_(other.access_) {
    // Closing the source resets its id and access, leaving it an ordinary closed key rather than a
    // half-moved one.
    other.Close();
}

SettingsKey& SettingsKey::operator=(SettingsKey&& other) noexcept {
    if (this != &other) {
        tree_ = std::move(other.tree_);
        id_ = other.id_;
        access_ = other.access_;
        other.Close();
    }
    return *this;
}

HRESULT SettingsKey::Attach(std::shared_ptr<SettingsTree> tree, SettingsTree::KeyId parent,
                            std::string_view path, KeyAccess access, bool create) {
    Close();
    // A read-write request on a tree that cannot be written is refused before any key is opened or
    // created.
    if (!tree || (access == KeyAccess::ReadWrite && !tree->IsWritable())) {
        return E_FAIL;
    }
    SettingsTree::KeyId key = 0;
    HRESULT hr = create ? tree->CreateKey(parent, path, key) : tree->OpenKey(parent, path, key);
    // Whatever failure code the tree returns becomes E_FAIL, and the members stay cleared by the
    // Close above.
    if (Failed(hr)) {
        return E_FAIL;
    }
    // Members are set only after success, so the object is either fully open or closed.
    tree_ = std::move(tree);
    id_ = key;
    access_ = access;
    return S_OK;
}

HRESULT SettingsKey::Open(std::string_view path, KeyAccess access, SettingsBranch branch) {
    return Attach(SettingsBackend::Default().Branch(branch), SettingsTree::kRootKey, path, access,
                  false);
}

HRESULT SettingsKey::Create(std::string_view path) {
    return Attach(SettingsBackend::Default().Branch(SettingsBranch::User), SettingsTree::kRootKey,
                  path, KeyAccess::ReadWrite, true);
}

HRESULT SettingsKey::OpenSubkey(std::string_view relativePath, KeyAccess access,
                                SettingsKey& subkey) const {
    // The subkey is closed on refusal as well, so the caller never keeps a key it opened earlier.
    // A read-write subkey needs a read-write parent.
    if (!IsOpen() || (access == KeyAccess::ReadWrite && !CanWrite())) {
        subkey.Close();
        return E_FAIL;
    }
    return subkey.Attach(tree_, id_, relativePath, access, false);
}

HRESULT SettingsKey::CreateSubkey(std::string_view relativePath, SettingsKey& subkey) const {
    if (!CanWrite()) {
        subkey.Close();
        return E_FAIL;
    }
    return subkey.Attach(tree_, id_, relativePath, KeyAccess::ReadWrite, true);
}

void SettingsKey::Close() {
    tree_.reset();
    id_ = 0;
    access_ = KeyAccess::Read;
}

HRESULT SettingsKey::ReadValue(std::string_view name, SettingValue& out) const {
    return IsOpen() ? tree_->QueryValue(id_, name, out) : E_FAIL;
}

HRESULT SettingsKey::ReadText(std::string_view name, std::string& out) const {
    SettingValue value;
    if (Failed(ReadValue(name, value)) || !value.IsText()) {
        return E_FAIL;
    }
    // The text's bytes move into out. A failed read returns before out is touched.
    out = std::move(value.bytes);
    return S_OK;
}

HRESULT SettingsKey::ReadTextAsLong(std::string_view name, long& out) const {
    std::string text;
    if (Failed(ReadText(name, text))) {
        return E_FAIL;
    }
    // Once the text is read this cannot fail: whatever ParseLeadingLong yields is returned with
    // S_OK.
    out = platform::ParseLeadingLong(text);
    return S_OK;
}

HRESULT SettingsKey::ReadNumber(std::string_view name, std::uint32_t& out) const {
    SettingValue value;
    if (Failed(ReadValue(name, value)) || value.type != SettingType::Number) {
        return E_FAIL;
    }
    out = value.number;
    return S_OK;
}

HRESULT SettingsKey::WriteValue(std::string_view name, const SettingValue& value) {
    return CanWrite() ? tree_->SetValue(id_, name, value) : E_FAIL;
}

HRESULT SettingsKey::WriteText(std::string_view name, std::string_view text) {
    return WriteValue(name, SettingValue::Text(std::string(text)));
}

HRESULT SettingsKey::WriteNumber(std::string_view name, std::uint32_t number) {
    return WriteValue(name, SettingValue::Number(number));
}

HRESULT SettingsKey::DeleteValue(std::string_view name) {
    return CanWrite() ? tree_->DeleteValue(id_, name) : E_FAIL;
}

HRESULT SettingsKey::EnumSubkeys(std::vector<std::string>& names) const {
    if (!IsOpen()) {
        // names is emptied on failure so that no stale list survives.
        names.clear();
        return E_FAIL;
    }
    return tree_->EnumSubkeys(id_, names);
}

HRESULT SettingsKey::DeleteSubkeyTree(std::string_view relativePath) {
    return CanWrite() ? tree_->DeleteTree(id_, relativePath) : E_FAIL;
}

HRESULT SettingsKey::Transact(const std::function<HRESULT()>& work) const {
    return CanWrite() ? tree_->Transact(work) : E_FAIL;
}
