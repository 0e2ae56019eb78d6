#include "views/filter/filter_tree.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/common/command_scope.h"
#include "views/common/explorer_view.h"
#include "views/common/kind_icons.h"
#include "views/folder/label_tree_item.h"

CVXFilterTree::CVXFilterTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QTreeWidget(parent), document_(document), frame_(frame) {
    setObjectName("FilterTree");
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        selectedByPress_ = current;
        ChooseFilter(current);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item != selectedByPress_) {
            ChooseFilter(item);
        }
        selectedByPress_ = nullptr;
    });
}

void CVXFilterTree::Fill() {
    loading_ = true;
    clear();
    itemsByLabel_.clear();
    filterNames_.clear();
    bool canChangeUnits = false;
    CWorkspaceSession& session = document_.Host().Session();
    if (session.HasOpenWorkspace()) {
        auto* root = new LabelTreeItem(QString::fromStdString(session.workspaceName),
                                       kind_icons::kWorkspace, kind_icons::kWorkspace);
        addTopLevelItem(root);
        std::string text;
        if (Failed(document_.GetFilterList(text, true))) {
            platform::GetErrorInfo(); // the document has shown it
        } else {
            RunCommandInScope("CVXFilterTree::Fill", [&](VXComException& scope) {
                pugi::xml_document reply;
                if (platform::XmlLoadResult loaded = platform::LoadXml(text, reply); !loaded) {
                    scope.Raise(VX_HERE, E_FAIL, "The filter list reply could not be read: %s",
                                loaded.error.c_str());
                }
                canChangeUnits = CanChangeUnits(reply);
                ReadFilterList(reply, root);
            });
        }
        root->setExpanded(true);
        setCurrentItem(root);
    }
    frame_.SetCanChangeUnits(canChangeUnits);
    loading_ = false;
}

void CVXFilterTree::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    switch (hint) {
    case update_kinds::kWorkspaceChanged:
    case update_kinds::kWorkspaceClosed:
    case update_kinds::kRefresh:
        Fill();
        break;
    case update_kinds::kShowFilter:
        SelectFilter(update.text);
        break;
    default:
        break;
    }
}

QTreeWidgetItem* CVXFilterTree::ItemOfLabel(const QString& label) const {
    auto found = itemsByLabel_.find(label);
    return found == itemsByLabel_.end() ? nullptr : found->second;
}

std::optional<std::string> CVXFilterTree::FilterNameOf(const QTreeWidgetItem* item) const {
    auto found = filterNames_.find(item);
    if (found == filterNames_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CVXFilterTree::mousePressEvent(QMouseEvent* event) {
    selectedByPress_ = nullptr;
    QTreeWidget::mousePressEvent(event);
}

void CVXFilterTree::ReadFilterList(const pugi::xml_document& reply, QTreeWidgetItem* root) {
    for (pugi::xml_node filter : reply.document_element().children("Filter")) {
        auto* item = new LabelTreeItem(QString::fromUtf8(filter.attribute("Title").value()),
                                       kind_icons::kFilter, kind_icons::kFilter);
        root->addChild(item);
        LabelTreeItem::SortChildren(root);
        itemsByLabel_[item->text(0)] = item;
        filterNames_[item] = filter.attribute("Name").value();
    }
}

void CVXFilterTree::ChooseFilter(QTreeWidgetItem* item) {
    if (loading_ || !item) {
        return;
    }
    std::optional<std::string> name = FilterNameOf(item);
    if (!name) {
        return;
    }
    if (!filterView_) {
        frame_.OpenView(kFilterViewKind, 0);
    }
    document_.ShowFilter(*name);
}

void CVXFilterTree::SelectFilter(const std::string& name) {
    for (const auto& [item, filterName] : filterNames_) {
        if (filterName == name) {
            // The filter is being shown already: selecting its item must not run it again.
            loading_ = true;
            setCurrentItem(const_cast<QTreeWidgetItem*>(item));
            loading_ = false;
            return;
        }
    }
}

bool CVXFilterTree::CanChangeUnits(const pugi::xml_document& reply) {
    // The root's attribute, or else an element of that name anywhere in the reply.
    pugi::xml_node root = reply.document_element();
    std::string value;
    if (pugi::xml_attribute attribute = root.attribute("CanChangeUnits")) {
        value = attribute.value();
    } else if (pugi::xml_node element = reply.select_node("//CanChangeUnits").node()) {
        value = element.text().get();
    }
    return platform::IEquals(value, "1");
}
