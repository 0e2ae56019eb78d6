// Hostile values through every name and value a user types, sent to the real embedded
// server and read back through its replies.
#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/variant_array.h"
#include "platform/xml.h"
#include "tests/hostile_input/hostile_values.h"
#include "tests/support/workspace_fixture.h"
#include "tests/workspace_services/workspace_fingerprint.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/services/objects/embedded_object_services.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace hostile_input {
namespace {

using test_support::WorkspaceFingerprint;
using workspace_server::Oid;

// An attribute message as the document sends it: the value escaped into a String element
// of the case "Design".
std::string AttributeMessage(Oid oid, const std::string& attribute, const std::string& value) {
    return "<?xml version=\"1.0\"?><Attributes OID=\"" + std::to_string(oid) +
           "\" ClassView=\"\"><Case Name=\"Design\"><Attribute Name=\"" + attribute +
           "\" DataType=\"String\" Multiplicity=\"1\"><String Data=\"" +
           platform::EscapeXmlAttribute(value) + "\" IsSet=\"1\"/></Attribute></Case></Attributes>";
}

// Each entry point pairs one way of sending a typed value to the embedded server with the rule
// that decides whether that value must be kept. Check runs one pair on one value, and the test
// runs every pair on every value.
class TypedTextTest : public test_support::DemoWorkspaceFixture {
protected:
    // What an entry point does with one value: its code, and on success the text the
    // server's reply gives back for it.
    struct Outcome {
        // Starts as E_FAIL, so an Outcome built without a code counts as a failure; readBack is
        // left empty whenever the call failed.
        HRESULT hr = E_FAIL;
        std::string readBack;
    };
    struct EntryPoint {
        const char* name;
        std::function<Outcome(const std::string&)> send;
        // True means the value must come back byte for byte; false means the call must fail, set a
        // message and leave the workspace fingerprint unchanged.
        std::function<bool(const std::string&)> accepts;
    };

    // The value of the attribute in the case "Design" as GetObjectAttributes gives it.
    std::string AttributeReply(Oid oid, const std::string& attribute) {
        platform::VariantArray cases(1);
        std::string reply;
        HRESULT hr = folders->GetObjectAttributes(workspace, oid, "", true, false, true, true,
                                                  false, "SI", "", "", "", cases, true, reply);
        EXPECT_EQ(hr, S_OK) << LastError();
        pugi::xml_document document;
        EXPECT_TRUE(platform::LoadXml(reply, document)) << reply.substr(0, 200);
        // DisplayName is taken from whichever Case holds it, while any other attribute is taken
        // only under Design. This way a Service value of another case is never read back in place
        // of the one just written.
        for (pugi::xml_node node : document.document_element().children("Case")) {
            for (pugi::xml_node element : node.children("Attribute")) {
                if (attribute == element.attribute("Name").value() &&
                    (attribute == "DisplayName" ||
                     std::string("Design") == node.attribute("Name").value())) {
                    return element.attribute("Data").value();
                }
            }
        }
        // A visible marker rather than an empty string, so a failure shows that no matching
        // attribute was found.
        return "<missing>";
    }

    // Reads the name through GetObjectName, a separate call from the one that created the object,
    // so the check covers the stored text and not only the request.
    std::string NameReply(Oid oid) {
        std::string name;
        EXPECT_EQ(objects->GetObjectName(workspace, oid, name), S_OK) << LastError();
        return name;
    }

    // The name of the folder as the parent's GetSubFolders reply gives it (0: the root).
    std::string SubFolderName(Oid parent, Oid oid) {
        std::string reply;
        EXPECT_EQ(folders->GetSubFolders(workspace, parent, 1, reply), S_OK) << LastError();
        pugi::xml_document document;
        EXPECT_TRUE(platform::LoadXml(reply, document));
        // Only the numeric oid enters the XPath, so the hostile name itself is never parsed as
        // part of the query.
        pugi::xpath_node found =
            document.select_node(("//Folder[@OID='" + std::to_string(oid) + "']").c_str());
        return found ? found.node().attribute("Name").value() : "<missing>";
    }

    std::vector<EntryPoint> EntryPoints();
    void Check(const EntryPoint& entry, const HostileValue& value);

