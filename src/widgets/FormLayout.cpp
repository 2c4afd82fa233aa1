/*
 * Sizes and places top-level windows on the primary screen, and picks substitute fonts for a
 * layout measured in twips. CenterOnScreen and PlaceOnScreen take the same path: SizeToLayout
 * settles the size, FrameRect adds title bar and borders, and MoveFrame clamps the result and
 * moves the window. Size has to come first because both the centring and the clamping work from
 * the final extent. A window not yet visible is given an assumed frame, a visible one its measured
 * frame. Without a primary screen both placing functions return and leave the window as it is.
 */
#include "FormLayout.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace lumo {

void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

namespace {

// A window's title bar and frame as a desktop draws them, for a window not yet
// shown (its frame is not known before).
constexpr QMargins FrameAllowance(4, 32, 4, 4);

QMargins FrameOf(const QWidget* window)
{
    if (!window->isVisible())
        return FrameAllowance;
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    // QRect's right() and bottom() lie one pixel inside the true edge, but on both rectangles, so
    // the differences come out exact.
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

QRect AreaForWindows()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The null rectangle is empty, which the placing functions test for before they touch the
    // window.
    return screen ? screen->availableGeometry() : QRect();
}

// Moves the window, frame and all, to frame's place kept inside the screen's area.
void MoveFrame(QWidget* window, QRect frame)
{
    const QRect area = AreaForWindows();
    if (area.isEmpty())
        return;
    // Right and bottom are clamped first so that left and top win when the window is larger than
    // the area. With an area of 0 to 999 and a frame 1200 wide, the left edge goes to -200 and
    // then back to 0, which keeps the title bar's start in view.
    frame.moveRight(qMin(frame.right(), area.right()));
    frame.moveBottom(qMin(frame.bottom(), area.bottom()));
    frame.moveLeft(qMax(frame.left(), area.left()));
    frame.moveTop(qMax(frame.top(), area.top()));
    window->move(frame.topLeft());
}

QRect FrameRect(const QWidget* window)
{
    return QRect(window->pos(), window->size().grownBy(FrameOf(window)));
}

// Holds a window's minimum height at what its layout needs at the window's
// width: a window's own layout leaves that to the window.
class HeightForWidthHolder final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Resize covers a new width, LayoutRequest a change in the contents, such as a longer
        // text.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            auto* window = static_cast<QWidget*>(watched);
            if (const QLayout* layout = window->layout(); layout && layout->hasHeightForWidth()) {
                const int needed = layout->totalMinimumHeightForWidth(window->width());
                // Raising the minimum can itself resize the window and bring the filter back here;
                // the comparison lets that second pass end.
                if (needed != window->minimumHeight())
                    window->setMinimumHeight(needed);
            }
        }
        return false;
    }
};

} // namespace

QSize RoomForWindow(const QWidget* window)
{
    // For an area of 1920 x 1080 and a hidden window, the frame leaves 1912 x 1044 and the caps of
    // 9/10 and 17/20 give 1728 x 918. Without a screen the result is -8 x -36, an invalid size,
    // which switches off the screen limits in SizeToLayout.
    const QMargins frame = FrameOf(window);
    const QSize area = AreaForWindows().size();
    // A screen that tells of no desktop panel may still have one.
    return (area - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))
        .boundedTo(QSize(area.width() * 9 / 10, area.height() * 17 / 20));
}

void SizeToLayout(QWidget* window)
{
    // Qt sets WA_Resized on an explicit resize, so a size chosen by code is kept. The resize at
    // the end sets it too, which makes a second call do nothing.
    if (window->isVisible() || window->testAttribute(Qt::WA_Resized))
        return;
    const QSize room = RoomForWindow(window);
    QSize size = window->sizeHint().expandedTo(window->minimumSize());
    if (room.isValid())
        size.setWidth(qMin(size.width(), qMax(room.width(), window->minimumWidth())));
    if (QLayout* layout = window->layout(); layout && layout->hasHeightForWidth()) {
        // Wrapped texts too tall for the screen take fewer lines in a wider window.
        int width = size.width();
        const int widest = qMin(room.width(), window->maximumWidth());
        if (room.isValid() && layout->totalHeightForWidth(width) > room.height() && widest > width) {
            int narrowest = width;
            width = widest;
            // Bisects for a narrow width whose height fits: narrowest is known to be too tall,
            // width fits or is still the widest allowed. From 400 to 1200 the first probe is 800.
            // If nothing fits, width stays at the widest.
            while (width - narrowest > 8) {
                const int middle = (narrowest + width) / 2;
                if (layout->totalHeightForWidth(middle) > room.height())
                    narrowest = middle;
                else
                    width = middle;
            }
        }
        size = QSize(width, layout->totalHeightForWidth(width));
    }
    if (room.isValid())
        size.setHeight(qMin(size.height(), room.height()));
    // The minimum size has the last word, even over the screen's room.
    window->resize(size.expandedTo(window->minimumSize()));
}

void HoldWrappedTextsWhole(QWidget* window)
{
    // The window is the filter's parent and so deletes it.
    window->installEventFilter(new HeightForWidthHolder(window));
}

void CenterOnScreen(QWidget* window)
{
    const QRect area = AreaForWindows();
    if (area.isEmpty())
        return;
    SizeToLayout(window);
    QRect frame = FrameRect(window);
    frame.moveCenter(area.center());
    MoveFrame(window, frame);
}

void PlaceOnScreen(QWidget* window, int leftTwips, int topTwips)
{
    const QRect area = AreaForWindows();
    if (area.isEmpty())
        return;
    SizeToLayout(window);
    QRect frame = FrameRect(window);
    frame.moveTopLeft(area.topLeft() + QPoint(Px(leftTwips), Px(topTwips)));
    MoveFrame(window, frame);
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
        // Without the condensed family, plain DejaVu Sans is narrowed by a stretch instead; with
        // it, a stretch on top would narrow the letters twice.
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
