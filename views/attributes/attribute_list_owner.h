#pragma once

#include <QString>
#include <string>

// What the attribute list asks of the attributes view that holds it. A list outside an
// attributes view has no owner: it shows every case and repopulates nothing itself.
class IAttributeListOwner {
public:
    virtual ~IAttributeListOwner() = default;

    // The "Hidden non applicable cases are: ..." text, empty when every case is shown.
    virtual void SetHiddenCasesText(const QString& text) = 0;
    // The rows no longer match the server (a refused update, a cleared vector element):
    // the view asks for the attributes again, keeping the expanded rows.
    virtual void RepopulateKeepingExpansion() = 0;
};

// The options the attributes view asks the server with; the list keeps a copy for the
// object rows it expands later.
struct AttributeRequestOptions {
    bool showAll = false;
    bool showAssociations = false;
    bool showSystem = false;
    bool showDeprecated = false;
    bool useDefaultClassView = false;
    std::string unitSet = "SI";
    std::string classView;
};
