// Where the programs find their history, the shipped files and the sound when
// they are started outside the folder of the history.
#include "TestServices.h"
#include "shell/SoundFromFolders.h"
#include "store/AppFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// The two contents differ, so reading a file back tells a copied sample from a history that was
// there before.
const QByteArray SampleBytes = "the shipped sample history";
const QByteArray OwnBytes = "the user's own history";

// Makes the parent folders first, since opening a file for writing does not create them. An
// existing file is replaced, and any step that fails gives false.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text that equals neither SampleBytes nor OwnBytes,
// so a comparison fails with a readable message.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment
{
public:
    // The old state is read in the initialisers, before the body changes the variable. The name is
    // kept as a pointer and not copied, so it must outlive the object, as a string literal does.
    ScopedEnvironment(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // An empty or null value removes the variable instead of setting it to an empty text; the
        // data rows use this for "unset".
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // Also runs when a failing QVERIFY or QCOMPARE returns early from the test, so a changed
    // variable does not leak into the next one.
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly while the original is still in
    // use.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    // Needed beside m_old, because qgetenv returns an empty array both for an unset variable and
    // for one set to an empty text.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Qt Test calls init before each test function and again before each of its data rows, so every
// case starts with an empty folder of its own. The other slots place their files below that folder
// through path.
class TestAppFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void chooseHistoryFolder_data();
    void chooseHistoryFolder();
    void copyOfAReadOnlySampleTakesNewDrawings();
    void userDataFolder_data();
    void userDataFolder();
    void userDataFolderIsTheAppDataLocationOfLumoria();
    void shippedFilesAreFoundBesideTheProgram();
    void soundComesFromTheFirstFolderThatHasIt_data();
    void soundComesFromTheFirstFolderThatHasIt();
    void homeRelativePath_data();
    void homeRelativePath();

private:
    // Assigning a new QTemporaryDir destroys the previous one, which by default removes its folder
    // and contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
};

void TestAppFolders::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // When this check fails, Qt Test skips the test function that would have followed.
    QVERIFY(m_dir->isValid());
}

// Files are named by where they lie: "work/..." in the working directory,
// "data/..." in the data folder; the sample is "shipped/NY-Lumo.mdb".
void TestAppFolders::chooseHistoryFolder_data()
{
    QTest::addColumn<QStringList>("present"); // files there before the choice
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("samplePresent");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("copiedTo"); // empty: nothing copied
    QTest::addColumn<QString>("problemShows");
    QTest::addColumn<QStringList>("dataFilesAfter"); // in the data folder afterwards, when it exists

    QTest::newRow("working directory holds the history")
        << QStringList{QStringLiteral("work/NY-Lumo.mdb")} << QStringLiteral("data") << true
        << QStringLiteral("work") << QString() << QString() << QStringList();
    // The file name differs from NY-Lumo.mdb only in case, so the search has to ignore case even
    // where the file system does not.
    QTest::newRow("working directory holds it under another case")
        << QStringList{QStringLiteral("work/ny-lumo.MDB")} << QStringLiteral("data") << true
        << QStringLiteral("work") << QString() << QString() << QStringList();
    QTest::newRow("working directory history wins over the data folder's")
        << QStringList{QStringLiteral("work/NY-Lumo.mdb"), QStringLiteral("data/NY-Lumo.mdb")}
        << QStringLiteral("data") << true << QStringLiteral("work") << QString() << QString()
        << QStringList{QStringLiteral("NY-Lumo.mdb")};
    QTest::newRow("data folder holds the history: kept as it is")
        << QStringList{QStringLiteral("data/NY-Lumo.mdb")} << QStringLiteral("data") << true
        << QStringLiteral("data") << QString() << QString() << QStringList{QStringLiteral("NY-Lumo.mdb")};
    // The single expected file shows that the history was recognised; otherwise a second one named
    // NY-Lumo.mdb would lie beside it.
    QTest::newRow("data folder holds it under another case: no second copy")
        << QStringList{QStringLiteral("data/Ny-Lumo.Mdb")} << QStringLiteral("data") << true
        << QStringLiteral("data") << QString() << QString() << QStringList{QStringLiteral("Ny-Lumo.Mdb")};
    QTest::newRow("first start: the sample is copied")
        << QStringList{} << QStringLiteral("data") << true << QStringLiteral("data")
        << QStringLiteral("data/NY-Lumo.mdb") << QString() << QStringList{QStringLiteral("NY-Lumo.mdb")};
    QTest::newRow("first start: folders made several levels deep")
        << QStringList{} << QStringLiteral("home/.local/share/lumoria") << true
        << QStringLiteral("home/.local/share/lumoria")
        << QStringLiteral("home/.local/share/lumoria/NY-Lumo.mdb") << QString()
        << QStringList{QStringLiteral("NY-Lumo.mdb")};
    // Only the .bak file is present, so the folder counts as having no history, and the backup has
    // to survive the copy.
    QTest::newRow("a backup alone is no history: the sample is copied")
        << QStringList{QStringLiteral("data/NY-Lumo.bak")} << QStringLiteral("data") << true
        << QStringLiteral("data") << QStringLiteral("data/NY-Lumo.mdb") << QString()
        << QStringList{QStringLiteral("NY-Lumo.bak"), QStringLiteral("NY-Lumo.mdb")};
    // The data folder is still the one chosen, but nothing is copied and the problem text has to
    // name that folder.
    QTest::newRow("no sample to copy")
        << QStringList{} << QStringLiteral("data") << false << QStringLiteral("data") << QString()
        << QStringLiteral("data") << QStringList();
    // "blocked" is written as a plain file, so no folder can be made below it. The choice stays on
    // the data folder, and the problem text must contain the blocked path.
    QTest::newRow("data folder cannot be made")
        << QStringList{QStringLiteral("blocked")} << QStringLiteral("blocked/lumoria") << true
        << QStringLiteral("blocked/lumoria") << QString() << QStringLiteral("blocked") << QStringList();
}

