#pragma once

#include "platform/variant.h"

#include <optional>
#include <string>

// Variants as the text that XML carries, and back. The text is the same in every
// locale: numbers always use "." as decimal point and never group digits. Failures
// are thrown as VXComException with the error document left on the thread.
namespace VariantUtil {

// The XML text of a value; no text for null. E_INVALIDARG for objects and for kinds
// without an XML form (empty included).
std::optional<std::string> FormatForXML(const platform::Variant& value);

// "0", "1" and, in any letter case, "false", "true", "no", "yes", "off", "on".
// Anything else, a null text included, fails with E_FAIL.
bool ParseBool(const char* text);

// The leading number of an XML text; NaN when the text is null, empty or not a number.
double ParseDouble(const char* text);

// Converts the value in place to `target` by the XML rules: empty and null become
// null, so does an empty text; texts are parsed leniently (a leading integer, a
// leading number, a boolean word); other values take the platform's conversion.
void ChangeTypeForXML(platform::Variant& value, platform::VarType target);

} // namespace VariantUtil
