/*
 * Turns twips into pixel geometry for widgets, places windows on the primary screen and chooses
 * fonts. The window helpers work from the frame as it is when called, so size the window first;
 * without a screen they leave it where it is.
 */
#include "FormLayout.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumo {

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

void CenterOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void PlaceOnScreen(QWidget* window, int leftTwips, int topTwips)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QRect frame = window->frameGeometry();
        frame.moveTopLeft(area.topLeft() + QPoint(Px(leftTwips), Px(topTwips)));
        // The edges only move back, never outward: on an area whose right edge is 1919, a frame
        // 400 wide placed at 1700 would end at 2099, so it moves to 1520.
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        window->move(frame.topLeft());
    }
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
        family = QStringLiteral("DejaVu Sans");
        stretch = QFont::SemiCondensed;
        // Without the condensed family, the regular one is narrowed by stretch instead.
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
