#pragma once

#include "workspace_server/model/object_record.h"

#include <string>

namespace workspace_server {

struct ServiceContext;

// The values a method reads and writes for one object, in the workspace's default case
// (the design basis). A quantity is a Real value converted to the unit asked for; a
// missing value, a substitution ("TBD") or a value of zero or less is a missing input:
// E_FAIL naming the method, the object and the attribute (by its display name).
class MethodInputs {
public:
    MethodInputs(ServiceContext& context, const ObjectRecord& object, std::string methodName);

    double PositiveQuantity(const std::string& attribute, const std::string& unit);
    // Writes a Real value in the unit, with the user as the author of its history.
    void WriteQuantity(const std::string& attribute, double value, const std::string& unit);

    const std::string& CaseName() const { return caseName_; }

private:
    [[noreturn]] void Missing(const std::string& attribute, const std::string& why);

    ServiceContext& context_;
    const ObjectRecord& object_;
    std::string methodName_;
    CaseId caseId_ = 0;
    std::string caseName_;
};

// The value rounded to five significant digits, the precision the inputs carry.
double RoundToSignificantDigits(double value);

} // namespace workspace_server
