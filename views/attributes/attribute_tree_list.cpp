/*
 * Shows an object's attributes as a tree: an Attribute column, a Units column, one column per
 * shown case, and a zero-width last column. Each item keeps one XML string per case column and
 * uses its data to hold the id of the object that owns it. Displayed text comes from the cellTexts
 * cache. A reply is read, merged by attribute name in MergeReplies and added by AddRows, which
 * puts a placeholder child under expandable rows. Expanding swaps the placeholder for vector
 * element rows, or for the attributes of the held objects fetched from the document. An edit is
 * recorded in openEdit when its editor opens, and OnUpdateItem then either restores it or writes
 * it to the server.
 */
#include "views/attributes/attribute_tree_list.h"

#include "controls/grid_combo_ctrl.h"
#include "controls/grid_date_ctrl.h"
#include "controls/grid_edit_ctrl.h"
#include "document/vx_explorer_doc.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/attributes/attribute_cell_choices.h"
#include "views/attributes/attribute_cell_display.h"
#include "views/attributes/attribute_cell_table_editor.h"
#include "views/attributes/attribute_cell_update.h"
#include "views/attributes/attribute_cell_xml.h"
#include "views/attributes/attribute_row_icons.h"
#include "views/attributes/attribute_tree_list_reply.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <map>

using attribute_cell::Text;

namespace {

constexpr int kNameWidth = 150;
constexpr int kUnitsWidth = 75;
constexpr int kCaseWidth = 150;
// Case columns start here: column - kFirstCaseColumn indexes both caseNames and each item's case
// strings.
constexpr int kFirstCaseColumn = CTreeListModel::kFirstEditableColumn;
// Drop-down lists show ten choices below the cell: eleven cell heights in all.
constexpr int kVisibleChoices = 10;

// The length is passed in, so the view needs no terminating null.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// True when the only child is a placeholder: it has no case strings and carries either the marker
// AddRows puts under expandable rows or the one a collapse leaves.
bool IsDummyRow(const CTreeItem& item) {
    return item.Children().size() == 1 && item.Children().front()->Strings().isEmpty() &&
           (item.Children().front()->Text() == QLatin1String(CAttributeTreeList::kDummyItem) ||
            item.Children().front()->Text() == QLatin1String(CAttributeTreeList::kDummy));
}

} // namespace

CAttributeTreeList::CAttributeTreeList(CZOVezazuzeDoc& doc, IAttributeListOwner* listOwner,
                                       QWidget* parent)
    : CTreeList(parent), document(doc), owner(listOwner) {
    SetImageList(attribute_row_icons::All());
    // Cell text is read through the cache, not straight from the XML strings the items hold.
    Model().SetDisplayTextSource(
        [this](const CTreeItem& item, int column) { return cellTexts.Text(item, column); });
    // A reset deletes the items, so the cached texts go with them. The owner sets go too, because
    // items refer to them through the 1-based index kept in their reserved flag.
    connect(&Model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        cellTexts.Clear();
        ownerSets.clear();
    });
}

CAttributeTreeList::~CAttributeTreeList() = default;

// Filling.

void CAttributeTreeList::PopulateFromXml(CTreeItem* parent, const std::string& reply) {
    // No parent means a fresh top-level fill. With a parent, the reply's rows go under it and
    // every case column takes its cell from the reply's one object. An unreadable reply adds
    // nothing.
    if (!parent) {
        FillTopLevel(reply);
        return;
    }
    AttributeTreeListReply read;
    if (!read.Read(reply, owner == nullptr, sortDescending))
        return;
    const std::vector<std::int32_t> objects(caseNames.size(), read.Oid());
    AddRows(parent, MergeReplies(objects, {read}));
}

