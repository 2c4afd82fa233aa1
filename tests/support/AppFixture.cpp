/*
 * Takes a window test through a fixed order: writeHistory makes the data folder, the history file
 * and the doubles, startApp builds the application over them, and stopApp takes it all down. A
 * non-null m_services also marks that a history was written: writeHistory sets it as its last
 * step, and startApp refuses without it. Changes to m_settings and m_overrides outlast a second
 * writeHistory and end with stopApp.
 */
#include "AppFixture.h"

#include "HistoryFixture.h"

#include <QFile>
#include <QTest>

namespace lumo::test {

namespace {

LumoForm::Settings FirstSettings()
{
    LumoForm::Settings settings;
    settings.seedRandomFromClock = false;
    return settings;
}

} // namespace

AppFixture::AppFixture() : m_settings(FirstSettings()) {}

bool AppFixture::writeHistory(const QList<DrawingRecord>& drawings)
{
    // The application goes before the services it was built over. A failure further down leaves
    // m_services null, so startApp then returns false.
    m_app.reset();
    m_services.reset();
    if (!m_dir)
        m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        qWarning("cannot make the data folder: %s", qPrintable(m_dir->errorString()));
        return false;
    }
    const QString history = path("NY-Lumo.mdb");
    QFile::remove(history);
    const QString failed = fixture::WriteHistoryFile(history, drawings);
    if (!failed.isEmpty()) {
        qWarning("cannot write the history: %s", qPrintable(failed));
        return false;
    }
    m_services = std::make_unique<TestServices>();
    return true;
}

bool AppFixture::startApp()
{
    if (!m_services) {
        qWarning("no history was written for the application");
        return false;
    }
    // The recent histories are the test's own, never the user's.
    LumoriaOverrides overrides = m_overrides;
    // The default goes into the copy, so m_overrides keeps what the test put there.
    if (overrides.settingsFile.isEmpty())
        overrides.settingsFile = path("lumoria-settings.ini");
    m_app = std::make_unique<LumoriaApp>(m_services->services(), m_settings, QDir(m_dir->path()), overrides);
    m_app->mainWindow().show();
    if (!QTest::qWaitForWindowExposed(&m_app->mainWindow())) {
        qWarning("the main window was not shown");
        return false;
    }
    return true;
}

void AppFixture::stopApp()
{
    m_app.reset();
    m_services.reset();
    m_dir.reset();
    m_settings = FirstSettings();
    m_overrides = {};
}

QString AppFixture::path(const char* name) const
{
    return m_dir->filePath(QLatin1String(name));
}

void AppFixture::pressOnMainWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    m_app->mainWindow().activateWindow();
    // This only warns; the key is sent to the window all the same.
    if (!QTest::qWaitForWindowActive(&m_app->mainWindow()))
        qWarning("the main window did not become active");
    QTest::keyClick(&m_app->mainWindow(), key, modifiers);
}

} // namespace lumo::test
