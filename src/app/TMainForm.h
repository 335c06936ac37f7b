#pragma once

#include <QMainWindow>
#include <QString>

class QMenu;
class QScrollArea;
class QWidget;

// The program's main window. Start-up (creation and the first activation) and closing
// run here in a fixed order; the commands are added by the units behind it.
class TMainForm final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Brings the window forward for a second copy of the program: restored when
    // minimised, raised otherwise.
    void BringToFront();

    // State kept besides the controls.
    bool StartupPending = true;
    bool Modified = false;
    QString CurrentFileName;
    int CurrentCell = 0;
    bool EditorOpen = false;
    bool EditorLoaded = false;
    bool InChange = false;
    int SavedCaretPosition = 0;
    bool PrinterOK = false;
    bool ShowHints = true;
    int LastZoom = 100;
    int ZoomProp = 30;
    bool LayoutFileReported = false;

    void SetModified(bool value);
    void UpdateControls();
    void UpdateCaption();

    QScrollArea *ScrollBox2 = nullptr;
    QWidget *Panel3 = nullptr;
    QMenu *FileMenu = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormCloseQuery();
    void FormClose();
    void BuildControls();
};