void CAttributeTreeList::FillTopLevel(const std::string& reply) {
    // Everything is cleared before the reply is read, so an unreadable reply leaves an empty list.
    // columnCount stays -1 until CreateColumns sets it.
    DeleteAllItems();
    DeleteAllColumns();
    columnCount = -1;
    caseNames.clear();
    AttributeTreeListReply read;
    if (!read.Read(reply, owner == nullptr, sortDescending))
        return; // not an attribute reply: an empty list, as the server gave nothing to show
    topOid = read.Oid();
    className = read.ClassName();
    classDisplayName = read.ClassDisplayName();
    classView = read.View();
    // CreateColumns fills caseNames, so it must run before the per-case object list below takes
    // its size from it.
    CreateColumns(read);
    const std::vector<std::int32_t> objects(caseNames.size(), read.Oid());
    AddRows(nullptr, MergeReplies(objects, {read}));
}

void CAttributeTreeList::CreateColumns(const AttributeTreeListReply& reply) {
    InsertColumn(0, QStringLiteral("Attribute"), kNameWidth);
    InsertColumn(1, QStringLiteral("Units"), kUnitsWidth);
    if (owner) {
        QString hidden;
        // Hidden cases A and B give "Hidden non applicable cases are: A | B". With no hidden case
        // an empty text is sent, which clears the owner's notice.
        for (const std::string& name : reply.HiddenCases())
            hidden += (hidden.isEmpty() ? QStringLiteral("Hidden non applicable cases are: ")
                                        : QStringLiteral(" | ")) +
                      Q(name);
        owner->SetHiddenCasesText(hidden);
    }
    for (const AttributeTreeListReply::Case& shown : reply.ShownCases()) {
        // Each case goes after those already placed, so the columns follow the reply's order of
        // shown cases.
        const int column = kFirstCaseColumn + static_cast<int>(caseNames.size());
        InsertColumn(column, Q(shown.name), kCaseWidth);
        if (shown.governing)
            Model().SetHeaderImage(column, attribute_row_icons::GoverningCase());
        caseNames.push_back(shown.name);
    }
    // With three cases, the case columns are kFirstCaseColumn to kFirstCaseColumn + 2, the
    // zero-width column is kFirstCaseColumn + 3, and columnCount is one more than that.
    columnCount = kFirstCaseColumn + static_cast<int>(caseNames.size()) + 1;
    InsertColumn(columnCount - 1, QString(), 0);
}

std::vector<CAttributeTreeList::RowContent>
CAttributeTreeList::MergeReplies(const std::vector<std::int32_t>& caseObjects,
                                 const std::vector<AttributeTreeListReply>& replies) const {
    std::vector<RowContent> rows;
    std::map<std::string, std::size_t> rowOfName;
    // First pass: one row per distinct attribute name, in order of first appearance across the
    // replies. A later reply with the same name adds no row, so image and expandability come from
    // the first reply that has the name.
    for (const AttributeTreeListReply& reply : replies) {
        for (int replyRow = 0; replyRow < reply.RowCount(); ++replyRow) {
            const std::string name = reply.Cell(replyRow, AttributeTreeListReply::kName);
            if (rowOfName.count(name))
                continue;
            rowOfName.emplace(name, rows.size());
            RowContent row;
            row.text = Q(name);
            row.image = reply.Image(replyRow);
            row.expandable = reply.IsExpandable(replyRow);
            rows.push_back(std::move(row));
        }
    }
    // Each case column takes its cell from the reply of the object that case holds.
    for (RowContent& row : rows) {
        for (std::size_t column = 0; column < caseNames.size(); ++column) {
            // The cell comes from the reply of the object this case holds, in that reply's column
            // for the same case name. If there is no such reply (no object, or a failed fetch) or
            // no such case, the cell is empty and its owner 0. Example: cases A and B hold objects
            // 5 and 7, and the replies have rows x, y and y, z. Row x then gets owners {5, 0} and
            // row z gets {0, 7}.
            const auto reply = std::find_if(replies.begin(), replies.end(), [&](const auto& r) {
                return r.Oid() == caseObjects[column];
            });
            std::string xml;
            if (reply != replies.end()) {
                const auto& cases = reply->ShownCases();
                const auto found = std::find_if(cases.begin(), cases.end(), [&](const auto& c) {
                    return c.name == caseNames[column];
                });
                if (found != cases.end())
                    xml = reply->CaseXml(reply->RowOf(row.text.toStdString()),
                                         static_cast<int>(found - cases.begin()));
            }
            row.cells << Q(xml);
            row.owners.push_back(xml.empty() ? 0 : caseObjects[column]);
        }
    }
    return rows;
}

