#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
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

// The room a screen leaves for a window: its area for windows less the
// window's title bar and frame (a desktop's panel is outside that area already).
QSize RoomForWindow(const QWidget* window);
// Gives a window not yet sized by its code the size its layout asks for, its
// word-wrapped texts whole, no larger than RoomForWindow; a smaller window
// scrolls or squeezes what it can.
void SizeToLayout(QWidget* window);
// Keeps a window from being made shorter than its word-wrapped texts need at
// its width, which would draw them over the controls beside them (a window's
// own layout does not hold that).
void HoldWrappedTextsWhole(QWidget* window);
// Centres the window on the primary screen, title bar and frame included; a
// window not yet sized is first sized by SizeToLayout.
void CenterOnScreen(QWidget* window);
// Puts the window's top-left corner at the given twips from the screen's, moved
// back as far as needed to keep it whole on the screen, title bar and frame included.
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
