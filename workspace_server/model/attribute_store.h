#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"
#include "workspace_server/model/value_checker.h"
#include "workspace_server/storage/database.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workspace_server {

class CaseStore;
class ClassModel;
class HistoryStore;
class ObjectStore;
class UnitCatalog;
class EnumerationStore;

// The values of objects' attributes per case and, for vectors, per element. Every
// change is checked against the attribute's definition (ValueChecker), written to the
// history and marks the object modified, all in one transaction.
//
// DisplayName is the object's name: it belongs to no case, is kept with the object, and
// reads the same in every case.
//
// Vectors are kept without gaps: an element is set at an index up to the current length
// (which appends), and clearing one element closes the gap. The columns of a table
// object (a class derived from Table) keep equal lengths: their elements are set only
// within the table's rows; rows are added and removed through the TableStore.
class AttributeStore {
public:
    AttributeStore(Database& database, ClassModel& classes, ObjectStore& objects, CaseStore& cases,
                   HistoryStore& history, UnitCatalog& units, EnumerationStore& enumerations);

    // The object's values in the given cases, in the order of its class's attributes,
    // then of the cases as given, then of the elements. DisplayName comes in each case.
    std::vector<ValueRecord> Read(Oid oid, std::span<const CaseId> cases);
    std::optional<AttributeValue> Get(const ValueKey& key);
    // The elements of a vector, by index.
    std::vector<AttributeValue> GetVector(Oid oid, std::string_view attribute, CaseId caseId);
    // Every value of any object and case that refers to the object, by holder.
    std::vector<ValueRecord> ReferencesTo(Oid target);
    // Every stored value of an Enum attribute of the enumeration that holds the option
    // (compared exactly), by object, attribute, case and element.
    std::vector<ValueRecord> HoldingOption(std::string_view enumeration, std::string_view option);

    void Set(const ValueKey& key, const AttributeValue& value, const ChangeAuthor& author);
    // Replaces every element of a vector. An empty value (AttributeValue{}) is an empty
    // cell in a table column, and fails the check elsewhere.
    void SetVector(Oid oid, std::string_view attribute, CaseId caseId,
                   const std::vector<AttributeValue>& values, const ChangeAuthor& author);
    // A single value, one element, or (no index) every element of a vector. A table
    // column's element is emptied in place, keeping the row. True when a value was there.
    bool Clear(const ValueKey& key, const ChangeAuthor& author);
    // As Clear, but an element of a vector is emptied where it stands (it reads as not
    // set), so the elements after it keep their indices.
    bool ClearInPlace(const ValueKey& key, const ChangeAuthor& author);

    // Makes the target case's values of the object a copy of the source case's.
    void CopyCase(Oid oid, CaseId from, CaseId to, const ChangeAuthor& author);
    // Removes every value the object has in the case.
    void RemoveCase(Oid oid, CaseId caseId, const ChangeAuthor& author);
    // Gives another object of the same class every value the source has, in every case,
    // as they stand (they were checked when they were stored); the target's own values
    // go. Each copied value is written to the target's history. The target must be in
    // every restricted case the source has values in.
    void CopyValues(Oid from, Oid to, const ChangeAuthor& author);

    // The single values of one attribute for every member of a folder in one query, in
    // the folder's order; members without a value are left out. The attribute is found
    // by name in whichever class defines it.
    std::vector<std::pair<Oid, AttributeValue>>
    ValuesOfMembers(Oid folder, std::string_view attribute, CaseId caseId);

    // The same for a list of objects, in the list's order, in one query.
    std::vector<std::pair<Oid, AttributeValue>>
    ValuesOfObjects(std::span<const Oid> objects, std::string_view attribute, CaseId caseId);

    // The same for every object of a class and of the classes derived from it, by OID.
    std::vector<std::pair<Oid, AttributeValue>>
    ValuesOfClass(ClassId ancestor, std::string_view attribute, CaseId caseId);

    // The text history records for a value.
    std::string Describe(const AttributeDefinition& definition, const AttributeValue& value);

private:
    friend class TableStore;

    struct Target {
        Oid oid = 0;
        ClassId classId = 0;
        const AttributeDefinition* definition = nullptr;
        bool isTableColumn = false;
    };

    Target Resolve(Oid oid, std::string_view attribute);
    void CheckCase(Oid oid, CaseId caseId);
    int ElementCount(Oid oid, AttributeId attribute, CaseId caseId);
    int TableRows(Oid oid, CaseId caseId);
    void Write(Oid oid, AttributeId attribute, CaseId caseId, std::optional<int> index,
               const AttributeValue& value);
    void WriteVector(const Target& target, CaseId caseId, const std::vector<AttributeValue>& values,
                     const ChangeAuthor& author);

    Database& database_;
    ClassModel& classes_;
    ObjectStore& objects_;
    CaseStore& cases_;
    HistoryStore& history_;
    UnitCatalog& units_;
    ValueChecker checker_;
};

} // namespace workspace_server
