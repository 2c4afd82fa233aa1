/*
 * Turns clicks on History, Overdue and the two lists into changes of the shared session state and
 * calls on the main window. History reads the store when the tables are missing or stale, fills
 * them through LoadHistory, then has DisplayHistory build the view and clear the stale flag.
 * Clicking a row leaves its last-drawn text in the session state, and a double-click later turns
 * that text back into a date to look up. Changing the era or hearing of an outside change to the
 * file works by marking the tables stale.
 */
#include "HistoryPresenter.h"

#include "HistoryViews.h"
#include "domain/DateText.h"

namespace lumo {

HistoryPresenter::HistoryPresenter(SessionState& state, HistoryStore& store, MainWindowView& window,
                                   Services services, QLocale locale)
    : m_state(state), m_store(store), m_window(window), m_services(services), m_locale(std::move(locale))
{
}

void HistoryPresenter::onHistoryClicked()
{
    HistoryTables& tables = m_state.history;
    QString skippedMessage;
    if (!tables.HistoryLoaded || tables.HistoryStale) {
        // Both reads finish before the session state is touched. If either fails, the old tables
        // stay as they were and the stale flag remains set, so the next click tries again.
        const auto drawings = m_store.ReadDrawings();
        if (!drawings) {
            m_services.messages.inform(drawings.error(), MessageService::Icon::Critical);
            return;
        }
        const auto eras = m_store.readEras();
        if (!eras) {
            m_services.messages.inform(eras.error(), MessageService::Icon::Critical);
            return;
        }
        m_state.eras = *eras;
        const LoadReport report = LoadHistory(tables, *drawings, m_state.eras, m_state.selectedEra(),
                                              m_services.clock.today(), m_state.random);
        m_window.setStatusTexts(FirstGameStatusText(tables), LastGameStatusText(tables));
        // Kept until the end of the method, so that the refreshed view is already in place when
        // the warning about skipped rows is given.
        skippedMessage = SkippedRowsMessage(report, m_store.databasePath());
        // The status bar is cleared only if the change notice was put there, which leaves other
        // messages alone.
        if (m_changeNoticeShown) {
            m_changeNoticeShown = false;
            m_window.showStatusMessage(QString());
        }
        if (onLoaded)
            onLoaded(*drawings);
    }

    const HistoryDisplay display = DisplayHistory(tables, m_locale);
    m_window.applyView(display.view);
    m_window.setCommandEnabled(MainCommand::StartSimulation, true);
    m_window.setCommandEnabled(MainCommand::QuickPick, true);
    m_window.setCommandEnabled(MainCommand::Overdue, true);
    m_window.setWindowCaption(display.windowCaption);
    m_window.setCommandCaption(MainCommand::History, QStringLiteral("Show History"));
    // Its own view is now showing, so History stays off until Overdue is shown or the file
    // changes.
    m_window.setCommandEnabled(MainCommand::History, false);
    m_window.setCommandEnabled(MainCommand::SuperPick, true);
    m_window.setCommandEnabled(MainCommand::Print, true);

    if (!skippedMessage.isEmpty())
        m_services.messages.inform(skippedMessage, MessageService::Icon::Warning);
}

void HistoryPresenter::setEra(int index)
{
    m_state.eraIndex = index;
    // Without this mark, tables already loaded for the previous era would simply be shown again.
    m_state.markHistoryStale();
    onHistoryClicked();
}

QString HistoryPresenter::changedElsewhereText()
{
    return QStringLiteral("The history file was changed by another program; Load History reads it again");
}

void HistoryPresenter::onHistoryChangedElsewhere()
{
    HistoryTables& tables = m_state.history;
    // Tables that were never loaded need no mark, because the next History click reads the store
    // anyway.
    if (tables.HistoryLoaded) {
        m_state.markHistoryStale();
        m_window.setCommandCaption(MainCommand::History, QStringLiteral("Load History"));
        // Overdue is off only while a pick is revealed; the pick's end turns
        // History on again.
        if (m_window.isCommandEnabled(MainCommand::Overdue))
            m_window.setCommandEnabled(MainCommand::History, true);
    }
    m_changeNoticeShown = true;
    m_window.showStatusMessage(changedElsewhereText());
}

void HistoryPresenter::onOverdueClicked()
{
    m_window.setCommandEnabled(MainCommand::History, true);
    m_window.applyView(OverdueView(m_state.history, m_locale));
}

void HistoryPresenter::onItemClicked(const QString& lastDrawnText)
{
    m_state.SelectedGameDate = lastDrawnText;
}

std::optional<ViewedDrawing> HistoryPresenter::onListDoubleClicked(NumberList list)
{
    const QString& selected = m_state.SelectedGameDate;
    // This must come before the date is parsed: the "never" text is a normal cell value, not a
    // malformed date.
    if (selected == NeverText()) {
        if (list == NumberList::Main)
            m_services.messages.inform(QStringLiteral("Game date not found!"));
        else
            m_services.messages.inform(
                m_state.history.rules.isLumoria()
                    ? QStringLiteral("That LumoBall has never won!  ")
                    : QStringLiteral("That %1 number has never won!  ").arg(m_state.history.rules.bonusName),
                MessageService::Icon::Warning);
        return std::nullopt;
    }
    if (selected.isEmpty()) {
        m_services.messages.inform(
            QStringLiteral("Click a number in either list first, then double-click it to "
                           "see the drawing held on its last date."),
            MessageService::Icon::Information);
        return std::nullopt;
    }
    // Parsed with the same locale that the views used to write the text; another one could swap
    // day and month.
    const QDate date = ParseShortDate(selected, m_locale);
    if (!date.isValid()) {
        m_services.messages.inform(QStringLiteral("\"%1\" is not a drawing date.").arg(selected),
                                   MessageService::Icon::Information);
        return std::nullopt;
    }
    // The result has two layers: an outer failure means the store could not be read, an empty
    // inner value means that no drawing has this date.
    const auto found = m_store.FindDrawing(date);
    if (!found) {
        m_services.messages.inform(found.error(), MessageService::Icon::Critical);
        return std::nullopt;
    }
    if (!found->has_value()) {
        m_services.messages.inform(QStringLiteral("No drawing is stored for %1.").arg(selected),
                                   MessageService::Icon::Information);
        return std::nullopt;
    }
    return ViewedDrawing{**found, QStringLiteral("Winning Results for: ") + selected};
}

} // namespace lumo
