#pragma once

#include <QTimer>
#include <QWidget>

class QFrame;

namespace lumo {

// The first window: name, logo and version for five seconds, or until a key
// press or a click on its frame; then it asks for the main window and hides.
class frmSplash1 final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ShowMilliseconds = 5000;

    explicit frmSplash1(QWidget* parent = nullptr);
    bool isTimerActive() const { return m_timer->isActive(); }

Q_SIGNALS:
    // Emitted once: show the main window now.
    void showMainWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QFrame* m_frame;
    QTimer* m_timer;
    bool m_finished = false;
};

} // namespace lumo