void CAttributeTreeList::AddRows(CTreeItem* parent, std::vector<RowContent> rows) {
    std::vector<TreeRowContent> contents;
    for (const RowContent& row : rows) {
        // The item's data is the first non-zero case owner, else the parent's data, else the top
        // object. Owners {0, 7} give 7, and a row that is empty in every case takes its parent's
        // data.
        const auto first = std::find_if(row.owners.begin(), row.owners.end(),
                                        [](std::int32_t oid) { return oid != 0; });
        const std::uint32_t itemData = first != row.owners.end()
                                           ? static_cast<std::uint32_t>(*first)
                                       : parent ? parent->Data()
                                                : static_cast<std::uint32_t>(topOid);
        contents.push_back({row.text, row.cells, row.image, itemData});
    }
    std::vector<CTreeItem*> items;
    // Child rows are added one at a time and top-level rows in one batch; items are then paired
    // with rows by position.
    if (parent) {
        for (TreeRowContent& content : contents)
            items.push_back(Model().AddChild(*parent, std::move(content)));
    } else {
        items = InsertItems(std::move(contents));
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Owners are recorded after insertion because SetOwners compares them with the data the
        // item now holds.
        SetOwners(*items[index], rows[index].owners);
        // The placeholder child is what makes the row expandable; it carries the item's own data.
        if (rows[index].expandable)
            InsertChild(*items[index], QString::fromLatin1(kDummyItem), {}, 0,
                        items[index]->Data());
    }
}

// Cells of one row may belong to different objects when the cases of an object attribute
// hold different objects; only such rows remember an object per cell.
void CAttributeTreeList::SetOwners(CTreeItem& item, const std::vector<std::int32_t>& owners) {
    // A row is mixed when some case holds a non-zero object other than the item's data. {5, 7} on
    // an item with data 5 is mixed; {7, 0} on data 7 is not. The flag stores the 1-based position
    // in ownerSets, so 0 means the item has no set.
    const bool mixed = std::any_of(owners.begin(), owners.end(), [&](std::int32_t oid) {
        return oid != 0 && oid != static_cast<std::int32_t>(item.Data());
    });
    if (!mixed)
        return;
    ownerSets.push_back(owners);
    item.SetReservedFlag(static_cast<int>(ownerSets.size()));
}

std::vector<std::int32_t> CAttributeTreeList::CellOwners(const CTreeItem& item) const {
    const int set = item.ReservedFlag();
    // A flag of 0, or one past the end of the list, falls back to the item's data for every case.
    if (set > 0 && set <= static_cast<int>(ownerSets.size()))
        return ownerSets[static_cast<std::size_t>(set - 1)];
    return std::vector<std::int32_t>(caseNames.size(), static_cast<std::int32_t>(item.Data()));
}

std::int32_t CAttributeTreeList::OwnerOid(const CTreeItem& item, int column) const {
    const std::vector<std::int32_t> owners = CellOwners(item);
    const auto index = static_cast<std::size_t>(column - kFirstCaseColumn);
    // Non-case columns, and cases with owner 0, resolve to the item's own object.
    if (column >= kFirstCaseColumn && index < owners.size() && owners[index] != 0)
        return owners[index];
    return static_cast<std::int32_t>(item.Data());
}

// Reading.

std::string CAttributeTreeList::CaseName(int column) const {
    // Empty for the name, units and trailing columns.
    const auto index = static_cast<std::size_t>(column - kFirstCaseColumn);
    return column >= kFirstCaseColumn && index < caseNames.size() ? caseNames[index]
                                                                  : std::string();
}

