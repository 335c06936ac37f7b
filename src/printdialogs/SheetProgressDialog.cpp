/*
 * Shows a modal progress window for a long run and turns its Cancel into a flag the run polls. The
 * constructor builds and shows the window and starts the clock. The run then calls report after
 * each item, which redraws and lets events run at most once every RedrawMs, and always on the
 * first call and when done reaches total. Cancel, Escape and closing the window all end in cancel,
 * which only sets the flag, so the window stays until its owner destroys it.
 */
#include "printdialogs/SheetProgressDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "widgetbase/CenterWindow.h"

SheetProgressDialog::SheetProgressDialog(const QString &caption, const QString &what, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    m_whatLabel = new QLabel(what, this);
    m_whatLabel->setObjectName(QStringLiteral("whatLabel"));
    m_whatLabel->setWordWrap(true);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 1 at 0 shows an empty bar until the first report, not a busy indicator.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_sheetLabel = new QLabel(QStringLiteral(" "), this);
    m_sheetLabel->setObjectName(QStringLiteral("sheetLabel"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &SheetProgressDialog::cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_whatLabel);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_sheetLabel);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    adjustSize();
    centerWindow(this);
    show();
    m_clock.start();
    // Shown before the first sheet, however long that takes.
    QCoreApplication::processEvents();
}

bool SheetProgressDialog::report(int done, int total)
{
    const qint64 now = m_clock.elapsed();
    if (!m_cancelled && (m_lastRedrawMs < 0 || now - m_lastRedrawMs >= RedrawMs || done >= total)) {
        m_lastRedrawMs = now;
        // At least 1, so a total of 0 still gives a determinate bar; the value is capped at the
        // total.
        m_progressBar->setRange(0, std::max(1, total));
        m_progressBar->setValue(std::min(done, total));
        m_sheetLabel->setText(m_progressText(done, total, now));
        QCoreApplication::processEvents();
    }
    return !m_cancelled;
}

void SheetProgressDialog::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    m_sheetLabel->setText(QStringLiteral("Stopping..."));
}

void SheetProgressDialog::reject()
{
    // Escape and the window's close button cancel the run; the dialog stays until it ends.
    cancel();
}
