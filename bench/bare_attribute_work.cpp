/*
 * Times the plain-code baseline for showing one object's attributes. Run calls Select, which
 * copies every column of the joined query into cells_ as flat strings, ten per row. It then calls
 * Write, which turns those cells into an XML reply in reply_, and parses reply_ with pugixml,
 * timing each of the three steps. Write walks cells_ and hands each attribute to WriteAttribute,
 * which moves the shared row index past the rows it used. That grouping only works because the
 * query sorts rows by case, definition and element index.
 */
#include "bench/bare_attribute_work.h"

#include "bench/bench_support.h"

#include <pugixml.hpp>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

// case, attribute, type, multiplicity, element, data, unit, prefix, postfix, substitution
constexpr int kWidth = 10;
// The ten columns match kWidth. Rows are sorted by case position, then definition id, then element
// index, so all rows of one case sit together, and within a case so do all elements of one
// attribute.
constexpr const char* kSelect =
    "SELECT c.name, d.name, d.data_type, d.multiplicity, v.element_index, v.data, v.unit, "
    "v.prefix, v.postfix, v.substitution FROM attribute_values v "
    "JOIN attribute_definitions d ON d.id = v.attribute_id JOIN cases c ON c.id = v.case_id "
    "WHERE v.oid = ?1 ORDER BY c.position, d.id, v.element_index";

// Writes ` name="value"` with a leading space, so calls can follow one another inside an open tag.
// Only the value is escaped; the name is written as given.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += '"';
}

} // namespace

BareAttributeWork::BareAttributeWork(const std::filesystem::path& file, int oid) : oid_(oid) {
    if (sqlite3_open_v2(file.c_str(), &database_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + file.string());
    }
}

BareAttributeWork::~BareAttributeWork() {
    sqlite3_close(database_);
}

// The parse document lives in its own block so that its destruction falls inside the parse time.
// Select and Write each clear their buffers first, so Run can be called again.
BareAttributeWork::Times BareAttributeWork::Run() {
    Times times;
    const auto start = Clock::now();
    Select();
    const auto selected = Clock::now();
    Write();
    const auto written = Clock::now();
    {
        pugi::xml_document document;
        document.load_buffer(reply_.data(), reply_.size());
    }
    const auto parsed = Clock::now();
    times.select = Milliseconds(selected - start);
    times.write = Milliseconds(written - selected);
    times.parse = Milliseconds(parsed - written);
    return times;
}

void BareAttributeWork::Select() {
    cells_.clear();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_, kSelect, -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, oid_);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < kWidth; ++column) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // A SQL NULL gives a null pointer from sqlite3_column_text and is stored as an empty
            // string, so each row adds exactly kWidth cells and row offsets stay aligned.
            cells_.emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(statement);
}

void BareAttributeWork::Write() {
    reply_.clear();
    reply_ += "<Attributes OID=\"" + std::to_string(oid_) + "\">";
    std::string currentCase;
    for (std::size_t row = 0; row < cells_.size();) {
        // cells_[row] is the case-name column of the current row. A new name closes the open Case
        // element, if any, and opens one for the new case.
        if (cells_[row] != currentCase) {
            if (!currentCase.empty()) {
                reply_ += "</Case>";
            }
            currentCase = cells_[row];
            reply_ += "<Case";
            AppendAttribute(reply_, "Name", currentCase);
            reply_ += ">";
        }
        // The loop header has no increment: WriteAttribute moves row forward, by kWidth for a
        // scalar or by kWidth per element for a vector.
        WriteAttribute(row);
    }
    reply_ += currentCase.empty() ? "</Attributes>" : "</Case></Attributes>";
}

// One attribute of a case: a scalar with its value, or a vector with its elements; moves
// `row` past its rows.
void BareAttributeWork::WriteAttribute(std::size_t& row) {
    const std::string* first = &cells_[row];
    // Only multiplicity "n" is treated as a vector; any other text is written as a scalar.
    const bool vector = first[3] == "n";
    reply_ += "<Attribute";
    AppendAttribute(reply_, "Name", first[1]);
    AppendAttribute(reply_, "DataType", first[2]);
    AppendAttribute(reply_, "Multiplicity", first[3]);
    AppendAttribute(reply_, "IsSet", "1");
    if (!vector) {
        AppendAttribute(reply_, "Data", first[5]);
        AppendAttribute(reply_, "Units", first[6]);
        // A scalar repeats its Data on a child element named after its data type; for example,
        // DataType Real gives a Real child.
        reply_ += "><" + first[2];
        AppendAttribute(reply_, "Data", first[5]);
        reply_ += "/></Attribute>";
        row += kWidth;
        return;
    }
    reply_ += "><Vector>";
    // Elements are taken while the case and attribute names match the first row. For example, a
    // three-element vector uses 30 cells and leaves row at the next attribute.
    while (row < cells_.size() && cells_[row] == first[0] && cells_[row + 1] == first[1]) {
        const std::string* element = &cells_[row];
        reply_ += "<" + element[2];
        AppendAttribute(reply_, "Index", element[4]);
        AppendAttribute(reply_, "IsSet", "1");
        AppendAttribute(reply_, "Data", element[5]);
        AppendAttribute(reply_, "Units", element[6]);
        AppendAttribute(reply_, "Prefix", element[7]);
        AppendAttribute(reply_, "Postfix", element[8]);
        AppendAttribute(reply_, "Substitution", element[9]);
        reply_ += "/>";
        row += kWidth;
    }
    reply_ += "</Vector></Attribute>";
}

} // namespace bench