std::string CAttributeTreeList::CellXml(int row, int column) const {
    const CTreeItem* item = ItemAt(row);
    // Case strings are indexed from the first case column; the name and units columns have none.
    if (!item || column < kFirstCaseColumn)
        return {};
    return item->String(column - kFirstCaseColumn).toStdString();
}

std::string CAttributeTreeList::FirstCaseXml(const CTreeItem& item) const {
    // The first case that has the attribute stands for the whole row when its type, multiplicity,
    // units or view is read.
    for (const QString& xml : item.Strings())
        if (!xml.isEmpty())
            return xml.toStdString();
    return {};
}

QString CAttributeTreeList::GetUnitString(const CTreeItem& item) const {
    pugi::xml_document xml;
    return attribute_cell::UnitsText(attribute_cell::Load(FirstCaseXml(item), xml));
}

QString CAttributeTreeList::SubItemText(const CTreeItem& item, int column) const {
    return cellTexts.Text(item, column);
}

QString CAttributeTreeList::CellText(int row, int column) const {
    const CTreeItem* item = ItemAt(row);
    return item ? cellTexts.Text(*item, column) : QString();
}

// Expanding and collapsing.

void CAttributeTreeList::OnExpandItem(CTreeItem& item) {
    // The element rows of a value vector stay over a collapse: nothing to fetch.
    if (item.HasChildren() && !IsDummyRow(item))
        return;
    pugi::xml_document xml;
    const pugi::xml_node attribute = attribute_cell::Load(FirstCaseXml(item), xml);
    if (!attribute)
        return;
    // The placeholder goes first. A single value that is not an object is then left with no
    // children.
    DropChildren(item);
    const std::string_view multiplicity = Text(attribute, "Multiplicity");
    const bool object = Text(attribute, "DataType") == "Object";
    // A vector of values opens into element rows built from cells already held. A vector of
    // objects opens into one expandable row per set element. A single object opens into the
    // attributes of the held objects, fetched from the server.
    if (multiplicity == attribute_cell::kVector && !object)
        ExpandValueVector(item);
    else if (multiplicity == attribute_cell::kVector)
        ExpandObjectVector(item);
    else if (object)
        ExpandObjects(item);
}

void CAttributeTreeList::OnCollapseItem(CTreeItem& item) {
    pugi::xml_document xml;
    const pugi::xml_node attribute = attribute_cell::Load(FirstCaseXml(item), xml);
    // Value-vector element rows are kept, which is why OnExpandItem skips rows that have real
    // children.
    if (!attribute || attribute_cell::IsValueVector(attribute))
        return;
    // Fetched afresh on the next expansion, so they show what the server holds then.
    DropChildren(item);
    // This placeholder carries the top object's id, unlike the one AddRows places.
    InsertChild(item, QString::fromLatin1(kDummy), {}, 0, static_cast<std::uint32_t>(topOid));
}

void CAttributeTreeList::DropChildren(CTreeItem& item) {
    // Cached texts are forgotten before the items are deleted, so the cache keeps no entries for
    // them.
    for (const auto& child : item.Children())
        cellTexts.Forget(*child);
    DeleteChildren(item);
}

namespace {

// The elements of a vector in each case, by `Index`: cases of different lengths, or with
// gaps, line up element by element. `named` limits them to elements of that name.
std::map<int, std::vector<std::string>> ElementsByIndex(const QStringList& cells, const char* named,
                                                        bool setOnly) {
    // Each row has one slot per case column, empty where that case has no element at that index.
    // Case 0 with indices 0 and 2 and case 1 with 0 and 1 give rows 0 {e, e}, 1 {"", e} and 2 {e,
    // ""}. The map keeps indices ascending, and an element without `Index` counts as 0. setOnly
    // keeps only elements that carry `IsSet`, whatever its value.
    std::map<int, std::vector<std::string>> byIndex;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        pugi::xml_document xml;
        const pugi::xml_node attribute = attribute_cell::Load(cells[column], xml);
        for (pugi::xml_node element : attribute.child("Vector").children()) {
            if (element.type() != pugi::node_element ||
                (named && element.name() != std::string_view(named)) ||
                (setOnly && !element.attribute("IsSet")))
                continue;
            std::vector<std::string>& row = byIndex[element.attribute("Index").as_int()];
            row.resize(static_cast<std::size_t>(cells.size()));
            row[static_cast<std::size_t>(column)] = platform::XmlToString(element);
        }
    }
    return byIndex;
}

