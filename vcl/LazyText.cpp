#include "vcl/LazyText.h"

namespace vcl {

namespace {

const QString kPlain = QStringLiteral("text/plain");

}  // namespace

QStringList LazyText::formats() const
{
    return {kPlain};
}

bool LazyText::hasFormat(const QString& mimeType) const
{
    return mimeType == kPlain;
}

QVariant LazyText::retrieveData(const QString& mimeType, QMetaType type) const
{
    (void)type; // Qt turns the text into the bytes a program asks for
    if (mimeType != kPlain)
        return {};
    return source_();
}

}  // namespace vcl
