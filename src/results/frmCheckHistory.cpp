/*
 * Builds a small window that shows a history check as a summary above a list of problems. The
 * constructor lays out the widgets once; showReport then fills them and can be called again with a
 * later report. Closing the window deletes it, so a pointer kept by the caller must not be used
 * after that.
 */
#include "frmCheckHistory.h"

#include "widgets/FormKeyboard.h"
#include "widgets/FormLayout.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

frmCheckHistory::frmCheckHistory(QWidget* parent) : QWidget(parent, SmallWindowFlags())
{
    setObjectName(QStringLiteral("frmCheckHistory"));
    CloseOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Check History - Lumoria"));
    setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));

    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_problems = new QListWidget(this);
    m_problems->setObjectName(QStringLiteral("ProblemList"));
    m_problems->setAccessibleName(QStringLiteral("Problems found"));
    m_problems->setUniformItemSizes(true);
    layout->addWidget(m_problems, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(560, 380);
    CenterOnScreen(this);
}

void frmCheckHistory::showReport(const HistoryCheckReport& report)
{
    m_summary->setText(CheckSummaryText(report));
    m_problems->clear();
    QStringList texts;
    texts.reserve(report.problems.size());
    for (const HistoryProblem& problem : report.problems)
        texts.append(ProblemText(problem));
    m_problems->addItems(texts);
    // A hidden widget takes no room in the layout, so this has to come before the height is worked
    // out below.
    m_problems->setVisible(!report.clean());
    if (report.clean()) {
        // Only the sentence: the window is as tall as its wrapped lines need.
        layout()->activate();
        // The height of a word-wrapped label depends on its width, so the width is kept and the
        // height that goes with it is asked for. The plain size hint serves only a layout without
        // that dependence.
        resize(width(), layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                      : layout()->totalSizeHint().height());
    }
    m_close->setFocus();
}

} // namespace lumo
