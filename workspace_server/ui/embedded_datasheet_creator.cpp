/*
 * Makes one datasheet per given object from a template the user picks. SetObjects only stores the
 * ids. Show reads the objects, and the templates that fit them, in a read transaction, then runs
 * the dialog outside any transaction. On OK it creates the datasheets in a write transaction that
 * reads the objects again. GetCreatedDatasheets returns the ids made by the last Show, which are
 * none after a cancel or a failure.
 */
#include "workspace_server/ui/embedded_datasheet_creator.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/datasheet_factory.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/dialog_owner.h"
#include "workspace_server/ui/ui_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace workspace_server {

// The object list has two columns, name and class, which the rows built in Show fill in that
// order.
EmbeddedDatasheetCreator::EmbeddedDatasheetCreator() : objects_({"Name", "Class"}) {}

HRESULT EmbeddedDatasheetCreator::SetObjects(const platform::VariantArray& oids) {
    // Emptied first, so a failed conversion leaves no objects from an earlier call.
    oids_.clear();
    return RunServiceOperation("DatasheetCreator::SetObjects", [&] { oids_ = ReadOidArray(oids); });
}

HRESULT EmbeddedDatasheetCreator::Show(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                       bool& ok) {
    ok = false;
    // Cleared on every Show, so a cancel or an early failure reports no datasheets from a previous
    // run.
    created_.clear();
    HRESULT hr = RunServiceOperation(
        "DatasheetCreator::Show", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            DatasheetFactory factory(context.store, context.author);
            std::vector<ObjectRecord> subjects = factory.Subjects(oids_);
            objects_.Clear();
            for (const ObjectRecord& subject : subjects) {
                // Each row is keyed by the object id as text and cannot be selected: the list only
                // shows which objects will get a datasheet.
                ChoiceList::Row row{
                    std::to_string(subject.oid),
                    {subject.name, context.store.Classes().Get(subject.classId).displayName}};
                row.selectable = false;
                objects_.Add(std::move(row));
            }
            // The templates are computed from the same subjects the list shows, so the combo box
            // below offers only those.
            templates_ = factory.Templates(subjects);
        });
    if (Failed(hr)) {
        return hr;
    }
    std::string chosen;
    bool accepted = false;
    hr = RunServiceOperation("DatasheetCreator::Show", [&] {
        RequireWidgetApplication();
        ChoiceDialog dialog(objects_, QObject::tr("Create Datasheet"),
                            QObject::tr("A datasheet is made for each of these objects:"),
                            ChoiceListView::Search::Hidden, OwnerWidget(ownerWindow));
        auto* form = new QWidget(&dialog);
        auto* layout = new QFormLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* templates = new QComboBox(form);
        templates->setObjectName("template");
        for (const std::string& name : templates_) {
            templates->addItem(ToQString(name));
        }
        layout->addRow(QObject::tr("Datasheet &template:"), templates);
        dialog.AddBelowList(form);
        dialog.resize(480, 340);
        // The dialog counts as acceptable only while a template name is chosen; when no template
        // is offered, the combo box stays empty.
        dialog.SetAcceptable([templates] { return !templates->currentText().isEmpty(); });
        // UpdateOk checks that rule again each time the chosen template text changes.
        QObject::connect(templates, &QComboBox::currentTextChanged, &dialog,
                         &ChoiceDialog::UpdateOk);
        accepted = RunModal(dialog);
        // The name is read while the combo box still exists, before the dialog and its child
        // widgets go out of scope.
        chosen = ToUtf8String(templates->currentText());
    });
    // On a cancel hr is the success of the dialog step, so the call succeeds with ok still false.
    if (Failed(hr) || !accepted) {
        return hr;
    }
    // The objects are read again: another client may have changed them meanwhile.
    hr = RunServiceOperation("DatasheetCreator::Show", workspace, TransactionKind::Write,
                             [&](ServiceContext& context) {
                                 DatasheetFactory factory(context.store, context.author);
                                 created_ = factory.Create(factory.Subjects(oids_), chosen);
                             });
    ok = Succeeded(hr);
    // created_ is emptied on a failed write, so GetCreatedDatasheets does not report a partial
    // result.
    if (!ok) {
        created_.clear();
    }
    return hr;
}

HRESULT EmbeddedDatasheetCreator::GetCreatedDatasheets(std::vector<std::int32_t>& oids) {
    oids = created_;
    return S_OK;
}

} // namespace workspace_server
