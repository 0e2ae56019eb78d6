/*
 * Shows a dictionary for reading only. The constructor builds the class tree from the dictionary's
 * roots, recursing through each entry's subclasses, and connects the tree's current item to
 * ShowAttributesOf. That method refills the attribute list for the class now current. Each class
 * item keeps its class name under kClassNameRole, which is how ShowAttributesOf finds the class
 * again. Making the first top-level item current after that connect fills the attributes as the
 * dialog opens.
 */
#include "workspace_server/ui/data_dictionary_dialog.h"

#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace workspace_server {

namespace {

// The item data role on column 0 that holds the class name, kept apart from the displayed text.
constexpr int kClassNameRole = Qt::UserRole;

} // namespace

DataDictionaryDialog::DataDictionaryDialog(const DataDictionary& dictionary, QWidget* parent)
    : QDialog(parent), dictionary_(dictionary) {
    QString master = ToQString(dictionary.Master());
    // Without a master name the title carries no suffix.
    setWindowTitle(master.isEmpty() ? tr("Data Dictionary")
                                    : tr("Data Dictionary — %1").arg(master));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("Classes: %1. Units are those of the unit set \"%2\".")
                                .arg(dictionary.ClassCount())
                                .arg(ToQString(dictionary.UnitSet())),
                            this);
    note->setObjectName("summary");
    layout->addWidget(note);

    auto* splitter = new QSplitter(this);
    classes_ = new QTreeWidget(splitter);
    classes_->setObjectName("classes");
    classes_->setHeaderLabels({tr("Class"), tr("Display Name")});
    classes_->setUniformRowHeights(true);
    attributes_ = new QTreeWidget(splitter);
    attributes_->setObjectName("attributes");
    attributes_->setRootIsDecorated(false);
    attributes_->setUniformRowHeights(true);
    attributes_->setHeaderLabels({tr("Name"), tr("Display Name"), tr("Data Type"),
                                  tr("Multiplicity"), tr("Dimension"), tr("Enumeration"),
                                  tr("Defined By")});
    // When the dialog grows, the attribute pane gets twice the stretch of the class pane; setSizes
    // gives the opening widths.
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({360, 720});
    layout->addWidget(splitter, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const std::string& root : dictionary.Roots()) {
        AddClass(nullptr, root);
    }
    // Depth 1 expands the roots and their direct subclasses, so three levels of classes show at
    // first.
    classes_->expandToDepth(1);
    classes_->resizeColumnToContents(0);
    connect(classes_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ShowAttributesOf(current); });
    // This is done after the connect above so that the signal fires and the first root's
    // attributes show; an empty dictionary leaves both lists empty.
    if (classes_->topLevelItemCount() > 0) {
        classes_->setCurrentItem(classes_->topLevelItem(0));
    }
    resize(1100, 600);
}

void DataDictionaryDialog::AddClass(QTreeWidgetItem* parent, const std::string& name) {
    const DataDictionary::ClassEntry* entry = dictionary_.Find(name);
    // A name the dictionary cannot find is skipped together with its whole subtree.
    if (!entry) {
        return;
    }
    QStringList texts{ToQString(entry->name), ToQString(entry->displayName)};
    // Roots go straight into the tree; subclasses go under their parent's item.
    auto* item = parent ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(classes_, texts);
    item->setData(0, kClassNameRole, ToQString(entry->name));
    if (entry->isAbstract) {
        QFont font = item->font(0);
        font.setItalic(true);
        item->setFont(0, font);
        item->setToolTip(0, tr("Abstract: no object is of this class itself"));
    }
    for (const std::string& child : entry->subclasses) {
        AddClass(item, child);
    }
}

void DataDictionaryDialog::ShowAttributesOf(QTreeWidgetItem* classItem) {
    attributes_->clear();
    // A null item comes with the tree being cleared or having no current item, and it leaves the
    // attribute list empty.
    if (!classItem) {
        return;
    }
    // The name is read from the role data, not from the column text, so it is the dictionary's own
    // key.
    std::string name = ToUtf8String(classItem->data(0, kClassNameRole).toString());
    QList<QTreeWidgetItem*> rows;
    for (const DataDictionary::AttributeEntry& attribute : dictionary_.AttributesOf(name)) {
        rows.append(new QTreeWidgetItem(
            QStringList{ToQString(attribute.name), ToQString(attribute.displayName),
                        ToQString(attribute.dataType), ToQString(attribute.multiplicity),
                        ToQString(attribute.dimension), ToQString(attribute.enumeration),
                        ToQString(attribute.definedBy)}));
    }
    attributes_->addTopLevelItems(rows);
    // Resizes every column from Name through DefinedBy; this relies on the Column enum following
    // the order of the header labels.
    for (int column = 0; column <= DefinedBy; ++column) {
        attributes_->resizeColumnToContents(column);
    }
}

} // namespace workspace_server
