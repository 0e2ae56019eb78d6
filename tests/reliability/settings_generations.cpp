/*
 * Writes and checks "generations" of settings through the Explorer's settings store.
 * WriteSettingsGeneration replaces a numbered list with CountFor(g) entries naming g, then sets a
 * pair to g in one transaction. CheckSettingsFile first checks the file with plain SQLite
 * (integrity, files moved aside as corrupt), then resets the default backend and reads the list
 * and the pair through the store. CheckList judges the list against the last generation begun,
 * allowing one generation of lag.
 */
#include "tests/reliability/settings_generations.h"

#include "foundation/settings_store.h"
#include "platform/settings_backend.h"

#include <sqlite3.h>

namespace reliability {

namespace {

constexpr const char* kList = "Reliability\\List";
constexpr const char* kPair = "Reliability\\Pair";

// Entry count, from 2 to 6: generation 7 gives 2 + 7 % 5 = 4 entries, generation 10 gives 2.
int CountFor(std::uint32_t generation) {
    return 2 + static_cast<int>(generation % 5);
}

std::string EntryText(std::uint32_t generation, int index) {
    return "generation " + std::to_string(generation) + " entry " + std::to_string(index);
}

std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

void CheckList(std::uint32_t lastStarted, std::vector<std::string>& problems) {
    std::optional<std::uint32_t> generation = StoredSettingsGeneration();
    if (!generation) {
        // A missing list is excused only when lastStarted is 0 or 1, since the writer may have
        // stopped before its first list existed.
        if (lastStarted > 1) {
            problems.push_back("the settings list is gone");
        }
        return;
    }
    // The list may lag by one generation: with lastStarted 5, generations 5 and 4 pass and 3 is
    // reported.
    if (lastStarted != 0 && *generation != lastStarted && *generation + 1 != lastStarted) {
        problems.push_back("the settings list holds generation " + std::to_string(*generation) +
                           " after generation " + std::to_string(lastStarted) + " began");
    }
    // Each entry must carry the list's generation and that generation's text for its index. The
    // callback returns true every time, so the returned count covers all entries.
    int entries = ReadNumberedList(SettingsKeyPath(kList), [&](int index, const SettingsKey& key) {
        std::uint32_t number = 0;
        std::string text;
        if (Failed(key.ReadNumber("Generation", number)) || number != *generation ||
            Failed(key.ReadText("Text", text)) || text != EntryText(*generation, index)) {
            problems.push_back("settings list entry " + std::to_string(index) +
                               " is not of generation " + std::to_string(*generation));
        }
        return true;
    });
    // For example, generation 8 needs 2 + 8 % 5 = 5 entries.
    if (entries != CountFor(*generation)) {
        problems.push_back("the settings list has " + std::to_string(entries) + " entries");
    }
}

void CheckPair(std::vector<std::string>& problems) {
    std::uint32_t first = 0, second = 0;
    HRESULT firstRead = ReadSettingNumber(kPair, "First", SettingsScope::User, first);
    HRESULT secondRead = ReadSettingNumber(kPair, "Second", SettingsScope::User, second);
    // A pair whose two reads both fail, with both values 0, passes as never written. One read
    // failing, or two differing values, is reported.
    if (Failed(firstRead) != Failed(secondRead) || first != second) {
        problems.push_back("the settings pair differs: " + std::to_string(first) + " and " +
                           std::to_string(second));
    }
}

} // namespace

// The list and the pair are written separately. A stop between them leaves the list at g and the
// pair at g - 1, which passes because the two are checked independently. The HRESULTs returned
// here are ignored.
void WriteSettingsGeneration(std::uint32_t generation) {
    WriteNumberedList(SettingsKeyPath(kList), CountFor(generation),
                      [&](int index, SettingsKey& entry) -> HRESULT {
                          HRESULT hr = entry.WriteNumber("Generation", generation);
                          return Failed(hr) ? hr
                                            : entry.WriteText("Text", EntryText(generation, index));
                      });
    RunSettingsTransaction([&]() -> HRESULT {
        HRESULT hr = WriteSettingNumber(kPair, "First", generation);
        return Failed(hr) ? hr : WriteSettingNumber(kPair, "Second", generation);
    });
}

std::optional<std::uint32_t> StoredSettingsGeneration() {
    std::optional<std::uint32_t> generation;
    // Returns false, where CheckList's callback returns true, and keeps the Generation of the
    // entry it was handed.
    ReadNumberedList(SettingsKeyPath(kList), [&](int, const SettingsKey& entry) {
        std::uint32_t number = 0;
        if (Succeeded(entry.ReadNumber("Generation", number))) {
            generation = number;
        }
        return false;
    });
    return generation;
}

std::vector<std::string> CheckSettingsFile(const std::filesystem::path& file,
                                           std::uint32_t lastStarted) {
    std::vector<std::string> problems;
    if (!std::filesystem::exists(file)) {
        // Killed before the store made the file: nothing was written yet.
        if (lastStarted > 1) {
            problems.push_back("the settings file is gone");
        }
        return problems;
    }
    std::string integrity = IntegrityOf(file);
    if (integrity != "ok") {
        problems.push_back("settings integrity_check: " + integrity);
    }
    // Any name in the same directory that contains ".corrupt-" counts as a damaged file moved
    // aside.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            problems.push_back("the settings file was moved aside: " + entry.path().string());
        }
    }
    // Read as the Explorer reads it, through a store opened afresh.
    platform::SettingsBackend::ResetDefault();
    CheckList(lastStarted, problems);
    CheckPair(problems);
    // The reset is repeated so that the store opened for these reads is not reused afterwards.
    platform::SettingsBackend::ResetDefault();
    return problems;
}

} // namespace reliability
