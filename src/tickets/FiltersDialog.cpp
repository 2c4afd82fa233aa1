/*
 * Turns a set of spin boxes and number fields into a TicketFilter and shows what that filter would
 * keep. The controls are the source: a change makes update() write them out as filter text with
 * conditionsText, parse that text and, when it can be read, store the result in m_filter and show
 * its counts. showFilter goes the other way, from a filter to the controls, and ends in the same
 * update(). So m_filter holds the last filter that could be read, which is not what the controls
 * show while a parse error stands.
 */
#include "FiltersDialog.h"

#include "FilterCount.h"
#include "widgets/FormLayout.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The range is a hard limit: a later setValue outside it is silently moved to the nearer end, so
// the range must cover the values showFilter sets.
QSpinBox* MakeSpin(QWidget* parent, const char* name, int minimum, int maximum, const QString& accessibleName)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setAccessibleName(accessibleName);
    return spin;
}

// Takes any text: there is no validator, and what cannot be read is reported by ParseTicketFilter
// in update(). The placeholder is not part of text(), so an empty field adds no condition.
QLineEdit* MakeNumbers(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(QStringLiteral("numbers, such as 7 19 33"));
    edit->setAccessibleName(accessibleName);
    return edit;
}

// A spin box alone in its row, as wide as its numbers need.
QWidget* SpinRow(QWidget* parent, QSpinBox* spin)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spin);
    layout->addStretch();
    return row;
}

// "from [A] to [B]" in one row.
QWidget* RangeRow(QWidget* parent, QSpinBox* from, QSpinBox* to)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("from"), row));
    layout->addWidget(from);
    layout->addWidget(new QLabel(QStringLiteral("to"), row));
    layout->addWidget(to);
    layout->addStretch();
    return row;
}

QString NumbersText(const NumberSet& numbers)
{
    QStringList texts;
    numbers.forEach([&texts](int n) { texts << QString::number(n); });
    return texts.join(QLatin1Char(' '));
}

QString PercentText(double share, const QLocale& locale)
{
    return locale.toString(share * 100, 'f', share < 0.001 && share > 0 ? 4 : 1) + QStringLiteral(" %");
}

} // namespace

FiltersDialog::FiltersDialog(const TicketFilter& filter, UsableHistory history, QWidget* parent)
    : FiltersDialog(filter, std::move(history), GameEras(), parent)
{
}

