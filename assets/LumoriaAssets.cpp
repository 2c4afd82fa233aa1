/*
 * Hands out fixed strings: paths starting with a colon, which Qt looks up in its compiled-in
 * resources, and one bare file name.
 */
#include "LumoriaAssets.h"

namespace lumo::assets {

QString logoPath()
{
    return QStringLiteral(":/lumoria/logo.svg");
}

QString splashLogoPath()
{
    return QStringLiteral(":/lumoria/splash.svg");
}

QString iconPath()
{
    return QStringLiteral(":/lumoria/lumoria.svg");
}

QString helpPageName()
{
    return QStringLiteral("nyqvhelp.htm");
}

} // namespace lumo::assets
