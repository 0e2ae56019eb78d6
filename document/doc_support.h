#pragma once

#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/variant_array.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace document_support {

// A server interface the session must hold; E_POINTER when it does not.
template <class Interface>
Interface& Require(VXComException& scope, const std::shared_ptr<Interface>& held) {
    if (!held) {
        scope.Raise(VX_HERE, E_POINTER);
    }
    return *held;
}

// An OID array as the document builds it: lower bound 1, one 32-bit integer per OID.
std::shared_ptr<platform::VariantArray> MakeOidArray(const std::vector<std::int32_t>& oids);

// Each element of a caller's array as a 32-bit integer; a failed conversion throws ComError.
std::vector<std::int32_t> ReadOidArray(const platform::VariantArray& oids);

// The OIDs of an OID list text: the `Value` of each child of the document element (a
// non-number gives 0). Empty when the text cannot be loaded or has no document element.
std::vector<std::int32_t> ReadOidList(const std::string& oidList);

// The request of a paste into a folder: the items (the paste data) exactly as given,
// wrapped in a "PasteObjects" element naming the target and the drop effect.
std::string PasteRequest(std::int32_t targetFolderOid, std::int32_t pasteType,
                         const std::string& items);

} // namespace document_support
