/*
 * Tests SvgHighlighter and SvgDrawing on small SVG texts. Highlight marks one element by appending
 * " highlight" to its class and a stroke to its style, and puts a style element first under the
 * root. WithoutMarks undoes exactly those changes, so a test can compare the rest of the drawing
 * with the text it had before. The SvgDrawing tests cover the sheet size in millimetres and which
 * elements count as objects.
 */
#include "workspace_server/client_tools/svg_highlighter.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

// The component group sits inside the pipe group, so marking either one must leave the other
// unmarked.
const char* const kSchematic =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 420 297">)"
    R"(<g id="oid-20" class="pipe"><path d="M0 0L10 0" stroke="black"/><text>100-P-001</text>)"
    R"(<g id="oid-21" class="component" style="fill:none"><circle r="1"/><text>GV-0001</text></g></g>)"
    R"(<g id="oid-30" class="equipment"><rect/><text>P-101A</text></g></svg>)";

// The drawing's text without the elements a highlight may touch, to show nothing else moved.
std::string WithoutMarks(SvgDrawing& drawing) {
    for (pugi::xpath_node node : drawing.Root().select_nodes("//*[@class]")) {
        std::string cls = node.node().attribute("class").value();
        if (cls.ends_with(" highlight")) {
            // 10 is the length of " highlight", the suffix Highlight appends.
            node.node().attribute("class").set_value(cls.substr(0, cls.size() - 10).c_str());
            std::string style = node.node().attribute("style").value();
            std::size_t mark = style.find("stroke:#e00000;stroke-width:3");
            // Erasing from the mark to the end relies on Highlight appending the mark last in the
            // style.
            style.erase(mark);
            if (style.empty()) {
                node.node().remove_attribute("style");
            } else {
                style.pop_back(); // the ";" joined before the mark
                node.node().attribute("style").set_value(style.c_str());
            }
        }
    }
    // Removes the style element Highlight inserted as the root's first child.
    drawing.Root().remove_child("style");
    return drawing.Text();
}

TEST(SvgHighlighterTest, MarksThePipeOrTheComponentAndNothingElse) {
    struct Case {
        const char* id;
        const char* classes;
        const char* style;
    };
    // An element with no style gets the stroke alone; the component's existing "fill:none" is
    // kept, with ";" joining the stroke after it.
    const Case cases[] = {
        {"oid-20", "pipe highlight", "stroke:#e00000;stroke-width:3"},
        {"oid-21", "component highlight", "fill:none;stroke:#e00000;stroke-width:3"},
    };
    for (const Case& c : cases) {
        SvgDrawing drawing(kSchematic);
        std::string before = drawing.Text();
        ASSERT_TRUE(SvgHighlighter::Highlight(drawing, c.id)) << c.id;
        pugi::xml_node element = drawing.Find(c.id);
        EXPECT_EQ(std::string(element.attribute("class").value()), c.classes);
        EXPECT_EQ(std::string(element.attribute("style").value()), c.style);
        // Exactly one element in the whole drawing carries the class.
        EXPECT_EQ(drawing.Root().select_nodes("//*[contains(@class, 'highlight')]").size(), 1u);
        pugi::xml_node sheet = drawing.Root().first_child();
        EXPECT_STREQ(sheet.name(), "style");
        EXPECT_NE(std::string(sheet.text().get()).find(".highlight, .highlight *"),
                  std::string::npos);
        // Once the marks are undone the text equals the original, so nothing else was touched.
        EXPECT_EQ(WithoutMarks(drawing), before) << c.id;
    }
}

TEST(SvgHighlighterTest, AnIdNotDrawnChangesNothing) {
    // No element has any of these ids; "oid-2" is a prefix of "oid-20", so the match is on the
    // whole id.
    for (const char* id : {"oid-99", "oid-2", "", "title-name"}) {
        SvgDrawing drawing(kSchematic);
        std::string before = drawing.Text();
        EXPECT_FALSE(SvgHighlighter::Highlight(drawing, id)) << id;
        EXPECT_EQ(drawing.Text(), before);
    }
}

TEST(SvgHighlighterTest, HighlightingTwiceKeepsOneClass) {
    SvgDrawing drawing(kSchematic);
    SvgHighlighter::Highlight(drawing, "oid-30");
    // The second call does not append the class again.
    SvgHighlighter::Highlight(drawing, "oid-30");
    EXPECT_EQ(std::string(drawing.Find("oid-30").attribute("class").value()),
              "equipment highlight");
}

TEST(SvgDrawingTest, SheetSizeInMillimetres) {
    struct Case {
        const char* root;
        long width, height;
    };
    // Units convert at 25.4 mm per inch and round to nearest: 8.5in gives 215.9, so 216; 720pt is
    // 10 in, so 254; unitless and px are 96 per inch, so 1350 gives 357.19, so 357, and 360px
    // gives 95.25, so 95. A width with a unit wins over the viewBox, which is used for missing or
    // percentage sizes and may use commas; negative or missing sizes give 0, 0.
    const Case cases[] = {
        {R"(<svg width="841mm" height="594mm" viewBox="0 0 10 10"/>)", 841, 594},
        {R"(<svg width="21cm" height="29.7cm"/>)", 210, 297},
        {R"(<svg width="8.5in" height="11in"/>)", 216, 279},
        {R"(<svg width="720pt" height="360px"/>)", 254, 95},
        {R"(<svg width="1350" height="720" viewBox="0 0 10 10"/>)", 357, 191},
        {R"(<svg viewBox="0 0 1350 720"/>)", 357, 191},
        {R"(<svg viewBox="0,0,1350.4,720.2"/>)", 357, 191},
        {R"(<svg width="100%" height="100%" viewBox="0 0 1350 720"/>)", 357, 191},
        {R"(<svg width="100%" height="100%"/>)", 0, 0},
        {R"(<svg width="-5mm" height="5mm"/>)", 0, 0},
        {R"(<svg viewBox="0 0 -1 5"/>)", 0, 0},
        {R"(<svg/>)", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SvgDrawing(c.root).SheetSize(), std::make_pair(c.width, c.height)) << c.root;
    }
}

TEST(SvgDrawingTest, ObjectsAreTheElementsWithAnOidId) {
    // "oid-x" and a bare "oid-" are left out; each object carries its id, class and the text of
    // its text child, or "" when it has none.
    SvgDrawing drawing(R"(<svg><g id="oid-1" class="pipe"><text>A</text></g>)"
                       R"(<g id="oid-x"/><g id="oid-"/><text id="title-name">T</text>)"
                       R"(<g id="oid-7" class="equipment"/></svg>)");
    EXPECT_EQ(drawing.Objects(),
              (std::vector<DrawnObject>{{"oid-1", "pipe", "A"}, {"oid-7", "equipment", ""}}));
}

} // namespace
} // namespace workspace_server
