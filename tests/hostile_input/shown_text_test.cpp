// Hostile names and values as the user sees them: the folder list's name cell and the
// attributes view's value cell show the text exactly as it was stored.
#include "tests/hostile_input/hostile_values.h"
#include "tests/views/views/view_fixture.h"
#include "views/attributes/attribute_tree_list.h"
#include "views/attributes/attributes_view.h"
#include "views/folder/row_filters/filter_store.h"

#include <gtest/gtest.h>

namespace hostile_input {
namespace {

using workspace_server::Oid;

class ShownTextTest : public test_support::ViewFixture {
protected:
    void SetValue(Oid oid, const std::string& text) {
        Store().Attributes().Set({oid, "Service", Store().Cases().Get("Design").id},
                                 workspace_server::AttributeValue::Text(text), Author());
    }

    // The text of the attributes view's cell of the attribute in the case's column.
    static std::string CellOf(CVXAttributesView& view, const QString& attribute,
                              const std::string& caseName) {
        const CAttributeTreeList& list = view.List();
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.ItemAt(row)->Text() != attribute) {
                continue;
            }
            for (int column = 2; column < list.ColumnCount(); ++column) {
                if (list.CaseName(column) == caseName) {
                    QModelIndex cell = list.Model().index(row, column);
                    return list.Model().data(cell, Qt::DisplayRole).toString().toStdString();
                }
            }
        }
        return "<no cell>";
    }
};

TEST_F(ShownTextTest, TheFolderListShowsEachNameAsStored) {
    Oid pump = OidOf("P-101A");
    for (const HostileValue& value : HostileValues()) {
        if (!FitsTypedName(value.text)) {
            continue; // refused as a name: see the typed text tests
        }
        SCOPED_TRACE(Describe(value));
        Store().Objects().Rename(pump, value.text, Author());
        ExpiringReplyCache::Instance().Reset(); // the rename came from behind the client
        CVXFolderView& view = ShowFolder("Pumps");
        QStringList names = Column(view);
        EXPECT_TRUE(names.contains(QString::fromStdString(value.text)))
            << names.join(" | ").toStdString();
    }
}

TEST_F(ShownTextTest, TheAttributesViewShowsEachValueAsStored) {
    Oid pump = OidOf("P-101A");
    for (const HostileValue& value : HostileValues()) {
        if (!FitsXmlText(value.text)) {
            continue; // no message can carry it: see the typed text tests
        }
        SCOPED_TRACE(Describe(value));
        SetValue(pump, value.text);
        ExpiringReplyCache::Instance().Reset();
        CVXAttributesView view(pump, Doc(), explorer);
        view.OnInitialUpdate();
        std::string shown = CellOf(view, "Service", "Design");
        EXPECT_TRUE(shown == value.text) << "shown as " << shown.substr(0, 80);
    }
}

// A filter of the folder view saved in the settings: its name, text and rule value come
// back exactly, or the save fails and the stored list stays as it was.
TEST_F(ShownTextTest, SavedFiltersKeepEveryValueOrRefuseIt) {
    FilterStore store(false);
    for (const HostileValue& value : HostileValues()) {
        SCOPED_TRACE(Describe(value));
        FilterRecord filter{value.text, value.text, {{"Name", rule_types::kContains, value.text}}};
        std::vector<FilterRecord> before = store.ReadAll();
        HRESULT hr = store.Save(static_cast<int>(before.size()), filter);
        std::vector<FilterRecord> after = store.ReadAll();
        if (Failed(hr)) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(after.back() == filter)
            << "read back as " << after.back().displayName.substr(0, 80);
    }
}

} // namespace
} // namespace hostile_input
