#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/DefaultFont.h"
#include "barcode/Barcode.h"
#include "catalog/SheetCatalog.h"
#include "printing/PrinterAvailability.h"
#include "printing/PrinterSettings.h"
#include "richtext/CharAttributes.h"
#include "page/LayoutTable.h"
#include "page/PageGeometry.h"
#include "page/PageDocument.h"
#include "page/PageHistory.h"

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
class FilledSheets;
class FormattingToolBar;
class HintSettings;
class RecentFiles;
class LabelPage;
class PagePanel;
class PageRecovery;
class SymbolPicker;
struct RecoveryCopy;

// The program's main window. Its work is spread over several units:
//   MainWindow.cpp             start-up, closing, document state, caption, command states
//   MainWindowControls.cpp     button bar, menus, toolbar and scroll box
//   MainWindowDocument.cpp     New, Open, Save, Save As, Cancel Changes, zoom, recent files
//   MainWindowPageFile.cpp     opening and saving label page files
//   MainWindowRecovery.cpp     recovery copies of unsaved pages, offered at start-up
//   MainWindowEditing.cpp      the in-place editor over the selected label
//   MainWindowHistory.cpp      Undo and Redo: the page's history and the editor's own steps
//   MainWindowPictures.cpp     pictures in the label: Insert Picture, Picture Size
//   MainWindowBarcodes.cpp     barcodes in the label: Insert Barcode, changing one
//   MainWindowPreferences.cpp  preferences file
//   MainWindowPrinting.cpp     Print Page, Print Preview, Export as PDF, Print Setup, Printer
//                              Fine Tuning and the printer queue they print on
//   MainWindowFill.cpp         filling labels from an address list
//   MainWindowLayouts.cpp      the sheet catalog, the layout designer and its test print
// The page, its history and its file belong to the PageDocument; the window keeps the
// editing session over it (EditingSession), the default font and the printer state, and
// updateControls and updateCaption turn them into what the controls show.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // A second copy of the program asked this one to come forward.
    void bringToFront();
    // A page file named on the command line: start-up opens it instead of the most
    // recent file. Set before the window is shown.
    void setStartupFile(const QString &path) { m_startupFile = path; }
    // A page file passed from outside (a second copy started with a file): the window
    // comes forward and opens it as Open does, asking first to save changes. During
    // start-up it replaces the file start-up opens.
    void openFileFromOutside(const QString &path);

    // The zoom commands step by ZoomStep percent between these two.
    static constexpr int SmallestZoom = 60;
    static constexpr int LargestZoom = 200;
    static constexpr int ZoomStep = 10;

    // --- what the window shows, for its users and tests
    // The page document: the page, its history, its file.
    PageDocument &document() const { return *m_document; }
    // The page: its layout and the labels' texts.
    const LabelPage &page() const { return m_document->page(); }
    // The page's undo history.
    const PageHistory &history() const { return m_document->history(); }
    // The recovery copy of the page while it has unsaved changes.
    PageRecovery &recovery() const { return *m_recovery; }
    // The layouts read at start-up, which New and Change Layout list first.
    const LayoutTable &layouts() const { return m_layouts; }
    // Every sheet New and Change Layout offer: the layout table, then the catalogs. Read
    // the first time a command needs it.
    SheetCatalog &sheetCatalog();
    // Replaces the catalog (tests give the window sheets of their own).
    void setSheetCatalog(SheetCatalog catalog);
    // What "New Layout..." runs: the layout designer, saving into the catalog's design
    // folder, its Test Print on the current printer. Tests put a designer of their own.
    using LayoutDesign = std::function<std::optional<SheetTemplate>(QWidget *parent)>;
    void setLayoutDesign(LayoutDesign design) { m_layoutDesign = std::move(design); }
    std::optional<SheetTemplate> designLayout(QWidget *parent);
    // The calibration sheet of a layout on the current printer with the program's nudges;
    // a failure is reported, never thrown.
    void printCalibrationSheet(const LabelLayout &layout);
    PagePanel *pagePanel() const { return m_pagePanel; }
    RichTextEditor *editor() const { return m_editor; }
    FormattingToolBar *formattingToolBar() const { return m_formattingToolBar; }
    const RecentFiles &recentFiles() const { return *m_recentFiles; }
    bool isModified() const { return m_document->isModified(); }
    // Empty while the page has no file.
    const QString &currentFileName() const { return m_document->fileName(); }
    // The selected label (the page panel keeps it); 0 while none was selected.
    int currentCell() const;
    bool isEditorOpen() const { return m_editing.open; }
    // The editor's caret as last kept (after every accepted change and before a save).
    int savedCaretPosition() const { return m_editing.caret; }
    // True until the start-up steps of the first activation have run.
    bool isStartupPending() const { return m_startupPending; }
    bool showsHints() const { return m_showHints; }
    // Whether hints show and after what pause, for every widget of the application.
    const HintSettings &hintSettings() const { return *m_hintSettings; }
    int storedZoomProp() const { return m_storedZoomProp; }
    // The queue the print commands print on, as the last check found it (start-up and
    // every print command look again) or the user chose it; empty when the print system
    // had none.
    const QString &printerQueue() const { return m_printer.queue; }
    // The printer the print commands print on and the nudges they print with.
    PrinterSettings &printerSettings() { return m_printer.settings; }
    // Where those checks read the print system's queues: printQueues() unless a test puts
    // a list of its own.
    using PrintQueueSource = std::function<PrintQueues()>;
    void setPrintQueues(PrintQueueSource queues) { m_printQueues = std::move(queues); }
    const DefaultFont &defaultFont() const { return m_defaultFont; }
    // The font empty labels start in from now on (the preferences file keeps the font
    // dialog's choice).
    void setDefaultFont(const DefaultFont &font) { m_defaultFont = font; }

    // --- document state
    void updateControls();
    void updateCaption();
    bool isPageShown() const;
    bool isEditorShown() const;
    QString untitledFileName() const;
    // "Save changes?" when the page has unsaved changes: Yes saves them, No gives them up.
    // False when the command that asked must stop and leave the page as it is: the user
    // chose Cancel (or Escape), which leaves the editor and its caret as they were, or
    // asked to save and the page was not written (the save dialog was cancelled or the
    // file could not be written).
    bool askToSaveChanges();

    // --- page files
    // False when the file could not be read: the page shown stays exactly as it was.
    bool openPageFile(const QString &path);
    void savePageFile(const QString &path);

    // --- preferences
    void loadPreferences();
    void savePreferences();
    // The address list last filled from, kept in the preferences file on its own: written
    // when a fill reads it, never by savePreferences.
    QString storedAddressList() const;
    void storeAddressList(const QString &path);
    // The printer queue last printed on or chosen in Print Setup, kept in the preferences
    // file on its own as the address list is.
    QString storedPrinterQueue() const;
    void storePrinterQueue(const QString &queue);
    // Where the Open and Save As dialogs start: the program folder in a portable
    // installation; installed, the folder last used (kept in the preferences file), else
    // the documents folder.
    QString pageDialogFolder() const;
    // Keeps the folder of a page chosen in a dialog (installed only).
    void rememberPageFolder(const QString &pagePath);

    // --- editing
    void closeEditor();
    void applyDefaultFont();
    // Scrolls the page so that the whole label being edited, its frame and a small margin
    // are in view (its top left first when it is larger than the view).
    void ensureEditorVisible();

    // --- command handlers
    void newPage();
    void openPage();
    void savePage();
    void savePageAs();
    void onSaveButtonClicked();
    void onCancelButtonClicked();
    void cancelChanges();
    void zoomIn();
    void zoomOut();
    void exitProgram();
    void toggleHints();
    void changeLayout();
    void newLayout();
    void printPage();
    // The label selection, then the sheets as they will print, with Print.
    void printPreview();
    // The label selection, then the PDF file's name, then the file.
    void exportPdf();
    void fillFromAddressList();
    void insertSymbol();
    // Asks for a PNG, JPEG or SVG file and puts the picture at the editor's caret.
    void insertPictureFromFile();
    // The size dialog for the picture selected in the editor.
    void changePictureSize();
    // The barcode dialog; OK puts the barcode at the editor's caret.
    void insertBarcode();
    // The barcode dialog on the barcode selected in the editor; OK replaces it.
    void changeSelectedBarcode();
    // A double click on a barcode changes it, on a picture its size.
    void onEditorObjectDoubleClicked();
    void openConfigurationReport();
    void onPrintButtonClicked();
    void printSetup();
    void printerFineTuning();
    void showLayoutInfo();
    void openRecentFile(const QString &fileName);
    void copyToNextLabel();
    void copyToAllLabels();
    void clearLabel();
    void clearAllLabels();
    // Undo and Redo: inside the label being edited the editor's own steps first, then the
    // steps of the page.
    void undo();
    void redo();
    void chooseDefaultFont();
    void onEditorChanged();
    void onEditorEntered();
    void onEditorClicked();
    void onCellClicked(CellRect outline, CellRect textRect, int number);

    // Application-wide keys; returns true when the key is consumed.
    bool handleApplicationKey(QKeyEvent *event);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The editor over the label being edited.
    struct EditingSession
    {
        bool open = false;
        int loadedCell = 0; // the label whose text the editor was given last
        bool loaded = false; // the cell's text is in the editor: changes may be taken
        bool inChange = false; // onEditorChanged is running: no re-entry
        bool stepping = false; // the editor is undoing or redoing one of its own steps
        // The editor's own steps reach back to the start of the label's open step in the
        // page's history (no refused change put the text back in between).
        bool stepsFromStart = false;
        int caret = 0; // the caret and insertion attributes of the last accepted change
        CharAttributes attributes{};

        // Keeps the editor's caret and insertion attributes, or puts them back.
        void keepCaret(const RichTextEditor &editor);
        void restoreCaret(RichTextEditor &editor) const;
    };
    struct PrinterState
    {
        QString queue; // the queue the print commands print on; empty: none found
        PrinterSettings settings;
    };

    PageDocument *m_document = nullptr; // a child of the window
    EditingSession m_editing;
    PrinterState m_printer;
    DefaultFont m_defaultFont;
    bool m_startupPending = true;
    bool m_showHints = true;
    int m_lastZoom = 100;
    int m_storedZoomProp = 30;
    RecentFiles *m_recentFiles = nullptr;
    HintSettings *m_hintSettings = nullptr;
    SymbolPicker *m_symbolPicker = nullptr;
    // The font dialog's current font and colour (the dialog itself is asked through
    // the prompts seam).
    QFont m_fontDialogFont;
    QColor m_fontDialogColor = Qt::black;

    // --- controls
    QWidget *m_buttonBar = nullptr;
    QToolButton *m_zoomInButton = nullptr;
    QToolButton *m_zoomOutButton = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_copyToNextButton = nullptr;
    QToolButton *m_copyToAllButton = nullptr;
    QToolButton *m_symbolButton = nullptr;
    QToolButton *m_undoButton = nullptr;
    QToolButton *m_redoButton = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    FormattingToolBar *m_formattingToolBar = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollContents = nullptr;
    PagePanel *m_pagePanel = nullptr;
    LayoutTable m_layouts; // loaded at start-up
    std::unique_ptr<SheetCatalog> m_catalog; // loaded when first needed
    LayoutDesign m_layoutDesign; // empty: the layout designer
    PrintQueueSource m_printQueues; // empty: the print system's own
    RichTextEditor *m_editor = nullptr;
    QMenu *m_editorMenu = nullptr;
    QLabel *m_emptyPageHint = nullptr; // over the empty grey area while no page is shown

    QMenu *m_fileMenu = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_changeLayoutAction = nullptr;
    QAction *m_newLayoutAction = nullptr;
    QAction *m_layoutInfoAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_saveAsAction = nullptr;
    QAction *m_cancelChangesAction = nullptr;
    QAction *m_clearAllAction = nullptr;
    QAction *m_defaultFontAction = nullptr;
    QAction *m_printPageAction = nullptr;
    QAction *m_printPreviewAction = nullptr;
    QAction *m_exportPdfAction = nullptr;
    QAction *m_fillFromListAction = nullptr;
    QAction *m_printSetupAction = nullptr;
    QAction *m_fineTuningAction = nullptr;
    QAction *m_exitAction = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_helpContentsAction = nullptr;
    QAction *m_helpSearchAction = nullptr;
    QAction *m_helpOnHelpAction = nullptr;
    QAction *m_configurationAction = nullptr;
    QAction *m_technicalSupportAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_websiteAction = nullptr;
    QAction *m_showHintsAction = nullptr;
    QAction *m_faqAction = nullptr;
    QAction *m_clearLabelAction = nullptr;
    QAction *m_copyToNextAction = nullptr;
    QAction *m_copyToAllAction = nullptr;
    QAction *m_pictureSizeAction = nullptr;
    QAction *m_barcodeAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_clearContentsAction = nullptr;
    QAction *m_copyToNextLabelAction = nullptr;
    QAction *m_copyToAllLabelsAction = nullptr;
    QAction *m_insertSymbolAction = nullptr;
    PageRecovery *m_recovery = nullptr; // the page's recovery copy, a child of the window
    QString m_pictureFolder; // where the last picture was inserted from
    QString m_startupFile; // named on the command line: opened by start-up
    Barcode m_lastBarcode; // the settings a new barcode starts with


    void initialize();
    void startUp();
    void runStartUpOnce();
    bool m_activating = false; // the start-up steps let events run: no re-entry
    bool mayClose(); // false: the window stays open
    void finishClosing();
    void buildControls();
    void buildButtonBar();
    void buildMenus();
    void buildEditMenu();
    void buildEditor(QVBoxLayout *column);
    void connectCommands();
    void applyHintSetting();
    void reopenEditorOnCurrentLabel();
    void showEmptyLabelInDefaultFont();
    // The editor goes without writing its text back (the page holds it, or a newer one).
    void hideEditor();
    // --- the page's history (MainWindowHistory.cpp)
    PagePlace currentPlace() const;
    // The open step of the label is complete; the editor's own steps go with it.
    void endLabelEdit();
    bool editorCanStep(bool back) const;
    void stepEditor(bool back);
    void applyPageStep(bool back);
    void restorePlace(const PagePlace &place, bool wasOverLabel, int caret);
    void onHistoryChanged();
    // The page was saved, opened, started or given up: the editor's own steps go too.
    void onDocumentCleaned();
    // The one place the editor's text reaches the page: the label's text after a change
    // the editor accepted.
    void commitEditorText();
    void updateUndoActions();
    // The editor back over the current cell of the page shown, the caret where it was,
    // after a command that closed it did not go on.
    void reopenEditor();
    void loadLayouts();
    // New, with that sheet of the catalog selected in the chooser instead of the table's
    // first entry.
    void startNewPage(std::optional<int> selectedSheet);
    // Ctrl+wheel over the page zooms; false when the event is not such a turn.
    bool wheelZoom(QObject *watched, QEvent *event);
    int m_wheelZoomDelta = 0; // eighths of a degree turned towards the next step
    enum class SaveAsResult { Saved, Cancelled, Failed };
    // Save As's dialog loop; failedPath gets the name that could not be written.
    SaveAsResult runSaveAsDialog(QString *failedPath = nullptr);
    // --- the printer (MainWindowPrinting.cpp)
    // The check every print command runs first: the print system is asked for its queues
    // and the current printer keeps its queue while that is still there, else takes the
    // one queueToPrintOn picks. False when there is no queue at all.
    bool findPrinter();
    // The queue the current printer was pointed at (in Print Setup or the label
    // selection's Setup) becomes the one the commands print on; when `used` (printed on,
    // or confirmed in Print Setup) it is also kept in the preferences as the last used.
    void notePrinterChoice(bool used);
    // The filled sheets as they will print, copies times; its Print asks printQuestion
    // first, as OK does. True when its Print printed them.
    bool previewFilledSheets(const FilledSheets &filled, int copies, const QString &printQuestion);
    // savePageFile, telling whether the file was written.
    bool savePageFileReportingResult(const QString &path);
    // --- recovery copies (MainWindowRecovery.cpp)
    void buildRecovery();
    // Asks about each copy left by a program that did not close normally; true when one
    // was recovered (the page shown is then that copy's, modified).
    bool offerRecoveredPages();
    // Shows the page panel with label 1 selected and its editor open (a page just opened
    // or recovered).
    void showFirstLabel();
    bool recoverPage(const RecoveryCopy &copy);
};
