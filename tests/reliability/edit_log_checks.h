#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// What the edit logs of the clients (ClientEdits) add up to against the workspace.
struct EditTally {
    int edits = 0;                         // attribute edits the server accepted
    int folders = 0;                       // new folders the server accepted
    int busy = 0;                          // changes refused as busy
    int refused = 0;                       // changes refused for another reason
    int lost = 0;                          // accepted changes the workspace does not show
    std::vector<std::string> busyRefusals; // "<user> after <ms> ms: <message>"
    std::vector<std::string> problems;
};

// Every accepted edit must be in the history under its user, the value stored for each
// (object, case) must be the latest history entry's, every accepted new folder must be
// in the root folder once, and every busy refusal must say so in words.
EditTally CheckEditLogs(const std::filesystem::path& workspace,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& logs);

} // namespace reliability
