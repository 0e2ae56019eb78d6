#pragma once

#include "workspace_server/model/model_types.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace workspace_server {

// The pairs a retrieve's correlation names: the n-th item OID (a ReleasedOID) with the
// n-th target OID (0: create the object). Both texts are decimal numbers joined by ",";
// an empty correlation names no pairs. Lists of different lengths, a number that does not
// read and an item named twice are E_INVALIDARG.
class RetrieveCorrelation {
public:
    static RetrieveCorrelation Parse(const std::vector<std::string>& texts);

    bool IsAutomatic() const { return automatic_; }
    const std::map<std::int64_t, Oid>& Targets() const { return targets_; }

private:
    bool automatic_ = true;
    std::map<std::int64_t, Oid> targets_; // ReleasedOID: target
};

} // namespace workspace_server
