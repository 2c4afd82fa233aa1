#include "ViewGame.h"

#include "widgets/BallBoxes.h"
#include "widgets/FormKeyboard.h"
#include "widgets/FormLayout.h"
#include "widgets/FormWidgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumo {

ViewGame::ViewGame(QWidget* parent) : QWidget(parent, SmallWindowFlags())
{
    setObjectName(QStringLiteral("ViewGame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Drawing Results"));
    setFixedSize(Px(5775 - 120), Px(2625 - 240));

    m_heading = MakeLabel(this, "Label1", QStringLiteral("Winning Results for: "),
                          FormFont(QStringLiteral("Arial"), 9, true));
    PlaceTwips(m_heading, 540, 240, 4515, 315);

    static constexpr BallRowLayout balls{
        {360, 1200, 2040, 2880, 3720, 4560}, 900, {480, 1320, 2160, 3000, 3840, 4680}, 1020};
    m_balls = MakeBallRow(this, balls, true);
    for (QLineEdit* ball : m_balls)
        ball->setFocusPolicy(Qt::NoFocus);
    MakeLumoBallCaption(this, balls, 1680, m_balls[5]);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(close, 2340, 2040, 975, 315);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    SetTabOrderByPlace(this);
}

void ViewGame::showDrawing(const DrawingRecord& drawing, const QString& heading)
{
    const MainBalls mains = drawing.main;
    for (int k = 0; k < 5; ++k)
        m_balls[static_cast<std::size_t>(k)]->setText(QString::number(mains.value(k)));
    m_balls[5]->setText(QString::number(drawing.bonus.value(0)));
    m_heading->setText(heading);
}

void ViewGame::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the window as "Close" does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace lumo
