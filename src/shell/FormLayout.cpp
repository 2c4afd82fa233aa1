/*
 * Places widgets by twip coordinates and turns the Windows font names that forms ask for into
 * fonts of other families, keeping the requested point size and weight.
 */
#include "FormLayout.h"

#include <QFontDatabase>
#include <QWidget>

namespace lumo {

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

QFont FormFont(const QString& windowsFamily, double pointSize, bool bold)
{
    QString family;
    QFont::Stretch stretch = QFont::Unstretched;
    if (windowsFamily.startsWith(QLatin1String("Arial"))) {
        family = QStringLiteral("Liberation Sans");
    } else if (windowsFamily.startsWith(QLatin1String("Verdana"))) {
        family = QStringLiteral("DejaVu Sans");
    } else {
        // Names such as Tahoma or MS Sans Serif end here. The condensed family is used unstretched
        // when it is installed; otherwise the regular one is asked for at semi-condensed width.
        family = QStringLiteral("DejaVu Sans");
        stretch = QFont::SemiCondensed;
        if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed"))) {
            family = QStringLiteral("DejaVu Sans Condensed");
            stretch = QFont::Unstretched;
        }
    }
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    if (stretch != QFont::Unstretched)
        font.setStretch(stretch);
    return font;
}

} // namespace lumo