// The cell of one element of a value vector: the attribute with that element alone.
QString ElementCell(pugi::xml_node attribute, const std::string& element, bool nested) {
    // A case with no element at this index gets an empty cell. Rows below the top level take the
    // parent's view. Name, type and view are escaped before they go into the attribute text.
    if (!attribute || element.empty())
        return {};
    const std::string view(Text(attribute, nested ? "ParentView" : "View"));
    return Q(
        platform::Format("<Attribute Name=\"%s\" DataType=\"%s\" Multiplicity=\"x\" View=\"%s\" >"
                         "<Vector Count=\"1\">",
                         platform::EscapeXmlAttribute(Text(attribute, "Name")).c_str(),
                         platform::EscapeXmlAttribute(Text(attribute, "DataType")).c_str(),
                         platform::EscapeXmlAttribute(view).c_str()) +
        element + "</Vector></Attribute>");
}

// The cell of one element of an object vector: an object attribute holding that element.
// Only a table element carries `Table`, which is what marks a table cell.
QString ObjectElementCell(pugi::xml_node attribute, const std::string& element) {
    if (!attribute || element.empty())
        return {};
    const std::string table = attribute.attribute("Table") ? " Table=\"Table\"" : "";
    return Q(
        platform::Format(
            "<Attribute Name=\"Object\" DataType=\"Object\" Multiplicity=\"1\"%s View=\"%s\" >",
            table.c_str(), platform::EscapeXmlAttribute(Text(attribute, "View")).c_str()) +
        element + "</Attribute>");
}

} // namespace

void CAttributeTreeList::ExpandValueVector(CTreeItem& item) {
    pugi::xml_document first;
    const pugi::xml_node any = attribute_cell::Load(FirstCaseXml(item), first);
    // The data type is also the element-name filter: only vector children named after it become
    // rows.
    const std::string type(Text(any, "DataType"));
    const std::vector<std::int32_t> owners = CellOwners(item);
    for (const auto& [index, elements] : ElementsByIndex(item.Strings(), type.c_str(), false)) {
        RowContent row;
        // Rows are named from the attribute and index, such as Width(2) for index 2 of Width, and
        // keep the vector row's image and owners.
        row.text = Q(platform::Format("%s(%d)", std::string(Text(any, "Name")).c_str(), index));
        row.image = item.Image();
        row.owners = owners;
        for (std::size_t column = 0; column < elements.size(); ++column) {
            pugi::xml_document xml;
            // Each case's element is wrapped in that case's own attribute.
            row.cells << ElementCell(attribute_cell::Load(item.String(int(column)), xml),
                                     elements[column], item.Level() > 0);
        }
        AddRows(&item, {row});
    }
}

void CAttributeTreeList::ExpandObjectVector(CTreeItem& item) {
    const std::vector<std::int32_t> owners = CellOwners(item);
    // Only elements that carry `IsSet` become rows, one row per index.
    for (const auto& [index, elements] : ElementsByIndex(item.Strings(), nullptr, true)) {
        RowContent row;
        for (std::size_t column = 0; column < elements.size(); ++column) {
            pugi::xml_document xml;
            const pugi::xml_node attribute = attribute_cell::Load(item.String(int(column)), xml);
            row.cells << ObjectElementCell(attribute, elements[column]);
            pugi::xml_document elementXml;
            // The row takes its name from the first case whose element has a Name. Failing that,
            // it uses the vector row's text and the index, such as Parts(3).
            if (row.text.isEmpty() && platform::LoadXml(elements[column], elementXml))
                row.text = Q(Text(elementXml.document_element(), "Name"));
            // The image comes from the first case that has the attribute, as a table or an object.
            if (row.image == 0 && attribute)
                row.image = attribute.attribute("Table") ? attribute_row_icons::kTable
                                                         : attribute_row_icons::kObject;
        }
        if (row.text.isEmpty())
            row.text = Q(platform::Format("%s(%d)", item.Text().toStdString().c_str(), index));
        row.owners = owners;
        AddRows(&item, {row});
        // Each element row gets a placeholder carrying the vector row's data, so it can open into
        // its object like a single object row.
        InsertChild(*item.Children().back(), QString::fromLatin1(kDummy), {}, 0, item.Data());
    }
}