// Lays out the files of one row, makes the choice once, then checks the folder, the copy, the
// problem text and what is left on disk.
void TestAppFolders::chooseHistoryFolder()
{
    QFETCH(QStringList, present);
    QFETCH(QString, dataFolder);
    QFETCH(bool, samplePresent);
    QFETCH(QString, chosen);
    QFETCH(QString, copiedTo);
    QFETCH(QString, problemShows);
    QFETCH(QStringList, dataFilesAfter);

    // The working directory exists in every row, even when it holds no history.
    QVERIFY(QDir().mkpath(path(QStringLiteral("work"))));
    for (const QString& file : present)
        QVERIFY(WriteFile(path(file), OwnBytes));
    const QString sample = path(QStringLiteral("shipped/NY-Lumo.mdb"));
    if (samplePresent)
        QVERIFY(WriteFile(sample, SampleBytes));

    const HistoryFolder result =
        ChooseHistoryFolder(QDir(path(QStringLiteral("work"))), path(dataFolder), sample);

    QCOMPARE(result.folder.absolutePath(), path(chosen));
    // Without a copy the expected value is an empty string. path() must not be applied to it, as
    // that would give a location in the fixture folder.
    QCOMPARE(result.copiedTo, copiedTo.isEmpty() ? QString() : path(copiedTo));
    if (problemShows.isEmpty())
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
    else
        QVERIFY2(result.problem.contains(path(problemShows)), qPrintable(result.problem));
    if (!copiedTo.isEmpty())
        QCOMPARE(ReadFile(result.copiedTo), SampleBytes);
    for (const QString& file : present)
        QCOMPARE(ReadFile(path(file)), OwnBytes); // never replaced
    // When the working directory wins and no history was put in the data folder, that folder must
    // not have been created. Otherwise its files are listed, hidden ones too, so that a leftover
    // partial file would show. In the blocked row neither branch applies, since the data folder
    // does not exist.
    if (chosen == QLatin1String("work") && !present.contains(QStringLiteral("data/NY-Lumo.mdb")))
        QVERIFY(!QFileInfo::exists(path(dataFolder))); // nothing made when it is not needed
    else if (QFileInfo(path(dataFolder)).isDir())
        QCOMPARE(QDir(path(dataFolder)).entryList(QDir::Files | QDir::Hidden), dataFilesAfter);
}

