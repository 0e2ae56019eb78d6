/*
 * Shows one case of a table-valued attribute as an editable grid and writes it back. The
 * constructor builds the widgets, then OnInitDialog reads the cell XML, fetches the table's
 * attributes from the document and loads them into the model. Any failure there leaves OK and the
 * row buttons disabled. The grid's delegate calls Choices, which caches each column's drop-down
 * list. accept turns the model into one message with BuildTableMessage and hands it to the
 * document, closing only when both succeed.
 */
#include "dialogs/attributes/table_editor.h"

#include "dialogs/attributes/table_cell_delegate.h"
#include "dialogs/attributes/table_list.h"
#include "dialogs/attributes/table_message.h"
#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/xml.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <pugixml.hpp>

CTableEditor::CTableEditor(CZOVezazuzeDoc& document, const QString& title,
                           const std::string& caseXml, QWidget* parent)
    : QDialog(parent), document_(document) {
    setWindowTitle(title);
    list_ = new CTableList(this);
    list_->setModel(&model_);
    // The delegate is parented to the grid and its lambda captures this, so it lives no longer
    // than the dialog.
    list_->setItemDelegate(
        new CTableCellDelegate([this](int column) { return Choices(column); }, list_));
    addRowButton_ = new QPushButton("Add Row", this);
    removeRowButton_ = new QPushButton("Remove Row", this);
    connect(addRowButton_, &QPushButton::clicked, list_, &CTableList::AddRow);
    connect(removeRowButton_, &QPushButton::clicked, list_, &CTableList::RemoveRow);
    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    okButton_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTableEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTableEditor::reject);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(addRowButton_);
    rowButtons->addWidget(removeRowButton_);
    rowButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);
    resize(640, 360);
    // Runs last, after okButton_ and the row buttons exist, because it enables or disables them.
    OnInitDialog(caseXml);
}

void CTableEditor::OnInitDialog(const std::string& caseXml) {
    const HRESULT hr = RunCommandInScope("CTableEditor::OnInitDialog", [&](VXComException& scope) {
        pugi::xml_document cell;
        if (platform::XmlLoadResult loaded = platform::LoadXml(caseXml, cell); !loaded) {
            scope.Raise(VX_HERE, E_INVALIDARG, "The table cell could not be read: %s",
                        loaded.error.c_str());
        }
        const pugi::xml_node caseElement = cell.document_element();
        caseName_ = caseElement.attribute("Name").value();
        // A missing OID attribute reads as 0 through as_int.
        tableOid_ = caseElement.child("Attribute").attribute("OID").as_int();
        std::string reply;
        const HRESULT read = document_.GetObjectAttributes(tableOid_, "", true, false, false, false,
                                                           false, "SI", "", "", "", reply);
        if (Failed(read)) {
            scope.Raise(VX_HERE, read);
        }
        // Load returns false both when the case is absent from the reply and when the case says it
        // does not apply; either way the edit is refused.
        if (!model_.Load(reply, caseName_)) {
            scope.Raise(VX_HERE, E_FAIL, "The table has no values in the case \"%s\"",
                        caseName_.c_str());
        }
    });
    // A table that could not be read must not be written back empty.
    for (QPushButton* button : {okButton_, addRowButton_, removeRowButton_}) {
        button->setEnabled(Succeeded(hr));
    }
}

QStringList CTableEditor::Choices(int column) {
    if (auto cached = choices_.find(column); cached != choices_.end()) {
        return cached->second;
    }
    const TableColumn& header = model_.Columns()[column];
    QStringList choices;
    // Any type other than Boolean and Enum gets no choices, which makes the delegate use a plain
    // text field.
    if (header.dataType == "Boolean") {
        choices = {"True", "False", "<Clear>"};
    } else if (header.dataType == "Enum") {
        std::vector<std::string> options;
        bool closed = false;
        // A failure is reported by the document; the column's cells are then typed.
        if (Succeeded(document_.EnumerationOptions(header.name, options, closed))) {
            for (const std::string& option : options) {
                choices << QString::fromStdString(option);
            }
        }
    }
    // A failed enumeration lookup caches an empty list too, so the document is not asked again and
    // the column keeps a text editor.
    choices_[column] = choices;
    return choices;
}

void CTableEditor::accept() {
    std::optional<std::string> message;
    // hr succeeds only when message holds a value, so the dereference below runs only after
    // BuildTableMessage accepted every cell; otherwise the dialog stays open on the edited grid.
    const HRESULT hr = RunCommandInScope("CTableEditor::OnOK", [&](VXComException& scope) {
        std::string error;
        message = BuildTableMessage(tableOid_, caseName_, model_, error);
        if (!message) {
            scope.Raise(VX_HERE, DISP_E_TYPEMISMATCH, "%s", error.c_str());
        }
    });
    // A table the server refuses is reported by the document; the grid keeps the edits.
    if (Succeeded(hr) && Succeeded(document_.SetObjectAttributes(tableOid_, *message))) {
        QDialog::accept();
    }
}
