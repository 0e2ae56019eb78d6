#pragma once

#include "dialogs/exchange/exchange_context.h"
#include "platform/com_error.h"
#include "platform/component_registry.h"
#include "platform/scripted_ui_host.h"
#include "tests/support/exchange_fixture.h"
#include "tests/support/recording_error_display.h"
#include "workspace_server/services/core/embedded_class_services.h"

#include <QAbstractItemModel>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Two demo workspaces sharing a hub (ExchangeFixture), with what the exchange windows take
// from the program: the exchange services, the class derivation of the workspace's class
// model, a scripted user and an error display that records.
class ExchangeDialogFixture : public ExchangeFixture {
protected:
    ExchangeContext Context(Side& side) {
        // The services live as long as the fixture: the windows share them without owning.
        std::shared_ptr<IVXExchangeServices> services(std::shared_ptr<void>(), &exchange);
        WorkspacePtr workspace = side.workspace;
        return {workspace, services,
                [this, workspace](const std::string& className, const std::string& base) {
                    bool derived = false;
                    platform::ThrowIfFailed(classes.IsDerived(workspace, className, base, derived));
                    return derived;
                }};
    }

    void Release(Side& side, const std::vector<std::int32_t>& oids) {
        std::string message;
        ASSERT_EQ(exchange.ReleaseObjects(side.workspace, oids, message), S_OK) << LastError();
    }

    workspace_server::Oid ReleasedFolder(Side& side) {
        return OidOf(side, "Released Documents and Data");
    }

    std::string ShownErrors() const { return errorDisplay->Joined(); }
    std::size_t ErrorsShown() const { return errorDisplay->shown->size(); }

    static QString Text(const QAbstractItemModel& model, std::initializer_list<int> rows) {
        QModelIndex index;
        for (int row : rows) {
            index = model.index(row, 0, index);
        }
        return index.data().toString();
    }
    static std::vector<std::string> Children(const QAbstractItemModel& model,
                                             const QModelIndex& parent) {
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            texts.push_back(model.index(row, 0, parent).data().toString().toStdString());
        }
        return texts;
    }

    platform::ScriptedUiHost user;
    workspace_server::EmbeddedClassServices classes;
    std::shared_ptr<RecordingErrorDisplay> errorDisplay = std::make_shared<RecordingErrorDisplay>();
    platform::ScopedComponentRegistration errorDisplayRegistration{
        "VXClientTools.Globals.380", [display = errorDisplay] { return display; }};
};

} // namespace test_support