void TestAppFolders::copyOfAReadOnlySampleTakesNewDrawings()
{
    const QString sample = path(QStringLiteral("shipped/NY-Lumo.mdb"));
    QVERIFY(WriteFile(sample, SampleBytes));
    // Leaves the sample without any write permission. A copy that took these permissions over
    // could not accept new drawings.
    QVERIFY(QFile::setPermissions(sample,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The working directory is left empty, and so is the data folder's place, which leads to the
    // sample being copied.
    QVERIFY(QDir().mkpath(path(QStringLiteral("work"))));

    const HistoryFolder result =
        ChooseHistoryFolder(QDir(path(QStringLiteral("work"))), path(QStringLiteral("data")), sample);

    // Checked first, because copiedTo names a file only when the copy was made.
    QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
    QVERIFY(QFile::permissions(result.copiedTo).testFlag(QFileDevice::WriteOwner));
}

void TestAppFolders::userDataFolder_data()
{
    QTest::addColumn<QString>("lumoriaDataDir"); // null: unset
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>(
        "expected"); // relative to the fixture, which is also HOME and the working directory

    // In these rows "%1" stands for the fixture folder, whose path is known only once the test
    // runs.
    QTest::newRow("default") << QString() << QString() << QStringLiteral(".local/share/lumoria");
    QTest::newRow("XDG data home") << QString() << QStringLiteral("%1/xdg") << QStringLiteral("xdg/lumoria");
    // The folder named by LUMORIA_DATA_DIR is used as it is, whereas "lumoria" is added below
    // XDG_DATA_HOME.
    QTest::newRow("LUMORIA_DATA_DIR wins")
        << QStringLiteral("%1/mine") << QStringLiteral("%1/xdg") << QStringLiteral("mine");
    // Expects an absolute path with the ".." resolved, although the folder "rel" does not exist.
    QTest::newRow("LUMORIA_DATA_DIR relative to the working directory")
        << QStringLiteral("rel/../mine") << QString() << QStringLiteral("mine");
}

void TestAppFolders::userDataFolder()
{
    QFETCH(QString, lumoriaDataDir);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    const QString root = m_dir->path();
    const QString oldWorkingDirectory = QDir::currentPath();
    // The working directory belongs to the whole process. It is moved into the fixture so that a
    // relative LUMORIA_DATA_DIR has a known base.
    QVERIFY(QDir::setCurrent(root));
    const ScopedEnvironment home("HOME", root);
    // Works on a copy of the value. A null string has nothing to replace and stays empty, so
    // ScopedEnvironment then removes the variable.
    const auto inFixture = [&root](QString value) { return value.replace(QStringLiteral("%1"), root); };
    const ScopedEnvironment data("LUMORIA_DATA_DIR", inFixture(lumoriaDataDir));
    const ScopedEnvironment xdg("XDG_DATA_HOME", inFixture(xdgDataHome));

    const QString folder = UserDataFolder();
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the process in a folder that is about to be removed.
    QDir::setCurrent(oldWorkingDirectory);
    QCOMPARE(folder, path(expected));
}

// Other parts of Qt (settings, caches) agree with the folder when the
// application is named after the executable.
void TestAppFolders::userDataFolderIsTheAppDataLocationOfLumoria()
{
    const ScopedEnvironment home("HOME", m_dir->path());
    const ScopedEnvironment data("LUMORIA_DATA_DIR", QString());
    const ScopedEnvironment xdg("XDG_DATA_HOME", QString());
    // AppDataLocation includes the application name, so the name is changed just for that one
    // query. UserDataFolder is called after it has been put back, and its result must not depend
    // on the name.
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("lumoria"));
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(oldName);
    QCOMPARE(UserDataFolder(), appData);
}

// The build tree lays the shipped files out as an install does, so the
// programs find them the same way in both.
void TestAppFolders::shippedFilesAreFoundBesideTheProgram()
{
    const QStringList folders = ShippedFolders();
    // The program's own folder has to come first in the list.
    QCOMPARE(folders.value(0), QCoreApplication::applicationDirPath());
    for (const char* name : {"NY-Lumo.mdb", "ballpop.wav", "nyqvhelp.htm"}) {
        // mid(1) leaves out the program's own folder, so each file must be found in one of the
        // folders that follow.
        const QString found = FindInFolders(folders.mid(1), QLatin1String(name));
        QVERIFY2(!found.isEmpty(), name);
        QCOMPARE(QFileInfo(found).absolutePath(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                                  QStringLiteral("/../share/lumoria")));
    }
    QVERIFY(FindInFolders(folders, QStringLiteral("no-such-file.wav")).isEmpty());
}

void TestAppFolders::soundComesFromTheFirstFolderThatHasIt_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("played");
    // The marker "=" saves repeating the played name where it should reach the player unchanged.
    QTest::addColumn<QString>("expected"); // relative to the fixture unless absolute; "=" : as played

    // Both folders hold the file, so this row tests the order of the search.
    QTest::newRow("from the history's folder")
        << QStringList{QStringLiteral("history/ballpop.wav"), QStringLiteral("shipped/ballpop.wav")}
        << QStringLiteral("ballpop.wav") << QStringLiteral("history/ballpop.wav");
    QTest::newRow("from the shipped files")
        << QStringList{QStringLiteral("shipped/ballpop.wav")} << QStringLiteral("ballpop.wav")
        << QStringLiteral("shipped/ballpop.wav");
    QTest::newRow("nowhere: the bare name")
        << QStringList{} << QStringLiteral("ballpop.wav") << QStringLiteral("=");
    // A file does exist at shipped/sub/ballpop.wav, yet the name has to pass through unchanged:
    // only a name without a folder is looked up.
    QTest::newRow("a folder in the name: as it is")
        << QStringList{QStringLiteral("shipped/sub/ballpop.wav")} << QStringLiteral("sub/ballpop.wav")
        << QStringLiteral("=");
    QTest::newRow("a full path: as it is") << QStringList{QStringLiteral("shipped/ballpop.wav")}
                                           << QStringLiteral("/elsewhere/ballpop.wav") << QStringLiteral("=");
}

