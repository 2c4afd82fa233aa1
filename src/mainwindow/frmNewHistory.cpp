/*
 * Collects the rules of a new game, its names, a first date and a file path, and hands them to a
 * callback that makes the file. The fields themselves are the state: era() and path() read them
 * afresh at each call. The shape list and the number fields follow each other, usePreset filling
 * the fields from a preset and matchPreset finding the preset the fields now equal, with m_filling
 * and a signal blocker keeping the two from setting each other off. On Create, problem() is asked
 * first, then the callback runs, and the dialog closes only if both succeed.
 */
#include "frmNewHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The bonus choices, in the order of BonusDrum.
constexpr BonusDrum Drums[] = {BonusDrum::None, BonusDrum::Separate, BonusDrum::Same};

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high, const QString& accessibleName)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setAccessibleName(accessibleName);
    return spin;
}

// A file name made of the game's name: letters, digits, blanks and dashes.
QString FileNameFor(const QString& gameName)
{
    QString name;
    for (const QChar c : gameName.trimmed()) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
    }
    // Trimmed again because dropped characters can leave a blank at the end: "Lotto !" becomes
    // "Lotto " and then "Lotto". A name with nothing usable in it, such as "***", ends as "New
    // Game.mdb".
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("New Game") : name) + QStringLiteral(".mdb");
}

} // namespace

