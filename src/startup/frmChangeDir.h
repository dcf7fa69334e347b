#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DirListBox;
class DriveListBox;
}

// The folder chooser: a drive list, a folder list, a button that creates a
// folder and a tip about network folders. The main window opens it modally
// (MDIForm1::CaricaChangeDir) and reads the answer from Text1: the chosen
// folder after "&Ok", an empty text after "&Annulla" or the close box.
class frmChangeDir : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeDir(QWidget* parent = nullptr);
    ~frmChangeDir() override;

    // Moves the drive list to the first drive whose root the folder list can
    // show.
    void CercaPeriferica();

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdSugg = nullptr;
    widgets::DriveListBox* Drive1 = nullptr;
    widgets::DirListBox* Dir1 = nullptr;
    QPushButton* cmdNuova = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdOk = nullptr;
    QLineEdit* Text1 = nullptr;

private:
    void buildControls();
    void Drive1_Change();
    void cmdNuova_Click();
    void cmdSugg_Click();
    void cmdOk_Click();
    void cmdAnnulla_Click();

    bool searching_ = false;
};
