#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

class CZOVezazuzeDoc;

// The workspace's saved filters, one row each below a root labelled with the workspace's
// name, sorted by title. The model asks the server for the list when it is filled and finds
// a filter by its title or by its name without a search.
class CFilterTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;

    explicit CFilterTreeModel(CZOVezazuzeDoc& document, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Empties the model and, while a workspace is open, puts the root and the server's
    // filter list below it; a failing list leaves the root alone. Answers whether the
    // list says units may change.
    bool Fill();

    QModelIndex Root() const;
    QModelIndex IndexOfLabel(const QString& label) const;
    QModelIndex IndexOfFilter(const std::string& name) const;
    // The server's name of a filter's row; none for the root.
    std::optional<std::string> FilterNameOf(const QModelIndex& index) const;

    // Whether a filter list reply's "CanChangeUnits" (the root's attribute, else an element
    // of that name) reads "1" in any letter case; false when the reply has none.
    static bool CanChangeUnits(const pugi::xml_document& reply);

private:
    struct Filter {
        QString title;
        std::string name;
    };

    // Reads the list into `filters`, sorted; answers whether units may change.
    bool ReadFilterList(std::vector<Filter>& filters);
    bool IsRoot(const QModelIndex& index) const;

    CZOVezazuzeDoc& document_;
    std::optional<QString> rootLabel_;
    std::vector<Filter> filters_;
    QHash<QString, int> rowOfLabel_;
    std::unordered_map<std::string, int> rowOfName_;
};