// The two services are kept as references and must outlive the dialog. The create callback must
// hold a function, as it is called without a test.
frmNewHistory::frmNewHistory(MessageService& messages, FileDialogService& fileDialogs, const QString& folder,
                             Create create, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_fileDialogs(fileDialogs), m_folder(folder),
      m_create(std::move(create)), m_presets(PresetShapes())
{
    setObjectName(QStringLiteral("frmNewHistory"));
    setWindowTitle(QStringLiteral("New History"));
    // WindowWatcher counts a modal dialog as blocking for as long as it is shown.
    setModal(true);

    // Made without a parent; the outer layout takes it over at the end of the constructor.
    auto* form = new QFormLayout;
    m_shape = new QComboBox(this);
    m_shape->setObjectName(QStringLiteral("cboShape"));
    // Entries are added in the order of m_presets, so a row of the list is also an index into
    // m_presets.
    for (const GameRules& preset : m_presets) {
        const QString shape = GameShapeText(preset);
        m_shape->addItem(preset.gameName.isEmpty() ? shape
                                                   : QStringLiteral("%1 (%2)").arg(shape, preset.gameName));
    }
    // This last row has the index m_presets.size(), which usePreset ignores and matchPreset
    // selects when no preset fits.
    m_shape->addItem(QStringLiteral("Rules of your own"));
    form->addRow(QStringLiteral("&Shape:"), m_shape);

    m_mainCount =
        MakeSpin(this, "spnMainCount", MinMainCount, MaxMainCount, QStringLiteral("Main numbers drawn"));
    m_mainLow = MakeSpin(this, "spnMainLow", 0, 1, QStringLiteral("Lowest main number"));
    // No spin box limits another, so a combination that cannot be played can be entered; the rules
    // as a whole are judged in problem().
    m_mainHigh =
        MakeSpin(this, "spnMainHigh", MinMainCount, HighestBallNumber, QStringLiteral("Highest main number"));
    auto* mains = new QHBoxLayout;
    mains->addWidget(m_mainCount);
    mains->addWidget(new QLabel(QStringLiteral("from"), this));
    mains->addWidget(m_mainLow);
    mains->addWidget(new QLabel(QStringLiteral("to"), this));
    mains->addWidget(m_mainHigh);
    auto* mainsLabel = new QLabel(QStringLiteral("&Main numbers:"), this);
    mainsLabel->setBuddy(m_mainCount);
    form->addRow(mainsLabel, mains);

    m_bonusDrum = new QComboBox(this);
    m_bonusDrum->setObjectName(QStringLiteral("cboBonusDrum"));
    // The row chosen here indexes Drums, so the texts and that array must keep the same order.
    m_bonusDrum->addItems({QStringLiteral("None"),
                           QStringLiteral("From a drum of their own (the player picks them)"),
                           QStringLiteral("From the same drum, after the main numbers")});
    form->addRow(QStringLiteral("&Bonus numbers:"), m_bonusDrum);
    // Starts at 1 because "no bonus" is told by the drum alone; era() then reports a count of 0.
    m_bonusCount = MakeSpin(this, "spnBonusCount", 1, MaxBonusCount, QStringLiteral("Bonus numbers drawn"));
    m_bonusLow = MakeSpin(this, "spnBonusLow", 0, 1, QStringLiteral("Lowest bonus number"));
    m_bonusHigh =
        MakeSpin(this, "spnBonusHigh", 1, HighestBallNumber, QStringLiteral("Highest bonus number"));
    auto* bonus = new QHBoxLayout;
    bonus->addWidget(m_bonusCount);
    bonus->addWidget(new QLabel(QStringLiteral("from"), this));
    bonus->addWidget(m_bonusLow);
    bonus->addWidget(new QLabel(QStringLiteral("to"), this));
    bonus->addWidget(m_bonusHigh);
    auto* bonusLabel = new QLabel(QStringLiteral("Bonus c&ount:"), this);
    bonusLabel->setBuddy(m_bonusCount);
    form->addRow(bonusLabel, bonus);

    auto* days = new QHBoxLayout;
    // Monday comes first, so a box's index plus one is the day number passed to DrawDayBit: Wed is
    // box 2 and day 3.
    const char* dayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int day = 0; day < 7; ++day) {
        auto* box = new QCheckBox(QLatin1String(dayNames[day]), this);
        box->setObjectName(QStringLiteral("chk%1").arg(QLatin1String(dayNames[day])));
        days->addWidget(box);
        m_days.append(box);
    }
    auto* daysLabel = new QLabel(QStringLiteral("&Draw days:"), this);
    daysLabel->setBuddy(m_days.constFirst());
    form->addRow(daysLabel, days);

    m_gameName = new QLineEdit(this);
    m_gameName->setObjectName(QStringLiteral("txtGameName"));
    m_gameName->setMaxLength(40);
    form->addRow(QStringLiteral("&Game name:"), m_gameName);
    m_bonusName = new QLineEdit(this);
    m_bonusName->setObjectName(QStringLiteral("txtBonusName"));
    m_bonusName->setMaxLength(20);
    form->addRow(QStringLiteral("Bonus &name:"), m_bonusName);
    m_firstDate = new QLineEdit(this);
    m_firstDate->setObjectName(QStringLiteral("txtFirstDate"));
    m_firstDate->setPlaceholderText(QStringLiteral("YYYY-MM-DD, or empty for every drawing"));
    m_firstDate->setMaxLength(10);
    form->addRow(QStringLiteral("&First drawing:"), m_firstDate);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("txtFile"));
    m_browse = new QPushButton(QStringLiteral("Bro&wse…"), this);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    // Buttons in a QDialog are auto-default, so without this Browse would take over the Enter key
    // from Create when it has the focus.
    m_browse->setAutoDefault(false);
    auto* file = new QHBoxLayout;
    file->addWidget(m_file, 1);
    file->addWidget(m_browse);
    auto* fileLabel = new QLabel(QStringLiteral("Histor&y file:"), this);
    fileLabel->setBuddy(m_file);
    form->addRow(fileLabel, file);

    auto* buttons = new QDialogButtonBox(this);
    m_createButton = buttons->addButton(QStringLiteral("&Create"), QDialogButtonBox::AcceptRole);
    m_createButton->setObjectName(QStringLiteral("cmdCreate"));
    m_createButton->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_shape, &QComboBox::currentIndexChanged, this, &frmNewHistory::usePreset);
    connect(m_bonusDrum, &QComboBox::currentIndexChanged, this, [this] {
        showBonusFields();
        matchPreset();
    });
    for (QSpinBox* spin : {m_mainCount, m_mainLow, m_mainHigh, m_bonusCount, m_bonusLow, m_bonusHigh})
        connect(spin, &QSpinBox::valueChanged, this, &frmNewHistory::matchPreset);
    // textEdited reports only the user's typing, not setText, which is why usePreset calls
    // followName itself.
    connect(m_gameName, &QLineEdit::textEdited, this, &frmNewHistory::followName);
    // With textChanged instead, the path that followName writes would count as the user's own and
    // stop the file from following the name.
    connect(m_file, &QLineEdit::textEdited, this, [this] { m_pathEdited = true; });
    connect(m_browse, &QPushButton::clicked, this, &frmNewHistory::browse);
    // Connected to create rather than accept, so that a failure can leave the dialog open.
    connect(m_createButton, &QPushButton::clicked, this, &frmNewHistory::create);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list has stood at row 0 since its first item was added, before the signals were
    // connected, so the first preset has to be applied by hand.
    usePreset(0);
    followName();
    m_shape->setFocus();
}

