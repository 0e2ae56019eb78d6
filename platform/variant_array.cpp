#include "platform/variant_array.h"

namespace platform {

HRESULT VariantArray::Get(std::int32_t index, Variant& out) const {
    if (index < lowerBound_ || index > UpperBound()) {
        return DISP_E_BADINDEX;
    }
    out = items_[static_cast<std::size_t>(index - lowerBound_)];
    return S_OK;
}

HRESULT VariantArray::Put(std::int32_t index, Variant value) {
    if (index < lowerBound_ || index > UpperBound()) {
        return DISP_E_BADINDEX;
    }
    items_[static_cast<std::size_t>(index - lowerBound_)] = std::move(value);
    return S_OK;
}

// Out of line: inlined into callers, GCC 12 warns falsely about the moved variant.
void VariantArray::Append(Variant value) {
    items_.push_back(std::move(value));
}

} // namespace platform
