/*
 * Checks that quoted includes between the product's top folders go only in the directions a fixed
 * table allows. ReadIncludes collects every include arrow under the table's folders.
 * ForbiddenArrows looks up each arrow's source folder and reports, as "file:line includes path",
 * any arrow whose target folder is not in that folder's allowed set. A second test feeds short
 * texts through IncludesOf to show that forbidden arrows are caught, and that bracketed,
 * folderless, allowed and commented-out includes report nothing.
 */
#include "tests/layering/include_graph.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using layering::IncludeArrow;

// Which top folders each folder of the product may include: arrows point only downwards,
// and the embedded server reaches the client only through the interfaces in server/.
const std::map<std::string, std::set<std::string>>& AllowedArrows() {
    // Built once on first use. Each folder lists itself so that includes within a folder pass.
    // Only app may include workspace_server, and workspace_server may reach server and platform
    // but not foundation.
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"platform", {"platform"}},
        {"foundation", {"foundation", "platform"}},
        {"server", {"server", "foundation", "platform"}},
        {"controls", {"controls", "server", "foundation", "platform"}},
        {"document", {"document", "controls", "server", "foundation", "platform"}},
        {"dialogs", {"dialogs", "document", "controls", "server", "foundation", "platform"}},
        {"views",
         {"views", "dialogs", "document", "controls", "server", "foundation", "platform"}},
        {"shell",
         {"shell", "views", "dialogs", "document", "controls", "server", "foundation",
          "platform"}},
        // The executable puts the parts together, the embedded server among them.
        {"app",
         {"app", "shell", "views", "dialogs", "document", "controls", "server", "foundation",
          "platform", "workspace_server"}},
        {"workspace_server", {"workspace_server", "server", "platform"}},
    };
    return allowed;
}

// The table's keys in map order; these are the only folders ReadIncludes scans.
std::vector<std::string> Folders() {
    std::vector<std::string> folders;
    for (const auto& [folder, allowed] : AllowedArrows()) {
        folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> ForbiddenArrows(const std::vector<IncludeArrow>& arrows) {
    std::vector<std::string> forbidden;
    for (const IncludeArrow& arrow : arrows) {
        auto rule = AllowedArrows().find(arrow.from);
        // An arrow from a folder with no table entry is not judged; only a listed folder missing
        // its target is reported.
        if (rule != AllowedArrows().end() && !rule->second.contains(arrow.to)) {
            // Gives the exact form the expected lists in AWrongArrowIsFound compare against, e.g.
            // "foundation/settings_store.cpp:1 includes shell/main_frame.h".
            forbidden.push_back(arrow.file + ":" + std::to_string(arrow.line) + " includes " +
                                arrow.included);
        }
    }
    return forbidden;
}

TEST(LayeringTest, NoIncludeGoesAgainstTheLayers) {
    std::vector<IncludeArrow> arrows = layering::ReadIncludes(EXPLORER_SOURCE_DIR, Folders());
    // An empty list means the source path matched nothing, and a pass would then prove nothing.
    ASSERT_FALSE(arrows.empty()) << "no source found under " << EXPLORER_SOURCE_DIR;
    std::vector<std::string> forbidden = ForbiddenArrows(arrows);
    EXPECT_TRUE(forbidden.empty()) << [&] {
        std::string list;
        for (const std::string& line : forbidden) {
            list += "\n  " + line;
        }
        return list;
    }();
}

TEST(LayeringTest, AWrongArrowIsFound) {
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::string> forbidden;
    };
    // Spaces around # and before include still count, lines are numbered from 1 so the second line
    // reports :2, and a trailing comment does not hide an include.
    const Case cases[] = {
        {"foundation/settings_store.cpp", "#include \"shell/main_frame.h\"\n",
         {"foundation/settings_store.cpp:1 includes shell/main_frame.h"}},
        {"workspace_server/services/a.cpp", "  #  include \"foundation/com_exception.h\"\n",
         {"workspace_server/services/a.cpp:1 includes foundation/com_exception.h"}},
        {"views/folder/a.h", "#include <QWidget>\n#include \"shell/command_ids.h\" // x\n",
         {"views/folder/a.h:2 includes shell/command_ids.h"}},
        {"shell/a.cpp", "#include \"views/common/kind_icons.h\"\n#include \"a.h\"\n", {}},
        {"workspace_server/ui/a.cpp", "#include \"server/workspace.h\"\n", {}},
        {"app/main.cpp", "#include \"workspace_server/services/embedded_server.h\"\n", {}},
        {"platform/a.cpp", "// #include \"foundation/x.h\" is only a comment\n", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForbiddenArrows(layering::IncludesOf(c.file, c.text)), c.forbidden) << c.file;
    }
}

} // namespace
