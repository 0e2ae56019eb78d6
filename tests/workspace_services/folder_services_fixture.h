#pragma once

#include "platform/variant_array.h"
#include "platform/xml.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace test_support {

// The demo workspace with the embedded folder services, and the small readings the
// folder tests share.
class FolderServicesFixture : public DemoWorkspaceFixture {
protected:
    using Oid = workspace_server::Oid;

    static platform::VariantArray OidArray(std::initializer_list<Oid> oids) {
        platform::VariantArray array(1);
        for (Oid oid : oids) {
            array.Append(platform::Variant(oid));
        }
        return array;
    }

    // The reply loaded strictly; a reply that is not one well-formed document fails.
    static void Load(const std::string& reply, pugi::xml_document& document) {
        platform::XmlLoadResult loaded = platform::LoadXml(reply, document);
        ASSERT_TRUE(loaded) << loaded.error << "\n" << reply;
    }

    Oid Root() { return Store().RootFolder(); }

    // The names of a folder's members in filing order.
    std::vector<std::string> MemberNames(Oid folder) {
        std::vector<std::string> names;
        for (const auto& member : Store().Folders().Members(folder)) {
            names.push_back(member.name);
        }
        return names;
    }

    bool IsFiled(Oid folder, Oid member) { return Store().Folders().Contains(folder, member); }
    bool Exists(Oid oid) { return Store().Objects().Exists(oid); }

    // A new object of the class filed in the given folders, made through the stores.
    Oid Make(const std::string& className, const std::string& name,
             std::initializer_list<Oid> folders, const std::string& owner = {}) {
        workspace_server::ChangeAuthor author = Author();
        if (!owner.empty()) {
            author.user = owner;
        }
        Oid oid = Store().Objects().Create({className, name}, author);
        for (Oid folder : folders) {
            Store().Folders().Add(folder, oid);
        }
        return oid;
    }

    std::shared_ptr<IVXFolderServices> services =
        std::make_shared<workspace_server::EmbeddedFolderServices>();
};

} // namespace test_support
