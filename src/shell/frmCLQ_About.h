#pragma once

#include <QWidget>

namespace lumo {

// The About window: name, logo and full version; modeless, destroyed on "Close".
class frmCLQ_About final : public QWidget
{
    Q_OBJECT
public:
    explicit frmCLQ_About(QWidget* parent = nullptr);
    // The main window's icon, set again each time the window is brought forward.
    void setMainIcon(const QIcon& icon);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lumo
