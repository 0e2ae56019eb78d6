#pragma once

#include "platform/variant_array.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The two forms in which the object commands hand OIDs to the document.
namespace oid_selection {

// "<Select><Option Value="%d" />...</Select>", one option per OID in the given order.
std::string SelectionText(const std::vector<std::int32_t>& oids);

// A one-dimensional array of 32-bit integer OIDs with lower bound 1.
std::unique_ptr<platform::VariantArray> OidArray(const std::vector<std::int32_t>& oids);

} // namespace oid_selection
