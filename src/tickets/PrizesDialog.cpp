/*
 * Shows the fixed prizes of a ticket book and the jackpot of one drawing, and works out what the
 * user changed. The dialog compares with its own copy of the book and does not write to it. Typing
 * a drawing day loads that day's jackpot from the copy, and OK goes through only when the typed
 * date is accepted. changedPrizes and changedJackpot read the controls at the time of the call,
 * after Cancel too, so the owner has to check first that the dialog was accepted.
 */
#include "PrizesDialog.h"

#include "TicketBookRows.h"
#include "domain/DateText.h"
#include "domain/GameRules.h"
#include "domain/Outcomes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The last drawing day of rules on or before date.
QDate DrawingDayUpTo(QDate date, const GameRules& rules)
{
    // Tests date and the six days before it, so each weekday is tried once: with drawings on
    // Tuesday and Friday, a Thursday goes back two days. The bound also ends the search when no
    // day fits; the result is then a week back and untested.
    for (int back = 0; back < 7 && !rules.isDrawingDay(date); ++back)
        date = date.addDays(-1);
    return date;
}

} // namespace

PrizesDialog::PrizesDialog(const TicketBook& book, QDate today, QWidget* parent)
    : QDialog(parent), m_book(book)
{
    setObjectName(QStringLiteral("frmPrizes"));
    setWindowTitle(QStringLiteral("Prizes and Jackpots"));

    auto* prizes = new QFormLayout;
    const GameOutcomes outcomes(book.rules);
    // Starts at 1, as changedPrizes does. m_prizes[0] and the places past count() stay null, so a
    // loop over m_prizes needs the same bounds.
    for (int outcome = 1; outcome < outcomes.count(); ++outcome) {
        const QString name = outcomes.name(outcome);
        auto* spin = new QDoubleSpinBox(this);
        spin->setObjectName(QStringLiteral("Prize_%1").arg(name));
        // The range has to be set before the value: a new QDoubleSpinBox ends at 99.99 and would
        // cut a larger prize down to that.
        spin->setRange(0, BookAmountMax);
        spin->setDecimals(2);
        spin->setGroupSeparatorShown(true);
        spin->setValue(book.prizes[std::size_t(outcome)]);
        spin->setAccessibleName(QStringLiteral("Prize for %1").arg(name));
        m_prizes[std::size_t(outcome)] = spin;
        prizes->addRow(name + QLatin1Char(':'), spin);
    }
    auto* prizeBox = new QGroupBox(QStringLiteral("Fixed prizes"), this);
    prizeBox->setLayout(prizes);

    const QDate lastDrawing = DrawingDayUpTo(today, book.rules);
    m_jackpotDate = new QLineEdit(ShortDateText(lastDrawing), this);
    m_jackpotDate->setObjectName(QStringLiteral("JackpotDate"));
    m_jackpotDate->setPlaceholderText(ShortDateFormat());
    m_jackpotDate->setAccessibleName(QStringLiteral("The drawing's date"));
    m_jackpotDateProblem = new QLabel(this);
    m_jackpotDateProblem->setObjectName(QStringLiteral("JackpotDateProblem"));
    m_jackpotDateProblem->setWordWrap(true);
    m_jackpotDateProblem->setStyleSheet(QStringLiteral("color: #a00000"));
    m_jackpotDateProblem->hide();
    m_jackpot = new QDoubleSpinBox(this);
    m_jackpot->setObjectName(QStringLiteral("JackpotAmount"));
    m_jackpot->setRange(0, BookAmountMax);
    m_jackpot->setDecimals(0);
    m_jackpot->setGroupSeparatorShown(true);
    m_jackpotUnknown = new QCheckBox(QStringLiteral("&Unknown"), this);
    m_jackpotUnknown->setObjectName(QStringLiteral("JackpotUnknown"));
    connect(m_jackpotUnknown, &QCheckBox::toggled, m_jackpot, &QWidget::setDisabled);
    connect(m_jackpotDate, &QLineEdit::textEdited, this, &PrizesDialog::onJackpotDateEdited);
    auto* jackpot = new QFormLayout;
    jackpot->addRow(QStringLiteral("&Drawing:"), m_jackpotDate);
    jackpot->addRow(QString(), m_jackpotDateProblem);
    jackpot->addRow(QStringLiteral("&Jackpot:"), m_jackpot);
    jackpot->addRow(QString(), m_jackpotUnknown);
    auto* jackpotBox = new QGroupBox(QStringLiteral("Jackpot (5+LB) of a drawing"), this);
    jackpotBox->setLayout(jackpot);
    auto* note = new QLabel(QStringLiteral("A jackpot win whose amount is unknown is listed as a win and "
                                           "adds nothing to the winnings."),
                            this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection runs the override below with its check of the date.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(prizeBox);
    auto* right = new QVBoxLayout;
    right->addWidget(jackpotBox);
    right->addWidget(note);
    right->addStretch(1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    showJackpotOf(lastDrawing);
}

QString PrizesDialog::jackpotDateProblem() const
{
    return TypedDrawingDateProblem(m_jackpotDate->text(), m_book.rules);
}

QDate PrizesDialog::jackpotDate() const
{
    return jackpotDateProblem().isEmpty() ? TypedDate(m_jackpotDate->text()) : QDate();
}

void PrizesDialog::onJackpotDateEdited()
{
    // The jackpot shown follows a drawing day as soon as one is typed; a refusal
    // waits for OK, so that it does not flash while the date is half typed.
    m_jackpotDateProblem->hide();
    // While the text is no drawing day, the jackpot of the last good date stays on show. A new
    // drawing day replaces the amount, so one entered for another date is dropped.
    if (const QDate date = jackpotDate(); date.isValid())
        showJackpotOf(date);
}

void PrizesDialog::accept()
{
    if (const QString problem = jackpotDateProblem(); !problem.isEmpty()) {
        m_jackpotDateProblem->setText(problem);
        m_jackpotDateProblem->show();
        m_jackpotDate->setFocus();
        m_jackpotDate->selectAll();
        return;
    }
    QDialog::accept();
}

void PrizesDialog::showJackpotOf(QDate date)
{
    const std::optional<double> amount = m_book.jackpotOn(date);
    m_jackpotUnknown->setChecked(!amount);
    // The 0 only fills the disabled box of an unknown jackpot; changedJackpot looks at the check
    // box first and does not take it for an amount.
    m_jackpot->setValue(amount.value_or(0));
    m_jackpot->setDisabled(!amount);
}

QList<std::pair<int, double>> PrizesDialog::changedPrizes() const
{
    QList<std::pair<int, double>> changed;
    for (int outcome = 1; outcome < GameOutcomes(m_book.rules).count(); ++outcome) {
        const double amount = m_prizes[std::size_t(outcome)]->value();
        // An exact comparison: the box rounds to two decimals, so a book prize with more of them
        // would count as changed though nobody touched it.
        if (amount != m_book.prizes[std::size_t(outcome)])
            changed.append({outcome, amount});
    }
    return changed;
}

// The outer optional is empty when there is nothing to store, the inner one when the jackpot is
// now unknown. With 20,000,000 in the book, checking Unknown gives the date with an empty amount;
// leaving it as it is gives nothing.
std::optional<std::pair<QDate, std::optional<double>>> PrizesDialog::changedJackpot() const
{
    const QDate date = jackpotDate();
    if (!date.isValid())
        return std::nullopt;
    const std::optional<double> entered =
        m_jackpotUnknown->isChecked() ? std::nullopt : std::optional<double>(m_jackpot->value());
    // Two unknowns are equal, while an entered 0 differs from unknown and is reported as a change.
    if (entered == m_book.jackpotOn(date))
        return std::nullopt;
    return std::pair{date, entered};
}

} // namespace lumo
