#include "views/folder/list/folder_contents_reader.h"

#include "platform/com_error.h"
#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/common/kind_icons.h"
#include "views/folder/list/cell_texts.h"

#include <QLocale>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kTemplateContainerClass = "PbsV2TemplateContainer";

std::optional<std::int32_t> ReadOid(std::string_view text) {
    if (std::optional<std::int32_t> plain = PlainDecimal(text)) {
        return plain;
    }
    platform::Variant out;
    if (Failed(platform::ChangeType(platform::Variant(std::string(text)), platform::VarType::Int32,
                                    out))) {
        return std::nullopt;
    }
    return out.Int();
}

// Asks the derivation question at most once per class within one read: a folder of
// 50,000 objects holds a handful of classes.
class CachedQuestion {
public:
    explicit CachedQuestion(const CFolderContentsReader::TemplateContainerQuestion& ask)
        : ask_(ask) {}
    bool operator()(const std::string& className) {
        auto [found, added] = answers_.try_emplace(className, false);
        if (added && ask_) {
            found->second = ask_(className);
        }
        return found->second;
    }

private:
    const CFolderContentsReader::TemplateContainerQuestion& ask_;
    std::unordered_map<std::string, bool> answers_;
};

// The icon of each kind and class met in one read, worked out once per pair.
class KindIcons {
public:
    explicit KindIcons(const CFolderContentsReader::TemplateContainerQuestion& ask)
        : question_(ask), isTemplateContainer_(std::ref(question_)) {}

    int Of(const FolderRow& row) {
        const std::pair<std::string_view, std::string_view> key{row.kind, row.className};
        if (auto found = icons_.find(key); found != icons_.end()) {
            return found->second;
        }
        const int icon =
            CFolderContentsReader::KindIcon(row.kind, row.className, isTemplateContainer_);
        // The key's texts must outlive the row: keep copies of them.
        const std::string& kind = *texts_.insert(row.kind).first;
        const std::string& className = *texts_.insert(row.className).first;
        icons_.emplace(std::pair<std::string_view, std::string_view>{kind, className}, icon);
        return icon;
    }

private:
    CachedQuestion question_;
    std::function<bool(const std::string&)> isTemplateContainer_;
    std::set<std::string> texts_;
    std::map<std::pair<std::string_view, std::string_view>, int> icons_;
};

// The fields of one object element, read in one pass over its attributes.
struct ObjectFields {
    std::string_view oid, className, name, isShared, ebsOrSbs, dataType, checkedOutBy;

    explicit ObjectFields(const pugi::xml_node& object) {
        for (const pugi::xml_attribute& attribute : object.attributes()) {
            const std::string_view key = attribute.name();
            std::string_view* field = key == "OID"            ? &oid
                                      : key == "Class"        ? &className
                                      : key == "Name"         ? &name
                                      : key == "IsShared"     ? &isShared
                                      : key == "EBSorSBS"     ? &ebsOrSbs
                                      : key == "DataType"     ? &dataType
                                      : key == "CheckedOutBy" ? &checkedOutBy
                                                              : nullptr;
            // The first of two same-named attributes counts, as a lookup by name finds it.
            if (field && field->data() == nullptr) {
                *field = attribute.value();
            }
        }
    }
};

// Reads the cells of one object into the row; answers why a text could not be read, empty
// when all could.
std::string ReadCells(const pugi::xml_node& object, CellTexts& texts, FolderRow& row) {
    const QString& kind = texts.Kind(row.kind);
    const pugi::xml_node values = object.find_child(
        [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    for (const pugi::xml_node& value : values.children()) {
        if (value.type() != pugi::node_element) {
            continue;
        }
        const char* data = value.attribute("Data").value();
        const char* dataType = value.attribute("DataType").value();
        std::optional<QString> text = texts.Text(row.cells.size(), data, dataType);
        if (!text) {
            return platform::Format("The value \"%s\" of object %d cannot be converted to %s.",
                                    data, row.oid, dataType);
        }
        row.cells.push_back({std::move(*text), kind, -1});
    }
    return {};
}

// Reads one object of the reply into the row, all but the icon; answers why a text could
// not be read, empty when all could.
std::string ReadObject(const pugi::xml_node& object, CellTexts& texts, std::size_t cellsHint,
                       FolderRow& row, bool& checkedOut) {
    const ObjectFields fields(object);
    const std::optional<std::int32_t> oid = ReadOid(fields.oid);
    if (!oid) {
        return platform::Format("The OID \"%s\" is not a number.", std::string(fields.oid).c_str());
    }
    row.oid = *oid;
    row.className = fields.className;
    row.name = fields.name;
    row.isShared = fields.isShared;
    row.ebsOrSbs = fields.ebsOrSbs == "True";
    row.kind = fields.dataType;
    checkedOut = !fields.checkedOutBy.empty();
    row.cells.reserve(cellsHint);
    return ReadCells(object, texts, row);
}

std::vector<pugi::xml_node> ObjectElements(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& objects : root.children("Objects")) {
        for (const pugi::xml_node& object : objects.children()) {
            if (object.type() == pugi::node_element) {
                elements.push_back(object);
            }
        }
    }
    return elements;
}

// One run of the reply's objects, read into their rows (which are made beforehand) and
// ordered by their first texts. Runs are read at once on their own threads: nothing they
// touch is shared.
class ObjectRun {
public:
    ObjectRun(std::size_t first, std::size_t last) : first_(first), last_(last), read_(last) {}

    void Read(const std::vector<pugi::xml_node>& objects, std::vector<FolderRow>& rows,
              std::vector<char>& checkedOut, std::vector<QString>& firstTexts) {
        // Separators would break the numeric sort and the number rules of the filters.
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        CellTexts texts(locale);
        std::size_t cellsHint = 0;
        for (std::size_t i = first_; i < last_; ++i) {
            bool checked = false;
            failure_ = ReadObject(objects[i], texts, cellsHint, rows[i], checked);
            if (!failure_.empty()) {
                read_ = i;
                break;
            }
            checkedOut[i] = checked;
            cellsHint = rows[i].cells.size();
        }
        FirstTextOrder::TakeTexts(rows, first_, read_, firstTexts);
        order_ = FirstTextOrder(firstTexts)
                     .Sorted(static_cast<std::uint32_t>(first_), static_cast<std::uint32_t>(read_));
    }

    // Where reading stopped (the end of the run when all was read), and why.
    std::size_t ReadUpTo() const { return read_; }
    const std::string& Failure() const { return failure_; }
    const std::vector<std::uint32_t>& Order() const { return order_; }

private:
    std::size_t first_, last_, read_;
    std::string failure_;
    std::vector<std::uint32_t> order_;
};

// Below this many objects one thread reads them all.
constexpr std::size_t kObjectsPerThread = 4096;

} // namespace

