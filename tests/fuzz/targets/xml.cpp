// The strict loader: whatever it accepts has one root element, and the text written back
// from it loads again to the same text.
#include "platform/xml.h"

#include "tests/fuzz/fuzz_target.h"

namespace {

int FuzzXml(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!platform::LoadXml(fuzz::Text(data, size), document)) {
        return 0;
    }
    int roots = 0;
    for (pugi::xml_node child : document.children()) {
        roots += child.type() == pugi::node_element ? 1 : 0;
    }
    fuzz::Check(roots == 1, "an accepted document has exactly one root element");
    const std::string written = platform::XmlToString(document.document_element());
    pugi::xml_document again;
    platform::XmlLoadResult reloaded = platform::LoadXml(written, again);
    fuzz::Check(reloaded.ok, "the written text of an accepted document loads again");
    fuzz::Check(platform::XmlToString(again.document_element()) == written,
                "writing a reloaded document gives the same text");
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(xml, FuzzXml);
