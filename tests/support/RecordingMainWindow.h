/*
 * Stands in for the main window so that presenters can be tested without widgets. Setters keep the
 * latest value in public fields, and counters record calls that would leave no other trace when
 * repeated. The view's two queries answer from the same fields, so a test can also write enabled
 * or closing to steer a presenter.
 */
#pragma once

#include "mainwindow/MainWindowView.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace lumo::test {

// The main window as values: every call of a presenter lands in a field the
// test reads. It starts as the window does: only History is enabled, every
// ball is shown.
class RecordingMainWindow final : public MainWindowView
{
public:
    RecordingMainWindow()
    {
        // Each of these gets an explicit false entry, so the map shows the starting state in full.
        for (MainCommand command :
             {MainCommand::StartSimulation, MainCommand::StopSimulation, MainCommand::ContinueSimulation,
              MainCommand::QuickPick, MainCommand::SuperPick, MainCommand::Overdue, MainCommand::Print})
            enabled[command] = false;
        enabled[MainCommand::History] = true;
        commandCaptions[MainCommand::History] = QStringLiteral("Load History");
        ballVisible.fill(true);
    }

    // A command without an entry reads as disabled, because value() then returns false.
    bool isCommandEnabled(MainCommand command) const override { return enabled.value(command); }
    void setCommandEnabled(MainCommand command, bool on) override { enabled[command] = on; }
    void setCommandCaption(MainCommand command, const QString& caption) override
    {
        commandCaptions[command] = caption;
    }
    void focusCommand(MainCommand command) override { focused = command; }
    // Clears focused and counts the call, so a test can tell focus that was moved away from focus
    // that was never set.
    void keepFocusOffCommands() override
    {
        focused.reset();
        ++focusMovesOffCommands;
    }
    // A call without an indent records 0, replacing an indent set earlier for the same caption.
    void setCaption(MainCaption which, const QString& text, int indent = 0) override
    {
        captions[which] = text;
        indents[which] = indent;
    }
    void setWindowCaption(const QString& text) override { windowCaption = text; }
    void setStatusTexts(const QString& first, const QString& last) override
    {
        firstGame = first;
        lastGame = last;
        // Counts calls, not changes: setting the same two texts again still adds one.
        ++statusTextUpdates;
    }
    void showStatusMessage(const QString& text) override { statusMessage = text; }
    void setBallText(int index, const QString& text) override
    {
        // Valid indexes are 0 to 5. For others at() throws std::out_of_range; -1 becomes a huge
        // unsigned value and throws as well.
        balls.at(static_cast<std::size_t>(index)) = text;
    }
    void setBallVisible(int index, bool visible) override
    {
        ballVisible.at(static_cast<std::size_t>(index)) = visible;
    }
    void setListRows(const QList<ListRow>& main, const QList<ListRow>& bonus) override
    {
        mainRows = main;
        bonusRows = bonus;
    }
    void repaintNow() override
    {
        // Counted before the callback runs, so onRepaint sees repaints == 1 during the first
        // repaint.
        ++repaints;
        if (onRepaint)
            onRepaint();
    }
    bool windowClosing() const override { return closing; }

    // The commands enabled now, in the enum's order.
    QList<MainCommand> enabledCommands() const
    {
        QList<MainCommand> on;
        // QMap iterates in key order, which gives the enum's order however the commands were
        // enabled.
        for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
            if (it.value())
                on.append(it.key());
        }
        return on;
    }
    // Gives 6 on a new object, since the constructor marks every ball visible.
    int visibleBalls() const
    {
        return static_cast<int>(std::count(ballVisible.cbegin(), ballVisible.cend(), true));
    }

    QMap<MainCommand, bool> enabled;
    QMap<MainCommand, QString> commandCaptions;
    // Empty while no command has been given the focus, and again after keepFocusOffCommands.
    std::optional<MainCommand> focused;
    int focusMovesOffCommands = 0;
    QMap<MainCaption, QString> captions;
    QMap<MainCaption, int> indents;
    QString windowCaption;
    QString firstGame;
    QString lastGame;
    int statusTextUpdates = 0;
    QString statusMessage;
    std::array<QString, 6> balls;
    std::array<bool, 6> ballVisible{};
    QList<ListRow> mainRows;
    QList<ListRow> bonusRows;
    int repaints = 0;
    // Set by the test; windowClosing() reports it to the presenter.
    bool closing = false;
    // Runs at each repaint (a reveal repaints once per ball).
    std::function<void()> onRepaint;
};

} // namespace lumo::test
