#pragma once

#include <QString>

// The page's document state in the main window: the file it came from (empty while the
// page has no name), whether it changed since it was opened or saved, and the label last
// selected. The window's commands change it only through these methods; the controls
// follow it in MainWindow::updateControls and the caption in MainWindow::updateCaption.
class DocumentState
{
public:
    const QString &fileName() const { return m_fileName; }
    // A page with a file name: Save writes there and Cancel Changes reads it back.
    bool isTitled() const { return !m_fileName.isEmpty(); }
    bool isModified() const { return m_modified; }
    // Label numbers start at 1; 0 while no label was selected.
    int currentCell() const { return m_currentCell; }

    // Returns true when the flag changed (the controls then need an update).
    bool setModified(bool value)
    {
        if (value == m_modified)
            return false;
        m_modified = value;
        return true;
    }
    // The page now belongs to this file (after it was read from or written to it).
    void setTitled(const QString &path) { m_fileName = path; }
    // A new page: no file yet.
    void setUntitled() { m_fileName.clear(); }
    void setCurrentCell(int cell) { m_currentCell = cell; }

private:
    QString m_fileName;
    bool m_modified = false;
    int m_currentCell = 0;
};
