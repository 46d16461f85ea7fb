/*
 * Puts test bytes into a real file, runs the listing over it and returns the lines shown with the
 * error text. ListBytes makes the file and passes its name to ListPath, and its TempFile lives
 * until the result is ready.
 */
#include "ListingHarness.h"

#include "conversion/RecordListing.h"
#include "rtl/Errors.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testing_support {

std::filesystem::path Utf8Path(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Name(const std::filesystem::path& path)
{
    const std::u8string name = path.generic_u8string();
    return std::string(name.begin(), name.end());
}

TempFile::TempFile(const std::string& bytes, const std::string& name)
{
    // A folder of its own, under a name nobody else is using (create_directory says).
    static std::mt19937_64 random{std::random_device{}()};
    const auto temp = std::filesystem::temp_directory_path();
    // folder_ stays empty until a folder was made. create_directory returns false for one that
    // exists already, and the loop then draws another number.
    for (int attempt = 0; folder_.empty(); ++attempt) {
        if (attempt == 100)
            throw std::runtime_error("cannot create a temporary folder");
        const auto folder = temp / ("hextext-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            folder_ = Utf8Name(folder);
    }
    path_ = folder_ + "/" + name;
    // Binary mode keeps "\n" and "\x1A" as given. The stream is a temporary, so the file is closed
    // when the constructor ends.
    std::ofstream(Utf8Path(path_), std::ios::binary) << bytes;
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
    // Taken after an error too, so tests can see the lines added before it.
    result.lines = std::move(view.lines);
    return result;
}

ListingResult ListBytes(const std::string& bytes)
{
    TempFile file(bytes);
    return ListPath(file.path());
}

}  // namespace testing_support
