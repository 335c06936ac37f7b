/*
 * Drives the about box through ScriptedPrompts, which hands the shown QDialog to a queued answer
 * function, and checks its size, texts, pictures, eyes and link handling. A second test checks
 * where WatchingEyes::pupilCentre puts a pupil for several pointer positions.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "accessories/WatchingEyes.h"
#include "accessories/AboutBox.h"
#include "accessories/WebAddress.h"
#include "common/TestSupport.h"

TEST(AboutBox, ShowsProductVersionAndOpensTheMakersAddress)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    QList<QUrl> opened;
    // Opened addresses are collected instead of being launched; the opener is reset once the box
    // has closed.
    setWebAddressOpener([&opened](const QUrl &url) { opened.append(url); });
    int result = -1;
    prompts.dialogAnswers.push_back([&](QDialog &box) {
        EXPECT_EQ(box.size(), QSize(434, 236));
        const auto text = [&box](const char *name) {
            auto *label = box.findChild<QLabel *>(QString::fromLatin1(name));
            return label ? label->text() : QStringLiteral("<missing>");
        };
        EXPECT_EQ(text("productLabel"), QStringLiteral("Quillane for Mailing Labels"));
        EXPECT_EQ(text("versionLabel"), QStringLiteral("Version 2.8b"));
        EXPECT_EQ(text("copyrightLabel"), QStringLiteral("32-bit version"));
        EXPECT_EQ(text("storeLabel"), QStringLiteral("Visit our online store:"));
        EXPECT_TRUE(box.findChild<QWidget *>(QStringLiteral("urlPanel"))->isVisibleTo(&box));
        EXPECT_FALSE(box.findChild<QLabel *>(QStringLiteral("logo"))->pixmap().isNull());
        EXPECT_NE(box.findChild<WatchingEyes *>(QStringLiteral("leftEyes")), nullptr);
        EXPECT_NE(box.findChild<WatchingEyes *>(QStringLiteral("rightEyes")), nullptr);
        auto *link = box.findChild<QLabel *>(QStringLiteral("webLink"));
        // Emitting linkActivated stands for a click on the link, which must reach the opener
        // exactly once.
        Q_EMIT link->linkActivated(makerWebAddress());
        auto *ok = box.findChild<QPushButton *>(QStringLiteral("okButton"));
        EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
        ok->click();
        // The result is captured before returning so that the test can check the box was accepted
        // through Ok.
        result = box.result();
        return result;
    });
    showAboutBox(nullptr);
    setWebAddressOpener({});
    EXPECT_EQ(prompts.log, QStringList(QStringLiteral("Dialog: About Quillane for Mailing Labels")));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(opened, QList<QUrl>({QUrl(makerWebAddress())}));
}

TEST(WatchingEyes, PupilsLookTowardsThePointerAndStayInside)
{
    const QRectF eye(0, 0, 20, 10); // centre (10, 5); pupil reaches 8 sideways, 3 up and down
    struct Case
    {
        QPointF target;
        QPointF pupil;
    };
    const Case cases[] = {
        {{10, 5}, {10, 5}},   // pointer on the eye
        {{12, 6}, {12, 6}},   // within reach: on the pointer
        {{1000, 5}, {18, 5}}, // far right
        {{10, -500}, {10, 2}}, // far above
        {{-90, 5}, {2, 5}},   // far left
    };
    for (const Case &c : cases) {
        // With pupil radius 2, a target within reach comes back unchanged; the far cases expect
        // the pupil at the edge of its reach along that axis, e.g. x 1000 gives 10 + 8 = 18 while
        // y stays 5.
        const QPointF pupil = WatchingEyes::pupilCentre(eye, 2, c.target);
        EXPECT_NEAR(pupil.x(), c.pupil.x(), 1e-9) << c.target.x() << "," << c.target.y();
        EXPECT_NEAR(pupil.y(), c.pupil.y(), 1e-9) << c.target.x() << "," << c.target.y();
    }
}
