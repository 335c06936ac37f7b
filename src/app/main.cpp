#include <QFileInfo>
#include <QIcon>

#include "accessories/ConfigurationReport.h"
#include "accessories/ProgramHelpViewer.h"
#include "app/MainWindow.h"
#include "platform/Identity.h"
#include "platform/QuillaneApplication.h"
#include "platform/SingleInstance.h"

int main(int argc, char **argv)
{
    // The lock is named after the program file as started, without its folder.
    const QString programName = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "quillane")).fileName();
    QuillaneApplication application(argc, argv);
    // No display name: Qt would append it to every window title, and the captions are
    // exactly the program's own.
    QuillaneApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillane.svg")));

    SingleInstance instance(programName);
    if (!instance.isFirst())
        return 0;

    takeStartupDateTimePatterns();
    ProgramHelpViewer help; // installs itself as the program's help viewer
    MainWindow mainForm;
    instance.setActivationHandler([&mainForm] { mainForm.bringToFront(); });
    mainForm.show();
    return QuillaneApplication::exec();
}
