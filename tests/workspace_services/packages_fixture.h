#pragma once

#include "tests/support/workspace_fixture.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/packages/package_export_settings.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace workspace_server {

// The demo workspace and a second, freshly created one ("Second Plant") beside it, both
// open, with the package service's calls as the client makes them.
class PackagesFixture : public test_support::DemoWorkspaceFixture {
protected:
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        std::filesystem::path file = dir / "Second Plant.vxws";
        WorkspaceStore::Create(file, "Second Plant", Author()); // closed again at once
        second = std::make_shared<EmbeddedWorkspace>();
        second->Bind(file, "Second Plant");
        ASSERT_EQ(second->Open(), S_OK) << LastError();
        secondWorkspace = second;
    }

    void TearDown() override {
        second->Close();
        DemoWorkspaceFixture::TearDown();
    }

    WorkspaceStore& Second() { return second->Store(); }

    // The package text of the objects, with the export settings given (none: defaults).
    std::string Export(const std::vector<Oid>& oids,
                       platform::VariantArray options = platform::VariantArray()) {
        EmbeddedPackageService service;
        for (Oid oid : oids) {
            service.AddObject(oid);
        }
        std::string text;
        EXPECT_EQ(service.Export(workspace, options, "", text), S_OK) << LastError();
        return text;
    }

    std::vector<Oid> OidsOf(std::initializer_list<const char*> names) {
        std::vector<Oid> oids;
        for (const char* name : names) {
            oids.push_back(OidOf(name));
        }
        return oids;
    }

    // Imports the package text into a folder and answers the message (failing the test
    // when the import fails).
    std::string Import(const WorkspacePtr& target, const std::string& text, Oid folder = 0,
                       PackageNameClash clash = kPackageRenameClashes) {
        EmbeddedPackageService service;
        std::string message;
        EXPECT_EQ(service.Import(target, text, std::int32_t{clash}, folder, 0, message), S_OK)
            << LastError();
        return message;
    }

    // The one object of the store with the name.
    static Oid Only(WorkspaceStore& store, const std::string& name) {
        std::vector<ObjectRecord> found = store.Objects().FindByName(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found.front().oid;
    }

    // A value as it reads in any workspace: case by name, references by the name of the
    // object they refer to.
    using PortableValue = std::tuple<std::string, std::string, int, std::string, std::string,
                                     std::string, std::string, std::string, std::string>;
    static std::vector<PortableValue> PortableValues(WorkspaceStore& store, Oid oid) {
        std::vector<CaseId> cases;
        for (const CaseInfo& info : store.Cases().List()) {
            cases.push_back(info.id);
        }
        std::vector<PortableValue> values;
        for (const ValueRecord& record : store.Attributes().Read(oid, cases)) {
            if (record.attribute == "DisplayName") {
                continue;
            }
            const AttributeValue& value = record.value;
            std::string referenced =
                value.reference ? store.Objects().Get(value.reference).name : std::string();
            values.emplace_back(record.attribute, store.Cases().Get(record.caseId).name,
                                record.index.value_or(-1), value.data, value.unit, value.prefix,
                                value.postfix, value.substitution, referenced);
        }
        std::sort(values.begin(), values.end());
        return values;
    }

    // The member names of a container, in order.
    static std::vector<std::string> MemberNames(WorkspaceStore& store, Oid container) {
        std::vector<std::string> names;
        for (const ObjectRecord& member : store.Folders().Members(container)) {
            names.push_back(member.name);
        }
        return names;
    }

    std::shared_ptr<EmbeddedWorkspace> second;
    WorkspacePtr secondWorkspace;
};

} // namespace workspace_server
