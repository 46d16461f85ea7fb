#pragma once
// Helpers for tests that list bytes through a real file.

#include "conversion/TextView.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A path from a UTF-8 name (the program's encoding of names) and back, with "/" between
// folders on every system.
std::filesystem::path Utf8Path(const std::string& utf8);
std::string Utf8Name(const std::filesystem::path& path);

// A text view that keeps its lines in memory.
class VectorView final : public conversion::TextView {
public:
    void Clear() override { lines.clear(); }
    void Add(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// A file in a fresh temporary folder, removed with the object. Names are UTF-8.
class TempFile {
public:
    explicit TempFile(const std::string& bytes, const std::string& name = "input.hex");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::string path_;
};

// What listing some bytes gives: the view's lines and the error message, if any.
struct ListingResult {
    std::vector<std::string> lines;
    std::string error; // empty when the listing succeeded
};
ListingResult ListBytes(const std::string& bytes);
ListingResult ListPath(const std::string& path, std::vector<std::string> initialLines = {});

}  // namespace testing_support
