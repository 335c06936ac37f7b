#include <QFileInfo>
#include <QIcon>

#include "accessories/ConfigurationReport.h"
#include "accessories/ProgramHelpViewer.h"
#include "app/MainWindow.h"
#include "app/ScriptedTyping.h"
#include "platform/Identity.h"
#include "platform/QuillaneApplication.h"
#include "platform/SingleInstance.h"
#include "sheet/PageRecovery.h"

#include <memory>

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
    // For the tests that kill the program while it types: shorter recovery delays
    // ("quiet,longest" in ms) and a scripted typist. Users set neither.
    const QStringList delays = qEnvironmentVariable("QUILLANE_RECOVERY_DELAYS").split(QLatin1Char(','));
    if (delays.size() == 2)
        mainForm.recovery().setDelays(delays.at(0).toInt(), delays.at(1).toInt());
    std::unique_ptr<ScriptedTyping> typist;
    if (qEnvironmentVariableIsSet("QUILLANE_TYPING_LOG")) {
        const int interval = qEnvironmentVariableIntValue("QUILLANE_TYPING_INTERVAL");
        typist = std::make_unique<ScriptedTyping>(mainForm, qEnvironmentVariable("QUILLANE_TYPING_LOG"),
                                                  interval > 0 ? interval : 5);
    }
    mainForm.show();
    return QuillaneApplication::exec();
}
