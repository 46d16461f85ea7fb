#pragma once
// A deliberately plain second reading of the listing rules, for differential fuzzing:
// the whole input at once, one character at a time, no buffers and no tables.

#include <string>
#include <vector>

namespace model {

struct Listing {
    std::vector<std::string> lines;
    std::string error; // the conversion error's message, empty when none
};

Listing List(const std::string& bytes);

}  // namespace model
