/*
 * Maps the column names a folder list asks for to fixed fields, and reads a fixed field of one
 * object into a cell of text and data type. FixedFieldNamed resolves a name once per column, and
 * ReadFixedField then fills the caller's cell for each row, overwriting its text in place.
 */
#include "workspace_server/services/folders/fixed_fields.h"

#include "platform/text.h"
#include "workspace_server/model/class_model.h"

#include <charconv>

namespace workspace_server {

namespace {

// One spelling of a column name and the field it selects; several spellings may select the same
// field.
struct FixedFieldName {
    std::string_view name;
    FixedField field;
};

// The folder view's default columns store one spelling, the column settings dialog the
// other; both name the same field.
constexpr FixedFieldName kFixedFields[] = {
    {"DisplayName", FixedField::Name},
    {"Name", FixedField::Name},
    {"Class", FixedField::Class},
    {"OID", FixedField::ObjectId},
    {"Locked", FixedField::Locked},
    {"Locked By", FixedField::LockedBy},
    {"Clone", FixedField::Clone},
    {"Shared", FixedField::Shared},
    {"In Scope", FixedField::InScope},
    {"Claim Status", FixedField::ClaimStatus},
    {"Claimed By", FixedField::ClaimedBy},
    {"Order", FixedField::Order},
    {"Type", FixedField::Type},
};

// Text fields are reported with the data type "String", whatever the text holds.
void SetText(FixedFieldCell& cell, std::string_view text) {
    cell.text.assign(text);
    cell.dataType = "String";
}

// The digits go into a stack buffer, and only the characters to_chars wrote are copied, since
// to_chars adds no terminator: -42 becomes "-42". Sixteen characters cover any 32-bit int, whose
// longest form, "-2147483648", has eleven.
void SetInteger(FixedFieldCell& cell, int value) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    cell.text.assign(digits, end);
    cell.dataType = "Integer";
}

// Booleans are spelled "True" and "False", with a capital first letter.
void SetBoolean(FixedFieldCell& cell, bool value) {
    cell.text.assign(value ? "True" : "False");
    cell.dataType = "Boolean";
}

} // namespace

// Scans the table in order and ignores letter case, so "oid", "OID" and "Oid" all give ObjectId.
// "Name" and "DisplayName" both give Name, and a name missing from the table, such as "Owner",
// gives nothing.
std::optional<FixedField> FixedFieldNamed(std::string_view name) {
    for (const FixedFieldName& fixed : kFixedFields) {
        if (platform::IEquals(name, fixed.name)) {
            return fixed.field;
        }
    }
    return std::nullopt;
}

// Each case returns at once, so exactly one setter fills the cell. Clone is true whenever cloneOf
// is nonzero. Claim Status is one of two fixed texts. Type reads the display name of the object's
// class from the class model, and Order is the caller's row number, passed through unchanged.
void ReadFixedField(FixedField field, const ObjectRecord& object, int order, ClassModel& classes,
                    FixedFieldCell& cell) {
    switch (field) {
    case FixedField::Name:
        return SetText(cell, object.name);
    case FixedField::Class:
        return SetText(cell, object.className);
    case FixedField::ObjectId:
        return SetInteger(cell, object.oid);
    case FixedField::Locked:
        return SetBoolean(cell, object.IsLocked());
    case FixedField::LockedBy:
        return SetText(cell, object.lockedBy);
    case FixedField::Clone:
        return SetBoolean(cell, object.cloneOf != 0);
    case FixedField::Shared:
        return SetBoolean(cell, object.isShared);
    case FixedField::InScope:
        return SetBoolean(cell, object.inScope);
    case FixedField::ClaimStatus:
        return SetText(cell, object.IsClaimed() ? "Claimed" : "Not Claimed");
    case FixedField::ClaimedBy:
        return SetText(cell, object.claimedBy);
    case FixedField::Order:
        return SetInteger(cell, order);
    case FixedField::Type:
        return SetText(cell, classes.Get(object.classId).displayName);
    }
}

} // namespace workspace_server
