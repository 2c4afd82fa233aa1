#pragma once

#include <QColor>
#include <QWidget>

namespace lumo {

// A circle with a 2-pixel border and an opaque fill, drawn behind a ball number.
class BallShape final : public QWidget
{
    Q_OBJECT
public:
    explicit BallShape(const QColor& fill, QWidget* parent = nullptr);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};

} // namespace lumo