    std::shared_ptr<IVXFolderServices> folders =
        std::make_shared<workspace_server::EmbeddedFolderServices>();
    std::shared_ptr<IVXObjectServices> objects =
        std::make_shared<workspace_server::EmbeddedObjectServices>();
};

std::vector<TypedTextTest::EntryPoint> TypedTextTest::EntryPoints() {
    // New names use FitsTypedName, case names use FitsTypedName with 64 as the second argument,
    // and renames and string values need only FitsXmlText.
    auto name = [](const std::string& text) { return FitsTypedName(text); };
    auto caseName = [](const std::string& text) { return FitsTypedName(text, 64); };
    auto anyText = [](const std::string& value) { return FitsXmlText(value); };
    // Looked up by name only once, here, because the rename entry point changes the pump's
    // DisplayName; later entries reach the same object through the captured oid.
    Oid pump = OidOf("P-101A"); // renamed below: found once
    return {
        {"ObjectCreate",
         [this](const std::string& text) {
             std::int32_t oid = 0;
             HRESULT hr = objects->ObjectCreate(workspace, "Motor", text, oid);
             return Outcome{hr, Succeeded(hr) ? NameReply(oid) : ""};
         },
         name},
        // A rename keeps any text a message can carry, as a value does (blank and tabs
        // included), unlike a name given to a new object.
        {"rename through DisplayName",
         [this, pump](const std::string& text) {
             HRESULT hr = folders->SetObjectAttributes(AttributeMessage(pump, "DisplayName", text),
                                                       workspace);
             return Outcome{hr, Succeeded(hr) ? AttributeReply(pump, "DisplayName") : ""};
         },
         anyText},
        {"NewFolder",
         [this](const std::string& text) {
             std::int32_t oid = 0;
             // Parent 0 is the root, which is why SubFolderName(0, oid) looks for the new folder
             // among the root's subfolders.
             HRESULT hr = folders->NewFolder("Folder", text, 0, workspace, oid);
             return Outcome{hr, Succeeded(hr) ? SubFolderName(0, oid) : ""};
         },
         name},
        {"CreateGlobalCase",
         [this](const std::string& text) {
             std::int32_t caseId = 0;
             HRESULT hr = objects->CreateGlobalCase(workspace, text, caseId);
             // The case name is read straight from the store rather than from a server reply.
             return Outcome{hr, Succeeded(hr) ? Store().Cases().Get(caseId).name : ""};
         },
         caseName},
        {"string value in a case",
         [this, pump](const std::string& text) {
             HRESULT hr =
                 folders->SetObjectAttributes(AttributeMessage(pump, "Service", text), workspace);
             return Outcome{hr, Succeeded(hr) ? AttributeReply(pump, "Service") : ""};
         },
         anyText},
        {"paste data from another workspace",
         [this, pump](const std::string& text) {
             // Only the source workspace name is hostile: the target is the root folder and the
             // object is the pump. Since accepts is always false, every value here must be
             // refused, so readBack stays empty.
             std::string request =
                 "<PasteObjects ToFolderOID=\"" + std::to_string(Store().RootFolder()) +
                 "\" PasteType=\"1\"><PasteData FromWorkspace=\"" +
                 platform::EscapeXmlAttribute(text) + "\" FromFolderOID=\"0\"><Object OID=\"" +
                 std::to_string(pump) + "\"/></PasteData></PasteObjects>";
             return Outcome{folders->PasteObjects(request, workspace), ""};
         },
         [](const std::string&) { return false; }},
        {"saved filter name",
         [this](const std::string& text) {
             std::string reply;
             // Here too every value must be refused. The reply is kept as readBack only so that an
             // unexpected success shows what came back.
             return Outcome{folders->GetFolderContents(workspace, 0, "", text, reply), reply};
         },
         [](const std::string&) { return false; }},
    };
}

// Either the value reads back exactly, or the call fails with a message and writes nothing.
void TypedTextTest::Check(const EntryPoint& entry, const HostileValue& value) {
    SCOPED_TRACE(std::string(entry.name) + " <- " + Describe(value));
    // Taken before the call because state carries over between calls. A value accepted earlier,
    // such as a new DisplayName, has already changed the workspace, so the comparison must be per
    // call.
    WorkspaceFingerprint before = WorkspaceFingerprint::Of(Store());
    Outcome outcome = entry.send(value.text);
    if (entry.accepts(value.text)) {
        ASSERT_EQ(outcome.hr, S_OK) << LastError();
        // An exact comparison inside EXPECT_TRUE rather than EXPECT_EQ. This keeps a failure
        // report to the first 80 bytes and the length, instead of printing values that may be huge
        // or hold control bytes.
        EXPECT_TRUE(outcome.readBack == value.text)
            << "read back as " << outcome.readBack.substr(0, 80) << " (" << outcome.readBack.size()
            << " bytes)";
        return;
    }
    // The refusal path: a failing code, a non-empty LastError, and a workspace identical to the
    // snapshot taken before the call.
    EXPECT_TRUE(Failed(outcome.hr)) << "accepted, read back as " << outcome.readBack.substr(0, 80);
    EXPECT_FALSE(LastError().empty()) << "a failure without a message";
    EXPECT_EQ(WorkspaceFingerprint::Of(Store()), before) << "a refused value changed the workspace";
}

TEST_F(TypedTextTest, EveryValueIsKeptExactlyOrRefusedWithAMessage) {
    for (const EntryPoint& entry : EntryPoints()) {
        for (const HostileValue& value : HostileValues()) {
            Check(entry, value);
        }
    }
}

// A message may carry characters by reference: one a name or value cannot hold must be
// refused, never cut short or stored in its place.
TEST_F(TypedTextTest, CharacterReferencesThatNoTextMayHoldAreRefused) {
    // NUL written in decimal and in hex, a lone surrogate and a code point past U+10FFFF; XML text
    // can hold none of them.
    const char* references[] = {"&#0;", "&#x0;", "&#xD800;", "&#x110000;"};
    Oid pump = OidOf("P-101A");
    for (const char* attribute : {"DisplayName", "Service"}) {
        for (const char* reference : references) {
            SCOPED_TRACE(std::string(attribute) + " holding " + reference);
            // Built by hand instead of through AttributeMessage, since escaping would turn the
            // ampersand into &amp; and the reference would arrive as plain text. The a and b
            // around the reference make a value cut short at it, or stored with a replacement,
            // differ from any accepted form.
            std::string message = "<Attributes OID=\"" + std::to_string(pump) +
                                  "\"><Case Name=\"Design\"><Attribute Name=\"" + attribute +
                                  "\" DataType=\"String\"><String Data=\"a" + reference +
                                  "b\" IsSet=\"1\"/></Attribute></Case></Attributes>";
            WorkspaceFingerprint before = WorkspaceFingerprint::Of(Store());
            HRESULT hr = folders->SetObjectAttributes(message, workspace);
            // Read back only for the failure message; the test asserts the refusal, not the reply.
            std::string stored = AttributeReply(pump, attribute);
            EXPECT_TRUE(Failed(hr)) << "stored as " << stored;
            EXPECT_FALSE(LastError().empty());
            EXPECT_EQ(WorkspaceFingerprint::Of(Store()), before);
        }
    }
}

} // namespace
} // namespace hostile_input
