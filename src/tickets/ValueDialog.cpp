/*
 * Shows what one ticket returns on average and compares it with the stake. The constructor builds
 * four amount fields, a table and the text labels, then connects each field to update. Any change
 * recomputes everything through ComputeTicketValue and rewrites the table, the total and the
 * verdict, so no result is kept between changes. The game's rules are fixed at construction and
 * set both the number of rows and the figures in them.
 */
#include "ValueDialog.h"

#include "TicketValue.h"
#include "domain/DateText.h"
#include "widgets/FormLayout.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The range and decimals must be set before the value: a new spin box stops at 99.99 and would cut
// a starting jackpot of 100,000,000 down to that.
QDoubleSpinBox* MakeAmount(QWidget* parent, const char* name, double minimum, double maximum, int decimals,
                           double value)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setDecimals(decimals);
    spin->setGroupSeparatorShown(true);
    spin->setValue(value);
    return spin;
}

// The item has no owner until setItem hands it to the table.
QTableWidgetItem* Cell(const QString& text, bool number = true)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

ValueDialog::ValueDialog(QWidget* parent) : ValueDialog(GameRules::Lumoria(), parent) {}

ValueDialog::ValueDialog(const GameRules& rules, QWidget* parent) : QDialog(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("frmTicketValue"));
    setWindowTitle(QStringLiteral("What a Ticket Is Worth"));

    // The lower bounds protect the calculation: sales start at 1 because the jackpot's part is
    // divided by them, and the factor stays above 0.
    m_jackpot = MakeAmount(this, "Jackpot", 0, ValueJackpotMax, 0, 100000000);
    m_sales = MakeAmount(this, "Sales", 1, ValueSalesMax, 0, 50000000);
    m_cashFactor = MakeAmount(this, "CashFactor", 0.01, 1, 2, 1);
    m_stake = MakeAmount(this, "Stake", 0, ValueStakeMax, 2, DefaultStake);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Jackpot:"), m_jackpot);
    form->addRow(QStringLiteral("Tickets &sold:"), m_sales);
    form->addRow(QStringLiteral("&Cash and tax factor:"), m_cashFactor);
    form->addRow(QStringLiteral("S&take:"), m_stake);

    // One row for each outcome: update puts the jackpot in row 0 and the fixed prizes in the rest.
    m_table = new QTableWidget(GameOutcomes(rules).count(), 4, this);
    m_table->setObjectName(QStringLiteral("ValueTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Outcome"), QStringLiteral("Chance"),
                                        QStringLiteral("Prize"), QStringLiteral("Expected")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // This must follow the call that stretches all columns, which would otherwise undo it.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->setAccessibleName(QStringLiteral("The expected return of each outcome"));
    // Every row in view where the screen has room; on a small one the rows scroll.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns share the width
    // The least height is the header, three rows and the frame, so the table can shrink that far
    // before the layout has to take room elsewhere.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() +
                              3 * m_table->verticalHeader()->defaultSectionSize() +
                              2 * m_table->frameWidth());

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("TotalLabel"));
    m_total->setWordWrap(true);
    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("VerdictLabel"));
    m_verdict->setWordWrap(true);
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    // The count of tickets is grouped the English way, as in 198,630,432, to suit the English
    // sentence around it, whereas the figures in update follow the default locale.
    auto* note =
        new QLabel(QStringLiteral("Other jackpot winners are taken as Poisson with mean tickets sold / "
                                  "%1; the cash factor applies to the jackpot only.")
                       .arg(QLocale(QLocale::English).toString(rules.ticketCombinations())),
                   this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
    // Close has the reject role, so pressing it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_table);
    layout->addWidget(m_total);
    layout->addWidget(m_verdict);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(560);

    // Connecting after the starting values are set avoids running update while the dialog is half
    // built. This update takes the place of QWidget's method of that name: it recomputes the
    // figures instead of asking for a repaint.
    for (QDoubleSpinBox* spin : {m_jackpot, m_sales, m_cashFactor, m_stake})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &ValueDialog::update);
    // The first fill has to be asked for, since no field has changed yet, and it needs the table
    // and both labels to exist.
    update();
    // The verdict's length follows the figures: the table gives way to it.
    HoldWrappedTextsWhole(this);
}

void ValueDialog::update()
{
    // The fixed prizes come from the game's default table, as the dialog has no field for them.
    ValueInput input = ValueInput::For(m_rules);
    input.jackpot = m_jackpot->value();
    input.sales = m_sales->value();
    input.cashFactor = m_cashFactor->value();
    // With Lumoria's rules and the starting figures, λ is about 0.25 and the jackpot's part about
    // 0.445.
    const TicketValue value = ComputeTicketValue(input);
    const QLocale locale;
    // The jackpot first: at a large jackpot it is most of the value.
    const GameOutcomes outcomes(m_rules);
    // Outcome 0 has no entry in fixedParts, so its chance is looked up separately.
    const double jackpotChance = outcomes.probability(0);
    // setItem deletes the item it replaces, so refilling the table on each change does not pile up
    // cells.
    m_table->setItem(0, 0, Cell(outcomes.name(0) + QStringLiteral(" (jackpot share)"), false));
    m_table->setItem(0, 1, Cell(OddsText(jackpotChance)));
    m_table->setItem(0, 2, Cell(QStringLiteral("shared")));
    m_table->setItem(0, 3, Cell(locale.toString(value.jackpotPart, 'f', 4)));
    // fixedParts follows the outcome order from index 1, so the rows line up with the outcomes.
    int row = 1;
    for (const ValuePart& part : value.fixedParts) {
        m_table->setItem(row, 0, Cell(outcomes.name(part.outcome), false));
        m_table->setItem(row, 1, Cell(OddsText(part.probability)));
        m_table->setItem(row, 2, Cell(locale.toString(part.prize, 'f', 2)));
        m_table->setItem(row, 3, Cell(locale.toString(part.expected, 'f', 4)));
        ++row;
    }

    // The stake plays no part in the expected return; it is just what the total is measured
    // against.
    const double stake = m_stake->value();
    m_total->setText(
        QStringLiteral("Expected return of one ticket: %1 (the jackpot's part %2).")
            .arg(locale.toString(value.total, 'f', 4), locale.toString(value.jackpotPart, 'f', 4)));
    // A total equal to the stake counts as worth it. The unrounded total is compared, so 1.996
    // against a stake of 2 is still less, though it is printed as 2.00.
    QString verdict =
        value.total < stake
            ? QStringLiteral("A ticket is worth less than its stake: on average %1 comes back "
                             "for every %2 staked.")
                  .arg(locale.toString(value.total, 'f', 2), locale.toString(stake, 'f', 2))
            : QStringLiteral("A ticket is worth at least its stake: on average %1 comes back for "
                             "every %2 staked.")
                  .arg(locale.toString(value.total, 'f', 2), locale.toString(stake, 'f', 2));
    // What the jackpot's part assumes belongs with the verdict it decides.
    verdict += QLatin1Char(' ') +
               (input.cashFactor < 1
                    ? QStringLiteral("The jackpot counts at %1 of the advertised amount, the cash and tax "
                                     "factor entered.")
                          .arg(locale.toString(input.cashFactor, 'f', 2))
                    : QStringLiteral("This assumes the advertised jackpot is paid in full and before tax; "
                                     "enter a cash and tax factor below 1 for what a winner keeps."));
    m_verdict->setText(verdict);
}

} // namespace lumo
