// Measures opening a large folder in the folder view, from the request to the filled
// list model: the server's GetFolderContents, reading the reply into rows, and filling
// the object list (offscreen).
//   folder_open_view_bench [FILE]
// Without FILE a workspace of 100000 objects with a folder of 50000 is generated first.
// Settings go to a scratch file, never the user's.

#include "bench/bench_support.h"
#include "platform/error_info.h"
#include "platform/xml.h"
#include "tests/support/temp_dir.h"
#include "views/folder/list/folder_contents_reader.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/services/core/embedded_class_services.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;
using bench::Report;

namespace {

struct Times {
    std::vector<double> server, parse, read, fill, total;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test_support::TempDir scratch;
    setenv("EXPLORER_SETTINGS_FILE", (scratch / "settings.db").c_str(), 1);
    setenv("EXPLORER_MACHINE_SETTINGS_FILE", (scratch / "machine-settings.db").c_str(), 1);
    QApplication application(argc, argv);

    std::optional<bench::LargestFolder> folder =
        bench::OpenLargestFolder(argc > 1 ? argv[1] : "", scratch);
    if (!folder) {
        return 1;
    }
    auto workspace = folder->workspace;
    workspace_server::Oid largest = folder->oid;

    CVXFolderListCtrl list;
    list.resize(800, 600);
    list.show();
    list.PopulateColumns(); // the seven default columns, written to the scratch settings
    const std::string request = list.ColumnRequest();

    workspace_server::EmbeddedFolderServices folders;
    workspace_server::EmbeddedClassServices classes;
    int questions = 0;
    const CFolderContentsReader reader([&](const std::string& className) {
        ++questions;
        bool derived = false;
        classes.IsDerived(workspace, className, "PbsV2TemplateContainer", derived);
        return derived;
    });

    Times times;
    std::size_t replySize = 0;
    std::size_t rowCount = 0;
    for (int run = 0; run < 7; ++run) {
        const auto start = Clock::now();
        std::string reply;
        if (Failed(folders.GetFolderContents(workspace, largest, request, "", reply))) {
            auto error = platform::GetErrorInfo();
            std::fprintf(stderr, "GetFolderContents failed: %s\n",
                         error ? error->Description().c_str() : "");
            return 1;
        }
        const auto fetched = Clock::now();
        {
            pugi::xml_document document; // the parse alone, for the split of the reader's time
            platform::LoadXml(reply, document);
            times.parse.push_back(Milliseconds(Clock::now() - fetched));
        }
        const auto parsed = Clock::now();
        const FolderContents contents = reader.Read(reply);
        const auto read = Clock::now();
        list.FillFromRows(contents.rows);
        const auto filled = Clock::now();
        QApplication::processEvents(); // the view's layout and first paint, not timed
        times.server.push_back(Milliseconds(fetched - start));
        times.read.push_back(Milliseconds(read - parsed));
        times.fill.push_back(Milliseconds(filled - read));
        times.total.push_back(Milliseconds(filled - start - (parsed - fetched)));
        replySize = reply.size();
        rowCount = static_cast<std::size_t>(list.RowCount());
        list.Clear(); // the rows go with `contents`
    }
    std::printf("reply: %zu bytes, %zu rows shown, %d derivation questions in 7 reads\n", replySize,
                rowCount, questions);
    Report("server: GetFolderContents", times.server);
    Report("XML parse + rows (reader)", times.read);
    Report("  of which the strict XML parse", times.parse);
    Report("model fill (FillFromRows)", times.fill);
    Report("request to filled model", times.total);
    return 0;
}