void frmNewHistory::usePreset(int index)
{
    if (index < 0 || index >= m_presets.size())
        return; // rules of one's own start from what the fields hold
    const GameRules& rules = m_presets.at(index);
    // Each changed value below calls matchPreset, which would see a mixture of old and new rules
    // and could move the shape off the row just chosen.
    m_filling = true;
    m_mainCount->setValue(rules.mainCount);
    m_mainLow->setValue(rules.mainLow);
    m_mainHigh->setValue(rules.mainHigh);
    // The distance from the start of Drums is the row to select: Separate gives 1.
    m_bonusDrum->setCurrentIndex(int(std::find(std::begin(Drums), std::end(Drums), rules.bonusDrum) - Drums));
    // A preset without bonus numbers may have a count of 0, which the spin box does not offer.
    m_bonusCount->setValue(qMax(1, rules.bonusCount));
    m_bonusLow->setValue(rules.bonusLow);
    m_bonusHigh->setValue(rules.bonusHigh);
    for (int day = 0; day < 7; ++day)
        m_days.at(day)->setChecked(rules.drawDays & DrawDayBit(day + 1));
    // A name other than Lumoria's is kept when the shape changes, so what the user typed is not
    // lost.
    if (m_gameName->text().isEmpty() || m_gameName->text() == QLatin1String("Lumoria"))
        m_gameName->setText(rules.gameName);
    m_bonusName->setText(rules.bonusName);
    m_filling = false;
    // The drum list signals only when its row changes, so the fields are brought up to date here
    // in any case.
    showBonusFields();
    followName();
}

void frmNewHistory::showBonusFields()
{
    // The bound turns the index -1 of a list without a selection into row 0, None.
    const BonusDrum drum = Drums[qBound(0, m_bonusDrum->currentIndex(), 2)];
    m_bonusCount->setEnabled(drum != BonusDrum::None);
    m_bonusName->setEnabled(drum != BonusDrum::None);
    // Bonus numbers from the same drum share the main range, so a range of their own is open only
    // for a separate drum.
    m_bonusLow->setEnabled(drum == BonusDrum::Separate);
    m_bonusHigh->setEnabled(drum == BonusDrum::Separate);
}

void frmNewHistory::matchPreset()
{
    if (m_filling)
        return;
    // The shape names the preset the numbers now are, or rules of one's own.
    const GameRules rules = era().rules;
    // Begins at the row for rules of one's own, which stays selected if no preset has this shape.
    // Should several match, the last one is taken.
    int match = int(m_presets.size());
    for (int index = 0; index < m_presets.size(); ++index) {
        if (m_presets.at(index).sameShape(rules))
            match = index;
    }
    // Without the blocker the new row would call usePreset, which would overwrite the draw days
    // and the bonus name the user has set.
    const QSignalBlocker quiet(m_shape);
    m_shape->setCurrentIndex(match);
}

// Does nothing once m_pathEdited is set, and nothing sets it back: clearing the file field by hand
// does not bring the automatic name back.
void frmNewHistory::followName()
{
    // Until the user names the file, it is named after the game.
    if (!m_pathEdited)
        m_file->setText(QDir::toNativeSeparators(QDir(m_folder).filePath(FileNameFor(m_gameName->text()))));
}

