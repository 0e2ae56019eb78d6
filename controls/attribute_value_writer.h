#pragma once

#include "platform/hresult.h"

#include <pugixml.hpp>
#include <string>

class IVXFieldFormatter;

// Writes an edited value into the attribute XML of a cell: `IsSet`, `Data` and, for typed
// text, `Prefix`, `Postfix` and `Substitution`, on the attribute element or, for an
// element row of a vector (`Multiplicity` "x"), on the single element inside `Vector`.
class AttributeValueWriter {
public:
    // False when the text is not one `Attribute` element.
    bool Load(const std::string& cellXml);

    std::string DataType() const;

    // Typed text of an edit: "Real" and "Integer" go through the formatter, which finds
    // the number and its descriptive words; other types keep the text as it is. Fails
    // (nothing written) when the formatter refuses the text or is missing.
    HRESULT WriteTypedText(const std::string& text, IVXFieldFormatter* formatter);
    // A choice of a drop-down list; "<Clear>" clears the value.
    void WriteChoice(const std::string& choice);
    // A picked date, as its automation date number.
    void WriteDate(double dateNumber);

    std::string Xml() const;

    // "%f" of a number, whatever the process locale.
    static std::string FormatFixed(double value);

    static constexpr const char* kClearChoice = "<Clear>";

private:
    pugi::xml_node ValueElement() const;
    void SetValue(bool isSet, const std::string& data);

    pugi::xml_document document;
    pugi::xml_node attribute;
};
