#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

#include "printing/PrintProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Shown while a long run of sheets is printed or written: what is being done, a bar of
// the sheets done out of the total, "Sheet 120 of 3,334 — about 2 min left" and Cancel;
// or while the records of a list are checked, counting records.
// It is shown at once, application-modal, and stays until destroyed. The run calls
// report after each sheet: a few times a second that lets pending events run, so that
// the dialog repaints and a Cancel (the button, Escape or closing the window) is heard;
// from then on report returns false.
class SheetProgressDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetProgressDialog)

public:
    SheetProgressDialog(const QString &caption, const QString &what, QWidget *parent = nullptr);

    QLabel *m_whatLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_sheetLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;

    bool report(int done, int total);
    // report, for the print run.
    PrintProgress progress()
    {
        return [this](int done, int total) { return report(done, total); };
    }
    bool wasCancelled() const { return m_cancelled; }
    void cancel();
    // What the line under the bar says of done out of total: sheetProgressText unless
    // set (a run over something else than sheets counts its own things).
    using ProgressText = std::function<QString(int done, int total, qint64 elapsedMs)>;
    void setProgressText(ProgressText text) { m_progressText = std::move(text); }

    // How often, at most, the dialog is redrawn and events are let run.
    static constexpr qint64 RedrawMs = 50;

protected:
    void reject() override;

private:
    ProgressText m_progressText = sheetProgressText;
    bool m_cancelled = false;
    QElapsedTimer m_clock;
    qint64 m_lastRedrawMs = -1;
};
