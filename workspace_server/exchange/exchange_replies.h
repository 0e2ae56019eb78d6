#pragma once

#include "workspace_server/model/object_record.h"

#include <optional>
#include <string>

namespace workspace_server {

class ExchangeHub;
struct ServiceContext;

// The XML replies of the exchange services (formats in PROTOCOL.md, "Exchange").
class ExchangeReplies {
public:
    ExchangeReplies(ServiceContext& context, ExchangeHub& hub);

    std::string UnreleasedDataSummary();
    std::string UnretrievedDataSummary();
    std::string RetrieveData(Oid folder);
    std::string Releases();

private:
    std::optional<ObjectRecord> GroupOf(Oid oid);

    ServiceContext& context_;
    ExchangeHub& hub_;
};

} // namespace workspace_server
