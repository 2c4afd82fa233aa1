/*
 * Builds a fixed-size tool window that shows one drawing as five white balls and a yellow bonus
 * ball. The constructor lays out all widgets once, with question marks for numbers, and keeps the
 * six text fields in m_balls. showDrawing then only replaces texts, so one window can show one
 * drawing after another.
 */
#include "ViewGame.h"

#include "BallShape.h"
#include "FormLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumo {

ViewGame::ViewGame(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ViewGame"));
    // Closing destroys the window and its child widgets, so it must be created with new, and a
    // plain pointer to it dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Drawing Results"));
    setFixedSize(Px(5775 - 120), Px(2625 - 240));

    m_heading = new QLabel(QStringLiteral("Winning Results for: "), this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(FormFont(QStringLiteral("Arial"), 9, true));
    PlaceTwips(m_heading, 540, 240, 4515, 315);

    // Each text starts 120 to the right of its ball (360 and 480, 4560 and 4680), so change both
    // rows together.
    static constexpr int shapeLefts[] = {360, 1200, 2040, 2880, 3720, 4560};
    static constexpr int textLefts[] = {480, 1320, 2160, 3000, 3840, 4680};
    for (int k = 0; k < 6; ++k) {
        const bool bonus = k == 5;
        auto* shape = new BallShape(bonus ? LightYellow() : QColor(Qt::white), this);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(k));
        PlaceTwips(shape, shapeLefts[k], 900, 735, 675);

        // Created after its ball under the same parent, so it is stacked above it; the other order
        // would hide the number.
        auto* text = new QLineEdit(QStringLiteral("?"), this);
        text->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        text->setFrame(false);
        text->setAlignment(Qt::AlignCenter);
        // The limit also cuts texts set by code: 56 fits, a three-digit number would lose its last
        // digit.
        text->setMaxLength(2);
        text->setReadOnly(true);
        text->setFocusPolicy(Qt::NoFocus);
        text->setFont(FormFont(QStringLiteral("Arial"), 18, true));
        QPalette palette = text->palette();
        palette.setColor(QPalette::Text, bonus ? QColor(Qt::black) : Navy());
        palette.setColor(QPalette::Base, bonus ? LightYellow() : QColor(Qt::white));
        text->setPalette(palette);
        text->setTextMargins(0, 0, 0, 0);
        PlaceTwips(text, textLefts[k], 1020, 495, k == 0 ? 405 : 435);
        text->setAccessibleName(bonus ? QStringLiteral("Lumo Ball") : QStringLiteral("Ball %1").arg(k + 1));
        m_balls[static_cast<std::size_t>(k)] = text;
    }

    auto* lb = new QLabel(QStringLiteral("LB"), this);
    lb->setObjectName(QStringLiteral("Label8"));
    lb->setAlignment(Qt::AlignCenter);
    lb->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    PlaceTwips(lb, 4680, 1680, 495, 255);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(close, 2340, 2040, 975, 315);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// The heading replaces the whole label, including the constructor's opening words, so the caller
// passes the complete text. Slot 5 is the bonus ball, as in the constructor.
void ViewGame::showDrawing(const DrawingRecord& drawing, const QString& heading)
{
    const std::array<int, 5> mains = drawing.mainBalls();
    for (int k = 0; k < 5; ++k)
        m_balls[static_cast<std::size_t>(k)]->setText(QString::number(mains[static_cast<std::size_t>(k)]));
    m_balls[5]->setText(QString::number(drawing.LumoBall));
    m_heading->setText(heading);
}

} // namespace lumo
