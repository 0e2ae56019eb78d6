#pragma once

#include "workspace_server/services/methods/built_in_method.h"

#include <memory>
#include <string_view>
#include <vector>

namespace workspace_server {

class ClassModel;

// The methods and rules the server offers: "Vessel volume", "Pump hydraulic power", the
// rule "Required attributes" and "SumComponentsAll", which reports and writes nothing.
class MethodCatalog {
public:
    MethodCatalog();

    const std::vector<std::unique_ptr<BuiltInMethod>>& All() const { return methods_; }
    // By name, without regard to letter case; null when unknown.
    BuiltInMethod* Find(std::string_view name) const;
    // Those that run on objects of the class: methods first, then rules, each in catalog order.
    std::vector<BuiltInMethod*> ApplicableTo(ClassModel& classes, std::string_view className) const;

private:
    std::vector<std::unique_ptr<BuiltInMethod>> methods_;
};

} // namespace workspace_server
