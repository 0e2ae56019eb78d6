#pragma once

// The bare work of showing one object's attributes, as a small program of plain C++ does
// it: one SQLite SELECT of the object's values in every case with their definitions
// (copied into strings), a reply of the same shape written with a plain string builder,
// and a pugixml parse of it with the default flags.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace bench {

class BareAttributeWork {
public:
    BareAttributeWork(const std::filesystem::path& file, int oid);
    ~BareAttributeWork();
    BareAttributeWork(const BareAttributeWork&) = delete;
    BareAttributeWork& operator=(const BareAttributeWork&) = delete;

    struct Times {
        double select = 0, write = 0, parse = 0;
        double Total() const { return select + write + parse; }
    };
    Times Run();
    const std::string& Reply() const { return reply_; }

private:
    void Select();
    void Write();
    void WriteAttribute(std::size_t& row);

    sqlite3* database_ = nullptr;
    int oid_;
    std::vector<std::string> cells_; // the select's values, row after row
    std::string reply_;
};

} // namespace bench
