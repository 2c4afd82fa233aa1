#pragma once

#include "EntryChecks.h"
#include "platform/PlatformServices.h"

#include <QFont>
#include <QWidget>
#include <array>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class HistoryStore;

// "Search History for Winners by Date": the drawing held on a date picked on a
// calendar, looked up by "Get Drawing". Reads the history file, never writes
// it. Modeless; destroyed when closed, so every opening starts afresh.
class frmSearchResults final : public QWidget
{
    Q_OBJECT
public:
    frmSearchResults(const HistoryStore& store, Services services, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void onDateClicked();
    void onGetDrawing();
    // Another game's drawing: its numbers in a row of their own, named.
    void showNumbers(const DrawingRecord& drawing, const GameRules& rules);

    const HistoryStore& m_store;
    GameEras m_eras;
    bool m_lumoria = true;
    QList<QWidget*> m_lumoriaRow; // the six balls, their circles and the caption
    QList<QLineEdit*> m_numbers;
    QList<QLabel*> m_numberCaptions;
    WindowMessages m_messages; // over this window; m_services shows through it
    Services m_services;

    QCalendarWidget* m_calendar = nullptr;
    QWidget* m_calendarDays = nullptr; // the calendar's grid of days
    std::array<QLineEdit*, BallBoxCount> m_boxes{};
    QLabel* m_caption = nullptr;
    QFont m_captionFont; // Label2's, before it is fitted to a caption
    QLabel* m_dateBox = nullptr;
    QPushButton* m_searchDB = nullptr;
    QPushButton* m_quitform = nullptr;
};

} // namespace lumo
