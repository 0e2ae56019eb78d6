/*
 * Times the plain-code baseline for opening a folder. Select runs one of two queries into the flat
 * cells_, six columns per member, or eight when an attribute column is asked for. Write then emits
 * one Object element per row through WriteRow, and Run parses the result with pugixml, timing
 * select, write and parse separately. Class texts that the query does not return come from kinds_,
 * which ReadClassKinds fills by parsing a reply before the timed runs.
 */
#include "bench/bare_folder_work.h"

#include "bench/bench_support.h"

#include <pugixml.hpp>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

constexpr const char* kSelect =
    "SELECT o.oid, c.name, o.name, o.is_shared, o.in_scope, o.claimed_by FROM folder_members m "
    "JOIN objects o ON o.oid = m.member_oid JOIN classes c ON c.id = o.class_id "
    "WHERE m.folder_oid = ?1 ORDER BY m.position";
// The LEFT JOIN keeps every member even when it has no value, and then data and unit come back
// NULL. The value is matched by case name ?2 and attribute name ?3, and only rows with element
// index -1 are used.
constexpr const char* kSelectWithAttribute =
    "SELECT o.oid, c.name, o.name, o.is_shared, o.in_scope, o.claimed_by, v.data, v.unit "
    "FROM folder_members m JOIN objects o ON o.oid = m.member_oid "
    "JOIN classes c ON c.id = o.class_id LEFT JOIN attribute_values v ON v.oid = o.oid "
    "AND v.case_id = (SELECT id FROM cases WHERE name = ?2) AND v.element_index = -1 "
    "AND v.attribute_id IN (SELECT id FROM attribute_definitions WHERE name = ?3) "
    "WHERE m.folder_oid = ?1 ORDER BY m.position";

// Writes one Value cell; only the data is escaped, the data type is written as given.
void AppendCell(std::string& out, std::string_view data, std::string_view dataType) {
    out += "<Value Data=\"";
    AppendEscaped(out, data);
    out += "\" DataType=\"";
    out += dataType;
    out += "\"/>";
}

// Only the text "1" gives True; anything else, including an empty cell from a NULL, gives False.
const char* Boolean(const std::string& value) {
    return value == "1" ? "True" : "False";
}

} // namespace

BareFolderWork::ClassKinds BareFolderWork::ReadClassKinds(std::string_view reply) {
    ClassKinds kinds;
    pugi::xml_document document;
    document.load_buffer(reply.data(), reply.size());
    for (pugi::xml_node object : document.child("FolderContents").child("Objects").children()) {
        // try_emplace keeps the first entry for a class, so later objects of the same class are
        // ignored.
        kinds.try_emplace(
            object.attribute("Class").value(),
            ClassKind{object.attribute("DataType").value(), object.attribute("EBSorSBS").value()});
    }
    return kinds;
}

BareFolderWork::BareFolderWork(const std::filesystem::path& file, int folderOid, ClassKinds kinds,
                               std::string attribute, std::string caseName)
    : folderOid_(folderOid), kinds_(std::move(kinds)), attribute_(std::move(attribute)),
      caseName_(std::move(caseName)), width_(attribute_.empty() ? 6 : 8) {
    if (sqlite3_open_v2(file.c_str(), &database_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + file.string());
    }
}

BareFolderWork::~BareFolderWork() {
    sqlite3_close(database_);
}

BareFolderWork::Times BareFolderWork::Run() {
    Times times;
    auto start = Clock::now();
    Select();
    auto selected = Clock::now();
    Write();
    auto written = Clock::now();
    {
        pugi::xml_document document;
        document.load_buffer(reply_.data(), reply_.size());
    }
    auto parsed = Clock::now();
    times.select = Milliseconds(selected - start);
    times.write = Milliseconds(written - selected);
    times.parse = Milliseconds(parsed - written);
    return times;
}

void BareFolderWork::Select() {
    cells_.clear();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_, attribute_.empty() ? kSelect : kSelectWithAttribute, -1,
                       &statement, nullptr);
    sqlite3_bind_int(statement, 1, folderOid_);
    if (!attribute_.empty()) {
        // SQLITE_STATIC is used because the bound strings are members that outlive the statement,
        // which is finalized before Select returns.
        sqlite3_bind_text(statement, 2, caseName_.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, attribute_.c_str(), -1, SQLITE_STATIC);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < width_; ++column) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            cells_.emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(statement);
}

void BareFolderWork::Write() {
    reply_.clear();
    reply_ += "<FolderContents><Objects>";
    // Each step moves one whole row, so row always points at an oid cell.
    for (std::size_t row = 0; row < cells_.size(); row += static_cast<std::size_t>(width_)) {
        WriteRow(&cells_[row]);
    }
    reply_ += "</Objects></FolderContents>";
}

void BareFolderWork::WriteRow(const std::string* row) {
    // oid, class, name, shared, in scope, claimed by [, data, unit]
    const ClassKind& kind = kinds_[row[1]];
    reply_ += "<Object OID=\"";
    reply_ += row[0];
    reply_ += "\" Class=\"";
    AppendEscaped(reply_, row[1]);
    reply_ += "\" Name=\"";
    AppendEscaped(reply_, row[2]);
    reply_ += "\" IsShared=\"";
    reply_ += Boolean(row[3]);
    reply_ += "\" EBSorSBS=\"";
    reply_ += kind.breakdown;
    reply_ += "\" DataType=\"";
    reply_ += kind.dataType;
    reply_ += "\"><Values>";
    // The seven cells follow the default column order: name, class, OID, in scope, claim status,
    // claimed by, shared. Claim status is derived: an empty claimed-by cell gives "Not Claimed".
    AppendCell(reply_, row[2], "String");
    AppendCell(reply_, row[1], "String");
    AppendCell(reply_, row[0], "Integer");
    AppendCell(reply_, Boolean(row[4]), "Boolean");
    AppendCell(reply_, row[5].empty() ? "Not Claimed" : "Claimed", "String");
    AppendCell(reply_, row[5], "String");
    AppendCell(reply_, Boolean(row[3]), "Boolean");
    if (width_ > 6) {
        // No value for the object writes an empty String cell; otherwise the value is written as
        // Real with its unit.
        if (row[6].empty()) {
            AppendCell(reply_, "", "String");
        } else {
            reply_ += "<Value Data=\"";
            AppendEscaped(reply_, row[6]);
            reply_ += "\" DataType=\"Real\" Units=\"";
            AppendEscaped(reply_, row[7]);
            reply_ += "\"/>";
        }
    }
    reply_ += "</Values></Object>";
}

} // namespace bench
