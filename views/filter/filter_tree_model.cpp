/*
 * Holds the filter tree as a two-level model. There is at most one top-level root row, present
 * only while a workspace is open, and one child row per filter. Fill reads the server's filter
 * list through the document, parses the XML reply, and sorts the filters by title. It then builds
 * hash lookups from title and from name to row. Each index carries an internal id, 0 for the root
 * and 1 for a filter, which is how parent, data and IsRoot tell the two apart.
 */
#include "views/filter/filter_tree_model.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/common/kind_icons.h"
#include "views/folder/tree/tree_label.h"

#include <algorithm>

namespace {

// The internal id of an index tells the root from the filters below it.
constexpr quintptr kRootId = 0;
constexpr quintptr kFilterId = 1;

} // namespace

CFilterTreeModel::CFilterTreeModel(CZOVezazuzeDoc& document, QObject* parent)
    : QAbstractItemModel(parent), document_(document) {}

QModelIndex CFilterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Rows are checked against rowCount of the same parent, so an index exists only for the root
    // and for rows within filters_.
    if (column != 0 || row < 0 || row >= rowCount(parent)) {
        return {};
    }
    // An invalid parent means the top level, where only row 0 passes the check. A valid parent
    // that gets this far is always the root, since filter rows report no children.
    return createIndex(row, 0, parent.isValid() ? kFilterId : kRootId);
}

QModelIndex CFilterTreeModel::parent(const QModelIndex& child) const {
    // The root sits at the top level, so its parent is invalid, and so is the parent of an invalid
    // child.
    return child.isValid() && child.internalId() == kFilterId ? Root() : QModelIndex();
}

int CFilterTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        // There is one top-level row while a label is set, that is, while Fill found an open
        // workspace.
        return rootLabel_ ? 1 : 0;
    }
    return IsRoot(parent) ? static_cast<int>(filters_.size()) : 0;
}

int CFilterTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CFilterTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const bool root = IsRoot(index);
    const int image = root ? kind_icons::kWorkspace : kind_icons::kFilter;
    switch (role) {
    case Qt::DisplayRole:
        // The row is inside filters_ because index() only creates filter rows below rowCount.
        return root ? *rootLabel_ : filters_[static_cast<std::size_t>(index.row())].title;
    case Qt::DecorationRole:
        return tree_label::Icon(image, image);
    case kImageRole:
    case kSelectedImageRole:
        return image;
    default:
        return {};
    }
}

Qt::ItemFlags CFilterTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool CFilterTreeModel::Fill() {
    // All four containers are emptied between begin and end of the reset, so no view reads a row
    // count that disagrees with filters_.
    beginResetModel();
    rootLabel_.reset();
    filters_.clear();
    rowOfLabel_.clear();
    rowOfName_.clear();
    bool canChangeUnits = false;
    CWorkspaceSession& session = document_.Host().Session();
    if (session.HasOpenWorkspace()) {
        rootLabel_ = QString::fromStdString(session.workspaceName);
        canChangeUnits = ReadFilterList(filters_);
        for (std::size_t row = 0; row < filters_.size(); ++row) {
            // For duplicate titles, QHash::insert keeps the last row; for duplicate names, emplace
            // keeps the first. For example, two filters titled "A" at rows 0 and 1 map "A" to row
            // 1.
            rowOfLabel_.insert(filters_[row].title, static_cast<int>(row));
            rowOfName_.emplace(filters_[row].name, static_cast<int>(row));
        }
    }
    endResetModel();
    return canChangeUnits;
}

bool CFilterTreeModel::ReadFilterList(std::vector<Filter>& filters) {
    std::string text;
    // A failing request leaves the list empty and answers that units may not change; Fill still
    // shows the root.
    if (Failed(document_.GetFilterList(text, true))) {
        platform::GetErrorInfo(); // the document has shown it
        return false;
    }
    bool canChangeUnits = false;
    // filters and canChangeUnits are captured by reference, so what the lambda sets is what this
    // method fills and answers.
    RunCommandInScope("CVXFilterTree::Fill", [&](VXComException& scope) {
        pugi::xml_document reply;
        if (platform::XmlLoadResult loaded = platform::LoadXml(text, reply); !loaded) {
            scope.Raise(VX_HERE, E_FAIL, "The filter list reply could not be read: %s",
                        loaded.error.c_str());
        }
        canChangeUnits = CanChangeUnits(reply);
        for (pugi::xml_node filter : reply.document_element().children("Filter")) {
            // A missing Title or Name gives an empty string, since pugixml's value() of an absent
            // attribute is empty.
            filters.push_back({QString::fromUtf8(filter.attribute("Title").value()),
                               filter.attribute("Name").value()});
        }
    });
    // As inserting each one and sorting the children after each insertion does.
    std::stable_sort(filters.begin(), filters.end(), [](const Filter& a, const Filter& b) {
        return tree_label::Less(a.title, b.title);
    });
    return canChangeUnits;
}

QModelIndex CFilterTreeModel::Root() const {
    return rootLabel_ ? createIndex(0, 0, kRootId) : QModelIndex();
}

QModelIndex CFilterTreeModel::IndexOfLabel(const QString& label) const {
    auto found = rowOfLabel_.constFind(label);
    // A row stored by the last Fill is always within filters_, because both lookups are rebuilt
    // with it.
    return found == rowOfLabel_.cend() ? QModelIndex() : createIndex(*found, 0, kFilterId);
}

QModelIndex CFilterTreeModel::IndexOfFilter(const std::string& name) const {
    auto found = rowOfName_.find(name);
    return found == rowOfName_.end() ? QModelIndex() : createIndex(found->second, 0, kFilterId);
}

std::optional<std::string> CFilterTreeModel::FilterNameOf(const QModelIndex& index) const {
    if (!index.isValid() || IsRoot(index)) {
        return std::nullopt;
    }
    return filters_[static_cast<std::size_t>(index.row())].name;
}

bool CFilterTreeModel::IsRoot(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == kRootId;
}

bool CFilterTreeModel::CanChangeUnits(const pugi::xml_document& reply) {
    // The root's attribute, or else an element of that name anywhere in the reply.
    pugi::xml_node root = reply.document_element();
    std::string value;
    // The attribute wins even when it is not "1"; the element is looked up only when the root has
    // no such attribute. For example, CanChangeUnits="0" on the root with a CanChangeUnits element
    // reading 1 inside answers false.
    if (pugi::xml_attribute attribute = root.attribute("CanChangeUnits")) {
        value = attribute.value();
    } else if (pugi::xml_node element = reply.select_node("//CanChangeUnits").node()) {
        value = element.text().get();
    }
    // Only "1" passes this case-insensitive compare; "true", for instance, answers false.
    return platform::IEquals(value, "1");
}
