#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TEyes;

// The About box: the product's name and version, its logo, the maker's web address and
// two pairs of eyes that follow the mouse pointer.
class TSplashform final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSplashform)

public:
    explicit TSplashform(QWidget *parent = nullptr);

    void OKbuttonClick();

    // The product logo, drawn at 160 x 50 pixels.
    static QPixmap Logo();

private:
    void FormCreate();

    QLabel *m_image1 = nullptr;
    QLabel *m_productLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_label3216 = nullptr;
    QFrame *m_urlPanel = nullptr;
    QLabel *m_urlLabel1 = nullptr;
    QPushButton *m_okButton = nullptr;
    TEyes *m_eyes1 = nullptr;
    TEyes *m_eyes2 = nullptr;
};

// Shows the About box modally, centred with CenterForm, and destroys it when it closes.
void ShowAboutBox(QWidget *parent);