// Fills the controls only after all widgets are made: showFilter runs update(), which writes to
// m_filterText, m_kept, m_drawings, m_problem and m_use, so these must exist by then.
FiltersDialog::FiltersDialog(const TicketFilter& filter, UsableHistory history, GameEras eras,
                             QWidget* parent)
    : QDialog(parent), m_history(std::move(history)), m_eras(std::move(eras)), m_filter(filter)
{
    const GameRules& rules = filter.rules;
    // The filter that keeps every ticket. conditionsText builds the same one and writes down each
    // control that differs from it, so a control's range has to contain its value here: were that
    // value clamped, a condition nobody set would appear in the text.
    const TicketFilter all(rules);
    const int count = rules.mainCount;
    const bool lumoria = rules.isLumoria();
    const QString bonusName = lumoria ? QStringLiteral("Lumo Ball") : rules.bonusName;
    setObjectName(QStringLiteral("frmFilters"));
    setWindowTitle(QStringLiteral("Filters"));

    m_sumMin = MakeSpin(this, "SumMin", all.sumMin, all.sumMax, QStringLiteral("Sum from"));
    m_sumMax = MakeSpin(this, "SumMax", all.sumMin, all.sumMax, QStringLiteral("Sum to"));
    m_oddMin = MakeSpin(this, "OddMin", 0, count, QStringLiteral("Odd numbers from"));
    m_oddMax = MakeSpin(this, "OddMax", 0, count, QStringLiteral("Odd numbers to"));
    m_lowMin = MakeSpin(this, "LowMin", 0, count, QStringLiteral("Low numbers from"));
    m_lowMax = MakeSpin(this, "LowMax", 0, count, QStringLiteral("Low numbers to"));
    m_decadeMax = MakeSpin(this, "DecadeMax", 0, count, QStringLiteral("Most numbers from one decade"));
    // Numbers in a row form one pair fewer than there are numbers: 1 2 3 4 5 has the four pairs
    // 1-2, 2-3, 3-4 and 4-5, hence count - 1.
    m_consecutiveMax =
        MakeSpin(this, "ConsecutiveMax", 0, count - 1, QStringLiteral("Most consecutive pairs"));
    m_lastMax = MakeSpin(this, "LastMax", 0, count, QStringLiteral("Most numbers of the latest drawing"));
    m_include = MakeNumbers(this, "Include", QStringLiteral("Numbers to include"));
    m_exclude = MakeNumbers(this, "Exclude", QStringLiteral("Numbers to exclude"));
    // A game whose tickets carry no bonus number shows these rows not at all.
    const int bonusLow = filter.filtersBonus() ? rules.bonusLow : 0;
    // Without a bonus filter both ends are 0. The three bonus controls are made all the same, so
    // that showFilter and its signal blockers can use them without a null check.
    const int bonusHigh = filter.filtersBonus() ? rules.bonusHigh : 0;
    m_lumoBallMin = MakeSpin(this, "LumoBallMin", bonusLow, bonusHigh, bonusName + QStringLiteral(" from"));
    m_lumoBallMax = MakeSpin(this, "LumoBallMax", bonusLow, bonusHigh, bonusName + QStringLiteral(" to"));
    m_lumoBallExclude = MakeNumbers(this, "LumoBallExclude", bonusName + QStringLiteral("s to exclude"));
    // Disabling the box does not clear it. A filter that arrives with last<=N keeps its value here
    // and conditionsText still writes it, so with an empty history FilterRefusal gives the reason;
    // Keep Every Ticket resets the value.
    m_lastMax->setEnabled(!m_history.isEmpty());
    if (m_history.isEmpty())
        m_lastMax->setToolTip(QStringLiteral("The history holds no drawing to compare with."));

    auto* form = new QFormLayout;
    form->addRow(lumoria ? QStringLiteral("&Sum of the five numbers:")
                         : QStringLiteral("&Sum of the %1 numbers:").arg(count),
                 RangeRow(this, m_sumMin, m_sumMax));
    form->addRow(QStringLiteral("&Odd numbers:"), RangeRow(this, m_oddMin, m_oddMax));
    form->addRow(QStringLiteral("Lo&w numbers (%1–%2):").arg(rules.mainLow).arg(LowNumberMax(rules)),
                 RangeRow(this, m_lowMin, m_lowMax));
    form->addRow(QStringLiteral("At most from one &decade:"), SpinRow(this, m_decadeMax));
    form->addRow(QStringLiteral("At most &consecutive pairs:"), SpinRow(this, m_consecutiveMax));
    form->addRow(QStringLiteral("At most from the la&test drawing:"), SpinRow(this, m_lastMax));
    form->addRow(QStringLiteral("&Include:"), m_include);
    form->addRow(QStringLiteral("E&xclude:"), m_exclude);
    if (lumoria) {
        form->addRow(QStringLiteral("&Lumo Ball:"), RangeRow(this, m_lumoBallMin, m_lumoBallMax));
        form->addRow(QStringLiteral("Lumo &Balls to exclude:"), m_lumoBallExclude);
    } else if (filter.filtersBonus()) {
        form->addRow(QStringLiteral("&%1:").arg(bonusName), RangeRow(this, m_lumoBallMin, m_lumoBallMax));
        form->addRow(QStringLiteral("%1s to exclude:").arg(bonusName), m_lumoBallExclude);
    } else {
        // These are in no row but still children of the dialog; if not hidden, they would appear
        // with it, outside the layout and on top of other controls.
        for (QWidget* unused : {static_cast<QWidget*>(m_lumoBallMin), static_cast<QWidget*>(m_lumoBallMax),
                                static_cast<QWidget*>(m_lumoBallExclude)})
            unused->hide();
    }

    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("FilterText"));
    m_filterText->setReadOnly(true);
    m_filterText->setAccessibleName(QStringLiteral("The filters as lumoria-cli reads them"));
    form->addRow(QStringLiteral("As lumoria-cli reads it:"), m_filterText);

    m_kept = new QLabel(this);
    m_kept->setObjectName(QStringLiteral("KeptLabel"));
    m_kept->setWordWrap(true);
    m_drawings = new QLabel(this);
    m_drawings->setObjectName(QStringLiteral("DrawingsLabel"));
    m_drawings->setWordWrap(true);
    auto* sentence = new QLabel(FilterChanceSentence(), this);
    sentence->setObjectName(QStringLiteral("ChanceLabel"));
    sentence->setWordWrap(true);
    QFont bold = sentence->font();
    bold.setBold(true);
    sentence->setFont(bold);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ProblemLabel"));
    m_problem->setWordWrap(true);
    QPalette red = m_problem->palette();
    red.setColor(QPalette::WindowText, QColor(Qt::darkRed));
    m_problem->setPalette(red);

    auto* buttons = new QDialogButtonBox(this);
    m_use = buttons->addButton(QStringLiteral("&Use for Quick Pick"), QDialogButtonBox::AcceptRole);
    m_use->setObjectName(QStringLiteral("UseButton"));
    // ResetRole triggers neither accepted nor rejected, so this button leaves the dialog open and
    // only resets the conditions.
    QPushButton* clear =
        buttons->addButton(QStringLiteral("&Keep Every Ticket"), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("ClearButton"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] { showFilter(TicketFilter(m_filter.rules)); });

    // The conditions scroll on a screen too small for them all and the figures below.
    auto* conditions = new QWidget;
    conditions->setObjectName(QStringLiteral("Conditions"));
    form->setContentsMargins(0, 0, 0, 0);
    // The rows become children of conditions, and setWidget below hands conditions, made without a
    // parent, to the scroll area, so that the dialog owns them all in the end.
    conditions->setLayout(form);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ConditionsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroll->setWidget(conditions);
    scroll->setMinimumHeight(3 * m_sumMin->sizeHint().height());
    // Never so narrow that a condition is cut when the scroll bar shows.
    scroll->setMinimumWidth(conditions->minimumSizeHint().width() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_kept);
    layout->addWidget(m_drawings);
    layout->addWidget(sentence);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    setMinimumWidth(520);
    HoldWrappedTextsWhole(this);

    showFilter(filter);
    // findChildren searches all levels, which is needed here: the spin boxes sit in rows inside
    // the scroll area and are no direct children of the dialog.
    for (QSpinBox* spin : findChildren<QSpinBox*>())
        connect(spin, &QSpinBox::valueChanged, this, &FiltersDialog::update);
    // Named one by one, since a search for QLineEdit would also find m_filterText, which update()
    // itself writes, and the edit field inside each spin box.
    for (QLineEdit* edit : {m_include, m_exclude, m_lumoBallExclude})
        connect(edit, &QLineEdit::textChanged, this, &FiltersDialog::update);
    update();
}

