#pragma once
// Whether another party could open a file for writing right now: false while a reader
// keeps writers out. Each system has its own source file.

#include <string>

namespace testing_support {

bool WriterCouldOpen(const std::string& path);

}  // namespace testing_support
