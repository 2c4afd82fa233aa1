#pragma once

#include "domain/DrawingRecord.h"
#include "domain/GameRules.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace lumo {

// "Drawing Results": the five main numbers and the Lumo Ball of one drawing.
// Modeless; destroyed when closed.
class ViewGame final : public QWidget
{
    Q_OBJECT
public:
    explicit ViewGame(QWidget* parent = nullptr);
    // Lumoria's five main numbers and Lumo Ball in the six balls of old.
    void showDrawing(const DrawingRecord& drawing, const QString& heading);
    // A drawing of any game: its main numbers, then its bonus numbers named by
    // rules ("Star 1", "Star 2" for two); Lumoria's six balls for Lumoria.
    void showDrawing(const DrawingRecord& drawing, const QString& heading, const GameRules& rules);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_heading;
    std::array<QLineEdit*, 6> m_balls{};
    QList<QWidget*> m_lumoriaRow; // the six balls, their circles and the caption
    QList<QLineEdit*> m_numbers;  // another game's numbers, made when first shown
    QList<QLabel*> m_captions;
};

} // namespace lumo
