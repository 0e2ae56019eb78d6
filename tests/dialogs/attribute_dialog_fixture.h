#pragma once

#include "platform/text.h"
#include "tests/document/session_fixture.h"

#include <pugixml.hpp>
#include <string>

namespace test_support {

// The demo workspace open in a recording frame, with what the server holds now for an
// attribute in a case, read through the document as the attributes view reads it.
class AttributeDialogFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
    }

    std::string AttributesReply(std::int32_t oid) {
        std::string reply;
        EXPECT_EQ(frame->document.GetObjectAttributes(oid, "", true, false, false, false, false,
                                                      "SI", "", "", "", reply),
                  S_OK)
            << ShownErrors();
        return reply;
    }

    // The attribute's `Data`, or "<unset>" when it holds no value in the case.
    std::string StoredData(const std::string& object, const std::string& attribute,
                           const std::string& caseName) {
        pugi::xml_document reply;
        reply.load_string(AttributesReply(OidOf(object)).c_str());
        pugi::xml_node element =
            reply
                .select_node(platform::Format("/Attributes/Case[@Name='%s']/Attribute[@Name='%s']",
                                              caseName.c_str(), attribute.c_str())
                                 .c_str())
                .node();
        if (!element || std::string_view(element.attribute("IsSet").value()) != "1") {
            return "<unset>";
        }
        return element.attribute("Data").value();
    }
};

} // namespace test_support
