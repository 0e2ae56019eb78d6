#pragma once

#include <cstdint>
#include <string>

// How long a query took, as the query editor's statistics show it: milliseconds up to a
// second, then seconds with their fraction, then "m:ss minutes" and "h:mm hours".
std::string QueryTimeText(std::uint32_t elapsedMilliseconds);
