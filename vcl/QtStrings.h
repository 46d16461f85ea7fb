#pragma once
// Text between the text store's UTF-16 and Qt's strings, without a detour through
// another encoding.

#include "textstore/LineText.h"

#include <QString>

#include <string_view>

namespace vcl {

// The code units of `text`; valid while `text` lives and is not changed.
inline std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline QString ToQString(textstore::LineText text)
{
    if (text.IsLatin1())
        return QString::fromLatin1(text.Latin1().data(), static_cast<qsizetype>(text.size()));
    return ToQString(text.Utf16());
}

}  // namespace vcl
