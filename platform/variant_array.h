#pragma once

#include "platform/hresult.h"
#include "platform/variant.h"

#include <cstdint>
#include <vector>

namespace platform {

// A one-dimensional array of variants with a lower bound, as lists cross the
// component boundary (OID lists are built with lower bound 1).
class VariantArray {
public:
    explicit VariantArray(std::int32_t lowerBound = 0, std::size_t count = 0)
        : lowerBound_(lowerBound), items_(count) {}

    std::int32_t LowerBound() const { return lowerBound_; }
    std::int32_t UpperBound() const {
        return lowerBound_ + static_cast<std::int32_t>(items_.size()) - 1;
    }
    std::size_t Count() const { return items_.size(); }

    // DISP_E_BADINDEX outside the bounds.
    HRESULT Get(std::int32_t index, Variant& out) const;
    HRESULT Put(std::int32_t index, Variant value);
    void Append(Variant value);

    const std::vector<Variant>& Items() const { return items_; }

private:
    std::int32_t lowerBound_;
    std::vector<Variant> items_;
};

} // namespace platform
