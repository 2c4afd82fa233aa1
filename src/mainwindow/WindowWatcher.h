#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace lumo {

// Watches every window of the application from one event filter:
// - which windows besides the main window are open, in the order they were
//   opened, so that they can be closed most recently opened first;
// - whether a modal dialog or a menu is up, during which the simulator must make
//   no progress (onBlocked when the first appears, onUnblocked when the last goes).
class WindowWatcher final : public QObject
{
public:
    explicit WindowWatcher(QWidget* mainWindow, QObject* parent = nullptr);
    ~WindowWatcher() override;

    // The open windows, the earliest opened first.
    QList<QWidget*> openWindows() const;
    // Closes them, the most recently opened first.
    void closeOpenWindows();
    bool blocked() const;

    std::function<void()> onBlocked;
    std::function<void()> onUnblocked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(QWidget* window);
    void hidden(QWidget* window);
    void destroyedWhileShown();
    void forget(QList<QPointer<QWidget>>& list, QWidget* window);

    QPointer<QWidget> m_mainWindow;
    QList<QPointer<QWidget>> m_opened;
    QList<QPointer<QWidget>> m_blocking;
};

} // namespace lumo