// An object attribute opens into the attributes of the object each case holds, one server
// call per distinct object. When the cases hold different objects, each case column shows
// the attributes of its own case's object in that case, and rows are the union of names.
void CAttributeTreeList::ExpandObjects(CTreeItem& item) {
    std::vector<std::int32_t> caseObjects;
    std::string view;
    for (const QString& cell : item.Strings()) {
        pugi::xml_document xml;
        const pugi::xml_node attribute = attribute_cell::Load(cell, xml);
        const bool unset = Text(attribute_cell::ValueElement(attribute), "IsSet") == "0";
        // An unset or missing value holds no object. It gets 0, which both the fetch loop and
        // MergeReplies skip.
        caseObjects.push_back(attribute && !unset ? attribute_cell::HeldObject(attribute) : 0);
        if (view.empty())
            view = Text(attribute, "View");
    }
    // A row may hold fewer strings than there are cases; the missing cases hold no object.
    caseObjects.resize(caseNames.size(), 0);
    if (view.empty())
        view = requestOptions.classView;
    std::vector<AttributeTreeListReply> replies;
    for (std::int32_t oid : caseObjects) {
        // Each object is fetched once, so case objects {5, 5, 7} make two calls. A failed call or
        // unreadable reply leaves those cases' cells empty.
        const bool fetched = std::any_of(replies.begin(), replies.end(),
                                         [oid](const auto& reply) { return reply.Oid() == oid; });
        if (oid == 0 || fetched)
            continue;
        std::string reply;
        const AttributeRequestOptions& o = requestOptions;
        if (Failed(document.GetObjectAttributes(
                oid, "", o.showAll, o.showAssociations, o.showSystem, o.showDeprecated,
                o.useDefaultClassView, o.unitSet, view, "", "", reply)))
            continue; // the document has told the user
        AttributeTreeListReply read;
        if (read.Read(reply, owner == nullptr, sortDescending))
            replies.push_back(std::move(read));
    }
    AddRows(&item, MergeReplies(caseObjects, replies));
}

// Editing.

QString CAttributeTreeList::EditCellText(const CTreeItem& item, int column) const {
    const QString& stored = item.String(column - kFirstCaseColumn);
    if (!stored.isEmpty())
        return stored;
    // A case without the attribute yet edits a copy of another case's element, emptied.
    return Q(attribute_cell::EmptiedCopy(FirstCaseXml(item)));
}

QWidget* CAttributeTreeList::CreateCellEditor(int row, int column, const QRect& rect,
                                              const QString& cellXml, QWidget* parent) {
    const CTreeItem* item = ItemAt(row);
    pugi::xml_document xml;
    const pugi::xml_node attribute = attribute_cell::Load(cellXml, xml);
    // Vectors, objects and binary data get no editor. A table cell opens its dialog from the event
    // loop after this call returns, found again through a persistent index.
    if (!item || !attribute || Text(attribute, "Multiplicity") == attribute_cell::kVector)
        return nullptr; // a whole vector is edited element by element
    const std::string_view type = Text(attribute, "DataType");
    const QPersistentModelIndex cell(Model().index(row, column));
    if (type == "Object") {
        if (attribute.attribute("Table"))
            QTimer::singleShot(0, this, [this, cell] { OpenTableEditor(cell); });
        return nullptr; // any other object row opens into the object instead
    }
    if (type == "Binary")
        return nullptr; // not editable in place
    // Only the next editor on the cell that OpenNewValueEdit marked is a new-value edit. The mark
    // is spent here either way.
    const bool enteringNewValue = newValueCell.isValid() && newValueCell == cell;
    newValueCell = QPersistentModelIndex();
    QWidget* editor = CreateValueEditor(row, column, rect, cellXml, parent, enteringNewValue);
    // The stored string may be empty while cellXml is an emptied copy. OnUpdateItem restores the
    // first and compares against the second.
    if (editor)
        openEdit = {cell, item->String(column - kFirstCaseColumn), cellXml.toStdString(),
                    enteringNewValue};
    return editor;
}

