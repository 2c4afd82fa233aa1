#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace lumo {

// Window geometry is laid out in twips, 15 to the pixel.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int Px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// Centres the window on the primary screen.
void CenterOnScreen(QWidget* window);
// Puts the window's top-left corner at the given twips from the screen's, moved
// back as far as needed to keep it whole on the screen.
void PlaceOnScreen(QWidget* window, int leftTwips, int topTwips);

// The window's font by the face it is designed for, taken from the
// metric-compatible free fonts the program ships with: Arial -> Liberation
// Sans, Verdana -> DejaVu Sans, the narrower Tahoma and MS Sans Serif -> DejaVu
// Sans Condensed, so the twips layout keeps its proportions.
QFont FormFont(const QString& windowsFamily, double pointSize, bool bold = false);

inline const QColor& Navy()
{
    static const QColor color(0, 0, 128);
    return color;
}
inline const QColor& LightYellow()
{
    static const QColor color(255, 255, 192);
    return color;
}

} // namespace lumo