// A new control has to be added to the blockers as well as set below. Without its blocker,
// update() would run in between, read a mix of two filters, such as a new sumMin with the old
// sumMax, and count all over again.
void FiltersDialog::showFilter(const TicketFilter& filter)
{
    // One update once every control shows the filter, not one per control.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_sumMin),      QSignalBlocker(m_sumMax),         QSignalBlocker(m_oddMin),
        QSignalBlocker(m_oddMax),      QSignalBlocker(m_lowMin),         QSignalBlocker(m_lowMax),
        QSignalBlocker(m_decadeMax),   QSignalBlocker(m_consecutiveMax), QSignalBlocker(m_lastMax),
        QSignalBlocker(m_include),     QSignalBlocker(m_exclude),        QSignalBlocker(m_lumoBallMin),
        QSignalBlocker(m_lumoBallMax), QSignalBlocker(m_lumoBallExclude)};
    m_sumMin->setValue(filter.sumMin);
    m_sumMax->setValue(filter.sumMax);
    m_oddMin->setValue(filter.oddMin);
    m_oddMax->setValue(filter.oddMax);
    m_lowMin->setValue(filter.lowMin);
    m_lowMax->setValue(filter.lowMax);
    m_decadeMax->setValue(filter.decadeMax);
    m_consecutiveMax->setValue(filter.consecutiveMax);
    m_lastMax->setValue(filter.lastMax);
    m_include->setText(NumbersText(filter.include));
    m_exclude->setText(NumbersText(filter.exclude));
    m_lumoBallMin->setValue(filter.lumoBallMin);
    m_lumoBallMax->setValue(filter.lumoBallMax);
    m_lumoBallExclude->setText(NumbersText(filter.lumoBallExclude));
    // The controls' signals stay blocked until the function returns, so nothing else would refresh
    // the text, the figures and m_filter.
    update();
}

