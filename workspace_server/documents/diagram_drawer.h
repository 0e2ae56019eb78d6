#pragma once

#include "workspace_server/model/model_types.h"

#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// Draws the current schematic of a diagram as a standalone SVG text: the objects whose
// "ShownOn" names the diagram, equipment as boxes in a row (ordered along the flow of the
// lines), instruments as bubbles above them, each line routed orthogonally on a lane of
// its own below the equipment from its FromEquipment to its ToEquipment (an end with no
// equipment is an off-sheet connector at the sheet's edge), the line's components as marks
// along the lane in member order, and a title block. Equipment a shown line connects is
// drawn even when its own "ShownOn" does not name the diagram, so no line hangs in the air.
//
// Every drawn object is a <g id="oid-N" class="equipment|pipe|component"> holding its
// shapes and a <text> label; the title block's texts carry the ids "title-name",
// "title-number", "title-revision", "title-status" and "title-sheet".
class DiagramDrawer {
public:
    explicit DiagramDrawer(WorkspaceStore& store) : store_(store) {}

    std::string Draw(Oid diagram, std::string_view status, std::string_view revision);

private:
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
        double CentreX() const { return x + width / 2; }
        double Bottom() const { return y + height; }
    };
    struct Line {
        Oid oid = 0;
        Oid from = 0;
        Oid to = 0;
    };

    void Collect(Oid diagram);
    void Layout();
    void DrawEquipment(pugi::xml_node parent, Oid oid, const Box& box);
    void DrawInstrument(pugi::xml_node parent, Oid oid, double x, double y);
    void DrawLine(pugi::xml_node parent, const Line& line, int lane);
    // Labels stagger over three rows below the line so neighbours do not overlap.
    void DrawComponent(pugi::xml_node parent, Oid oid, double x, double y, int labelRow);
    void DrawTitleBlock(pugi::xml_node parent, Oid diagram, std::string_view status,
                        std::string_view revision);

    WorkspaceStore& store_;
    std::vector<Oid> equipment_;   // in flow order
    std::vector<Oid> instruments_; // by OID
    std::vector<Line> lines_;      // by OID
    std::map<Oid, Box> boxes_;
    double width_ = 0, height_ = 0, laneTop_ = 0;
};

} // namespace workspace_server
