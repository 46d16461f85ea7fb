#include "vcl/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace vcl {

namespace {

QFont AtPixels(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// What the font resolves to on this system, not what was asked for.
bool ResolvesToFixedPitch(const QFont& font)
{
    return QFontInfo(font).fixedPitch();
}

}  // namespace

QFont FixedPitchFont(const QString& family, int pixels)
{
    QFont font = AtPixels(QFont(family), pixels);
    font.setStyleHint(QFont::TypeWriter);
    if (ResolvesToFixedPitch(font))
        return font;
    const QFont system = AtPixels(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixels);
    if (ResolvesToFixedPitch(system))
        return system;
    for (const QString& installed : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(installed))
            continue;
        const QFont candidate = AtPixels(QFont(installed), pixels);
        if (ResolvesToFixedPitch(candidate))
            return candidate;
    }
    return font; // no fixed-pitch face at all: the closest the system offers
}

}  // namespace vcl
