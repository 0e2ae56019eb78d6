// Measures opening a large folder in the folder view, from the request to the filled list
// model (the server's GetFolderContents, reading the reply into rows, filling the object
// list offscreen), against the bare work of the same folder measured in the same run: a
// plain SQLite SELECT of the same cells, the same reply written with a string builder, and
// a pugixml parse of it. Once with the seven default columns, once with an attribute
// column added; then the memory the listed rows keep.
//   folder_open_view_bench [--objects N] [FILE]
// Without FILE a workspace of N objects (100000) with half of them in one folder is
// generated first. Settings go to a scratch file, never the user's.

#include "bench/bare_folder_work.h"
#include "bench/bench_support.h"
#include "platform/error_info.h"
#include "platform/process_memory.h"
#include "tests/support/temp_dir.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/list/folder_contents_reader.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "workspace_server/services/core/embedded_class_services.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;
using bench::Report;

namespace {

constexpr int kWarmUps = 2;
constexpr int kRuns = 7;

struct ColumnSet {
    const char* what;
    std::vector<ColumnDefinition> columns;
    std::string attribute;
    std::string caseName;
};

std::vector<ColumnSet> ColumnSets() {
    std::vector<ColumnDefinition> withAttribute = DefaultColumns(ColumnList::Folder);
    withAttribute.push_back(
        {"Design Pressure", "Attribute", "100", "Attribute=\"DesignPressure\" Case=\"Design\""});
    return {{"7 default columns", DefaultColumns(ColumnList::Folder), {}, {}},
            {"7 columns + DesignPressure (Design)", withAttribute, "DesignPressure", "Design"}};
}

// The Explorer's side of one folder open.
class FolderOpen {
public:
    FolderOpen(bench::LargestFolder folder, CVXFolderListCtrl& list)
        : folder_(std::move(folder)), list_(list), reader_([this](const std::string& className) {
              bool derived = false;
              classes_.IsDerived(folder_.workspace, className, "PbsV2TemplateContainer", derived);
              return derived;
          }) {}

    struct Times {
        double server = 0, read = 0, fill = 0;
        double Total() const { return server + read + fill; }
    };

    std::string Fetch() {
        std::string reply;
        if (Failed(folders_.GetFolderContents(folder_.workspace, folder_.oid, list_.ColumnRequest(),
                                              "", reply))) {
            auto error = platform::GetErrorInfo();
            std::fprintf(stderr, "GetFolderContents failed: %s\n",
                         error ? error->Description().c_str() : "");
            std::exit(1);
        }
        return reply;
    }

    // Request to filled model; the rows stay listed until the next run.
    Times Run() {
        list_.Clear();
        contents_ = {};
        Times times;
        const auto start = Clock::now();
        const std::string reply = Fetch();
        const auto fetched = Clock::now();
        contents_ = reader_.Read(reply);
        const auto read = Clock::now();
        list_.FillFromRows(contents_.rows);
        const auto filled = Clock::now();
        times.server = Milliseconds(fetched - start);
        times.read = Milliseconds(read - fetched);
        times.fill = Milliseconds(filled - read);
        QApplication::processEvents(); // the layout and first paint, not timed
        return times;
    }

    void Clear() {
        list_.Clear();
        contents_ = {};
    }
    std::size_t Rows() const { return contents_.rows.size(); }

private:
    bench::LargestFolder folder_;
    CVXFolderListCtrl& list_;
    workspace_server::EmbeddedFolderServices folders_;
    workspace_server::EmbeddedClassServices classes_;
    CFolderContentsReader reader_;
    FolderContents contents_;
};

void MeasureOpen(const ColumnSet& set, const std::filesystem::path& file, FolderOpen& open,
                 int folderOid) {
    const std::string sample = open.Fetch();
    bench::BareFolderWork bare(file, folderOid, bench::BareFolderWork::ReadClassKinds(sample),
                               set.attribute, set.caseName);
    for (int i = 0; i < kWarmUps; ++i) {
        open.Run();
        bare.Run();
    }
    std::vector<double> server, read, fill, total, select, write, parse, bareTotal;
    for (int i = 0; i < kRuns; ++i) {
        const FolderOpen::Times times = open.Run();
        server.push_back(times.server);
        read.push_back(times.read);
        fill.push_back(times.fill);
        total.push_back(times.Total());
        const bench::BareFolderWork::Times bareTimes = bare.Run();
        select.push_back(bareTimes.select);
        write.push_back(bareTimes.write);
        parse.push_back(bareTimes.parse);
        bareTotal.push_back(bareTimes.Total());
    }
    std::printf("\n%s: %zu rows; reply %zu bytes, bare reply %zu bytes\n", set.what, open.Rows(),
                sample.size(), bare.Reply().size());
    Report("server: GetFolderContents", server);
    Report("reader: parse + rows", read);
    Report("list: FillFromRows", fill);
    Report("request to filled model", total);
    Report("bare: SELECT into strings", select);
    Report("bare: reply with a string builder", write);
    Report("bare: pugixml parse", parse);
    Report("bare work", bareTotal);
    const double ratio = bench::Median(total) / bench::Median(bareTotal);
    bench::Summary("P1", (std::string("folder open, ") + set.what + " / bare work").c_str(),
                   bench::Ratio(ratio), "<= 1.5", ratio <= 1.5);
}

// Resident memory the listed rows keep: measured with the freed memory handed back, so
// that only what is still held counts.
void MeasureMemory(FolderOpen& open) {
    open.Clear();
    platform::ReturnFreedMemory();
    const long before = platform::ResidentBytes();
    std::size_t replyBytes = 0;
    {
        const std::string reply = open.Fetch();
        replyBytes = reply.size();
    }
    open.Run();
    platform::ReturnFreedMemory();
    const long after = platform::ResidentBytes();
    const double rows = static_cast<double>(std::max<std::size_t>(open.Rows(), 1));
    const double rowBytes = static_cast<double>(after - before) / rows;
    const double replyRowBytes = static_cast<double>(replyBytes) / rows;
    std::printf("\nmemory: %.0f bytes resident per listed row, %.0f reply bytes per row\n",
                rowBytes, replyRowBytes);
    bench::Summary("P5", "resident bytes per listed row / reply bytes per row",
                   bench::Ratio(rowBytes / replyRowBytes), "<= 2", rowBytes <= 2 * replyRowBytes);
}

} // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemory();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::optional<bench::FolderArguments> arguments = bench::ReadFolderArguments(argc, argv);
    if (!arguments) {
        return 2;
    }
    test_support::TempDir scratch;
    bench::UseScratchSettings(scratch);
    QApplication application(argc, argv);

    std::optional<bench::LargestFolder> folder =
        bench::OpenLargestFolder(arguments->file, scratch, arguments->objects);
    if (!folder) {
        return 1;
    }
    const std::filesystem::path file =
        arguments->file.empty() ? scratch / "generated.vxws" : arguments->file;
    const int folderOid = folder->oid;

    CVXFolderListCtrl list;
    list.resize(800, 600);
    list.show();
    FolderOpen open(*folder, list);
    for (const ColumnSet& set : ColumnSets()) {
        CColumnStore(ColumnList::Folder).SaveData(set.columns);
        list.PopulateColumns();
        MeasureOpen(set, file, open, folderOid);
    }
    CColumnStore(ColumnList::Folder).SaveData(DefaultColumns(ColumnList::Folder));
    list.PopulateColumns();
    MeasureMemory(open);
    return 0;
}
