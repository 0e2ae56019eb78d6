#pragma once

#include "views/common/explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/common/update_hint.h"

#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>

class CZOVezazuzeDoc;

// The workspace's saved filters below a root labelled with the workspace's name. Choosing a
// filter runs it in the filter view; the root runs nothing. While the tree fills itself no
// filter is run.
class CVXFilterTree : public QTreeWidget {
    Q_OBJECT

public:
    CVXFilterTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    // Empties the tree and, while a workspace is open, fills it from the server's filter
    // list; tells the frame whether units may change.
    void Fill();
    // 1 and 12 refill (or clear), 9 refills, 10 selects the shown filter; others are ignored.
    void OnUpdate(std::int32_t hint, const UpdateHint& update);

    bool IsLoading() const { return loading_; }
    QTreeWidgetItem* ItemOfLabel(const QString& label) const;
    // The server's name of a filter's item; none for the root.
    std::optional<std::string> FilterNameOf(const QTreeWidgetItem* item) const;

    // Whether a filter list reply's "CanChangeUnits" (the root's attribute, else an element
    // of that name) reads "1" in any letter case; false when the reply has none.
    static bool CanChangeUnits(const pugi::xml_document& reply);

    // The filter view the tree runs filters in; the frame sets it when it opens one, and
    // the tree forgets it when it closes. Without one, choosing a filter opens one.
    void SetFilterView(CExplorerView* view) { filterView_ = view; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ReadFilterList(const pugi::xml_document& reply, QTreeWidgetItem* root);
    void ChooseFilter(QTreeWidgetItem* item);
    void SelectFilter(const std::string& name);
    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
    std::map<QString, QTreeWidgetItem*> itemsByLabel_;
    std::map<const QTreeWidgetItem*, std::string> filterNames_;
    QPointer<CExplorerView> filterView_;
    bool loading_ = false;
    // The item a mouse press made current: its click has run it already.
    QTreeWidgetItem* selectedByPress_ = nullptr;
};
