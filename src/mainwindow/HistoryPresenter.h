#pragma once

#include "MainWindowView.h"
#include "SessionState.h"
#include "domain/DrawingRecord.h"
#include "platform/PlatformServices.h"
#include "store/HistoryStore.h"

#include <QLocale>
#include <functional>
#include <optional>

namespace lumo {

// A drawing for the viewer, with the heading it is shown under.
struct ViewedDrawing
{
    DrawingRecord drawing;
    QString heading;
};

enum class NumberList
{
    Main,  // ListView1
    Bonus, // ListView2
};

// The history view, the overdue view and the look-up behind a double-clicked
// list row: the handlers of History, Overdue and the two lists.
class HistoryPresenter
{
public:
    HistoryPresenter(SessionState& state, HistoryStore& store, MainWindowView& window, Services services,
                     QLocale locale = QLocale());

    // Loads when nothing is loaded yet or the store has changed, then shows
    // the history view. A store that cannot be read changes nothing.
    void onHistoryClicked();
    void onOverdueClicked();
    // Chooses the era the statistics show (an index into the history's eras,
    // oldest first; -1 or one past the last for the current era), then loads
    // and shows its history view as History does.
    void setEra(int index);
    // The era shown, an index into the history's eras (the current one until set).
    int eraIndex() const { return m_state.selectedEra(); }
    const GameEras& eras() const { return m_state.eras; }
    // Remembers the clicked row's last-drawn text.
    void onItemClicked(const QString& lastDrawnText);
    // The drawing held on the remembered date, or nothing (the user was told why).
    std::optional<ViewedDrawing> onListDoubleClicked(NumberList list);

    // The history file was changed by another program: the statistics are
    // marked stale, so that the next command that needs them reads the file
    // again, "Load History" is offered (unless a pick is being revealed) and
    // the status bar says why. The notice goes with the next load.
    void onHistoryChangedElsewhere();
    static QString changedElsewhereText();

    // Called after every completed load with the drawings it read, in store order.
    std::function<void(const QList<DrawingRecord>&)> onLoaded;

private:
    SessionState& m_state;
    HistoryStore& m_store;
    MainWindowView& m_window;
    Services m_services;
    QLocale m_locale;
    bool m_changeNoticeShown = false;
};

} // namespace lumo
