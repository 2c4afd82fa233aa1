/*
 * A small window showing one drawing under a heading. It holds two rows of number boxes and shows
 * at most one: the fixed Lumoria row built in the constructor, or a general row whose boxes are
 * made on demand and reused by later calls. Each showDrawing call sets the visibility of both rows
 * anew, so one window can go from one game to another.
 */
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
    // Closing deletes the window, so it must be created with new, and a pointer kept to it dangles
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Drawing Results"));
    setFixedSize(Px(5775 - 120), Px(2625 - 240));

    m_heading = MakeLabel(this, "Label1", QStringLiteral("Winning Results for: "),
                          FormFont(QStringLiteral("Arial"), 9, true));
    PlaceTwips(m_heading, 540, 240, 4515, 315);

    static constexpr BallRowLayout balls{
        {360, 1200, 2040, 2880, 3720, 4560}, 900, {480, 1320, 2160, 3000, 3840, 4680}, 1020};
    // The children present before the row is built, here the heading. Whatever is added up to the
    // loop below belongs to the row and is hidden with it; the Close button is made later so that
    // it stays out.
    const QList<QWidget*> before = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    m_balls = MakeBallRow(this, balls, true);
    for (QLineEdit* ball : m_balls)
        ball->setFocusPolicy(Qt::NoFocus);
    MakeLumoBallCaption(this, balls, 1680, m_balls[5]);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!before.contains(child))
            m_lumoriaRow.append(child);
    }

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(close, 2340, 2040, 975, 315);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    SetTabOrderByPlace(this);
}

void ViewGame::showDrawing(const DrawingRecord& drawing, const QString& heading)
{
    showDrawing(drawing, heading, GameRules::Lumoria());
}

void ViewGame::showDrawing(const DrawingRecord& drawing, const QString& heading, const GameRules& rules)
{
    m_heading->setText(heading);
    // The sizes are checked as well as the rules, because the branch below indexes m_balls by the
    // drawing's numbers and reads bonus[0]. A drawing that does not fit goes to the general row.
    const bool lumoria = rules.sameShape(GameRules::Lumoria()) &&
                         drawing.main.size() == int(m_balls.size()) - 1 && drawing.bonus.size() == 1;
    for (QWidget* widget : std::as_const(m_lumoriaRow))
        widget->setVisible(lumoria);
    // Hides the whole pool first, since an earlier drawing may have used more boxes than this one
    // needs.
    for (QLineEdit* number : std::as_const(m_numbers))
        number->setVisible(false);
    for (QLabel* caption : std::as_const(m_captions))
        caption->setVisible(false);
    if (lumoria) {
        for (int k = 0; k < drawing.main.size(); ++k)
            m_balls[static_cast<std::size_t>(k)]->setText(QString::number(drawing.main[k]));
        m_balls.back()->setText(QString::number(drawing.bonus[0]));
        return;
    }
    // The numbers share the width of Lumoria's six balls.
    const int count = int(drawing.main.size() + drawing.bonus.size());
    // An empty drawing shows just the heading; going on would divide by zero.
    if (count == 0)
        return;
    // The width is 5040 twips: six numbers get a step of 840, the spacing of the fixed balls, and
    // seven get 720.
    const int left = 360, width = 4560 + 840 - 360, step = width / count;
    // The pool grows to the largest count seen and does not shrink. Boxes and captions are
    // appended together, so one index serves both.
    while (m_numbers.size() < count) {
        auto* number = new QLineEdit(this);
        number->setObjectName(QStringLiteral("Number%1").arg(m_numbers.size() + 1));
        number->setReadOnly(true);
        number->setFocusPolicy(Qt::NoFocus);
        number->setAlignment(Qt::AlignCenter);
        number->setFont(FormFont(QStringLiteral("Arial"), 14, true));
        auto* caption = new QLabel(this);
        caption->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
        caption->setAlignment(Qt::AlignHCenter);
        m_numbers.append(number);
        m_captions.append(caption);
    }
    for (int k = 0; k < count; ++k) {
        const bool main = k < drawing.main.size();
        // Past the mains the index starts again at zero: with five mains, k = 5 reads bonus[0].
        const int value = main ? drawing.main[k] : drawing.bonus[k - int(drawing.main.size())];
        const QString name = NumberName(k, drawing.main.size(), drawing.bonus.size(), rules.bonusName);
        QLineEdit* number = m_numbers.at(k);
        number->setText(QString::number(value));
        number->setAccessibleName(QStringLiteral("%1: %2").arg(name).arg(value));
        // The 40 twips on either side leave a gap of 80 between boxes: at a step of 840, box 1
        // starts at 1240 and is 760 wide.
        PlaceTwips(number, left + k * step + 40, 1000, step - 80, 480);
        // Needed for new boxes too: Qt keeps a child hidden when it is added to a window already
        // on show.
        number->setVisible(true);
        QLabel* caption = m_captions.at(k);
        caption->setText(name);
        PlaceTwips(caption, left + k * step, 1680, step, 255);
        caption->setVisible(true);
    }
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
