/*
 * Reads a retrieve's correlation from its two comma-separated texts into a map from ReleasedOID to
 * target OID. Any malformed input is refused with E_INVALIDARG before anything is retrieved.
 */
#include "workspace_server/exchange/retrieve_correlation.h"

#include "workspace_server/services/core/service_operation.h"

#include <charconv>
#include <limits>

namespace workspace_server {

namespace {

// Splits on every comma, and each piece must be a whole non-negative decimal number. For example,
// "4,,7" fails on its empty middle piece and "12a" fails because parsing stops early. An empty
// text answers no numbers.
std::vector<std::int64_t> Numbers(const std::string& text, const char* what) {
    std::vector<std::int64_t> numbers;
    if (text.empty()) {
        return numbers;
    }
    std::size_t start = 0;
    // After the last piece, end is the size and start passes it, which ends the loop. A trailing
    // comma leaves start at the size, so the empty final piece is read and refused.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::int64_t number = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [next, error] = std::from_chars(first, last, number);
        if (error != std::errc() || next != last || first == last || number < 0) {
            ThrowServiceError(E_INVALIDARG, std::string("The correlation's list of ") + what +
                                                " holds \"" + std::string(first, last) +
                                                "\", which is not an OID. Nothing was retrieved.");
        }
        numbers.push_back(number);
        start = end + 1;
    }
    return numbers;
}

} // namespace

RetrieveCorrelation RetrieveCorrelation::Parse(const std::vector<std::string>& texts) {
    RetrieveCorrelation correlation;
    // No texts, or two empty ones, keep the correlation automatic. One empty text beside a filled
    // one fails below as a length mismatch.
    if (texts.empty() || (texts.size() == 2 && texts[0].empty() && texts[1].empty())) {
        return correlation;
    }
    if (texts.size() != 2) {
        ThrowServiceError(E_INVALIDARG, "A correlation is two texts: the items' OIDs and their "
                                        "targets' OIDs. Nothing was retrieved.");
    }
    std::vector<std::int64_t> items = Numbers(texts[0], "items");
    std::vector<std::int64_t> targets = Numbers(texts[1], "targets");
    if (items.size() != targets.size()) {
        ThrowServiceError(E_INVALIDARG, "The correlation names " + std::to_string(items.size()) +
                                            " items but " + std::to_string(targets.size()) +
                                            " targets. Nothing was retrieved.");
    }
    // Any correlation that was read is no longer automatic, so its pairs replace the automatic
    // choice.
    correlation.automatic_ = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Targets are read as int64; values above the largest Oid are refused rather than narrowed
        // by the cast.
        if (targets[i] > std::numeric_limits<Oid>::max()) {
            ThrowServiceError(E_INVALIDARG, "The target " + std::to_string(targets[i]) +
                                                " is not an OID. Nothing was retrieved.");
        }
        // The map is keyed by item, so a repeated item makes emplace fail. For example, "3,3" with
        // "10,11" fails on the second 3. Repeated targets pass here.
        if (!correlation.targets_.emplace(items[i], static_cast<Oid>(targets[i])).second) {
            ThrowServiceError(E_INVALIDARG, "The correlation names the item " +
                                                std::to_string(items[i]) +
                                                " twice. Nothing was retrieved.");
        }
    }
    return correlation;
}

} // namespace workspace_server
