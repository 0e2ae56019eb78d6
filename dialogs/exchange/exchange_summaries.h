#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CClassIconChooser;
struct VXComException;

// A document, or folder, named by a summary. `icon` is its class icon (CClassIconChooser).
struct SummaryEntry {
    std::string name;
    std::int32_t oid = 0;
    std::int64_t releasedOid = 0;
    std::string className;
    int icon = 0;
};

struct SummaryFolder {
    SummaryEntry folder;
    std::vector<SummaryEntry> documents;
};

// The unreleased document summary: the documents to release grouped by folder, those
// outside any folder, and the documents released already.
struct UnreleasedSummary {
    std::vector<SummaryFolder> folders;
    std::vector<SummaryEntry> unassigned;
    std::vector<SummaryEntry> released;
    // Read to its end: only then may the window say that there is nothing.
    bool complete = false;

    bool HoldsUnreleased() const;
};

// The unretrieved data summary: the folders with releases not yet retrieved, and the
// documents other disciplines released since the last retrieval.
struct UnretrievedSummary {
    std::vector<SummaryEntry> folders;
    std::vector<SummaryEntry> documents;
    bool complete = false;
};

// The readers of the two summary replies. They add to `summary` as they read, so that a
// failure part way (raised in `scope`) leaves what was read before it.
namespace exchange_summaries {

void ParseUnreleased(const std::string& reply, CClassIconChooser& icons, UnreleasedSummary& summary,
                     VXComException& scope);
void ParseUnretrieved(const std::string& reply, CClassIconChooser& icons,
                      UnretrievedSummary& summary, VXComException& scope);

} // namespace exchange_summaries