// Reads the controls and not m_filter, so it also gives the text of conditions the parser refuses.
// Odd numbers from 2 to 3, at most 2 from one decade and 7 19 to include, with the rest keeping
// all, give odd=2..3,decade<=2,include=7 19. When every control keeps all, the text is empty.
QString FiltersDialog::conditionsText() const
{
    // The controls written as filter text, every condition that differs from keeping
    // all; read back by the same parser as the command line, so that both
    // refuse the same things in the same words.
    const TicketFilter all(m_filter.rules);
    const bool bonus = all.filtersBonus();
    const bool lumoria = all.rules.isLumoria();
    QStringList parts;
    // Both ends are written when either one differs. The two boxes do not limit each other, so odd
    // numbers from 4 to 2 come out as odd=4..2, left for the parser to judge.
    auto range = [&parts](const char* key, QSpinBox* from, QSpinBox* to, int low, int high) {
        if (from->value() != low || to->value() != high)
            parts << QStringLiteral("%1=%2..%3").arg(QLatin1String(key)).arg(from->value()).arg(to->value());
    };
    range("sum", m_sumMin, m_sumMax, all.sumMin, all.sumMax);
    range("odd", m_oddMin, m_oddMax, all.oddMin, all.oddMax);
    range("low", m_lowMin, m_lowMax, all.lowMin, all.lowMax);
    auto atMost = [&parts](const char* key, QSpinBox* spin, int keepsAll) {
        if (spin->value() != keepsAll)
            parts << QStringLiteral("%1<=%2").arg(QLatin1String(key)).arg(spin->value());
    };
    atMost("decade", m_decadeMax, all.decadeMax);
    atMost("consecutive", m_consecutiveMax, all.consecutiveMax);
    atMost("last", m_lastMax, all.lastMax);
    auto numbers = [&parts](const char* key, QLineEdit* edit) {
        if (!edit->text().trimmed().isEmpty())
            parts << QLatin1String(key) + QLatin1Char('=') + edit->text().simplified();
    };
    numbers("include", m_include);
    numbers("exclude", m_exclude);
    // Without this test the hidden boxes, held at 0 by their range, could differ from the keep-all
    // values and add a condition on a number the game's tickets do not carry.
    if (bonus) {
        range(lumoria ? "lumoball" : "bonus", m_lumoBallMin, m_lumoBallMax, all.lumoBallMin, all.lumoBallMax);
        numbers(lumoria ? "lumoball-exclude" : "bonus-exclude", m_lumoBallExclude);
    }
    return parts.join(QLatin1Char(','));
}

// Runs on each change of a control and counts within the call, so the dialog waits for the result.
// The name hides QWidget::update() inside this class: a repaint would have to be asked for as
// QWidget::update().
void FiltersDialog::update()
{
    const QString filterText = conditionsText();
    m_filterText->setText(filterText.isEmpty() ? QStringLiteral("(every ticket)") : filterText);
    const GameRules rules = m_filter.rules;
    const auto parsed = ParseTicketFilter(filterText, rules);
    QString problem;
    const QLocale locale;
    // m_filter still holds the last filter that could be read, so the figures are cleared: they
    // would belong to that one and not to the text on show.
    if (!parsed) {
        problem = parsed.error();
        m_kept->clear();
        m_drawings->clear();
    } else {
        m_filter = *parsed;
        const FilterReport report = ReportFilter(m_filter, m_history, m_eras);
        // A filter can be read and still be refused, for instance when it keeps no ticket. Its
        // figures are then shown beside the reason.
        problem = FilterRefusal(m_filter, report, m_history);
        // Has to be tested first: keptMains is -1 here, and shares worked out from it would be
        // negative. In the texts below each arg call fills the lowest markers left, so the calls
        // must follow the order of the numbers.
        if (!report.counted())
            m_kept->setText(
                QStringLiteral("%1 has too many combinations of main numbers to count.").arg(rules.gameName));
        else if (rules.isLumoria())
            m_kept->setText(
                QStringLiteral("Keeps %1 of %2 combinations of main numbers (%3) and %4 of %5 Lumo "
                               "Balls: %6 of all tickets.")
                    .arg(locale.toString(report.keptMains), locale.toString(report.mainCombinations),
                         PercentText(report.keptShare(), locale))
                    .arg(report.lumoBallsKept)
                    .arg(report.lumoBallRange)
                    .arg(PercentText(report.ticketShare(), locale)));
        else if (m_filter.filtersBonus())
            m_kept->setText(QStringLiteral("Keeps %1 of %2 combinations of main numbers (%3) and %4 of %5 %6 "
                                           "numbers: %7 of all tickets.")
                                .arg(locale.toString(report.keptMains),
                                     locale.toString(report.mainCombinations),
                                     PercentText(report.keptShare(), locale))
                                .arg(report.lumoBallsKept)
                                .arg(report.lumoBallRange)
                                .arg(rules.bonusName, PercentText(report.ticketShare(), locale)));
        else
            m_kept->setText(QStringLiteral("Keeps %1 of %2 combinations of main numbers: %3 of all tickets.")
                                .arg(locale.toString(report.keptMains),
                                     locale.toString(report.mainCombinations),
                                     PercentText(report.keptShare(), locale)));
        // Empty when no drawing could be compared, which includes a history whose drawings all
        // belong to eras of another shape.
        const auto share = report.drawingsShare();
        m_drawings->setText(share ? QStringLiteral("%1 of the %2 stored drawings (%3) would have passed.")
                                        .arg(locale.toString(report.drawingsPassed),
                                             locale.toString(report.drawings), PercentText(*share, locale))
                                  : QStringLiteral("The history holds no drawing to compare with."));
    }
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // m_use is the only button that accepts, so a caller that gets an accepted dialog through it
    // finds in filter() the conditions on show.
    m_use->setEnabled(problem.isEmpty());
}

} // namespace lumo
