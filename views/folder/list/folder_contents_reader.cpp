#include "views/folder/list/folder_contents_reader.h"

#include "platform/com_error.h"
#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/common/kind_icons.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

constexpr const char* kTemplateContainerClass = "PbsV2TemplateContainer";

QDateTime ToDateTime(platform::DateValue date) {
    // Days since 1899-12-30; the fraction is the time of day, also before that day.
    const double whole = std::trunc(date.days);
    const auto seconds = static_cast<int>(std::lround(std::fabs(date.days - whole) * 86400.0));
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(whole)),
                     QTime(0, 0).addSecs(seconds));
}

QString DateText(platform::DateValue date, const QLocale& locale) {
    const QDateTime value = ToDateTime(date);
    if (value.time() == QTime(0, 0)) {
        return locale.toString(value.date(), QLocale::ShortFormat);
    }
    return locale.toString(value, QLocale::ShortFormat);
}

// The displayed text of a value; nothing when Data cannot be read as its DataType.
std::optional<QString> CellText(std::string_view data, std::string_view dataType,
                                const QLocale& locale) {
    if (data.empty()) {
        return QString();
    }
    auto convert = [&](platform::VarType target) -> std::optional<platform::Variant> {
        platform::Variant out;
        if (Failed(platform::ChangeType(platform::Variant(std::string(data)), target, out))) {
            return std::nullopt;
        }
        return out;
    };
    using platform::VarType;
    if (dataType == "Boolean") {
        auto value = convert(VarType::Bool);
        return value ? std::optional(QString(value->Bool() ? "True" : "False")) : std::nullopt;
    }
    if (dataType == "Integer") {
        auto value = convert(VarType::Int32);
        return value ? std::optional(QString::number(value->Int())) : std::nullopt;
    }
    if (dataType == "Real") {
        auto value = convert(VarType::Double);
        return value ? std::optional(locale.toString(value->Double(), 'g', 15)) : std::nullopt;
    }
    if (dataType == "Date") {
        auto value = convert(VarType::Date);
        return value ? std::optional(DateText(value->Date(), locale)) : std::nullopt;
    }
    return QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size()));
}

std::optional<std::int32_t> ReadOid(std::string_view text) {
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

// Reads one object of the reply into the row; answers why a text could not be read, empty
// when all could.
std::string ReadObject(const pugi::xml_node& object, const QLocale& locale,
                       const std::function<bool(const std::string&)>& isTemplateContainer,
                       FolderRow& row) {
    const char* oidText = object.attribute("OID").value();
    const std::optional<std::int32_t> oid = ReadOid(oidText);
    if (!oid) {
        return platform::Format("The OID \"%s\" is not a number.", oidText);
    }
    row.oid = *oid;
    row.className = object.attribute("Class").value();
    row.name = object.attribute("Name").value();
    row.isShared = object.attribute("IsShared").value();
    row.ebsOrSbs = std::string_view(object.attribute("EBSorSBS").value()) == "True";
    row.kind = object.attribute("DataType").value();

    const pugi::xml_node values = object.find_child(
        [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    for (const pugi::xml_node& value : values.children()) {
        if (value.type() != pugi::node_element) {
            continue;
        }
        const char* data = value.attribute("Data").value();
        const char* dataType = value.attribute("DataType").value();
        std::optional<QString> text = CellText(data, dataType, locale);
        if (!text) {
            return platform::Format("The value \"%s\" of object %d cannot be converted to %s.",
                                    data, row.oid, dataType);
        }
        row.cells.push_back({std::move(*text), row.kind, -1});
    }
    if (!row.cells.empty()) {
        int icon = CFolderContentsReader::KindIcon(row.kind, row.className, isTemplateContainer);
        // A file someone holds a working copy of shows it.
        if (icon == kind_icons::kFile && *object.attribute("CheckedOutBy").value() != '\0') {
            icon = kind_icons::kFileCheckedOut;
        }
        row.cells.front().image = icon;
    }
    return {};
}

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
    // Separators would break the numeric sort and the number rules of the filters.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    CachedQuestion cachedQuestion(isTemplateContainer_);
    const std::function<bool(const std::string&)> isTemplateContainer = std::ref(cachedQuestion);

    for (const pugi::xml_node& objects : root.children("Objects")) {
        for (const pugi::xml_node& object : objects.children()) {
            if (object.type() != pugi::node_element) {
                continue;
            }
            FolderRow row;
            contents.conversionFailure = ReadObject(object, locale, isTemplateContainer, row);
            if (!contents.conversionFailure.empty()) {
                return contents;
            }
            contents.rows.push_back(std::move(row));
        }
    }
    return contents;
}
