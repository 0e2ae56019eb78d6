#pragma once

#include "platform/variant.h"
#include "workspace_server/model/object_record.h"

#include <string>

namespace workspace_server {

struct ServiceContext;

// A method computes values of one object and writes them back; a rule checks objects and
// reports what it finds through the workspace's events, changing nothing.
enum class MethodKind { Method, Rule };

// One of the server's own methods or rules, run on an object by the method selector.
class BuiltInMethod {
public:
    virtual ~BuiltInMethod() = default;

    virtual std::string Name() const = 0;
    virtual std::string Description() const = 0;
    virtual MethodKind Kind() const = 0;
    // The class whose objects (and those of derived classes) it runs on.
    virtual std::string AppliesTo() const = 0;
    // Runs inside the operation's transaction (a write transaction for a method, a read
    // transaction for a rule); any failure is thrown and changes nothing.
    virtual platform::Variant Run(ServiceContext& context, const ObjectRecord& object) = 0;
};

} // namespace workspace_server
