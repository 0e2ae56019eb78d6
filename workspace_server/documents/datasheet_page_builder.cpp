/*
 * Builds the XML pages of a datasheet from the object it describes. Build finds the first existing
 * "Describes" reference. Rows reads that object's values in the default case and turns each
 * visible attribute of its class into a Row, with a section from SectionOf and value text and unit
 * from ValueText. Each of the kPageCount pages then gets the same header attributes and the rows
 * of its own sections. Pages are always complete, even with no described object, so versions of a
 * datasheet compare page by page.
 */
#include "workspace_server/documents/datasheet_page_builder.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/documents/document_fields.h"
#include "workspace_server/model/workspace_store.h"

#include <map>
#include <pugixml.hpp>

namespace workspace_server {

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kProcess = "Process";
constexpr const char* kMechanical = "Mechanical";

// The view of equipment classes that lists their construction data.
constexpr std::string_view kMechanicalView = "Mechanical";

// Among real attributes, only these two dimensions count as mechanical; every other real goes to
// Process.
bool IsMechanicalDimension(std::string_view dimension) {
    return dimension == "Length" || dimension == "Mass";
}

// One value as a datasheet shows it: a substitution alone ("TBD"), else the number with its
// descriptive words ("approx 12.5 max").
// Numbers with the 15 significant digits the attribute replies give, so that a value
// stored as 55.00000000000001 reads 55.
std::string Words(const AttributeValue& value, bool isNumber) {
    // A substitution replaces the whole value, including its prefix and postfix.
    if (!value.substitution.empty()) {
        return value.substitution;
    }
    const std::string& stored = value.data;
    std::string number = stored;
    if (isNumber) {
        // Only real values are reformatted, and only when the whole stored text parses; anything
        // else is shown exactly as stored.
        if (std::optional<double> parsed = platform::ParseDoubleExact(stored)) {
            number = platform::FormatDouble(*parsed, 15);
        }
    }
    std::string text;
    // The cast gives all three pointers one type for the initializer list. Non-empty parts are
    // joined by single blanks: "approx", "12.5" and "" give "approx 12.5".
    for (const std::string* part :
         {&value.prefix, static_cast<const std::string*>(&number), &value.postfix}) {
        if (part->empty()) {
            continue;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += *part;
    }
    return text;
}

} // namespace

std::string DatasheetPageBuilder::SectionOf(std::string_view className,
                                            const AttributeDefinition& definition) {
    // Listing in the class's "Mechanical" view wins over the attribute's type. The view found is
    // used only if its name is exactly "Mechanical", and attribute names are compared with
    // platform::IEquals.
    if (std::optional<ClassView> view = store_.Classes().FindView(className, kMechanicalView);
        view && view->name == kMechanicalView) {
        for (const std::string& name : view->attributes) {
            if (platform::IEquals(name, definition.name)) {
                return kMechanical;
            }
        }
    }
    // Without a listing, reals go by dimension and all other types go to General.
    if (definition.type == DataType::Real) {
        return IsMechanicalDimension(definition.dimension) ? kMechanical : kProcess;
    }
    return kGeneral;
}

std::string DatasheetPageBuilder::UnitDisplay(std::string_view unitName) {
    if (unitName.empty()) {
        return {};
    }
    const Unit* unit = store_.Units().FindUnit(unitName);
    // A unit name the store does not know is shown as it is stored.
    return unit ? unit->displayName : std::string(unitName);
}

std::string DatasheetPageBuilder::ValueText(const AttributeDefinition& definition,
                                            const std::vector<AttributeValue>& values,
                                            std::string& unit) {
    unit.clear();
    if (values.empty()) {
        // With no value, a real attribute that has a dimension still shows that dimension's "SI"
        // unit, so the empty cell tells what unit is expected.
        if (definition.type == DataType::Real && !definition.dimension.empty()) {
            if (const Unit* shown = store_.Units().UnitFor("SI", definition.dimension)) {
                unit = shown->displayName;
            }
        }
        return {};
    }
    // The first value's unit becomes the row's unit. For values 10 "m" and 20 "mm", the unit
    // column shows the display name of "m" and the value reads "10, 20" followed by the display
    // name of "mm".
    std::string firstUnit = values.front().unit;
    unit = UnitDisplay(firstUnit);
    std::string text;
    for (const AttributeValue& value : values) {
        std::string element;
        if (definition.type == DataType::Object) {
            // A reference to an object that no longer exists yields an empty element, which still
            // gets its ", " separator.
            std::optional<ObjectRecord> held = store_.Objects().Find(value.reference);
            element = held ? held->name : std::string();
        } else {
            element = Words(value, definition.type == DataType::Real);
            // Elements of one vector stored in different units name their own.
            if (value.unit != firstUnit && !value.unit.empty()) {
                element += ' ' + UnitDisplay(value.unit);
            }
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += element;
    }
    return text;
}

std::vector<DatasheetPageBuilder::Row> DatasheetPageBuilder::Rows(Oid object) {
    const ObjectRecord record = store_.Objects().Get(object);
    const CaseId caseId = store_.Cases().Default().id;
    std::map<std::string, std::vector<AttributeValue>> values;
    // Only the default case is read. Values are grouped per attribute name in the order they are
    // read, so vector elements keep their order.
    for (ValueRecord& stored : store_.Attributes().Read(object, std::vector<CaseId>{caseId})) {
        values[stored.attribute].push_back(std::move(stored.value));
    }
    std::vector<Row> rows;
    for (const AttributeDefinition* definition : store_.Classes().Attributes(record.classId)) {
        // Hides the display-name attribute along with system, deprecated, association and binary
        // attributes.
        bool shown = definition->name != kDisplayNameAttribute && !definition->isSystem &&
                     !definition->isDeprecated && !definition->isAssociation &&
                     definition->type != DataType::Binary;
        if (!shown) {
            continue;
        }
        Row row;
        row.section = SectionOf(record.className, *definition);
        row.name = definition->name;
        row.label = definition->displayName.empty() ? definition->name : definition->displayName;
        // std::map lookup is exact, so a value is found only under the definition's name with the
        // same case.
        auto found = values.find(definition->name);
        row.value = ValueText(*definition,
                              found == values.end() ? std::vector<AttributeValue>{} : found->second,
                              row.unit);
        rows.push_back(std::move(row));
    }
    // General data first, then process data, then mechanical data; each in class order.
    std::vector<Row> ordered;
    // Three passes keep class order within each section. SectionOf returns only these three names,
    // so every row lands in exactly one pass.
    for (const char* section : {kGeneral, kProcess, kMechanical}) {
        for (const Row& row : rows) {
            if (row.section == section) {
                ordered.push_back(row);
            }
        }
    }
    return ordered;
}

std::vector<std::string> DatasheetPageBuilder::Build(Oid datasheet, std::string_view status,
                                                     std::string_view revision) {
    const ObjectRecord sheet = store_.Objects().Get(datasheet);
    DocumentFields fields(store_, datasheet);
    std::optional<ObjectRecord> described;
    // References to deleted objects are skipped. With none left, the rows stay empty, "Object" and
    // "Class" are empty and "ObjectOid" is "0".
    for (Oid oid : fields.References("Describes")) {
        if ((described = store_.Objects().Find(oid))) {
            break;
        }
    }
    std::vector<Row> rows = described ? Rows(described->oid) : std::vector<Row>{};
    const std::string caseName = store_.Cases().Default().name;

    std::vector<std::string> pages;
    // Both pages are always built, even with no rows for a page.
    for (int page = 1; page <= kPageCount; ++page) {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("DatasheetPage");
        auto set = [&root](const char* name, std::string_view value) {
            root.append_attribute(name).set_value(std::string(value).c_str());
        };
        set("Datasheet", sheet.name);
        set("DocumentNumber", fields.Text("DocumentNumber"));
        set("Template", fields.Text("DatasheetTemplate"));
        set("Page", std::to_string(page));
        set("Pages", std::to_string(kPageCount));
        set("Object", described ? described->name : std::string());
        set("ObjectOid", std::to_string(described ? described->oid : 0));
        set("Class",
            described ? store_.Classes().Get(described->classId).displayName : std::string());
        set("Case", caseName);
        set("Revision", revision);
        set("Status", status);
        for (const Row& row : rows) {
            // Page 2 takes exactly the Mechanical rows; page 1 takes all other rows.
            bool onThisPage = (row.section == kMechanical) == (page == 2);
            if (!onThisPage) {
                continue;
            }
            pugi::xml_node element = root.append_child("Row");
            element.append_attribute("Section").set_value(row.section.c_str());
            element.append_attribute("Name").set_value(row.name.c_str());
            element.append_attribute("Label").set_value(row.label.c_str());
            element.append_attribute("Value").set_value(row.value.c_str());
            element.append_attribute("Unit").set_value(row.unit.c_str());
        }
        // Each page is serialized as a document of its own.
        pages.push_back(platform::XmlToString(document));
    }
    return pages;
}

} // namespace workspace_server
