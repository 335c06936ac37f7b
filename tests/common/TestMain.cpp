
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "widgetbase/QuillaneApplication.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, so that its error report is under test too.
    QuillaneApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedPrompts prompts; // no test may ever block on a real modal question
    return RUN_ALL_TESTS();
}
