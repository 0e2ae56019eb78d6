// Requests with a document type that declares entities ("billion laughs", an external
// file) given to every entry point of the server that reads XML: none may expand them,
// read the file, hang or grow the process.
#include "platform/error_info.h"
#include "platform/variant_array.h"
#include "tests/workspace_services/data_service_fixture.h"
#include "tests/workspace_services/workspace_fingerprint.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace hostile_input {
namespace {

using test_support::WorkspaceFingerprint;
using workspace_server::Oid;

// Ten entities, each ten of the one before: "&lol9;" would be 10^9 "lol"s.
std::string BillionLaughs() {
    // Level 0 is the text itself, and each later level is ten references to the level below. For
    // example, level 1 is "&lol0;" ten times, 60 characters. The declarations therefore stay a few
    // kilobytes while "&lol9;" would expand a billionfold.
    std::string declarations = "<!ENTITY lol0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        std::string previous = "&lol" + std::to_string(level - 1) + ";";
        std::string body;
        for (int i = 0; i < 10; ++i) {
            body += previous;
        }
        declarations += "<!ENTITY lol" + std::to_string(level) + " \"" + body + "\">";
    }
    return declarations;
}

// A document of the root element, its attributes holding `reference` (where a value is
// read) and its content, behind a document type declaring `declarations`.
std::string WithDoctype(const std::string& root, const std::string& declarations,
                        const std::string& body) {
    // The document type is named after the request's root element, so a reader sees a well-formed
    // declaration for the very element that follows it.
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [" + declarations + "]>\n" + body;
}

// ru_maxrss is the peak resident size of the process and never falls. A difference between two
// readings shows only new growth during the call; growth that stays below the earlier peak does
// not show.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class EntityDeclarationTest : public test_support::DataServiceFixture {
protected:
    // One way of sending XML to the server. root must name the element that request opens with,
    // because WithDoctype declares that name.
    struct EntryPoint {
        const char* name;
        const char* root;
        // The request with `value` where the entry point reads a value.
        std::function<std::string(const std::string& value)> request;
        std::function<HRESULT(const std::string& request)> send;
    };

    std::vector<EntryPoint> EntryPoints();
    void Check(const EntryPoint& entry, const std::string& declarations,
               const std::string& reference);

    // The data service reports failures through an Ending rather than error info. Publishing its
    // error document as error info lets LastError() read the message the same way it does for the
    // other entry points.
    HRESULT RunDataService(const std::string& request) {
        Ending ending = Run(request);
        platform::SetErrorInfo(platform::ErrorObject::Create("", ending.errorDocument));
        return ending.state == kDataServiceCallCompleted ? S_OK : ending.error;
    }

    // These folder services are shared by the lambdas of four of the entry points, which call
    // through this pointer.
    std::shared_ptr<IVXFolderServices> folders =
        std::make_shared<workspace_server::EmbeddedFolderServices>();
};

std::vector<EntityDeclarationTest::EntryPoint> EntityDeclarationTest::EntryPoints() {
    // The pump's oid and the root folder are looked up once and copied into the request builders,
    // so each request points at existing objects.
    std::string pump = std::to_string(OidOf("P-101A"));
    std::string root = std::to_string(Store().RootFolder());
    // The data service sender is shared by the query and the change entries.
    auto data = [this](const std::string& text) { return RunDataService(text); };
    return {
        {"data service query", "Query",
         [](const std::string& v) {
             return "<Query Class=\"Object\"><Where><Condition Field=\"Name\" "
                    "Operator=\"Contains\" Value=\"" +
                    v + "\"/></Where></Query>";
         },
         data},
        {"data service change", "Change",
         [](const std::string& v) {
             return "<Change><NewFolder Parent=\"0\" Name=\"" + v + "\"/></Change>";
         },
         data},
        {"SetObjectAttributes", "Attributes",
         [pump](const std::string& v) {
             return "<Attributes OID=\"" + pump +
                    "\"><Case Name=\"Design\"><Attribute Name=\"Service\" DataType=\"String\">"
                    "<String Data=\"" +
                    v + "\" IsSet=\"1\"/></Attribute></Case></Attributes>";
         },
         [this](const std::string& text) { return folders->SetObjectAttributes(text, workspace); }},
        {"PasteObjects", "PasteObjects",
         [pump, root](const std::string& v) {
             // The hostile reference is put into FromWorkspace, the one value of this request that
             // is read as text.
             return "<PasteObjects ToFolderOID=\"" + root +
                    "\" PasteType=\"1\"><PasteData FromWorkspace=\"" + v +
                    "\" FromFolderOID=\"0\"><Object OID=\"" + pump +
                    "\"/></PasteData></PasteObjects>";
         },
         [this](const std::string& text) { return folders->PasteObjects(text, workspace); }},
        {"column request", "Columns",
         [](const std::string& v) {
             return "<Columns><Column ColID=\"1\" Type=\"" + v + "\"/></Columns>";
         },
         [this](const std::string& text) {
             std::string reply;
             // The reply is thrown away; only the result code and the error info are checked.
             return folders->GetFolderContents(workspace, 0, text, "", reply);
         }},
        {"package import", "Package",
         [](const std::string& v) {
             return "<Package Version=\"1\"><Objects><Object ID=\"1\" Class=\"Motor\" Name=\"" + v +
                    "\"/></Objects></Package>";
         },
         [this](const std::string& text) {
             workspace_server::EmbeddedPackageService service;
             std::string message;
             return service.Import(workspace, text, platform::Variant(std::int32_t{0}), 0, 0,
                                   message);
         }},
    };
}

