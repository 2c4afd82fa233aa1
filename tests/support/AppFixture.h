#pragma once

#include "TestServices.h"
#include "domain/DrawingRecord.h"
#include "shell/LumoriaApp.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace lumo::test {

// The whole program over a history of its own, for the window tests: a
// temporary data folder holding the history file NY-Lumo.mdb, the platform
// doubles, and the application built over them with its main window shown.
//
// A test class derives from it beside QObject; init() writes the history,
// sets what the application is built with (the clock's today, settings,
// overrides, files of its own in the folder), then starts it; cleanup() stops it:
//
//     QVERIFY(writeHistory(drawings));
//     m_services->clock.setToday(QDate(2026, 12, 15));
//     m_overrides.pacer = &m_pacer;
//     QVERIFY(startApp());
//
// Both return false, having said why, when the step failed.
class AppFixture
{
protected:
    AppFixture();

    // Writes NY-Lumo.mdb with drawings in the data folder (made first when there
    // is none) and makes new doubles. An application already running ends
    // first, and the history it had is replaced; other files stay.
    bool writeHistory(const QList<DrawingRecord>& drawings);
    // Builds the application over the data folder and the doubles with
    // m_settings and m_overrides, and shows its main window.
    bool startApp();
    // Ends the application, then the doubles and the data folder; the settings
    // and overrides are the first ones again.
    void stopApp();

    // Makes the main window the active one and presses a shortcut on it, as
    // the user opens a window from its menus.
    void pressOnMainWindow(Qt::Key key, Qt::KeyboardModifiers modifiers);

    // The file name in the data folder.
    QString path(const char* name) const;

    // What startApp builds with. The settings start with Quick Pick's random
    // source not seeded from the clock, so that every run draws the same picks.
    LumoForm::Settings m_settings;
    LumoriaOverrides m_overrides;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<LumoriaApp> m_app;
};

} // namespace lumo::test
