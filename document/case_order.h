#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The user's choice of cases shown in the attributes view, and their order, kept in the
// settings store per workspace: case ids belong to one workspace, so each workspace has
// its own key "ZOVezazuze\Settings\CaseSettings\<workspace>".
//
// The key holds `ShowAll` ("1" or "0") and `NumberOfCases`; the numbered subkeys "0",
// "1", ... hold `CaseName`, `CaseSetting` ("1" shown, "0" not) and `CaseId`, in display
// order. All values are texts.
//
// A workspace name becomes one key name: "%" is written "%25", "\" (which would split it
// into several keys) "%5C", and each ASCII capital "%" and its two hex digits (key names
// compare without regard to case, workspace names do not: "Plant" and "plant" are two
// workspaces). An empty name is "%". No two workspace names share a key, and no name
// reaches a key outside the workspace's own.
//
// A value that is stored but cannot be read as text, or a write that fails, raises the
// error scope's exception with the source "casesettingdlg" and the line. A missing key
// or value reads as nothing stored.

// The settings subkey of the workspace's case settings (below the version key).
std::string CaseSettingsKey(std::string_view workspaceName);

// Fills `caseIds` with the ids of the cases to show, in display order: every entry with
// a non-empty `CaseName` whose `CaseSetting` is "1", or every such entry when `ShowAll`
// is "1". Returns the stored `ShowAll` text (empty when nothing is stored).
std::string GetCaseOrder(std::string_view workspaceName, std::vector<std::int32_t>& caseIds);

// One line of the case settings: a workspace case and whether the attributes view shows it.
struct CaseSetting {
    std::string name;
    std::int32_t id = 0;
    bool shown = false;
};

struct StoredCaseSettings {
    bool showAll = false;
    std::vector<CaseSetting> entries; // in display order
};

// The stored settings as they are; an entry without a readable `CaseId` cannot name a
// case and is left out.
StoredCaseSettings ReadCaseSettings(std::string_view workspaceName);

// Replaces the stored settings with `cases` in their order, in one transaction: entries
// stored before and not written again are gone.
void SaveCaseSettings(std::string_view workspaceName, bool showAll,
                      const std::vector<CaseSetting>& cases);

// Appends a shown entry for a new case, in one transaction. When `NumberOfCases` is
// missing, empty or not above 0 nothing is written: with nothing stored, every case is
// shown anyway.
void AddNewCase(std::string_view workspaceName, std::string_view name, std::int32_t id);