QWidget* CAttributeTreeList::CreateValueEditor(int row, int column, const QRect& rect,
                                               const QString& cellXml, QWidget* parent,
                                               bool enteringNewValue) {
    pugi::xml_document xml;
    const pugi::xml_node attribute = attribute_cell::Load(cellXml, xml);
    const std::string type(Text(attribute, "DataType"));
    const pugi::xml_node value = attribute_cell::ValueElement(attribute);
    const QString dataText = Q(Text(value, "Data"));
    const bool unset = Text(value, "IsSet") != "1";
    IVXFieldFormatter* formatter = document.Host().Session().fieldFormatter.get();
    QStringList choices;
    // Enum cells list the options unless a new value is being typed or the stored value is the
    // enter-new-value text. In both of those cases choices stay empty and the plain edit below
    // opens instead.
    if (type == "Enum" && !enteringNewValue &&
        dataText.compare(QLatin1String(attribute_cell::kEnterNewValue), Qt::CaseInsensitive) != 0) {
        std::vector<std::string> options;
        bool closed = true;
        if (Failed(
                document.EnumerationOptions(std::string(Text(attribute, "Name")), options, closed)))
            return nullptr; // the document has told the user
        choices = attribute_cell::EnumChoices(options, closed);
    } else if (type == "Boolean") {
        choices = attribute_cell::BooleanChoices(dataText);
    }
    if (!choices.isEmpty()) {
        auto* combo = new CGridComboCtrl(*this, parent, rect, row, column, choices, cellXml);
        combo->setMaxVisibleItems(kVisibleChoices);
        // An unset value is selected as if it were empty.
        combo->setCurrentIndex(attribute_cell::CurrentChoice(choices, unset ? QString() : dataText,
                                                             type == "Boolean"));
        // Dropped down once shown, unless the edit has already ended.
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible())
                combo->showPopup();
        });
        return combo;
    }
    if (type == "Date") {
        // The stored date is an OLE date number, converted and formatted for the picker. An unset
        // or empty date gives no initial text.
        const QString initial =
            unset || dataText.isEmpty()
                ? QString()
                : CGridDateCtrl::FormatCellDate(CGridDateCtrl::FromOleDate(dataText.toDouble()));
        auto* picker = new CGridDateCtrl(*this, parent, rect, row, column, initial, cellXml);
        // No date until one is picked: leaving the picker then writes nothing.
        if (initial.isEmpty() || !picker->HasValidDate())
            picker->setDate(picker->minimumDate());
        return picker;
    }
    // Anything else, including an enum taking a new option, gets a text edit, empty for a new
    // option. Real cells pass through the session's field formatter.
    const QString initial = enteringNewValue ? QString() : attribute_cell::EditText(attribute);
    return new CGridEditCtrl(*this, parent, rect, row, column, initial, cellXml, type == "Real",
                             formatter);
}

