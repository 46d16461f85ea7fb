#include "WriterProbe.h"

#include "ListingHarness.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace testing_support {

// The system refuses a writer while a reader shares the file for reading only.
bool WriterCouldOpen(const std::string& path)
{
    const HANDLE h = ::CreateFileW(Utf8Path(path).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

}  // namespace testing_support
