#pragma once

#include <string>
#include <vector>

struct VXComException;
namespace pugi {
class xml_attribute;
}

// One enumeration open for extension: its name and the whole XML of its element, which
// the dialog keeps with the combo entry and refills the option list from.
struct OpenEnumeration {
    std::string name;
    std::string xml;
};

struct OpenEnumerationsReply {
    bool modifyEnumerations = false;
    std::vector<OpenEnumeration> enumerations;
};

struct EnumerationOption {
    std::string text;
    bool isExtension = false;
};

// The readers of the enumeration replies. Text that is not XML raises a failure in `scope`;
// a well-formed reply of another shape simply lists nothing.
namespace enumeration_reply {

// A boolean attribute as the server writes it: only a true value counts, a missing one is false.
bool Flag(const pugi::xml_attribute& attribute);

OpenEnumerationsReply ParseOpenEnumerations(const std::string& reply, VXComException& scope);
std::vector<EnumerationOption> ParseOptions(const std::string& enumerationXml,
                                            VXComException& scope);
// The text of "Enumeration Option Usage Results" for the usage reply of `option`.
std::string UsageReport(const std::string& reply, const std::string& option, VXComException& scope);

} // namespace enumeration_reply
