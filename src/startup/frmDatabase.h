#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The database chooser: shows the current database file and lets the user
// pick an existing file or name a new one. The database choice opens it
// modally and reads Text1: "ok" after "&Ok" (the chosen path is then the text
// of txtDirDB); "annulla" after "&Annulla", and the design text "Text1" after
// the close box, are both a cancel.
class frmDatabase : public QWidget {
    Q_OBJECT
public:
    explicit frmDatabase(QWidget* parent = nullptr);
    ~frmDatabase() override;

    // The folder part of the database path stored in the INI file, or an
    // empty text when that path holds no folder.
    QString CreaStrPathIni() const;

    QLabel* Label4 = nullptr;
    QLineEdit* txtDirDB = nullptr;
    QPushButton* CmdTrova = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void showStoredDatabase();
    QString startFolder() const;
    void CmdTrova_Click();
    void cmdOk_Click();
    void cmdAnnulla_Click();
};
