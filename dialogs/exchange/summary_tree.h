#pragma once

#include <QIcon>
#include <QList>

class QStandardItemModel;
struct UnreleasedSummary;
struct UnretrievedSummary;

// The trees of the two summary windows, built from what was read. A summary read only in
// part shows its part under the plain root: "nothing" is said only of a whole one.
namespace summary_tree {

// The item data role that holds an entry's OID.
inline constexpr int kOidRole = Qt::UserRole + 1;

inline constexpr const char* kWorkspace = "Workspace";
inline constexpr const char* kNoUnreleased = "Workspace Has No Unreleased Documents";
inline constexpr const char* kUnassigned = "Unassigned Documents";
inline constexpr const char* kReleased = "Released Documents";
inline constexpr const char* kUnretrievedFolders = "Unretrieved Folders";
inline constexpr const char* kNoUnretrievedFolders = " There are No Unretrieved Folders";
inline constexpr const char* kUpdatedDocuments = "Existing Documents Updated by Other Disciplines";
inline constexpr const char* kNoUpdatedDocuments =
    "There are No Documents Released Since Last Retrieval";

void ShowUnreleased(const UnreleasedSummary& summary, const QList<QIcon>& icons,
                    QStandardItemModel& tree);
void ShowUnretrievedFolders(const UnretrievedSummary& summary, QStandardItemModel& tree);
void ShowUpdatedDocuments(const UnretrievedSummary& summary, const QList<QIcon>& icons,
                          QStandardItemModel& tree);

} // namespace summary_tree
