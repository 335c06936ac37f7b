#pragma once

#include <QDialog>
#include <QString>

#include "widgetbase/Prompts.h"

class QComboBox;
class QFontDialog;

// The font dialog of the default editor font: face, style, size and effects, and the
// text colour from the sixteen standard colours.
//
// It opens on the font it is given. A face that is not installed under its own name
// (Arial, drawn by a metric-compatible substitute) is shown as the face that draws it;
// when the user keeps that face, the choice keeps the name it was given, so a stored
// "Arial" stays "Arial".
class FontChoiceDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontChoiceDialog)

public:
    explicit FontChoiceDialog(const FontChoice &initial, QWidget *parent = nullptr);
    ~FontChoiceDialog() override;

    // The font and colour as the controls show them now.
    FontChoice choice() const;

    // The embedded font chooser and the colour list, for tests.
    QFontDialog *fontChooser() const { return m_fonts; }
    QComboBox *colourList() const { return m_colours; }

private:
    QFontDialog *m_fonts = nullptr;
    QComboBox *m_colours = nullptr;
    QString m_givenFamily;
    QString m_shownFamily;
};
