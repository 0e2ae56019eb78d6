/*
 * Draws a diagram as SVG text from the workspace. Draw clears the previous state, then Collect
 * sorts the objects referencing the diagram through "ShownOn" into pipes, instruments and
 * equipment. Layout turns their counts into equipment boxes, pipe lanes and the sheet size. The
 * drawing methods read that shared state and emit groups with ids "oid-<oid>", the form
 * SvgDrawing::Objects picks out. Collect must run before Layout, and Layout before any drawing
 * method, since boxes_, laneTop_, width_ and height_ are set there.
 */
#include "workspace_server/documents/diagram_drawer.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/documents/document_fields.h"
#include "workspace_server/model/workspace_store.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>

namespace workspace_server {

namespace {

constexpr double kMargin = 40;
constexpr double kBoxWidth = 150;
constexpr double kBoxHeight = 80;
constexpr double kColumnPitch = 240;
constexpr double kFirstColumn = 110;
constexpr double kInstrumentPitch = 70;
constexpr double kInstrumentRadius = 20;
constexpr double kLanePitch = 60;
constexpr double kTitleWidth = 380;
constexpr double kTitleHeight = 120;
constexpr double kMinimumWidth = 1000;

constexpr const char* kInk = "#1f3b57";
constexpr const char* kPaper = "#ffffff";
constexpr const char* kFill = "#f4f7fb";
constexpr const char* kPipeInk = "#0b6e4f";
constexpr const char* kMuted = "#5b6b7a";

// Rounds to one decimal before formatting: 12.34 is written from 12.3, and 12.35 from 12.4 because
// std::round rounds halves away from zero.
std::string Number(double value) {
    return platform::FormatDouble(std::round(value * 10) / 10);
}

using Attributes = std::initializer_list<std::pair<const char*, std::string>>;

pugi::xml_node Element(pugi::xml_node parent, const char* name, Attributes attributes) {
    pugi::xml_node node = parent.append_child(name);
    for (const auto& [key, value] : attributes) {
        node.append_attribute(key).set_value(value.c_str());
    }
    return node;
}

// Content goes in as a text node, so names holding "<" or "&" are escaped by pugixml rather than
// breaking the markup.
pugi::xml_node Text(pugi::xml_node parent, double x, double y, std::string_view content,
                    Attributes attributes = {}) {
    pugi::xml_node text = Element(parent, "text", {{"x", Number(x)}, {"y", Number(y)}});
    for (const auto& [key, value] : attributes) {
        text.append_attribute(key).set_value(value.c_str());
    }
    text.append_child(pugi::node_pcdata).set_value(std::string(content).c_str());
    return text;
}

pugi::xml_node Group(pugi::xml_node parent, Oid oid, const char* kind) {
    return Element(parent, "g", {{"id", "oid-" + std::to_string(oid)}, {"class", kind}});
}

std::string Points(std::initializer_list<std::pair<double, double>> points) {
    std::string text;
    for (const auto& [x, y] : points) {
        if (!text.empty()) {
            text += ' ';
        }
        text += Number(x) + ',' + Number(y);
    }
    return text;
}

} // namespace

void DiagramDrawer::Collect(Oid diagram) {
    ClassModel& classes = store_.Classes();
    std::set<Oid> shown;
    // The std::set drops duplicate references and orders the objects by ascending oid, which fixes
    // the order of instruments and of equipment not joined by lines.
    for (const ValueRecord& record : store_.Attributes().ReferencesTo(diagram)) {
        if (platform::IEquals(record.attribute, "ShownOn")) {
            shown.insert(record.oid);
        }
    }
    std::vector<Oid> otherEquipment;
    for (Oid oid : shown) {
        std::string className = store_.Objects().ClassName(oid);
        // The first matching base class decides. Objects derived from none of the three are not
        // drawn.
        if (classes.IsDerived(className, "Pipe")) {
            DocumentFields fields(store_, oid);
            lines_.push_back(
                {oid, fields.Reference("FromEquipment"), fields.Reference("ToEquipment")});
        } else if (classes.IsDerived(className, "Instrument")) {
            instruments_.push_back(oid);
        } else if (classes.IsDerived(className, "ProcessPlantEquipment")) {
            otherEquipment.push_back(oid);
        }
    }
    // Along the flow first: each line's source, then its destination.
    auto add = [this](Oid oid) {
        if (oid != 0 && store_.Objects().Exists(oid) &&
            std::find(equipment_.begin(), equipment_.end(), oid) == equipment_.end()) {
            equipment_.push_back(oid);
        }
    };
    for (Line& line : lines_) {
        // Ends that point to deleted objects become 0, so DrawLine draws them as off-sheet
        // connectors instead of failing on boxes_.at.
        if (line.from != 0 && !store_.Objects().Exists(line.from)) {
            line.from = 0;
        }
        if (line.to != 0 && !store_.Objects().Exists(line.to)) {
            line.to = 0;
        }
        add(line.from);
        add(line.to);
    }
    for (Oid oid : otherEquipment) {
        add(oid);
    }
}

void DiagramDrawer::Layout() {
    // At least one column. With 3 boxes the width is max(1000, 110 + 720 + 40) = 1000; with 5
    // boxes it is 1350.
    double columns = static_cast<double>(std::max<std::size_t>(equipment_.size(), 1));
    width_ = std::max(kMinimumWidth, kFirstColumn + columns * kColumnPitch + kMargin);
    // Instruments per row: at width 1000, (1000 − 220) / 70 = 11.1 gives 11. Draw repeats this
    // formula and must stay in step with it.
    int perRow = std::max(1, static_cast<int>((width_ - 2 * kFirstColumn) / kInstrumentPitch));
    // Rounds up: 12 instruments at 11 per row need 2 rows.
    int instrumentRows =
        static_cast<int>((instruments_.size() + static_cast<std::size_t>(perRow) - 1) /
                         static_cast<std::size_t>(perRow));
    // Instrument rows sit above the equipment, 60 apart: with 2 rows the boxes start at 40 + 50 +
    // 120 = 210.
    double equipmentTop = kMargin + 50 + instrumentRows * 60.0;
    for (std::size_t index = 0; index < equipment_.size(); ++index) {
        boxes_[equipment_[index]] = Box{kFirstColumn + static_cast<double>(index) * kColumnPitch,
                                        equipmentTop, kBoxWidth, kBoxHeight};
    }
    // Each line gets its own lane, 60 apart, below the boxes. With no instruments and 2 lines the
    // lanes start at 230 and the height is 350 + 30 + 120 + 40 = 540.
    laneTop_ = equipmentTop + kBoxHeight + 60;
    double lanesBottom = laneTop_ + static_cast<double>(lines_.size()) * kLanePitch;
    height_ = lanesBottom + 30 + kTitleHeight + kMargin;
}

void DiagramDrawer::DrawEquipment(pugi::xml_node parent, Oid oid, const Box& box) {
    ObjectRecord object = store_.Objects().Get(oid);
    const ClassInfo& info = store_.Classes().Get(object.classId);
    // Vessels get strongly rounded corners, all other equipment nearly square ones.
    bool rounded = store_.Classes().IsDerived(object.className, "Vessel");
    pugi::xml_node group = Group(parent, oid, "equipment");
    Element(group, "rect",
            {{"x", Number(box.x)},
             {"y", Number(box.y)},
             {"width", Number(box.width)},
             {"height", Number(box.height)},
             {"rx", rounded ? "18" : "4"},
             {"fill", kFill},
             {"stroke", kInk},
             {"stroke-width", "2"}});
    Text(group, box.CentreX(), box.y + 30, object.name,
         {{"text-anchor", "middle"}, {"font-size", "15"}, {"font-weight", "bold"}});
    Text(group, box.CentreX(), box.y + 50, DocumentFields(store_, oid).Text("Service"),
         {{"text-anchor", "middle"}, {"font-size", "9"}});
    Text(group, box.CentreX(), box.y + 66, info.displayName,
         {{"text-anchor", "middle"}, {"font-size", "8"}, {"fill", kMuted}});
}

void DiagramDrawer::DrawInstrument(pugi::xml_node parent, Oid oid, double x, double y) {
    // Instruments carry the class "equipment", the same as equipment boxes.
    pugi::xml_node group = Group(parent, oid, "equipment");
    Element(group, "circle",
            {{"cx", Number(x)},
             {"cy", Number(y)},
             {"r", Number(kInstrumentRadius)},
             {"fill", kPaper},
             {"stroke", kInk},
             {"stroke-width", "1.5"}});
    Element(group, "line",
            {{"x1", Number(x - kInstrumentRadius)},
             {"y1", Number(y)},
             {"x2", Number(x + kInstrumentRadius)},
             {"y2", Number(y)},
             {"stroke", kInk},
             {"stroke-width", "0.75"}});
    Text(group, x, y - 4, store_.Objects().Get(oid).name,
         {{"text-anchor", "middle"}, {"font-size", "7"}});
}

void DiagramDrawer::DrawComponent(pugi::xml_node parent, Oid oid, double x, double y,
                                  int labelRow) {
    ObjectRecord object = store_.Objects().Get(oid);
    ClassModel& classes = store_.Classes();
    const std::string& className = object.className;
    pugi::xml_node group = Group(parent, oid, "component");
    // The shape follows the first matching class; any other component is drawn as a dot.
    if (classes.IsDerived(className, "GateValve")) {
        Element(
            group, "polygon",
            {{"points", Points({{x - 8, y - 6}, {x + 8, y + 6}, {x + 8, y - 6}, {x - 8, y + 6}})},
             {"fill", kPaper},
             {"stroke", kInk},
             {"stroke-width", "1.5"}});
    } else if (classes.IsDerived(className, "Flange")) {
        for (double offset : {-2.5, 2.5}) {
            Element(group, "line",
                    {{"x1", Number(x + offset)},
                     {"y1", Number(y - 8)},
                     {"x2", Number(x + offset)},
                     {"y2", Number(y + 8)},
                     {"stroke", kInk},
                     {"stroke-width", "2"}});
        }
    } else if (classes.IsDerived(className, "Reducer")) {
        Element(
            group, "polygon",
            {{"points", Points({{x - 7, y - 7}, {x + 7, y - 3}, {x + 7, y + 3}, {x - 7, y + 7}})},
             {"fill", kPaper},
             {"stroke", kInk},
             {"stroke-width", "1.5"}});
    } else {
        Element(group, "circle",
                {{"cx", Number(x)},
                 {"cy", Number(y)},
                 {"r", "3"},
                 {"fill", kPipeInk},
                 {"stroke", kPipeInk}});
    }
    // labelRow (0 to 2) moves the label down 8 units per row, so the labels of neighbouring
    // components do not overlap.
    Text(group, x, y + 15 + 8.0 * labelRow, object.name,
         {{"text-anchor", "middle"}, {"font-size", "6"}, {"fill", kMuted}});
}

void DiagramDrawer::DrawLine(pugi::xml_node parent, const Line& line, int lane) {
    const double laneY = laneTop_ + lane * kLanePitch;
    // Lines leaving or reaching the same box keep apart.
    const double spread = (lane % 3 - 1) * 16.0;
    const double leftEdge = kMargin + 20, rightEdge = width_ - kMargin - 20;

    pugi::xml_node group = Group(parent, line.oid, "pipe");
    double startX = leftEdge, endX = rightEdge;
    std::vector<std::pair<double, double>> points;
    // The route runs down from the source box's bottom to the lane, along the lane, and to just
    // under the destination box; a missing end starts or stops at the sheet edge on the lane.
    if (line.from != 0) {
        // Collect gave every non-zero end a column, so Layout made a box for it.
        const Box& box = boxes_.at(line.from);
        startX = box.CentreX() + spread;
        points.emplace_back(startX, box.Bottom());
    }
    points.emplace_back(startX, laneY);
    if (line.to != 0) {
        const Box& box = boxes_.at(line.to);
        endX = box.CentreX() - spread;
        points.emplace_back(endX, laneY);
        // Stops 2 below the box, under the arrow tip drawn 1 below it, so the line's stroke stays
        // below the tip.
        points.emplace_back(endX, box.Bottom() + 2);
    } else {
        points.emplace_back(endX, laneY);
    }
    std::string route;
    for (const auto& [x, y] : points) {
        route += (route.empty() ? "" : " ") + Number(x) + ',' + Number(y);
    }
    Element(group, "polyline",
            {{"points", route}, {"fill", "none"}, {"stroke", kPipeInk}, {"stroke-width", "2.5"}});
    // The flow arrow where the line enters its destination (drawn, not a marker, so that
    // every SVG renderer shows it).
    if (line.to != 0) {
        double tipY = boxes_.at(line.to).Bottom() + 1;
        // The arrowhead is 10 wide and 10 high, with its tip just under the box.
        Element(group, "polygon",
                {{"points", Points({{endX - 5, tipY + 10}, {endX, tipY}, {endX + 5, tipY + 10}})},
                 {"fill", kPipeInk}});
    }
    // Off-sheet ends: a connector arrow at the sheet's edge.
    for (bool isStart : {true, false}) {
        bool open = isStart ? line.from == 0 : line.to == 0;
        if (!open) {
            continue;
        }
        double x = isStart ? startX : endX;
        // Pointing along the flow: into the sheet at the start, out of it at the end.
        double back = isStart ? x - 14 : x;
        Element(group, "polygon",
                {{"points", Points({{back, laneY - 8}, {back + 14, laneY}, {back, laneY + 8}})},
                 {"fill", kPaper},
                 {"stroke", kPipeInk},
                 {"stroke-width", "1.5"}});
    }
    std::string lineNumber = store_.Objects().Get(line.oid).name;
    Text(group, (startX + endX) / 2, laneY - 10, lineNumber,
         {{"text-anchor", "middle"}, {"font-size", "10"}, {"fill", kPipeInk}});

    // Components are spread evenly between the line's ends: 3 components between x 100 and 500 sit
    // at 200, 300 and 400.
    std::vector<ObjectRecord> components = store_.Folders().Members(line.oid, "PipeComponent");
    const double count = static_cast<double>(components.size());
    for (std::size_t index = 0; index < components.size(); ++index) {
        double x = startX + (endX - startX) * (static_cast<double>(index) + 1) / (count + 1);
        DrawComponent(group, components[index].oid, x, laneY, static_cast<int>(index % 3));
    }
}

void DiagramDrawer::DrawTitleBlock(pugi::xml_node parent, Oid diagram, std::string_view status,
                                   std::string_view revision) {
    DocumentFields fields(store_, diagram);
    // The title block sits in the bottom-right corner, kMargin in from both edges, below the lanes
    // as Layout reserved.
    const double x = width_ - kMargin - kTitleWidth, y = height_ - kMargin - kTitleHeight;
    pugi::xml_node group = Element(parent, "g", {{"id", "title-block"}, {"class", "title-block"}});
    Element(group, "rect",
            {{"x", Number(x)},
             {"y", Number(y)},
             {"width", Number(kTitleWidth)},
             {"height", Number(kTitleHeight)},
             {"fill", kPaper},
             {"stroke", kInk},
             {"stroke-width", "1.5"}});
    struct Field {
        const char* label;
        const char* id;
        std::string value;
    };
    // Five rows of kTitleHeight / 5 = 24 each. The value texts carry fixed ids, so the title
    // fields can be found by id later.
    const Field rows[] = {
        {"Title", "title-name", store_.Objects().Get(diagram).name},
        {"Document No.", "title-number", fields.Text("DocumentNumber")},
        {"Revision", "title-revision", std::string(revision)},
        {"Status", "title-status", std::string(status)},
        {"Sheet", "title-sheet", fields.Text("SheetNumber")},
    };
    double rowY = y;
    for (const Field& row : rows) {
        // Separators are drawn between rows only, not above the first one.
        if (rowY > y) {
            Element(group, "line",
                    {{"x1", Number(x)},
                     {"y1", Number(rowY)},
                     {"x2", Number(x + kTitleWidth)},
                     {"y2", Number(rowY)},
                     {"stroke", kInk},
                     {"stroke-width", "0.5"}});
        }
        Text(group, x + 8, rowY + 16, row.label, {{"font-size", "9"}, {"fill", kMuted}});
        Text(group, x + 100, rowY + 16, row.value,
             {{"id", row.id}, {"font-size", "11"}, {"font-weight", "bold"}});
        rowY += kTitleHeight / 5;
    }
}

std::string DiagramDrawer::Draw(Oid diagram, std::string_view status, std::string_view revision) {
    // Clearing lets one drawer produce several diagrams without leftovers from the previous one.
    equipment_.clear();
    instruments_.clear();
    lines_.clear();
    boxes_.clear();
    Collect(diagram);
    Layout();

    pugi::xml_document document;
    pugi::xml_node svg = Element(document, "svg",
                                 {{"xmlns", "http://www.w3.org/2000/svg"},
                                  {"version", "1.1"},
                                  {"width", Number(width_)},
                                  {"height", Number(height_)},
                                  {"viewBox", "0 0 " + Number(width_) + ' ' + Number(height_)},
                                  {"font-family", "DejaVu Sans, Arial, sans-serif"}});
    Element(svg, "title", {})
        .append_child(pugi::node_pcdata)
        .set_value(store_.Objects().Get(diagram).name.c_str());
    Element(svg, "rect",
            {{"x", "0"},
             {"y", "0"},
             {"width", Number(width_)},
             {"height", Number(height_)},
             {"fill", kPaper}});
    Element(svg, "rect",
            {{"x", "15"},
             {"y", "15"},
             {"width", Number(width_ - 30)},
             {"height", Number(height_ - 30)},
             {"fill", "none"},
             {"stroke", kInk},
             {"stroke-width", "2"}});

    // Lines are drawn before equipment, so boxes paint over the pipe ends that reach them. A
    // line's lane is its position in lines_.
    pugi::xml_node lines = Element(svg, "g", {{"id", "lines"}});
    for (std::size_t lane = 0; lane < lines_.size(); ++lane) {
        DrawLine(lines, lines_[lane], static_cast<int>(lane));
    }
    pugi::xml_node equipment = Element(svg, "g", {{"id", "equipment"}});
    for (Oid oid : equipment_) {
        DrawEquipment(equipment, oid, boxes_.at(oid));
    }
    // Same per-row count as Layout, so the instruments fill exactly the rows it reserved: row r
    // sits at y = 80 + 60r, above the equipment.
    int perRow = std::max(1, static_cast<int>((width_ - 2 * kFirstColumn) / kInstrumentPitch));
    for (std::size_t index = 0; index < instruments_.size(); ++index) {
        double column = static_cast<double>(index % static_cast<std::size_t>(perRow));
        double row = static_cast<double>(index / static_cast<std::size_t>(perRow));
        DrawInstrument(equipment, instruments_[index],
                       kFirstColumn + 20 + column * kInstrumentPitch, kMargin + 40 + row * 60);
    }
    DrawTitleBlock(svg, diagram, status, revision);
    return platform::XmlToString(document);
}

} // namespace workspace_server
