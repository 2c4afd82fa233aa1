#include "frmSplash1.h"

#include "BrandPanel.h"
#include "widgets/FormLayout.h"

#include <QFrame>
#include <QKeyEvent>

namespace lumo {

frmSplash1::frmSplash1(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash1"));
    // The window has no caption; a screen reader names it after the program.
    setAccessibleName(ApplicationTitle());
    setFont(FormFont(QStringLiteral("Arial"), 8.25));
    setFixedSize(Px(7380), Px(2235));
    setAutoFillBackground(true);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    PlaceTwips(m_frame, 150, 60, 7080, 2070);
    m_frame->installEventFilter(this);
    BuildBrandPanel(m_frame,
                    {{240, 420, 1215, 1185},
                     {1560, 540, 2655, 435},
                     {1920, 1020, 1875, 435},
                     {4800, 300, 375, 315},
                     {5340, 420, 1635, 255},
                     {5040, 840, 660, 225},
                     {4260, 1200, 2595, 255},
                     {4380, 1440, 2415, 255}},
                    ShortVersionText());

    CenterOnScreen(this);
    setFocusPolicy(Qt::StrongFocus);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(ShowMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &frmSplash1::finish);
    m_timer->start();
}

void frmSplash1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Window managers give no focus to a splash window, so a key pressed on it
    // would go nowhere: it takes the keyboard for the few seconds it is up.
    raise();
    activateWindow();
    grabKeyboard();
}

void frmSplash1::keyPressEvent(QKeyEvent* event)
{
    // Any key that types something, Enter and Esc included.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        finish();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmSplash1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) {
        finish();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash1::finish()
{
    m_timer->stop();
    if (m_finished)
        return;
    m_finished = true;
    releaseKeyboard();
    Q_EMIT showMainWindow();
    hide();
}

} // namespace lumo
