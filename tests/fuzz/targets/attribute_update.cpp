// The server's attribute update message, read and applied to the demo workspace in a
// transaction that is rolled back: a malformed message is E_INVALIDARG, never a crash.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "workspace_server/services/attributes/attribute_update_reader.h"
#include "workspace_server/services/attributes/attribute_update_writer.h"
#include "workspace_server/services/core/service_operation.h"

namespace {

using workspace_server::AttributeUpdate;

// Checks the reader's output before anything is applied. A Vector update's values must carry
// indexes 0, 1, 2 and so on, matching their positions. An Element update must hold exactly one
// value with its index set.
void CheckShape(const workspace_server::AttributeMessage& message) {
    for (const AttributeUpdate& update : message.updates) {
        if (update.kind == AttributeUpdate::Kind::Vector) {
            for (std::size_t i = 0; i < update.values.size(); ++i) {
                // An optional index that is empty compares unequal to any int, so a vector value
                // without an index also breaks the check.
                fuzz::Check(update.values[i].index == static_cast<int>(i),
                            "a whole vector holds its elements in index order from 0");
            }
        }
        if (update.kind == AttributeUpdate::Kind::Element) {
            fuzz::Check(update.values.size() == 1 && update.values[0].index.has_value(),
                        "an element update holds one value with its index");
        }
    }
}

int FuzzAttributeUpdate(const std::uint8_t* data, std::size_t size) {
    // Parsing, reading and applying all run inside the rolled-back transaction. A StorageError
    // from any step ends the input quietly, and no change carries over to the next input.
    fuzz::RunRolledBack([&](workspace_server::ServiceContext& context) {
        pugi::xml_document document;
        workspace_server::ParseRequest(fuzz::Text(data, size), document);
        workspace_server::AttributeMessage message =
            workspace_server::AttributeUpdateReader::Read(document);
        CheckShape(message);
        workspace_server::AttributeUpdateWriter(context.store, context.author).Apply(message);
    });
    return 0;
}

} // namespace

// Registered as attribute_update, the name that the corpus and regressions folders must use.
EXPLORER_FUZZ_TARGET(attribute_update, FuzzAttributeUpdate);
