#pragma once

#include "platform/error_display.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// The error display of the client tools, recording each error document it is asked to
// show, with its owner window, instead of opening a window.
class RecordingErrorDisplay : public IVXErrorDisplay {
public:
    HRESULT ErrorDisplay(const std::string& errorDocument, const platform::Variant&,
                         const platform::Variant&, std::int32_t ownerWindow) override {
        shown->push_back(errorDocument);
        owners.push_back(ownerWindow);
        return S_OK;
    }
    // Every error document shown so far, one per line, for a test's failure message.
    std::string Joined() const {
        std::string all;
        for (const std::string& text : *shown) {
            all += text + "\n";
        }
        return all;
    }

    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    std::vector<std::int32_t> owners;
};

} // namespace test_support
