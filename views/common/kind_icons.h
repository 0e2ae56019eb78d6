#pragma once

#include <QIcon>
#include <QList>
#include <functional>
#include <utility>

// The small icons shared by the folder list, the folder tree and the filter tree, by
// index: 0 and 1 folder (closed, open), 2 object, 3 diagram, 4 datasheet, 5 file,
// 6 bridge, 7 table, 8 workspace, 9 filter, 10 and 11 template container, 12 and 13
// container, 14 and 15 document folder, 16 file checked out. The odd one of a pair is the
// selected item's.
namespace kind_icons {
inline constexpr int kFolder = 0;
inline constexpr int kFolderOpen = 1;
inline constexpr int kObject = 2;
inline constexpr int kDiagram = 3;
inline constexpr int kDatasheet = 4;
inline constexpr int kFile = 5;
inline constexpr int kBridge = 6;
inline constexpr int kTable = 7;
inline constexpr int kWorkspace = 8;
inline constexpr int kFilter = 9;
inline constexpr int kTemplateContainer = 10;
inline constexpr int kContainer = 12;
inline constexpr int kDocumentFolder = 14;
inline constexpr int kFileCheckedOut = 16;
inline constexpr int kCount = 17;

// The icons in index order, drawn once per process.
const QList<QIcon>& All();
const QIcon& At(int index);

// The image pair of a folder in the trees by its class; `derivesFrom(base)` tells whether
// the class is or derives from the base class. Plant breakdown templates, and the folder
// that holds them, show the template container; then containers, document folders, and
// the plain folder for any other.
std::pair<int, int> FolderImages(const std::function<bool(const char* baseClass)>& derivesFrom);
} // namespace kind_icons
