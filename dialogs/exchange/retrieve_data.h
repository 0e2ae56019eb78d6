#pragma once

#include <string>

class CClassIconChooser;
class CRetrieveCorrelation;
struct VXComException;

namespace retrieve_data {

// Reads a "RetrieveData" reply into `correlation`: its objects, each with its candidates, and
// the damaged releases; other children are ignored. Items are added as they are read, so a
// failure part way (raised in `scope`) leaves those before it.
void Parse(const std::string& reply, CClassIconChooser& icons, CRetrieveCorrelation& correlation,
           VXComException& scope);

} // namespace retrieve_data
