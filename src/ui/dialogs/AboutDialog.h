#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

// The About dialog: the program's name, version and copyright, a link that opens the Term of
// Use dialog, the contact address that opens the user's mail program, the side picture and
// the about picture on a black field. Every text is the program's own; the pictures are made
// anew each time the dialog is made.
class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);

    // The address behind the contact link.
    static QString ContactAddress();
    // The picture beside the texts: an orange triangle with a green sheet, 40×135 pixels.
    static QImage MakeSidePicture();
    // The picture below the texts, 270×130 pixels.
    static QImage MakeAboutPicture();

private:
    void OnLicenseLink(const QString& link);
};