CFolderContentsReader::CFolderContentsReader(TemplateContainerQuestion isTemplateContainer)
    : isTemplateContainer_(std::move(isTemplateContainer)) {}

CFolderContentsReader::CFolderContentsReader(CWorkspaceSession& session)
    : isTemplateContainer_([&session](const std::string& className) {
          try {
              return session.IsDerived(className, kTemplateContainerClass);
          } catch (const platform::ComError&) {
              // Without an answer the row shows no template icon; the list itself stays.
              platform::GetErrorInfo();
              return false;
          }
      }) {}

int CFolderContentsReader::KindIcon(
    const std::string& kind, const std::string& className,
    const std::function<bool(const std::string&)>& isTemplateContainer) {
    using platform::IEquals;
    auto is = [&kind](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            if (IEquals(kind, name)) {
                return true;
            }
        }
        return false;
    };
    if (is({"Folder", "RetrievableFolder"})) {
        return kind_icons::kFolder;
    }
    if (is({"Object"})) {
        return kind_icons::kObject;
    }
    if (is({"Diagram", "PFD", "PPID"})) {
        return kind_icons::kDiagram;
    }
    if (is({"Datasheet"})) {
        return kind_icons::kDatasheet;
    }
    if (is({"File"})) {
        return kind_icons::kFile;
    }
    if (is({"Bridge"})) {
        return kind_icons::kBridge;
    }
    if (is({"Table"})) {
        return kind_icons::kTable;
    }
    if (isTemplateContainer && isTemplateContainer(className)) {
        return kind_icons::kTemplateContainer;
    }
    if (is({"PbsV2Container"})) {
        return kind_icons::kContainer;
    }
    if (is({"DocumentFolder"})) {
        return kind_icons::kDocumentFolder;
    }
    return -1;
}

FolderContents CFolderContentsReader::Read(std::string_view replyText) const {
    FolderContents contents;
    pugi::xml_document document;
    if (!platform::LoadXml(replyText, document)) {
        return contents;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "FolderContents") {
        return contents;
    }
    const std::vector<pugi::xml_node> objects = ObjectElements(root);
    std::vector<FolderRow>& rows = contents.rows;
    rows.resize(objects.size());
    std::vector<char> checkedOut(objects.size(), 0);
    std::vector<QString> firstTexts(objects.size());

    // A large reply is read in two halves at once, each also ordered on its own thread.
    const std::size_t half =
        objects.size() >= 2 * kObjectsPerThread ? objects.size() / 2 : objects.size();
    ObjectRun first(0, half);
    ObjectRun second(half, objects.size());
    std::future<void> secondRead;
    if (half < objects.size()) {
        secondRead = std::async(std::launch::async,
                                [&] { second.Read(objects, rows, checkedOut, firstTexts); });
    }
    first.Read(objects, rows, checkedOut, firstTexts);
    if (secondRead.valid()) {
        secondRead.get();
    }

    // The rows before the first object that could not be read are kept.
    const ObjectRun& stopped = first.Failure().empty() ? second : first;
    contents.conversionFailure = stopped.Failure();
    rows.resize(stopped.ReadUpTo());
    const std::vector<std::uint32_t> order =
        first.Failure().empty() ? FirstTextOrder(firstTexts).Merged(first.Order(), second.Order())
                                : first.Order();
    for (std::uint32_t rank = 0; rank < order.size(); ++rank) {
        rows[order[rank]].firstTextRank = rank;
    }
    SetIcons(rows, checkedOut);
    return contents;
}

void CFolderContentsReader::SetIcons(std::vector<FolderRow>& rows,
                                     const std::vector<char>& checkedOut) const {
    KindIcons icons(isTemplateContainer_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FolderRow& row = rows[i];
        if (row.cells.empty()) {
            continue;
        }
        int icon = icons.Of(row);
        // A file someone holds a working copy of shows it.
        if (icon == kind_icons::kFile && checkedOut[i]) {
            icon = kind_icons::kFileCheckedOut;
        }
        row.cells.front().image = icon;
    }
}
