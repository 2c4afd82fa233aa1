#pragma once

#include "domain/DrawingRecord.h"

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
    void showDrawing(const DrawingRecord& drawing, const QString& heading);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_heading;
    std::array<QLineEdit*, 6> m_balls{};
};

} // namespace lumo
