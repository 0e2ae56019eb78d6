/*
 * Checks that FolderImages picks a pair of image indexes from a predicate telling whether the
 * folder's class derives from a named class. Each table row lists the classes a folder derives
 * from and the pair expected.
 */
#include "views/common/kind_icons.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace {

struct FolderClassCase {
    const char* folder;
    std::set<std::string> classes; // the class and every class it derives from
    std::pair<int, int> images;
};

TEST(FolderImages, FollowTheFoldersClass) {
    // "SiteContainer" gets the container pair only through "PbsV2Container" in its set, so the
    // match goes by ancestry, not by the exact class name.
    const FolderClassCase table[] = {
        {"a plain folder", {"Folder", "FolderBase"}, {0, 1}},
        {"plant breakdown templates", {"PbsV2TemplateConfig", "FolderBase"}, {10, 11}},
        {"a template container", {"PbsV2TemplateContainer", "FolderBase"}, {10, 11}},
        {"a container", {"PbsV2Container", "FolderBase"}, {12, 13}},
        {"a document folder", {"DocumentFolder", "FolderBase"}, {14, 15}},
        {"a class derived from a container", {"SiteContainer", "PbsV2Container"}, {12, 13}},
        // Tested in order: a template container first.
        {"both", {"PbsV2TemplateContainer", "PbsV2Container"}, {10, 11}},
    };
    for (const FolderClassCase& row : table) {
        // The predicate answers from the row's set alone, so FolderImages sees only yes-or-no
        // answers about named classes.
        auto derivesFrom = [&](const char* base) { return row.classes.count(base) > 0; };
        EXPECT_EQ(kind_icons::FolderImages(derivesFrom), row.images) << row.folder;
    }
}

} // namespace
