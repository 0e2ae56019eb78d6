/*
 * Reads and writes the tool entries, which are kept as numbered subkeys "Tools\0", "Tools\1" and
 * so on in the product settings. Each entry holds a menu name, a path, arguments, a directory and
 * an Enabled flag. Load first reseeds the product defaults when the install date recorded under
 * "Tools" differs from the product's, then reads the entries in index order. Save works inside one
 * settings transaction: it deletes the numbered subkeys, writes the lists anew and records the
 * install date, so that the next load does not reseed.
 */
#include "shell/tool_store.h"

#include "platform/error_info.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

constexpr const char* kMenuName = "MenuName";
constexpr const char* kPathName = "PathName";
constexpr const char* kArguments = "Arguments";
constexpr const char* kDirectory = "Directory";
constexpr const char* kEnabled = "Enabled";

// The key is "Tools", a backslash and the index, for example 3 gives "Tools\3".
std::string EntryKey(int index) {
    return std::string(ToolStore::kToolsKey) + "\\" + std::to_string(index);
}

// Only names made entirely of digits count as entries to delete: "12" counts, while "" and "1a" do
// not.
bool IsNumber(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool HasMenuText(const std::vector<CTool>& tools, const std::string& menuText) {
    return std::any_of(tools.begin(), tools.end(), [&](const CTool& tool) {
        return platform::IEquals(tool.menuText, menuText);
    });
}

} // namespace

ToolStore::ToolStore(std::shared_ptr<IVXProductSettings> settings)
    : settings_(std::move(settings)) {}

ToolLists ToolStore::Load() {
    ToolLists lists;
    if (!settings_) {
        return lists;
    }
    SeedWhenInstallChanged();
    std::vector<std::string> names;
    // When the subkeys cannot be listed, Load returns empty lists, and the error info is fetched
    // and dropped.
    if (Failed(settings_->GetSubkeys(kToolsKey, names))) {
        platform::GetErrorInfo();
        return lists;
    }
    std::set<std::string> entries(names.begin(), names.end());
    // Reading starts at 0 and stops at the first missing number. With subkeys "0", "1" and "3",
    // entry 3 is never read.
    for (int index = 0; entries.count(std::to_string(index)) != 0; ++index) {
        bool enabled = true;
        CTool tool = ReadTool(EntryKey(index), enabled);
        (enabled ? lists.tools : lists.retired).push_back(std::move(tool));
    }
    return lists;
}

HRESULT ToolStore::Save(const ToolLists& lists) {
    if (!settings_) {
        return E_POINTER;
    }
    std::string installDate;
    // The date is read before the transaction starts, and a failed read is not checked here.
    settings_->GetInstallDateTime(installDate);
    return settings_->Transact([&]() -> HRESULT {
        HRESULT hr = DeleteNumberedEntries();
        int index = 0;
        for (const CTool& tool : lists.tools) {
            // After the first failure no further writes are tried, and that failure code is what
            // the transaction returns.
            if (Succeeded(hr)) {
                hr = WriteTool(index++, tool, true);
            }
        }
        for (const CTool& tool : lists.retired) {
            // A retired tool is dropped when an enabled tool has the same menu text, ignoring
            // case. The remaining retired tools follow the enabled ones and continue their
            // numbering: two tools and one retired tool give entries 0 and 1 enabled and entry 2
            // not enabled.
            if (Succeeded(hr) && !HasMenuText(lists.tools, tool.menuText)) {
                hr = WriteTool(index++, tool, false);
            }
        }
        return Succeeded(hr) ? settings_->SetValue(kToolsKey, kInstallDateValue, installDate) : hr;
    });
}

void ToolStore::SeedWhenInstallChanged() {
    std::string stored;
    std::string current;
    settings_->GetValue(kToolsKey, kInstallDateValue, stored);
    // Seeding happens only when the product's date can be read and differs from the stored one. A
    // failed date read or a match leaves the stored entries as they are.
    if (Failed(settings_->GetInstallDateTime(current)) || platform::IEquals(stored, current)) {
        platform::GetErrorInfo();
        return;
    }
    if (Succeeded(settings_->SeedDefaults(kToolsKey))) {
        // The date is recorded only after seeding succeeds, so a failed seeding is tried again at
        // the next load.
        settings_->SetValue(kToolsKey, kInstallDateValue, current);
    }
    platform::GetErrorInfo(); // a failed seeding leaves what is stored, as a failed read does
}

CTool ToolStore::ReadTool(const std::string& entry, bool& enabled) {
    // A value that cannot be read stays empty, as an entry written by hand may lack one.
    CTool tool;
    settings_->GetValue(entry, kMenuName, tool.menuText);
    settings_->GetValue(entry, kPathName, tool.command);
    settings_->GetValue(entry, kArguments, tool.arguments);
    settings_->GetValue(entry, kDirectory, tool.initialDirectory);
    std::string enabledText;
    settings_->GetValue(entry, kEnabled, enabledText);
    // Only "False", in any case, marks a tool as retired. A missing value or any other value
    // counts as enabled.
    enabled = !platform::IEquals(enabledText, "False");
    return tool;
}

HRESULT ToolStore::WriteTool(int index, const CTool& tool, bool enabled) {
    const std::string entry = EntryKey(index);
    HRESULT hr = S_OK;
    for (const auto& [name, value] :
         {std::pair{kMenuName, &tool.menuText}, std::pair{kPathName, &tool.command},
          std::pair{kArguments, &tool.arguments}, std::pair{kDirectory, &tool.initialDirectory}}) {
        // The four values are written in a fixed order, and writing stops at the first failure,
        // whose code is returned.
        if (Succeeded(hr)) {
            hr = settings_->SetValue(entry, name, *value);
        }
    }
    return Succeeded(hr) ? settings_->SetValue(entry, kEnabled, enabled ? "True" : "False") : hr;
}

// Entries beyond the new count would otherwise come back at the next load.
HRESULT ToolStore::DeleteNumberedEntries() {
    std::vector<std::string> names;
    HRESULT hr = settings_->GetSubkeys(kToolsKey, names);
    for (const std::string& name : names) {
        if (Succeeded(hr) && IsNumber(name)) {
            hr = settings_->DeleteKey(std::string(kToolsKey) + "\\" + name);
        }
    }
    return hr;
}
