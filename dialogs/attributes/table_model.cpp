/*
 * Holds one case of a table object as rows of strings for a Qt view. Load rebuilds everything from
 * an attributes reply inside a model reset: it finds the case, orders the column attributes by
 * their Column value, and places each vector element in the row its Index names. Every row is kept
 * at exactly columns_.size() cells, which data, setData and Cell rely on when indexing, and
 * insertRows keeps that rule for new rows. Edits stay in memory until the editor builds a message
 * from them.
 */
#include "dialogs/attributes/table_model.h"

#include "foundation/com_exception.h"
#include "foundation/variant_util.h"
#include "platform/xml.h"

#include <algorithm>
#include <pugixml.hpp>

namespace {

pugi::xml_node FindCase(const pugi::xml_document& reply, const std::string& caseName) {
    for (const pugi::xml_node& found : reply.document_element().children("Case")) {
        if (caseName == found.attribute("Name").value()) {
            return found;
        }
    }
    // A default xml_node is null, which Load treats as no such case.
    return {};
}

TableColumn ReadColumn(const pugi::xml_node& attribute) {
    TableColumn column{attribute.attribute("Name").value(), attribute.attribute("DataType").value(),
                       attribute.attribute("Units").value(),
                       attribute.attribute("Column").as_int()};
    if (column.dataType == "Real") {
        pugi::xml_attribute units = attribute.attribute("UnitsDisplay");
        // For Real columns the display unit replaces Units: taken from the attribute, else from
        // the vector's first entry, and empty when neither has one.
        if (!units) {
            units = attribute.child("Vector").first_child().attribute("UnitsDisplay");
        }
        column.units = units.value();
    }
    return column;
}

// A cell as the grid shows it: a boolean as "True" or "False", anything else as stored.
QString CellText(const std::string& dataType, const pugi::xml_node& element) {
    // A missing IsSet counts as set; only an explicit "0" shows as empty.
    if (std::string_view(element.attribute("IsSet").value()) == "0") {
        return {};
    }
    const char* data = element.attribute("Data").value();
    if (dataType == "Boolean" && *data) {
        try {
            return VariantUtil::ParseBool(data) ? "True" : "False";
        } catch (const VXComException&) {
            // Shown as the server sent it.
        }
    }
    return QString::fromUtf8(data);
}

} // namespace

bool CTableModel::Load(const std::string& attributesReply, const std::string& caseName) {
    beginResetModel();
    columns_.clear();
    rows_.clear();
    pugi::xml_document reply;
    pugi::xml_node found;
    // On an unreadable reply found stays null, its children are empty, and the model ends with no
    // columns and no rows.
    if (platform::LoadXml(attributesReply, reply)) {
        found = FindCase(reply, caseName);
    }
    std::vector<pugi::xml_node> attributes;
    for (const pugi::xml_node& attribute : found.children("Attribute")) {
        // Attributes without a Column value are not columns of the table and are left out.
        if (attribute.attribute("Column")) {
            attributes.push_back(attribute);
        }
    }
    // stable_sort keeps the reply's order among attributes sharing a Column value.
    std::stable_sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) {
        return a.attribute("Column").as_int() < b.attribute("Column").as_int();
    });
    for (const pugi::xml_node& attribute : attributes) {
        const int column = static_cast<int>(columns_.size());
        columns_.push_back(ReadColumn(attribute));
        for (const pugi::xml_node& element : attribute.child("Vector").children()) {
            const int row = element.attribute("Index").as_int(-1);
            // Text nodes and entries with a missing or negative Index are skipped.
            if (element.type() != pugi::node_element || row < 0) {
                continue;
            }
            // Rows grow to the highest index seen: indices 0 and 4 give five rows, with rows 1 to
            // 3 holding only padding.
            while (static_cast<int>(rows_.size()) <= row) {
                rows_.emplace_back();
            }
            while (rows_[row].size() <= column) {
                rows_[row].append(QString());
            }
            rows_[row][column] = CellText(columns_.back().dataType, element);
        }
    }
    // Pads rows that a later column never reached, so every row has a cell for every column.
    for (QStringList& row : rows_) {
        while (row.size() < static_cast<int>(columns_.size())) {
            row.append(QString());
        }
    }
    endResetModel();
    // A case marked Applicable="False" still loads its cells but reports false.
    return found && std::string_view(found.attribute("Applicable").value()) != "False";
}

int CTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant CTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return rows_[index.row()][index.column()];
}

bool CTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    rows_[index.row()][index.column()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant CTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Row headers are numbered from 1.
        return section + 1;
    }
    const TableColumn& column = columns_[section];
    const std::string header =
        column.dataType == "Real" ? column.name + " - " + column.units : column.name;
    return QString::fromStdString(header);
}

bool CTableModel::insertRows(int row, int count, const QModelIndex& parent) {
    // row may equal rowCount, which appends.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1) {
        return false;
    }
    beginInsertRows(parent, row, row + count - 1);
    QStringList empty;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        empty.append(QString());
    }
    rows_.insert(rows_.begin() + row, count, empty);
    endInsertRows();
    return true;
}

bool CTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}
