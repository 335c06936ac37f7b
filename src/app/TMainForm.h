#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QString>

#include "richtext/CharAttributes.h"
#include "sheet/PageGeometry.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QKeyEvent;
class QWidget;
class RichText;
class RichTextEditor;
class FormattingToolBar;
class TMRUFileList;
class TQLNPagePanel;
class TGetSymbol;

// The program's main window. Its work is spread over several units:
//   TMainForm.cpp            start-up, closing, document state, caption, command states
//   MainFormControls.cpp     button bar, menus, toolbar and scroll box
//   MainFormDocument.cpp     New, Open, Save, Save As, Cancel Changes, zoom, recent files
//   MainFormPageFile.cpp     opening and saving label page files
//   MainFormEditing.cpp      the in-place editor over the selected label
//   MainFormPreferences.cpp  preferences file
//   MainFormFill.cpp         filling labels from an address list
class TMainForm final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // A second copy of the program asked this one to come forward.
    void BringToFront();

    // The zoom commands step by ZoomStep percent between these two.
    static constexpr int SmallestZoom = 60;
    static constexpr int LargestZoom = 200;
    static constexpr int ZoomStep = 10;

    // --- state kept besides the controls
    bool StartupPending = true;
    bool Modified = false;
    QString CurrentFileName;
    int CurrentCell = 0;
    bool EditorOpen = false;
    RichText *EditedHolder = nullptr;
    bool EditorLoaded = false;
    bool InChange = false;
    int SavedCaretPosition = 0;
    CharAttributes SavedAttributes{};
    bool PrinterOK = false;
    bool ShowHints = true;
    int LastZoom = 100;
    int ZoomProp = 30;
    QString DefaultFontName = QStringLiteral("Arial");
    int DefaultFontSize = 10;
    bool DefaultFontBold = false;
    bool DefaultFontItalic = false;
    bool DefaultFontUnderline = false;
    bool DefaultFontStrikeout = false;
    QColor DefaultFontColor = Qt::black;
    TMRUFileList *MRUList = nullptr;
    TGetSymbol *SymbolForm = nullptr;
    // The font dialog's current font and colour (the dialog itself is asked through
    // the prompts seam).
    QFont DefaultFontdialogFont;
    QColor DefaultFontdialogColor = Qt::black;

    // --- document state
    void SetModified(bool value);
    void UpdateControls();
    void UpdateCaption();
    bool PageShown() const;
    bool EditorShown() const;
    QString UntitledFileName() const;
    // False when the user asked to save and the page was not written (the save dialog
    // was cancelled or the file could not be written): the caller must leave the page as
    // it is.
    bool CheckSaveNeeded();

    // --- page files
    // False when the file could not be read: the page shown stays exactly as it was.
    bool OpenQuillaneFile(const QString &path);
    void SaveQuillaneFile(const QString &path);

    // --- preferences
    void LoadPreferences();
    void SavePreferences();
    // The address list last filled from, kept in the preferences file on its own: written
    // when a fill reads it, never by SavePreferences.
    QString StoredAddressList() const;
    void StoreAddressList(const QString &path);

    // --- editing
    void CloseEditor();
    void StoreEditorText();
    void SetDefaultFontNow();
    // Scrolls the page so that the whole label being edited, its frame and a small margin
    // are in view (its top left first when it is larger than the view).
    void EnsureEditorVisible();

    // --- command handlers
    void New1Click();
    void Open1Click();
    void mnuSaveClick();
    void mnuSaveAsClick();
    void SavebuttonClick();
    void CancelButtonClick();
    void mnuCancelChangesClick();
    void ZoomPlusButtonClick();
    void ZoomMinusButtonClick();
    void Exit1Click();
    void mnushowHintClick();
    void mnuChangeLayoutClick();
    void mnuPrintPageClick();
    void mnuFillFromListClick();
    void GetSymbolbuttonClick();
    void ConfigurationInformation1Click();
    void PrintbuttonClick();
    void mnuPrintSetupClick();
    void mnuPrinterFindtuningClick();
    void mnuLayoutInfoClick();
    void MRUItemClick(const QString &fileName);
    void ReplicateOnebuttonClick();
    void ReplicateAllbuttonClick();
    void Clear1Click();
    void mnuClearAllCellContentsClick();
    void DefaultEditorFont1Click();
    void WPRichText1Change();
    void WPRichText1Enter();
    void WPRichText1Click();
    void QuillanePanelClickedInCellEvent(CellRect rTotal, CellRect rFree, int iNumber,
                                         RichText *rtfstorage);

    // Application-wide keys; returns true when the key is consumed.
    bool AppMessage(QKeyEvent *event);

    // --- controls
    QWidget *Panel3 = nullptr;
    QToolButton *ZoomPlusButton = nullptr;
    QToolButton *ZoomMinusButton = nullptr;
    QToolButton *Printbutton = nullptr;
    QToolButton *ReplicateOnebutton = nullptr;
    QToolButton *ReplicateAllbutton = nullptr;
    QToolButton *GetSymbolbutton = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *Savebutton = nullptr;
    QPushButton *CancelButton = nullptr;
    FormattingToolBar *WPToolBar1 = nullptr;
    QScrollArea *ScrollBox2 = nullptr;
    QWidget *ScrollContents = nullptr;
    TQLNPagePanel *QuillanePanel = nullptr;
    RichTextEditor *WPRichText1 = nullptr;
    QMenu *WPPopupMenu = nullptr;
    QLabel *EmptyPageHint = nullptr; // over the empty grey area while no page is shown

    QMenu *FileMenu = nullptr;
    QAction *New1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *mnuChangeLayout = nullptr;
    QAction *mnuLayoutInfo = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuSaveAs = nullptr;
    QAction *mnuCancelChanges = nullptr;
    QAction *mnuClearAllCellContents = nullptr;
    QAction *DefaultEditorFont1 = nullptr;
    QAction *mnuPrintPage = nullptr;
    QAction *mnuFillFromList = nullptr;
    QAction *mnuPrintSetup = nullptr;
    QAction *mnuPrinterFindtuning = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *EditMenu = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Contents1 = nullptr;
    QAction *SearchforHelpOn1 = nullptr;
    QAction *HelponHelp1 = nullptr;
    QAction *ConfigurationInformation1 = nullptr;
    QAction *TechnicalSupport1 = nullptr;
    QAction *About1 = nullptr;
    QAction *VisitOurInternetWebsite1 = nullptr;
    QAction *mnuShowHint = nullptr;
    QAction *FrequentlyAskedQuestions1 = nullptr;
    QAction *Clear1 = nullptr;
    QAction *CopyContentstoNextLabel1 = nullptr;
    QAction *CopyContentstoAllLabels1 = nullptr;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void RunFirstActivation();
    bool m_activating = false; // the start-up steps let events run: no re-entry
    bool FormCloseQuery(); // false: the window stays open
    void FormClose();
    void BuildControls();
    void BuildButtonBar();
    void BuildMenus();
    void BuildEditMenu();
    void BuildEditor(QVBoxLayout *column);
    void ConnectCommands();
    void ApplyHintSetting();
    void FireCellEventForCurrentCell();
    // The editor back over the current cell of the page shown, the caret where it was,
    // after a command that closed it did not go on.
    void ReopenEditor();
    void LoadLayouts();
    // Ctrl+wheel over the page zooms; false when the event is not such a turn.
    bool WheelZoom(QObject *watched, QEvent *event);
    int m_wheelZoomDelta = 0; // eighths of a degree turned towards the next step
    enum class SaveAsResult { Saved, Cancelled, Failed };
    // Save As's dialog loop; failedPath gets the name that could not be written.
    SaveAsResult SaveAsDialog(QString *failedPath = nullptr);
    // SaveQuillaneFile, telling whether the file was written.
    bool SaveQuillaneFileReportingResult(const QString &path);
};
