#pragma once

#include "EntryChecks.h"
#include "platform/PlatformServices.h"

#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class HistoryStore;

// "Enter Drawing Results": the drawing date picked on a calendar, the five main
// numbers and the Lumo Ball typed into six boxes, stored (after a backup of the
// history file) by "Enter Results". Modeless; destroyed when closed, so every
// opening starts afresh.
class frmEnterResults final : public QWidget
{
    Q_OBJECT
public:
    frmEnterResults(const HistoryStore& store, Services services, QUrl lotteryHomePage,
                    QWidget* parent = nullptr);

    // Called as soon as a drawing is stored, before the window asks for
    // another: whoever keeps the statistics knows they are behind the file.
    std::function<void()> historyChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void onDateClicked();
    void applyDateReaction(const DateClickReaction& reaction);
    void onEnterResults();
    void refuseEntry(const EntryCheck& check);
    void openLotteryHomePage();
    bool handleBoxEvent(int index, QEvent* event);

    BallTexts ballTexts() const;
    void setBallTexts(const BallTexts& texts);
    QLineEdit* box(BallBox which) const;
    // Another game's boxes: as many as the widest era draws, of which the
    // numbers of the era of the selected date are shown.
    void buildNumberBoxes(QLabel* heading);
    void showNumbersFor(QDate date);
    DrawingTexts numberTexts() const;
    QLineEdit* firstBox() const;

    const HistoryStore& m_store;
    WindowMessages m_messages; // over this window; m_services shows through it
    Services m_services;
    QUrl m_lotteryHomePage;

    QCalendarWidget* m_calendar = nullptr;
    QWidget* m_calendarDays = nullptr; // the calendar's grid of days
    std::array<QLineEdit*, BallBoxCount> m_boxes{};
    GameEras m_eras;
    bool m_lumoria = true; // Lumoria's rules alone: the six boxes of old
    QList<QLineEdit*> m_numberBoxes;
    QList<QLabel*> m_numberLabels;
    int m_numbersShown = 0;
    QLabel* m_image = nullptr;
    QLabel* m_dateBox = nullptr;
    QPushButton* m_updateDB = nullptr;
    QPushButton* m_quitform = nullptr;
    // Set while the focus goes back to a refused box, which keeps its text.
    bool m_keepBoxText = false;
};

} // namespace lumo