// The request is refused quickly with a message, changes nothing and costs no memory.
void EntityDeclarationTest::Check(const EntryPoint& entry, const std::string& declarations,
                                  const std::string& reference) {
    // The trace names the entry point and the reference, so a failure says which of the
    // combinations went wrong.
    SCOPED_TRACE(std::string(entry.name) + " with " + reference);
    // The whole store is fingerprinted before the call, so any change a refused request made shows
    // up at the end.
    WorkspaceFingerprint before = WorkspaceFingerprint::Of(Store());
    long peakBefore = PeakKilobytes();
    auto start = std::chrono::steady_clock::now();
    // The reference lands where the request reads a value. For example, the query's Value
    // attribute becomes "&lol9;", so the reader meets the entity where it would have to expand it.
    HRESULT hr = entry.send(WithDoctype(entry.root, declarations, entry.request(reference)));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(Failed(hr));
    std::string message = LastError();
    EXPECT_FALSE(message.empty());
    // The file named by the external entity begins with "root:" on common Unix systems. A message
    // holding that text means the file was read and echoed back.
    EXPECT_EQ(message.find("root:"), std::string::npos) << "the file was read: " << message;
    EXPECT_LT(took, std::chrono::seconds(2));
    // The limit is 64 * 1024 kilobytes, about 64 MiB, far below what expanding "&lol9;" would
    // take.
    EXPECT_LT(PeakKilobytes() - peakBefore, 64 * 1024) << "the entity was expanded";
    EXPECT_EQ(WorkspaceFingerprint::Of(Store()), before);
}

TEST_F(EntityDeclarationTest, DeclaredEntitiesAreNeverExpanded) {
    // Each pair holds the declarations and the reference placed in the value. The third pair
    // declares an external parameter entity and uses it inside the document type, then refers to
    // an entity that nothing declares.
    const std::pair<std::string, std::string> documents[] = {
        {BillionLaughs(), "&lol9;"},
        {"<!ENTITY file SYSTEM \"file:///etc/passwd\">", "&file;"},
        {"<!ENTITY % remote SYSTEM \"http://127.0.0.1:9/x.dtd\"> %remote;", "&undeclared;"},
    };
    for (const EntryPoint& entry : EntryPoints()) {
        for (const auto& [declarations, reference] : documents) {
            Check(entry, declarations, reference);
        }
    }
}

// A document type whose declarations nobody uses is only skipped: the request reads as it
// would without it. One whose declarations refer to entities is refused even unused, as a
// reference the reader does not know anywhere in a message is.
TEST_F(EntityDeclarationTest, AnUnusedDeclarationIsSkippedOrRefusedNeverExpanded) {
    std::string request = "<Query Class=\"Object\"><Where><Condition Field=\"Name\" "
                          "Operator=\"Equals\" Value=\"P-101A\"/></Where></Query>";
    // The same query without a document type gives the response that the accepted cases must match
    // byte for byte.
    Ending plain = Run(request);
    ASSERT_EQ(plain.state, kDataServiceCallCompleted) << plain.errorDocument;
    // The flag says whether the declared request must still succeed. The first two declare
    // entities that nothing uses and are accepted; the billion laughs declarations are refused
    // with E_INVALIDARG, still inside the time limit.
    const std::pair<std::string, bool> cases[] = {
        {"<!ENTITY e \"x\"><!ELEMENT Query ANY>", true},
        {"<!ENTITY file SYSTEM \"file:///etc/passwd\">", true},
        {BillionLaughs(), false},
    };
    for (const auto& [declarations, accepted] : cases) {
        // Only the first 60 characters are traced, because the billion laughs declarations are
        // long.
        SCOPED_TRACE(declarations.substr(0, 60));
        auto start = std::chrono::steady_clock::now();
        Ending declared = Run(WithDoctype("Query", declarations, request));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        if (accepted) {
            ASSERT_EQ(declared.state, kDataServiceCallCompleted) << declared.errorDocument;
            EXPECT_EQ(declared.response, plain.response);
        } else {
            EXPECT_EQ(declared.state, kDataServiceCallFailed);
            EXPECT_EQ(declared.error, E_INVALIDARG) << declared.errorDocument;
        }
    }
}

} // namespace
} // namespace hostile_input
