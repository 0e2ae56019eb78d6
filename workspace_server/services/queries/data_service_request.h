#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace workspace_server {

class QueryStop;
class WorkspaceStore;

// A request to the data service, read strictly: a "Query" (read-only, may run on a worker
// with a connection of its own) or a "Change" (writes: runs on the user-interface
// thread's connection). Anything else is E_INVALIDARG.
class DataServiceRequest {
public:
    enum class Kind { Query, Change };

    static std::shared_ptr<const DataServiceRequest> Read(std::string_view text);

    Kind GetKind() const { return kind_; }
    pugi::xml_node Root() const { return document_.document_element(); }

private:
    pugi::xml_document document_;
    Kind kind_ = Kind::Query;
};

// Plans and runs a "Query" element on the store in one read transaction, writing its
// reply into `reply`. The stop is asked inside long statements too; a stopped query
// fails with E_ABORT and the stop's message.
void ExecuteQuery(WorkspaceStore& store, const pugi::xml_node& query, const QueryStop& stop,
                  std::string& reply);

} // namespace workspace_server
