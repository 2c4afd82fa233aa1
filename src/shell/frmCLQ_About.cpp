/*
 * Builds the About window in its constructor from twip measures and leaves the name, logo and
 * version to the brand panel. The main icon comes later through setMainIcon(), which finds its
 * label by object name. The button and the Esc key both end in close(), which also deletes the
 * window.
 */
#include "frmCLQ_About.h"

#include "BrandPanel.h"
#include "widgets/FormKeyboard.h"
#include "widgets/FormLayout.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lumo {

frmCLQ_About::frmCLQ_About(QWidget* parent) : QWidget(parent, SmallWindowFlags())
{
    setObjectName(QStringLiteral("frmCLQ_About"));
    // A pointer to this window kept elsewhere is no longer valid once the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About The CT Lottery Quorvex"));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/splash.svg")));
    setFont(FormFont(QStringLiteral("Arial"), 8.25));
    // The outer size less the small window's title bar and borders.
    setFixedSize(Px(7380 - 90), Px(3555 - 330));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    // The height comes to 3045, which leaves 60 below the frame in a window 3225 high.
    PlaceTwips(frame, 180, 120, 7080, 3555 - 330 - 120 - 60);
    BuildBrandPanel(frame,
                    {{360, 360, 1215, 1185},
                     {1740, 540, 2655, 435},
                     {1980, 1020, 1875, 435},
                     {4560, 420, 375, 315},
                     {5100, 540, 1515, 255},
                     {5160, 960, 660, 225},
                     {4380, 1440, 2595, 255},
                     {4500, 1680, 2415, 255}},
                    AboutVersionText());

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Cancel"));
    PlaceTwips(close, 5880, 2760, 1035, 375);
    // The button is the frame's sibling and lies within its area, from 2760 to 3135 down, so it
    // must be stacked above the frame to be seen and clicked.
    close->raise();
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    SetTabOrderByPlace(this);

    CenterOnScreen(this);
}

void frmCLQ_About::setMainIcon(const QIcon& icon)
{
    // Without a label of that name the call does nothing.
    if (auto* image = findChild<QLabel*>(QStringLiteral("Image1")))
        image->setPixmap(icon.pixmap(image->size()));
}

void frmCLQ_About::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the window as "Close" does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace lumo
