/*
 * Makes datasheet objects for plant items. Subjects validates the given OIDs and removes
 * duplicates. Templates proposes template names from the class ancestry that all the subjects
 * share. Create makes one Datasheet per subject and numbers each with NextDocumentNumber, which
 * reads the numbers of the datasheets already stored. Every value is written in the default case
 * under the factory's author.
 */
#include "workspace_server/services/documents/datasheet_factory.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/objects/object_naming.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <map>
#include <set>

namespace workspace_server {

namespace {

constexpr const char* kItemClass = "FolderItem";

// A text split into a prefix and a trailing decimal counter; the digit count is kept so the
// counter's zero padding can be reproduced.
struct NumberedText {
    std::string prefix;
    long number = -1; // -1: no trailing digits
    std::size_t digits = 0;
};

NumberedText Split(const std::string& text) {
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') {
        --start;
    }
    // For "P1-DS-0042" the scan stops at 6, giving prefix "P1-DS-", digits 4 and number 42; "ABC"
    // gives digits 0 and number -1.
    NumberedText split{text.substr(0, start), -1, text.size() - start};
    // Long digit runs are not counters.
    if (split.digits > 0 && split.digits <= 9) {
        split.number = std::stol(text.substr(start));
    }
    return split;
}

} // namespace

std::vector<ObjectRecord> DatasheetFactory::Subjects(const std::vector<Oid>& oids) {
    ClassModel& classes = store_.Classes();
    std::vector<ObjectRecord> subjects;
    std::set<Oid> seen;
    for (Oid oid : oids) {
        // A repeated OID is skipped, so each object is checked and kept once, in the order it
        // first appears.
        if (!seen.insert(oid).second) {
            continue;
        }
        ObjectRecord object = store_.Objects().Get(oid);
        // Only descendants of FolderItem that are not Documents qualify; one unsuitable object
        // rejects the whole list.
        if (!classes.IsDerived(object.className, kItemClass) ||
            classes.IsDerived(object.className, "Document")) {
            throw StorageError(
                E_INVALIDARG, platform::Format("A datasheet describes a plant item; \"%s\" (OID "
                                               "%d, class %s) is none.",
                                               object.name.c_str(), oid, object.className.c_str()));
        }
        subjects.push_back(std::move(object));
    }
    // Reached only when no OIDs were given, because each distinct OID either joins the list or
    // throws.
    if (subjects.empty()) {
        throw StorageError(E_INVALIDARG, "No objects were given to make datasheets for.");
    }
    return subjects;
}

std::vector<std::string> DatasheetFactory::Templates(const std::vector<ObjectRecord>& subjects) {
    ClassModel& classes = store_.Classes();
    std::vector<std::string> templates;
    if (subjects.empty()) {
        return templates;
    }
    const ClassInfo* item = classes.Find(kItemClass);
    // The walk stops on reaching FolderItem, so only classes below it become templates; a class is
    // kept only if every subject derives from it.
    for (const ClassInfo* ancestor : classes.Ancestors(subjects.front().className)) {
        if (ancestor->id == item->id) {
            break;
        }
        bool common = std::all_of(subjects.begin(), subjects.end(), [&](const ObjectRecord& s) {
            return classes.IsDerived(s.classId, ancestor->id);
        });
        if (!common) {
            continue;
        }
        // The kind of item (a class right below FolderItem) only when nothing narrower fits.
        if (ancestor->parentId == item->id && !templates.empty()) {
            break;
        }
        templates.push_back(ancestor->displayName + " Datasheet");
    }
    return templates;
}

std::string DatasheetFactory::NextDocumentNumber() {
    std::vector<Oid> sheets;
    for (const ObjectRecord& sheet : store_.Objects().OfClass("Datasheet")) {
        sheets.push_back(sheet.oid);
    }
    CaseId caseId = store_.Cases().Default().id;
    struct Series {
        int count = 0;
        long highest = 0;
        std::size_t digits = 0;
    };
    // Numbers are grouped by prefix. For "DS-0009", "DS-0012" and "X-7", the DS- series has count
    // 2 and highest 12, so the next number is "DS-0013". On a tie, max_element keeps the first
    // series in the map, the one with the alphabetically smallest prefix.
    std::map<std::string, Series> series;
    for (const auto& [oid, value] :
         store_.Attributes().ValuesOfObjects(sheets, "DocumentNumber", caseId)) {
        NumberedText split = Split(value.data);
        if (split.number < 0) {
            continue;
        }
        Series& entry = series[split.prefix];
        ++entry.count;
        entry.highest = std::max(entry.highest, split.number);
        entry.digits = std::max(entry.digits, split.digits);
    }
    auto best = std::max_element(series.begin(), series.end(), [](const auto& a, const auto& b) {
        return a.second.count < b.second.count;
    });
    if (best != series.end()) {
        // "%0*ld" pads to the widest digit count seen; a counter that outgrows it prints wider, so
        // 9999 + 1 gives "DS-10000".
        return best->first + platform::Format("%0*ld", static_cast<int>(best->second.digits),
                                              best->second.highest + 1);
    }
    // With no numbered datasheet, the prefix comes from the first globals object that has a
    // project number, cut at its first hyphen: "P100-A" gives "P100-DS-0001", and a number without
    // a hyphen is used whole.
    std::string prefix = "DS-";
    for (const ObjectRecord& globals : store_.Objects().OfClass("GlobalsClass")) {
        auto project = store_.Attributes().Get(ValueKey{globals.oid, "ProjectNumber", caseId});
        if (project && !project->data.empty()) {
            prefix = project->data.substr(0, project->data.find('-')) + "-DS-";
            break;
        }
    }
    return prefix + "0001";
}

std::vector<Oid> DatasheetFactory::Create(const std::vector<ObjectRecord>& subjects,
                                          const std::string& templateName) {
    // A template name that is empty or only spaces and tabs is rejected before any object is
    // created.
    if (templateName.find_first_not_of(" \t") == std::string::npos) {
        throw StorageError(E_INVALIDARG, "A datasheet needs a template.");
    }
    CaseId caseId = store_.Cases().Default().id;
    ObjectNaming naming(store_);
    std::vector<Oid> created;
    for (const ObjectRecord& subject : subjects) {
        // The number is recomputed for each subject so that the number stored for the previous
        // sheet is counted.
        std::string number = NextDocumentNumber();
        Oid sheet = store_.Objects().Create(
            NewObject{"Datasheet", naming.Unique("DS-" + subject.name)}, author_);
        AttributeStore& attributes = store_.Attributes();
        attributes.Set(ValueKey{sheet, "DocumentNumber", caseId}, AttributeValue::Text(number),
                       author_);
        attributes.Set(ValueKey{sheet, "Status", caseId}, AttributeValue::Text("Current"), author_);
        attributes.Set(ValueKey{sheet, "DatasheetTemplate", caseId},
                       AttributeValue::Text(templateName), author_);
        // Describes is a vector attribute holding a single reference back to the subject, which
        // links the sheet to its item.
        attributes.SetVector(sheet, "Describes", caseId, {AttributeValue::Reference(subject.oid)},
                             author_);
        created.push_back(sheet);
    }
    return created;
}

} // namespace workspace_server
