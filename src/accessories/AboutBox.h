#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class WatchingEyes;

// The About box: the product's name and version, its logo, the maker's web address and
// two pairs of eyes that follow the mouse pointer.
class AboutBox final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutBox)

public:
    explicit AboutBox(QWidget *parent = nullptr);

    void closeBox();

    // The product logo, drawn at 160 x 50 pixels.
    static QPixmap logo();

private:
    void initialize();

    QLabel *m_logo = nullptr;
    QLabel *m_productLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QFrame *m_urlPanel = nullptr;
    QLabel *m_webLink = nullptr;
    QPushButton *m_okButton = nullptr;
    WatchingEyes *m_leftEyes = nullptr;
    WatchingEyes *m_rightEyes = nullptr;
};

// Shows the About box modally, centred with centerWindow, and destroys it when it closes.
void showAboutBox(QWidget *parent);