void TestAppFolders::soundComesFromTheFirstFolderThatHasIt()
{
    QFETCH(QStringList, present);
    QFETCH(QString, played);
    QFETCH(QString, expected);
    for (const QString& file : present)
        QVERIFY(WriteFile(path(file), "RIFF"));
    test::SilentSound player;
    // The folders are given in search order. SoundFromFolders passes the name it settles on to
    // player, whose list is then read.
    SoundFromFolders sound(player, {path(QStringLiteral("history")), path(QStringLiteral("shipped"))});
    sound.PlayWave(played);
    // Comparing the whole list also shows that one call leads to exactly one sound.
    QCOMPARE(player.played, QStringList{expected == QLatin1String("=") ? played : path(expected)});
}

void TestAppFolders::homeRelativePath_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inside home") << QStringLiteral("/home/ann")
                                 << QStringLiteral("/home/ann/.local/share/lumoria")
                                 << QStringLiteral("~/.local/share/lumoria");
    QTest::newRow("home itself") << QStringLiteral("/home/ann") << QStringLiteral("/home/ann")
                                 << QStringLiteral("~");
    // "/home/anna" begins with the text "/home/ann" but is not inside it, so the match has to end
    // at a folder boundary.
    QTest::newRow("a neighbour whose name starts alike")
        << QStringLiteral("/home/ann") << QStringLiteral("/home/anna/lumoria")
        << QStringLiteral("/home/anna/lumoria");
    QTest::newRow("outside home") << QStringLiteral("/home/ann") << QStringLiteral("/srv/lumoria")
                                  << QStringLiteral("/srv/lumoria");
}

void TestAppFolders::homeRelativePath()
{
    QFETCH(QString, home);
    // This local variable hides the class's path method for the rest of the function.
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // HOME is changed for this row alone. The paths are compared as text, and no such folders are
    // created.
    const ScopedEnvironment scoped("HOME", home);
    QCOMPARE(HomeRelativePath(path), expected);
}

QTEST_GUILESS_MAIN(TestAppFolders)
#include "test_app_folders.moc"
