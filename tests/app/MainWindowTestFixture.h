#pragma once

#include <QListWidget>
#include <QString>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <memory>

#include "app/MainWindow.h"
#include "common/TestSupport.h"

// A control of the window found by its object name (the member's name without "m_");
// a name that finds none ends the test with an exception rather than a null pointer.
template <typename T>
T *control(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("no control named ") + name);
    return found;
}

// A main window in a program folder of its own, with the shipped layout file copied in
// (unless a test wants none), shown and through its first activation.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the window; the first activation runs.
    MainWindow &start(bool withLayoutFile = true);
    // Queues the answer to the next layout selection: choose the row, confirm.
    static void chooseLayoutRow(int row);
    // New page with the first layout of the table (30 labels, 3 across).
    void newPage();
    // What the window's printer checks see from now on: one queue, PDF, the default
    // (whatever queues the machine has), or none at all.
    void setPrinterPresent(bool present);

    std::unique_ptr<ScopedProgramDirectory> m_folder;
    std::unique_ptr<MainWindow> m_window;
    ScriptedPrompts &m_prompts = ScriptedPrompts::instance();
};

// The window of MainWindowTest with a new page of the first layout, label 1 being edited,
// and nothing asked so far.
class MainWindowWithPageTest : public MainWindowTest
{
protected:
    void SetUp() override;
};
