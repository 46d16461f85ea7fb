#include "ListingHarness.h"

#include "conversion/RecordListing.h"
#include "rtl/Errors.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <cstdlib>

namespace testing_support {

TempFile::TempFile(const std::string& bytes, const std::string& name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hextext-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    path_ = folder_ + "/" + name;
    std::ofstream(path_, std::ios::binary) << bytes;
}

TempFile::~TempFile()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

ListingResult ListPath(const std::string& path, std::vector<std::string> initialLines)
{
    VectorView view;
    view.lines = std::move(initialLines);
    ListingResult result;
    try {
        conversion::ProcessFile(path, view);
    } catch (const rtl::Exception& e) {
        result.error = e.Message();
    }
    result.lines = std::move(view.lines);
    return result;
}

ListingResult ListBytes(const std::string& bytes)
{
    TempFile file(bytes);
    return ListPath(file.path());
}

}  // namespace testing_support
