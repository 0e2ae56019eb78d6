#pragma once

#include "platform/component_registry.h"
#include "server/component_names.h"
#include "server/reference_data_services.h"
#include "tests/document/session_fixture.h"
#include "workspace_server/services/core/project_settings.h"

#include <QAbstractItemModel>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// The demo workspace open in a session, with the server's reference data services as the
// Edit menu hands them to the two management dialogs.
class ReferenceDialogFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        enumerations = platform::CreateComponent<IVXEnumerationServices>(
            component_names::kEnumerationServices);
        components =
            platform::CreateComponent<IVXComponentServices>(component_names::kComponentServices);
    }

    WorkspacePtr Workspace() { return frame->session.CurrentWorkspace(); }

    // Project management's restriction, which takes the rights to change reference data away.
    void RestrictManagement() {
        workspace_server::ProjectSettings project =
            workspace_server::ProjectSettingsStore::Read(Store());
        project.managementRestricted = true;
        workspace_server::ProjectSettingsStore::Write(Store(), project);
    }

    static std::vector<std::string> Texts(const QAbstractItemModel& model) {
        std::vector<std::string> texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            texts.push_back(model.index(row, 0).data().toString().toStdString());
        }
        return texts;
    }

    std::shared_ptr<IVXEnumerationServices> enumerations;
    std::shared_ptr<IVXComponentServices> components;
};

} // namespace test_support
