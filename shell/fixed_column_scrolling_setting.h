#pragma once

#include "platform/hresult.h"

// The one setting the application itself keeps: whether the first column of the object
// and attribute lists stays in place while the others scroll sideways (0 or 1).
class FixedColumnScrollingSetting {
public:
    static constexpr int kDefault = 1;

    // The stored value, a number in text form; a missing or empty value keeps kDefault.
    static int Read();
    // Stores "1" for any non-zero value and "0" otherwise, creating the key if needed.
    static HRESULT Save(int fixedColumnScrolling);
};