void CAttributeTreeList::OnUpdateItem(CTreeItem& item, const QString& cellXml) {
    // Updates from any row other than the open edit's are ignored. The exchange clears openEdit,
    // so an edit is handled only once.
    if (!openEdit.cell.isValid() || ItemAt(openEdit.cell.row()) != &item)
        return;
    const OpenEdit edit = std::exchange(openEdit, OpenEdit());
    const int column = edit.cell.column();
    const std::string xml = cellXml.toStdString();
    pugi::xml_document parsed;
    const pugi::xml_node attribute = attribute_cell::Load(xml, parsed);
    const QString dataText = Q(Text(attribute_cell::ValueElement(attribute), "Data"));
    // Choosing the enter-new-value option writes nothing: the cell goes back and a plain edit
    // opens on it.
    if (Text(attribute, "DataType") == "Enum" &&
        dataText.compare(QLatin1String(attribute_cell::kEnterNewValue), Qt::CaseInsensitive) == 0) {
        RestoreCell(item, column, edit.storedXml);
        OpenNewValueEdit(edit.cell);
        return;
    }
    // Every write is an entry in the attribute's history: an edit left unchanged is none.
    if (attribute_cell::SameValue(edit.baseXml, xml) ||
        (edit.enteringNewValue && dataText.isEmpty())) {
        RestoreCell(item, column, edit.storedXml);
        return;
    }
    WriteCell(item, column, xml, edit.storedXml);
}

void CAttributeTreeList::WriteCell(CTreeItem& item, int column, const std::string& cellXml,
                                   const QString& storedXml) {
    // On a mixed row the write goes to the object this case holds.
    const std::int32_t oid = OwnerOid(item, column);
    const std::string message =
        attribute_cell::UpdateMessage(oid, cellXml, CaseName(column), classView);
    if (Failed(document.SetObjectAttributes(oid, message))) {
        // The document has shown why; the cell goes back to what the server holds.
        RestoreCell(item, column, storedXml);
        Repopulate();
        return;
    }
    pugi::xml_document parsed;
    const pugi::xml_node attribute = attribute_cell::Load(cellXml, parsed);
    // A cleared element closes the vector up: the later element rows now name other indices.
    if (attribute_cell::IsElementRow(attribute) &&
        Text(attribute_cell::ValueElement(attribute), "IsSet") == "0")
        Repopulate();
}

void CAttributeTreeList::RestoreCell(CTreeItem& item, int column, const QString& storedXml) {
    // The model is told of the change to this one cell.
    item.SetString(column - kFirstCaseColumn, storedXml);
    Model().CellChanged(RowOf(&item), column);
}

void CAttributeTreeList::Repopulate() {
    // A list with no owner does not refresh itself after a failed or reshaping write.
    if (owner)
        owner->RepopulateKeepingExpansion();
}

void CAttributeTreeList::OpenNewValueEdit(const QPersistentModelIndex& cell, int triesLeft) {
    newValueCell = cell;
    // Once the drop-down list has gone, a plain edit takes the new option on the same cell.
    // The list's popup gives the activation back to the window some time after it has gone
    // (the window system tells it): an edit opened before that would lose its focus at once
    // and end empty.
    QTimer::singleShot(kNewValueDelay, this, [this, cell, triesLeft] {
        // A newer mark, or one already spent by an opened editor, ends this timer's chain.
        if (!cell.isValid() || newValueCell != cell)
            return;
        // While a popup is still up or the window is inactive, it tries again after the same
        // delay; once the tries run out, the edit opens anyway.
        if (triesLeft > 0 && (QApplication::activePopupWidget() || !isActiveWindow())) {
            OpenNewValueEdit(cell, triesLeft - 1);
            return;
        }
        BeginEdit(cell.row(), cell.column());
    });
}

void CAttributeTreeList::OpenTableEditor(const QPersistentModelIndex& cell) {
    const CTreeItem* item = cell.isValid() ? ItemAt(cell.row()) : nullptr;
    if (!item)
        return;
    // The XML is read when the timer fires, not when the cell was clicked.
    const std::string xml = CellXml(cell.row(), cell.column());
    const attribute_cell::TableEditRequest request = attribute_cell::MakeTableEditRequest(
        item->Text().toStdString(), CaseName(cell.column()), xml);
    attribute_cell::RunTableEditor(document, request, this);
    Repopulate(); // the table editor may have written the table: show what the server holds
}
