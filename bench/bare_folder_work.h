#pragma once

// The bare work of opening a folder, as a small program of plain C++ does it: one SQLite
// SELECT of the same cells (copied into strings), the same reply text written with a
// plain string builder, and a pugixml parse of it with the default flags. The folder
// benchmarks measure the Explorer against it in the same run.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace bench {

class BareFolderWork {
public:
    // What the reply says of each class: its DataType and EBSorSBS texts, read off a real
    // reply once, before any timing.
    struct ClassKind {
        std::string dataType;
        std::string breakdown;
    };
    using ClassKinds = std::map<std::string, ClassKind, std::less<>>;
    static ClassKinds ReadClassKinds(std::string_view reply);

    // The seven default columns, plus one attribute column in a case when `attribute` is
    // not empty.
    BareFolderWork(const std::filesystem::path& file, int folderOid, ClassKinds kinds,
                   std::string attribute = {}, std::string caseName = {});
    ~BareFolderWork();
    BareFolderWork(const BareFolderWork&) = delete;
    BareFolderWork& operator=(const BareFolderWork&) = delete;

    struct Times {
        double select = 0, write = 0, parse = 0;
        double Total() const { return select + write + parse; }
    };
    Times Run();
    const std::string& Reply() const { return reply_; }

private:
    void Select();
    void Write();
    void WriteRow(const std::string* row);

    sqlite3* database_ = nullptr;
    int folderOid_;
    ClassKinds kinds_;
    std::string attribute_;
    std::string caseName_;
    int width_;                      // values a row of the select holds
    std::vector<std::string> cells_; // the select's values, row after row
    std::string reply_;
};

} // namespace bench
