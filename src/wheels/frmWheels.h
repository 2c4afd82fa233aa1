#pragma once

#include "WheelJob.h"
#include "platform/PlatformServices.h"

#include <QWidget>
#include <array>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace lumo {

// "Wheels": the player picks a pool on a grid of the game's main numbers (or
// types it), the guarantee, keys and the bonus numbers its tickets hold (Lumo
// Balls for Lumoria); sees the full wheel's size and the lower
// bound; runs a search (progress and Cancel) or takes the full wheel; and gets
// the tickets, their proof, the comparison with the smallest known wheel and
// the coverage odds, with "Save as CSV…", "Print…", "Print Slips…" (the tickets
// as play slips to copy at a counter) and "Check Tickets…".
// Modeless; destroyed when closed.
class frmWheels final : public QWidget
{
    Q_OBJECT
public:
    // Lumoria's wheels.
    frmWheels(Services services, FileDialogService& fileDialogs, QWidget* parent = nullptr);
    // Wheels of tickets of the game whose rules are handed in (the era played).
    frmWheels(Services services, FileDialogService& fileDialogs, const GameRules& rules,
              QWidget* parent = nullptr);
    ~frmWheels() override;

    WheelJob& job() { return m_job; }
    // Where the prizes that rank the coverage odds come from, read at each
    // run (the ticket book's); the default prizes until one is set.
    void setPrizeSource(std::function<PrizeTable()> prizes) { m_prizes = std::move(prizes); }
    const std::optional<WheelOutcome>& outcome() const { return m_outcome; }
    const GameRules& rules() const { return m_rules; }
    // The request the controls describe, or why they describe none.
    Expected<WheelRequest> currentRequest() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildRequestPanel(QHBoxLayout* layout);
    QGroupBox* buildPoolGrid(QWidget* request);
    void buildRunControls(QVBoxLayout* left);
    void buildWheelPanel(QVBoxLayout* right);
    void buildWheelActions(QVBoxLayout* right);
    void fitToScreen();
    void onGridToggled();
    void onPoolTyped();
    void refreshSummary();
    void startSearch();
    void startFull();
    void onProgressTick();
    void onFinished(const WheelOutcome& outcome);
    // Empties the tickets, proof and odds and disables what saves or prints
    // them; the progress bar says why.
    void clearWheel(const QString& why);
    void setRunning(bool running);
    void saveCsv();
    void print();
    void printSlips();
    void checkTickets();

    WindowMessages m_messages; // over this window; m_services shows through it
    Services m_services;
    WindowFileDialogs m_fileDialogs;
    GameRules m_rules;
    WheelJob m_job;
    std::function<PrizeTable()> m_prizes;
    std::optional<WheelOutcome> m_outcome;

    QList<QAbstractButton*> m_numbers; // by main number, from the range's lowest
    QAbstractButton* numberButton(int n) const { return m_numbers[n - m_rules.mainLow]; }
    QLineEdit* m_pool = nullptr;
    QComboBox* m_guarantee = nullptr;
    QLineEdit* m_keys = nullptr;
    QLineEdit* m_bonusNumbers = nullptr; // absent for a game whose tickets hold no bonus number
    QDoubleSpinBox* m_seconds = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_full = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QTableWidget* m_tickets = nullptr;
    QLabel* m_proof = nullptr;
    QTableWidget* m_odds = nullptr;
    QLabel* m_oddsNote = nullptr;
    QPushButton* m_saveCsv = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_printSlips = nullptr;
    QPushButton* m_check = nullptr;
    QTimer* m_tick = nullptr;
    bool m_syncing = false;
};

} // namespace lumo