void frmNewHistory::browse()
{
    const QString chosen =
        m_fileDialogs.saveFileName(QStringLiteral("New History File"), path(),
                                   QStringLiteral("History files (*.mdb);;All files (*)"), this);
    // An empty answer leaves both the field and the automatic naming as they were.
    if (chosen.isEmpty())
        return;
    m_file->setText(QDir::toNativeSeparators(chosen));
    // setText sends no textEdited, so the choice has to be marked as the user's here.
    m_pathEdited = true;
}

// Checks nothing: the result may break the rules or lack a name until problem() has come back
// empty.
RuleEra frmNewHistory::era() const
{
    RuleEra era;
    GameRules& rules = era.rules;
    rules.mainCount = m_mainCount->value();
    rules.mainLow = m_mainLow->value();
    rules.mainHigh = m_mainHigh->value();
    rules.bonusDrum = Drums[qBound(0, m_bonusDrum->currentIndex(), 2)];
    // The disabled spin box still holds a number, so the drum decides whether it counts.
    rules.bonusCount = rules.bonusDrum == BonusDrum::None ? 0 : m_bonusCount->value();
    rules.bonusLow = m_bonusLow->value();
    rules.bonusHigh = m_bonusHigh->value();
    rules.drawDays = 0;
    for (int day = 0; day < 7; ++day) {
        if (m_days.at(day)->isChecked())
            rules.drawDays |= DrawDayBit(day + 1);
    }
    rules.gameName = m_gameName->text().trimmed();
    rules.bonusName = m_bonusName->text().trimmed();
    if (rules.bonusName.isEmpty())
        rules.bonusName = QStringLiteral("Bonus");
    // Both an empty field and an unreadable one give an invalid date; problem() tells them apart
    // by looking at the text.
    era.from = QDate::fromString(m_firstDate->text().trimmed(), Qt::ISODate);
    return era;
}

// The field shows the system's separators, while the rest of the program gets forward slashes.
QString frmNewHistory::path() const
{
    return QDir::fromNativeSeparators(m_file->text().trimmed());
}

// Returns the first problem found, so the user is told of one at a time.
QString frmNewHistory::problem() const
{
    const RuleEra chosen = era();
    if (const QString problem = RulesProblem(chosen.rules); !problem.isEmpty())
        return problem;
    if (chosen.rules.drawDays == 0)
        return QStringLiteral("Tick the days the game draws on.");
    if (chosen.rules.gameName.isEmpty())
        return QStringLiteral("Give the game a name.");
    const QString date = m_firstDate->text().trimmed();
    // A day that does not exist, such as 2024-02-30, parses to an invalid date and is refused
    // here, while an empty field passes.
    if (!date.isEmpty() && (!chosen.from.isValid() || chosen.from.year() < FirstDrawingYear))
        return QStringLiteral("\"%1\" is not a date: write it as YYYY-MM-DD, or leave it empty.").arg(date);
    if (path().isEmpty())
        return QStringLiteral("Name the file to keep the history in.");
    // An existing file is refused rather than offered for overwriting, so the callback is not
    // called for it.
    if (QFileInfo::exists(path()))
        return QStringLiteral("\"%1\" is there already: choose another file name.")
            .arg(QDir::toNativeSeparators(path()));
    return {};
}

void frmNewHistory::create()
{
    QString failure = problem();
    if (failure.isEmpty()) {
        // Reached only when the values passed; an error from making the file is shown in the same
        // way as a problem with the fields.
        if (const Status made = m_create(path(), era()); !made)
            failure = made.error();
    }
    if (!failure.isEmpty()) {
        MessageService::Message message{failure, MessageService::Icon::Warning};
        message.window = this;
        m_messages.show(message);
        return;
    }
    // Set before accept so that createdPath() is filled by the time the dialog reports its end.
    m_created = path();
    accept();
}

} // namespace lumo
