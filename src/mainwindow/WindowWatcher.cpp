/*
 * Follows top-level windows through their Show and Hide events, caught by one event filter on the
 * application. A shown window goes to one of two lists: modal ones and popups to m_blocking,
 * ordinary ones to m_opened, and a hidden one leaves both. The blocked state is not stored but
 * worked out from m_blocking, so the callbacks compare it before and after a change and run only
 * when it flips.
 */
#include "WindowWatcher.h"

#include <QApplication>
#include <QEvent>

namespace lumo {

namespace {

// A modal dialog or a menu (or any other popup, such as a calendar drop-down):
// the user's attention is there until it is gone.
bool Blocks(const QWidget* window)
{
    return window->isModal() || window->windowType() == Qt::Popup;
}

// Windows that are part of another (tool tips) or transient are not "opened".
bool IsOpenedWindow(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

} // namespace

WindowWatcher::WindowWatcher(QWidget* mainWindow, QObject* parent) : QObject(parent), m_mainWindow(mainWindow)
{
    qApp->installEventFilter(this);
}

WindowWatcher::~WindowWatcher()
{
    // The application object may already be gone when the watcher is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

QList<QWidget*> WindowWatcher::openWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_opened) {
        if (window && !window->isHidden())
            windows.append(window);
    }
    return windows;
}

void WindowWatcher::closeOpenWindows()
{
    // Closing a window sends Hide, which takes entries out of m_opened, so the loop runs over a
    // copy.
    const QList<QWidget*> windows = openWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (QPointer<QWidget> window = *it)
            window->close();
    }
}

bool WindowWatcher::blocked() const
{
    for (const QPointer<QWidget>& window : m_blocking) {
        if (window)
            return true;
    }
    return false;
}

bool WindowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget != m_mainWindow) {
            if (type == QEvent::Show)
                shown(widget);
            else
                hidden(widget);
        }
    }
    // The base filter returns false, so the event still reaches its widget.
    return QObject::eventFilter(watched, event);
}

void WindowWatcher::shown(QWidget* window)
{
    if (Blocks(window)) {
        if (!m_blocking.contains(window)) {
            // Read before the append: a menu opened over a modal dialog joins the list without a
            // second onBlocked.
            const bool wasBlocked = blocked();
            m_blocking.append(window);
            // A window deleted while shown sends no Hide.
            connect(window, &QObject::destroyed, this, &WindowWatcher::destroyedWhileShown,
                    Qt::UniqueConnection);
            if (!wasBlocked && onBlocked)
                onBlocked();
        }
        // A blocking window stays out of m_opened, so closeOpenWindows leaves it alone.
        return;
    }
    if (IsOpenedWindow(window) && !m_opened.contains(window))
        m_opened.append(window);
}

void WindowWatcher::hidden(QWidget* window)
{
    forget(m_opened, window);
    const bool wasBlocked = blocked();
    forget(m_blocking, window);
    if (wasBlocked && !blocked() && onUnblocked)
        onUnblocked();
}

void WindowWatcher::destroyedWhileShown()
{
    hidden(nullptr);
}

void WindowWatcher::forget(QList<QPointer<QWidget>>& list, QWidget* window)
{
    // Entries whose window was deleted go as well, whichever window is asked for, so a null window
    // clears just those.
    list.removeIf([window](const QPointer<QWidget>& entry) { return !entry || entry.data() == window; });
}

} // namespace lumo
